/*
 * Keeps a time base, a date paired with the tick count at which it was taken, and derives the
 * current date by adding the seconds since. OnCreate seeds the base from the device clock and
 * starts the loop that repeats RequestDateTime. A good answer passes through ReadReply to
 * OnRequestSuccess, which replaces the base. The readers compare the device clock with the
 * estimate and return the device's date only while the two agree to within trustThreshold. The
 * tasks share inRequestDateTime, which must be checked before a request is started, so that one
 * runs at a time.
 */
#include "data/time/date_time_manager.h"

#include <nlohmann/json.hpp>

#include "core/util/asserts.h"
#include "engine/base/text.h"
#include "engine/engine.h"
#include "engine/platform/clock.h"
#include "engine/platform/device.h"
#include "engine/platform/settings.h"
#include "engine/platform/web.h"

using engine::DateTime;
using engine::TimeSpan;

namespace {

/// The first session of a launch waits for the answer, so it can't take long.
constexpr engine::WebLimits kRequestLimits{.timeoutSeconds = 5, .maxBodyBytes = 4096};
// The share of a new measurement that enters halfRtt. From 0.1, a round trip of 0.8 s moves it to
// 0.1 + (0.4 - 0.1) * 0.25 = 0.175.
constexpr float kRoundTripSmoothing = 0.25f;
constexpr float kSecondsBetweenAttempts = 0.6f;

// Subtracts as integers first, because a float can't hold single milliseconds of a large tick
// count.
float SecondsSince(std::int64_t tickCount) {
    return static_cast<float>(DateTimeManager::TickCount() - tickCount) / DateTimeManager::ticksPerSecond;
}

std::int64_t WholeSeconds(TimeSpan span) {
    return span.ticks / TimeSpan::kTicksPerSecond;
}

}  // namespace

ENGINE_TYPE(DateTimeManager);

void DateTimeManager::Describe(engine::TypeBuilder<DateTimeManager>& type) {
    type.Field("requestURL", &DateTimeManager::requestURL)
        .Field("trustThreshold", &DateTimeManager::trustThreshold)
        .Field("resetDateOnRequestFail", &DateTimeManager::resetDateOnRequestFail)
        .Method("PrintDate", &DateTimeManager::PrintDate);
}

std::int64_t DateTimeManager::TickCount() {
    return std::llrint(engine::Time().RealNow() * ticksPerSecond);
}

DateTimeManager::ErrorCode DateTimeManager::ErrorStringToErrorCode(std::string_view text) {
    // Must keep the order of ErrorCode, since the position found is cast to it: "bad_request" at 2
    // gives BadRequest. An unknown text gives the end position, 8, which is Undefined.
    static constexpr std::string_view kTexts[] = {
        "ok",        "invalid_token",      "bad_request",      "invalid_key", "too_many_tokens",
        "bad_bacon", "max_quota_exceeded", "message_not_found"};
    const auto code = static_cast<ErrorCode>(std::ranges::find(kTexts, text) - kTexts);
    if (code == ErrorCode::Undefined) engine::LogError("Undefined error code for string {}", text);
    return code;
}

void DateTimeManager::OnCreate() {
    SetTimeBase(engine::DeviceClock().UtcNow(), false);
    StartTask(RefreshDateTime(static_cast<float>(trustThreshold)));
}

void DateTimeManager::OnApplicationPause(bool paused) {
    if (!paused && !inRequestDateTime) StartTask(RequestDateTime());
}

// The date and the tick count must change together, because the estimate is the one plus the ticks
// since the other.
void DateTimeManager::SetTimeBase(DateTime date, bool confirmed) {
    lastReqDateTime = date;
    lastReqSuccessful = confirmed;
    lastReqTicks = TickCount();
}

std::int64_t DateTimeManager::SecondsSinceTimeBase() const {
    return (TickCount() - lastReqTicks) / ticksPerSecond - engine::RoundToInt(halfRtt);
}

bool DateTimeManager::IsWithinThreshold(TimeSpan difference) const {
    return std::abs(static_cast<float>(difference.TotalSeconds())) <= static_cast<float>(trustThreshold);
}

// With the default threshold and a base of 12:00:00 taken 100 s ago, the estimate is 12:01:40. A
// device at 12:06:00 is 260 s off and is believed; at 12:07:00 it is 320 s off, and the estimate
// is returned.
DateTime DateTimeManager::Now() const {
    const DateTime device = engine::DeviceClock().UtcNow();
    const DateTime estimate = lastReqDateTime + TimeSpan{SecondsSinceTimeBase() * TimeSpan::kTicksPerSecond};
    return IsWithinThreshold(device - estimate) ? device : estimate;
}

void DateTimeManager::GetDate(DateTime& now, bool& dateIsValid) const {
    now = Now();
    dateIsValid = lastReqSuccessful;
}

bool DateTimeManager::GetDeltaSeconds(DateTime& lastDate, bool& lastDateWasValid, std::int64_t& deltaSeconds) const {
    const DateTime device = engine::DeviceClock().UtcNow();
    const std::int64_t sinceTimeBase = SecondsSinceTimeBase();
    const DateTime estimate = lastReqDateTime + TimeSpan{sinceTimeBase * TimeSpan::kTicksPerSecond};
    if (IsWithinThreshold(device - estimate)) {
        deltaSeconds = WholeSeconds(device - std::exchange(lastDate, device));
    } else {
        // The device is not believed: from `lastDate` to the time base, and on by the whole seconds since.
        deltaSeconds = WholeSeconds(lastReqDateTime - std::exchange(lastDate, estimate)) + sinceTimeBase;
    }
    // The exchange has to stand on the left: after a true left operand, || would skip it and leave
    // the caller with the old flag.
    return std::exchange(lastDateWasValid, lastReqSuccessful) || lastReqSuccessful;
}

void DateTimeManager::GetDeltaSecondsWithValidation(DateTime& lastDate, bool& lastDateWasValid,
                                                    std::int64_t& deltaSeconds, float timeout, Verdict callback) {
    if (GetDeltaSeconds(lastDate, lastDateWasValid, deltaSeconds)) return callback(true);
    StartTask(ValidateDateTime(lastDate, timeout, std::move(callback)));
}

void DateTimeManager::GetDeltaSecondsAsync(DateTime lastDate, bool lastDateWasValid, std::int64_t deltaSeconds,
                                           DateReport callback) {
    if (GetDeltaSeconds(lastDate, lastDateWasValid, deltaSeconds)) return callback(lastDate, true, deltaSeconds);
    StartTask(GetDateTimeAsync(lastDate, lastDateWasValid, std::move(callback)));
}

engine::Task DateTimeManager::RequestDateTime() {
    Qel::Core::Asserts::Assert(!inRequestDateTime);
    const std::string service = requestURL.value_or(engine::Setting("web.timeService"));
    if (service.empty() || !engine::Shared<engine::Device>().IsNetworkReachable()) {
        OnRequestFailure();
        co_return;
    }

    inRequestDateTime = true;
    const std::int64_t sentAt = TickCount();
    // The changing query value makes the address differ between requests, so that a cache doesn't
    // answer with an old date.
    engine::WebRequest request(fmt::format("{}?nocache={}", service, engine::DeviceClock().TickCount()),
                               kRequestLimits);
    do {
        co_await engine::EndOfFrame();
    } while (!request.IsDone() && !stopRequestFlag);
    inRequestDateTime = false;

    if (!request.IsDone()) {
        // An abandoned request is neither a success nor a failure and leaves the base alone. The
        // flag is cleared here, or the next request would be dropped as well.
        stopRequestFlag = false;
    } else if (request.Succeeded()) {
        halfRtt += (SecondsSince(sentAt) / 2 - halfRtt) * kRoundTripSmoothing;
        ReadReply(request.Body());
    } else {
        engine::LogWarning("{}", request.ErrorText());
        OnRequestFailure();
    }
}

void DateTimeManager::ReadReply(const std::string& body) {
    // With exceptions turned off, a malformed body gives a discarded value, which is not an object
    // and so counts as a failure.
    nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    if (!reply.is_object()) return OnRequestFailure();
    // The reply is deliberately not const: operator[] then adds a null for a missing key, which
    // fails the type checks, whereas on a const object a missing key is undefined behaviour.
    const std::string error = reply["error"].is_string() ? reply["error"].get<std::string>() : "";
    if (ErrorStringToErrorCode(error) != ErrorCode::Ok || !reply["data"].is_number_integer()) return OnRequestFailure();
    // Tested as a double, because an unsigned value too big for int64 would wrap: 2^64 - 1 would
    // turn into -1 and look like a plausible time.
    if (!DateTime::FromUnixSeconds(reply["data"].get<double>()).IsOnCalendar()) return OnRequestFailure();
    OnRequestSuccess(reply["data"].get<std::int64_t>());
}

void DateTimeManager::OnRequestSuccess(std::int64_t unixTimeStamp) {
    SetTimeBase(DateTime::FromUnixSeconds(static_cast<double>(unixTimeStamp)), true);
}

// By default a failure changes nothing: an earlier confirmed base stays, goes on being extended
// and still counts as valid.
void DateTimeManager::OnRequestFailure() {
    if (resetDateOnRequestFail) SetTimeBase(engine::DeviceClock().UtcNow(), false);
}

// Returns whatever the outcome was, so the caller has to look at lastReqSuccessful.
engine::Task DateTimeManager::AwaitRequest() {
    if (!inRequestDateTime) co_await RequestDateTime();
    while (inRequestDateTime) co_await engine::EndOfFrame();
}

engine::Task DateTimeManager::RefreshDateTime(float deltaSeconds) {
    while (true) {
        // Not awaited, so the pause is counted from the start of the request. The loop after it
        // holds the next round back until no request is in flight, as RequestDateTime asserts.
        StartTask(RequestDateTime());
        co_await engine::Seconds(deltaSeconds);
        while (inRequestDateTime) co_await engine::Seconds(1);
    }
}

engine::Task DateTimeManager::GetDateTimeAsync(DateTime dateTime, bool dateIsValid, DateReport callback) {
    co_await AwaitRequest();
    std::int64_t deltaSeconds = 0;
    const bool valid = GetDeltaSeconds(dateTime, dateIsValid, deltaSeconds);
    callback(dateTime, valid, deltaSeconds);
}

engine::Task DateTimeManager::ValidateDateTime(DateTime dateTime, float timeout, Verdict callback) {
    const std::int64_t beganAt = TickCount();
    for (int attempt = 1; SecondsSince(beganAt) < timeout; ++attempt) {
        // Attempt n starts no sooner than n * 0.6 s after the beginning, and at once if the one
        // before took longer. The timeout is tested only between attempts: with 1 s, a second
        // attempt due at 1.2 s is still made.
        co_await engine::Seconds(
            std::max(0.0f, static_cast<float>(attempt) * kSecondsBetweenAttempts - SecondsSince(beganAt)));
        co_await AwaitRequest();
        if (!lastReqSuccessful) continue;
        // The date was taken when the wait began, so the wait is added before comparing. 12:00:00
        // after 2 s, against an answer of 12:00:03, is 1 s off and passes.
        callback(IsWithinThreshold(dateTime + TimeSpan::FromSeconds(SecondsSince(beganAt)) - lastReqDateTime));
        co_return;
    }
    callback(false);
}

engine::Task DateTimeManager::PrintDate() {
    DateTime date = engine::DeviceClock().UtcNow();
    bool valid = false;
    while (true) {
        co_await engine::Seconds(15);
        std::int64_t seconds = 0;
        // Moves the date on each round, so the seconds logged count from the previous line.
        GetDeltaSeconds(date, valid, seconds);
        engine::Log("{} ({}valid), {} s later", engine::FormatDate(date.ticks), valid ? "" : "not ", seconds);
    }
}
