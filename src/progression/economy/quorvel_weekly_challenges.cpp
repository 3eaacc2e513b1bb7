/*
 * Keeps the week's two goals in memory, backed by encrypted preferences and timed by the sessions
 * manager. Loading rebuilds both challenges, reads their progress, subscribes to timer expiry and
 * starts a week if no timer is running. When the timer expires, new goals are set, stored and
 * timed again. Progress between these points stays in memory until a save.
 */
#include "progression/economy/quorvel_weekly_challenges.h"

#include "data/config/quorvel_data_loader.h"
#include "data/profile/encrypted_player_prefs.h"
#include "engine/engine.h"

using engine::TimeSpan;
using Challenge = QuorvelWeeklyChallenges::WeeklyChallenge;

ENGINE_TYPE(QuorvelWeeklyChallenges);

namespace {

struct Keys {
    std::string_view value, goal, rewardTaken;
};

constexpr Keys kMetersKeys{"w_mt", "w_mg", "w_mrt"};
constexpr Keys kCoinsKeys{"w_cn", "w_cg", "w_crt"};
constexpr std::string_view kGrowthKey = "delta_day";
constexpr int kDaysPerWeek = 7;

// Leaves the progress at its defaults, where a goal of 0 already counts as passed, so `Read` or
// `Reset` has to follow.
Challenge MakeChallenge(std::string_view descriptionKey) {
    const QuorvelDataLoader& data = *QuorvelDataLoader::Instance();
    return {.diamondsReward = data.GetWeeklyChallengeReward(),
            .descriptionText = data.GetLocaleString(descriptionKey),
            .completedText = data.GetLocaleString("challenge_completed")};
}

void Read(Challenge& challenge, const Keys& keys) {
    challenge.currentValue = EncryptedPlayerPrefs::GetInt(keys.value);
    challenge.goalValue = EncryptedPlayerPrefs::GetInt(keys.goal);
    challenge.rewardTaken = EncryptedPlayerPrefs::GetInt(keys.rewardTaken) == 1;
}

void Write(const Challenge& challenge, const Keys& keys) {
    EncryptedPlayerPrefs::SetInt(keys.value, challenge.currentValue);
    EncryptedPlayerPrefs::SetInt(keys.goal, challenge.goalValue);
    EncryptedPlayerPrefs::SetInt(keys.rewardTaken, challenge.rewardTaken);
}

// With 138,000 of 140,000 metres done, another 5,000 stops at 140,000. The lower bound keeps a
// negative amount from going below 0.
void Advance(Challenge& challenge, int amount) {
    challenge.currentValue = engine::Clamp(challenge.currentValue + amount, 0, challenge.goalValue);
}

}  // namespace

// Keeps the texts and the diamonds. With the default settings the first week's goal is 5000 * 28 =
// 140,000.
void Challenge::Reset(int valuePerSession, int baseWeeklySessionPerWeek) {
    currentValue = 0;
    goalValue = valuePerSession * baseWeeklySessionPerWeek;
    rewardTaken = false;
}

void QuorvelWeeklyChallenges::Describe(engine::TypeBuilder<QuorvelWeeklyChallenges>& type) {
    using Self = QuorvelWeeklyChallenges;
    type.Field("maxSessionPerDay", &Self::maxSessionPerDay)
        .Field("baseWeeklySessionPerDay", &Self::baseWeeklySessionPerDay)
        .Field("deltaWeeklySessionPerDay", &Self::deltaWeeklySessionPerDay)
        .Field("coinsPerSession", &Self::coinsPerSession)
        .Field("metersPerSession", &Self::metersPerSession)
        .Method("Load", &Self::Load)
        .Method("Save", &Self::Save)
        .Method("OnWeeklyChallengeTimerExpired", &Self::OnWeeklyChallengeTimerExpired);
}

void QuorvelWeeklyChallenges::Save() {
    Store();
    EncryptedPlayerPrefs::Save();
}

void QuorvelWeeklyChallenges::SetupWeeklyChallenge() {
    weeklyMeters = MakeChallenge("meters");
    weeklyCoins = MakeChallenge("coins");
    // Has to come after `MakeChallenge`, which replaces the whole challenge and would wipe the
    // progress just read.
    LoadPlayerPrefsData();

    QuorvelSessionsManager& sessions = *QuorvelSessionsManager::Instance();
    const engine::Name handler = "OnWeeklyChallengeTimerExpired";
    // Loading can happen more than once. Without the removal, one expiry could reach the handler
    // twice and raise the growth by two steps.
    sessions.onTimerExpired.RemoveTarget(Owner(), handler);
    sessions.onTimerExpired.AddTarget(Owner(), handler);
    // Comes last because a reset overwrites the values just read; a running week must keep them.
    if (!sessions.HasTimer(kWeeklyChallengeTimerId)) ResetWeeklyChallenge();
}

void QuorvelWeeklyChallenges::LoadPlayerPrefsData() {
    Read(weeklyMeters, kMetersKeys);
    Read(weeklyCoins, kCoinsKeys);
}

void QuorvelWeeklyChallenges::Store() const {
    Write(weeklyMeters, kMetersKeys);
    Write(weeklyCoins, kCoinsKeys);
}

void QuorvelWeeklyChallenges::ResetWeeklyChallenge() {
    // The default serves until a growth is first stored: 1 - 1 = 0 extra sessions, so the first
    // week asks for 4 * 7 + 0 = 28.
    const int extraSessions = EncryptedPlayerPrefs::GetInt(kGrowthKey, deltaWeeklySessionPerDay - 1);
    const int sessions = baseWeeklySessionPerDay * kDaysPerWeek + extraSessions;
    weeklyMeters.Reset(metersPerSession, sessions);
    weeklyCoins.Reset(coinsPerSession, sessions);
    // A week can end on resume, just before the profile loads again and would bring back the old one.
    Store();
    // Stores the growth for the following week, not this one: 0, then 1, up to 12. At that limit
    // the goals stay at 40 sessions, or 200,000 each by default.
    EncryptedPlayerPrefs::SetInt(kGrowthKey, engine::Clamp(extraSessions + 1, 0, maxSessionPerDay));
    QuorvelSessionsManager::Instance()->SetTimer(kWeeklyChallengeTimerId, TimeSpan::FromDays(kDaysPerWeek), true);
}

void QuorvelWeeklyChallenges::OnWeeklyChallengeTimerExpired(const QuorvelSessionsManager::Timer& timer) {
    // The event reports other timers too, so without this test any expiry would end the week.
    if (timer.id == kWeeklyChallengeTimerId) ResetWeeklyChallenge();
}

void QuorvelWeeklyChallenges::UpdateWeeklyChallenges(int sessionMeters, int sessionCoins) {
    Advance(weeklyMeters, sessionMeters);
    Advance(weeklyCoins, sessionCoins);
}

TimeSpan QuorvelWeeklyChallenges::WeeklyChallengeTimer() const {
    QuorvelSessionsManager::Timer week;
    const bool running = QuorvelSessionsManager::Instance()->TryGetTimer(kWeeklyChallengeTimerId, week);
    return running ? week.remainingTime : TimeSpan::FromSeconds(-1);
}
