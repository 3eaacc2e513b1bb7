/*
 * Opens and closes sessions and runs the named timers through them. A begin counts the session,
 * asks DateTimeManager for the date and the time since the last end, and takes that time off the
 * timers in StartSessionOnBegin. The launch's first begin waits for the report, while later ones
 * start at once and may have their date confirmed afterwards. During play OnFrame advances the
 * timers by ticks. OnSessionEnd stores the end date together with the timers, and the next launch
 * needs both to work out what ran out. sessionGuard pairs begins with ends, and awaitingDate marks
 * an open session that has no date yet.
 */
#include "data/time/quorvel_sessions_manager.h"

#include <algorithm>

#include "data/profile/encrypted_player_prefs.h"
#include "data/time/date_time_manager.h"
#include "engine/base/text.h"
#include "engine/engine.h"

namespace Prefs = EncryptedPlayerPrefs;
using engine::DateTime;
using engine::FormatDate;
using engine::FormatDuration;
using engine::TimeSpan;

namespace {

// These strings name saved entries, so a value stored under an old name is no longer found once
// its key changes. The timer prefixes are followed by an index: timer 0 keeps its id under "tid0".
constexpr const char* kFirstLaunchKey = "fl";
constexpr const char* kSessionCounterKey = "session_counter_key";
constexpr const char* kFirstLaunchDateKey = "fld";
constexpr const char* kLastSessionBeginDateKey = "lsbd";
constexpr const char* kLastSessionEndDateKey = "lsed";
constexpr const char* kTimersCountKey = "tc";
constexpr const char* kTimerIdPrefixKey = "tid";
constexpr const char* kTimerExpDatePrefixKey = "ted";
constexpr const char* kTimerElapsedTimePrefixKey = "tet";
constexpr const char* kTimerRemainingTimePrefixKey = "trt";

constexpr float kValidationTimeoutSeconds = 30;
/// A damaged count must not make the launch read entries for ever.
constexpr int kMostTimers = 1000;

TimeSpan Milliseconds(std::int64_t count) {
    return TimeSpan::FromSeconds(static_cast<double>(count) / 1000);
}

std::int64_t WholeMilliseconds(TimeSpan span) {
    return static_cast<std::int64_t>(std::floor(span.TotalMilliseconds()));
}

}  // namespace

ENGINE_TYPE(QuorvelSessionsManager);

void QuorvelSessionsManager::Describe(engine::TypeBuilder<QuorvelSessionsManager>& type) {
    type.Field("onSessionBegin", &QuorvelSessionsManager::onSessionBegin)
        .Field("onSessionEnd", &QuorvelSessionsManager::onSessionEnd)
        .Field("onTimerExpired", &QuorvelSessionsManager::onTimerExpired);
}

void QuorvelSessionsManager::Timer::Print(std::string_view prefix) const {
    engine::Log("{}\n\tid: {}\n\texpire date: {}\n\telapsed time: {}\n\tremaining time: {}", prefix, id,
                FormatDate(expireDate.ticks), FormatDuration(elapsedTime.ticks), FormatDuration(remainingTime.ticks));
}

QuorvelSessionsManager::Stamp QuorvelSessionsManager::Stamp::Now() {
    Stamp now;
    DateTimeManager::Instance()->GetDate(now.date, now.valid);
    return now;
}

QuorvelSessionsManager::Stamp QuorvelSessionsManager::Stamp::Load(const std::string& key) {
    return {Prefs::GetUtcDate(key), Prefs::GetInt(key + "v") == 1};
}

void QuorvelSessionsManager::Stamp::Store(const std::string& key) const {
    Prefs::SetUtcDate(key, date);
    Prefs::SetInt(key + "v", valid);
}

void QuorvelSessionsManager::OnCreate() {
    Manager::OnCreate();
    engine::KeepAcrossScenes(Owner());
    firstSessionBegin = Stamp::Load(kFirstLaunchDateKey);
    lastSessionBegin = Stamp::Load(kLastSessionBeginDateKey);
    lastSessionEnd = Stamp::Load(kLastSessionEndDateKey);
    // The dates and timers have to be in memory before a session begins, as the begin measures
    // from lastSessionEnd and advances the timers.
    LoadTimers();
}

void QuorvelSessionsManager::OnFirstFrame() {
    if (!sessionGuard) OnSessionBegin();
}

void QuorvelSessionsManager::OnFrame() {
    if (!sessionHasBegun) return;
    const std::int64_t now = DateTimeManager::TickCount();
    // Ticks are used rather than dates, so a change of the device's clock during play doesn't
    // touch the timers. The exchange counts each stretch once.
    AdvanceTimers(Milliseconds(now - std::exchange(timersTimestamp, now)), false);
}

void QuorvelSessionsManager::OnApplicationPause(bool paused) {
    if (paused && sessionGuard) OnSessionEnd();
    if (!paused && !sessionGuard) OnSessionBegin();
}

void QuorvelSessionsManager::OnApplicationQuit() {
    if (sessionGuard) OnSessionEnd();
}

void QuorvelSessionsManager::OnSessionBegin() {
    sessionGuard = true;
    // After a pause and a resume during the wait, the pending report starts this session. Going on
    // would count it twice and ask again.
    if (awaitingDate) return;
    firstLaunch = Prefs::GetInt(kFirstLaunchKey, 1) == 1;
    // A missing counter reads as -1, so the first session gets 0. The clamp stops one short of the
    // maximum so that adding 1 can't overflow, and brings lower values up to -1.
    sessionCounter = engine::Clamp(Prefs::GetInt(kSessionCounterKey, -1), -1, std::numeric_limits<int>::max() - 1) + 1;
    Prefs::SetInt(kSessionCounterKey, sessionCounter);
    Prefs::Save();

    if (!firstLaunch) {
        if (!firstUnpause) lastSessionBegin = currentSessionBegin;
        // GetDeltaSeconds measures from the date that it is handed and then overwrites it with
        // now, so the last end goes in and the new begin comes out.
        currentSessionBegin.date = lastSessionEnd.date;
    }

    const engine::Ref<QuorvelSessionsManager> self = this;
    if (!firstUnpause) {
        DateTimeManager::Instance()->GetDeltaSecondsWithValidation(
            currentSessionBegin.date, currentSessionBegin.valid, secsPassedSinceLastSessionEnd,
            kValidationTimeoutSeconds, [self](bool valid) { self->SetSessionIsValidFlagsOnBegin(valid); });
        // The date and the seconds are already filled in when the call above returns. Its callback
        // can only raise the valid flags, so the session needn't wait for it.
        StartSessionOnBegin();
        return;
    }
    // Set before the call, because the report may come before the call returns, when a date is
    // already confirmed. Set afterwards, the flag would stay on and block later begins.
    awaitingDate = true;
    DateTimeManager::Instance()->GetDeltaSecondsAsync(
        currentSessionBegin.date, currentSessionBegin.valid, secsPassedSinceLastSessionEnd,
        [self](DateTime date, bool valid, std::int64_t) {
            self->awaitingDate = false;
            self->currentSessionBegin = {date, valid};
            // Counted again from the last end, because after a wait the report's own seconds run
            // only from the moment of the call.
            self->secsPassedSinceLastSessionEnd = (date - self->lastSessionEnd.date).ticks / TimeSpan::kTicksPerSecond;
            self->StartSessionOnBegin();
        });
}

void QuorvelSessionsManager::StartSessionOnBegin() {
    if (firstLaunch) {
        // There is no earlier end to measure from, so no time away is charged to the timers.
        secsPassedSinceLastSessionEnd = 0;
        firstSessionBegin = currentSessionBegin;
        firstSessionBegin.Store(kFirstLaunchDateKey);
    }
    currentSessionBegin.Store(kLastSessionBeginDateKey);
    firstUnpause = false;
    Prefs::Save();

    // Restarted together with the step below, which takes off the time away by date; otherwise the
    // next OnFrame would take the same stretch off again by ticks.
    timersTimestamp = DateTimeManager::TickCount();
    // A date that has moved back gives a negative span, which would lengthen the timers, so it
    // counts as 0. Timers that ran out are announced here, before onSessionBegin.
    AdvanceTimers(TimeSpan::FromSeconds(std::max(0.0, static_cast<double>(secsPassedSinceLastSessionEnd))), true);
    LogSessionBegin();
    sessionHasBegun = true;
    onSessionBegin.Invoke();
}

void QuorvelSessionsManager::SetSessionIsValidFlagsOnBegin(bool currentDateIsValid) {
    // The flag is only raised, never lowered: a false verdict leaves the begin as it was stored.
    if (currentSessionBegin.valid || !currentDateIsValid) return;
    currentSessionBegin.valid = true;
    currentSessionBegin.Store(kLastSessionBeginDateKey);
    if (firstLaunch) {
        // On the first launch this stamp is a copy of the current begin, so the verdict holds for
        // it too.
        firstSessionBegin.valid = true;
        firstSessionBegin.Store(kFirstLaunchDateKey);
    }
    Prefs::Save();
}

void QuorvelSessionsManager::OnSessionEnd() {
    // A session that never got its date has not advanced the timers, so the time away still counts from the last end.
    if (!awaitingDate) {
        // Cleared only by a session that got its date. If the first launch ends while still
        // waiting, the next one counts as the first again.
        if (firstLaunch) Prefs::SetInt(kFirstLaunchKey, 0);
        lastSessionBegin = currentSessionBegin;
        lastSessionEnd = EndOfSession();
        lastSessionEnd.Store(kLastSessionEndDateKey);
        LogSessionEnd();
    }
    // Handlers run before the timers are saved and while the session is still open, so timers that
    // they set or remove are stored correctly with it.
    onSessionEnd.Invoke();
    SaveTimers();
    Prefs::Save();
    sessionGuard = false;
}

QuorvelSessionsManager::Stamp QuorvelSessionsManager::EndOfSession() const {
    const Stamp now = Stamp::Now();
    return now.date >= lastSessionEnd.date ? now : lastSessionEnd;
}

bool QuorvelSessionsManager::StoreTimers() const {
    if (!sessionGuard) return false;
    // The next launch takes the time since this date off the timers.
    if (!awaitingDate) EndOfSession().Store(kLastSessionEndDateKey);
    SaveTimers();
    return true;
}

bool QuorvelSessionsManager::GetDaysPassedSinceFirstSession(int& daysPassed) const {
    const Stamp now = Stamp::Now();
    // Counts full periods of 24 hours, not calendar days: 1.9 days gives 1. A date before the
    // first session gives a negative number.
    daysPassed = static_cast<int>(std::floor((now.date - firstSessionBegin.date).TotalDays()));
    return now.valid || firstSessionBegin.valid;
}

bool QuorvelSessionsManager::GetSessionTimeSpan(TimeSpan& duration) const {
    const Stamp now = Stamp::Now();
    duration = now.date - currentSessionBegin.date;
    return now.valid || currentSessionBegin.valid;
}

void QuorvelSessionsManager::LogSessionBegin() const {
    int days = 0;
    GetDaysPassedSinceFirstSession(days);
    engine::Log("*** SESSION BEGIN ***");
    engine::Log("First session: {}", firstLaunch);
    engine::Log("Session counter: {}", sessionCounter);
    engine::Log("Days passed since first session: {}", days);
    engine::Log("Last session begin: {}", FormatDate(lastSessionBegin.date.ticks));
    engine::Log("Last session end: {}", FormatDate(lastSessionEnd.date.ticks));
    engine::Log("Session begin: {}", FormatDate(currentSessionBegin.date.ticks));
    engine::Log("Seconds passed: {}", secsPassedSinceLastSessionEnd);
    engine::Log("Session begin is valid: {}", currentSessionBegin.valid);
}

void QuorvelSessionsManager::LogSessionEnd() const {
    TimeSpan duration;
    GetSessionTimeSpan(duration);
    engine::Log("*** SESSION END ***");
    engine::Log("Session duration: {}", FormatDuration(duration.ticks));
    engine::Log("Last session begin: {}", FormatDate(lastSessionBegin.date.ticks));
    engine::Log("Last session end: {}", FormatDate(lastSessionEnd.date.ticks));
}

void QuorvelSessionsManager::SetTimer(std::string_view id, TimeSpan duration, bool resetTime) {
    const DateTime now = DateTimeManager::Instance()->Now();
    auto timer = std::ranges::find(timers, id, &Timer::id);
    if (timer == timers.end()) timer = timers.insert(timer, Timer{std::string(id)});
    if (resetTime) timer->elapsedTime = {};
    // A timer that has run 20 s and is set to 60 s without a reset has 40 s left. Set to 10 s it
    // has -10 s left, and runs out at the next advance.
    timer->remainingTime = duration - timer->elapsedTime;
    timer->expireDate = now + timer->remainingTime;
}

bool QuorvelSessionsManager::RemoveTimer(std::string_view id) {
    const auto timer = std::ranges::find(timers, id, &Timer::id);
    if (timer == timers.end()) return false;
    // Filling the gap with the last timer avoids shifting the rest, but the order of the timers
    // isn't kept.
    std::swap(*timer, timers.back());
    timers.pop_back();
    return true;
}

bool QuorvelSessionsManager::TryGetTimer(std::string_view id, Timer& timer) const {
    const auto found = std::ranges::find(timers, id, &Timer::id);
    timer = found == timers.end() ? Timer() : *found;
    return found != timers.end();
}

bool QuorvelSessionsManager::HasTimer(std::string_view id) const {
    return std::ranges::count(timers, id, &Timer::id) > 0;
}

void QuorvelSessionsManager::AdvanceTimers(TimeSpan delta, bool afterTimeAway) {
    // All advance before any is announced, as a handler may set and remove timers.
    std::vector<Timer> expired;
    // Goes from the back, because an expired timer is replaced by the last one, which by then has
    // already been advanced. Going forwards would skip it.
    for (std::size_t i = timers.size(); i-- > 0;) {
        Timer& timer = timers[i];
        timer.elapsedTime = timer.elapsedTime + delta;
        timer.remainingTime = timer.remainingTime - delta;
        // For example, a timer with 600.5 s left after an end at 12:00:00 expires at 12:10:00.5. A
        // return at 12:10:00.8 takes off 600 whole seconds and leaves 0.5, which is under 1, so it
        // runs out.
        if (afterTimeAway ? currentSessionBegin.date < timer.expireDate : timer.remainingTime.ticks > 0) continue;
        // The time away is in whole seconds, so up to one may be left. More means that the date has jumped: a clock
        // set back when the timer was set, and on again now. Only the time that passed counts, so the timer keeps
        // what it has left, from now.
        if (const double left = timer.remainingTime.TotalSeconds(); afterTimeAway && left >= 1) {
            engine::Log("TotalSeconds: {}", left);
            // Say a timer is set for 10 minutes at 11:00, and a minute later the date jumps to
            // 12:01 as the session ends. On a return at 12:03 it has 7 minutes left, so its new
            // date is 12:10.
            timer.expireDate = currentSessionBegin.date + timer.remainingTime;
            continue;
        }
        // Handlers get exactly zero and not the overshoot of the last step.
        timer.remainingTime = {};
        std::swap(timer, timers.back());
        expired.push_back(std::move(timers.back()));
        timers.pop_back();
    }
    // The expired timers have left the list by now, so a handler can set the same id afresh.
    for (const Timer& timer : expired) onTimerExpired.Invoke(timer);
}

void QuorvelSessionsManager::LoadTimers() {
    timersTimestamp = DateTimeManager::TickCount();
    // Only the upper end needs a limit, as a negative count makes the loop read nothing.
    const int count = std::min(Prefs::GetInt(kTimersCountKey), kMostTimers);
    for (int i = 0; i < count; ++i) {
        const std::string index = std::to_string(i);
        timers.push_back({Prefs::GetString(kTimerIdPrefixKey + index),
                          Prefs::GetUtcDate(kTimerExpDatePrefixKey + index),
                          Milliseconds(Prefs::GetLong(kTimerElapsedTimePrefixKey + index)),
                          Milliseconds(Prefs::GetLong(kTimerRemainingTimePrefixKey + index))});
    }
}

void QuorvelSessionsManager::SaveTimers() const {
    // Entries beyond the new count may remain from a longer list, but the count keeps LoadTimers
    // from reading them.
    Prefs::SetInt(kTimersCountKey, static_cast<int>(timers.size()));
    for (int i = 0; const Timer& timer : timers) {
        const std::string index = std::to_string(i++);
        Prefs::SetString(kTimerIdPrefixKey + index, timer.id);
        Prefs::SetUtcDate(kTimerExpDatePrefixKey + index, timer.expireDate);
        Prefs::SetLong(kTimerElapsedTimePrefixKey + index, WholeMilliseconds(timer.elapsedTime));
        Prefs::SetLong(kTimerRemainingTimePrefixKey + index, WholeMilliseconds(timer.remainingTime));
    }
}
