#pragma once

#include <string>
#include <string_view>

#include "data/time/quorvel_sessions_manager.h"

/// Two goals for the week, metres and coins, which grow from week to week. It belongs on the object tagged
/// "GameplayManagers", where it hears the profile's "Load" and "Save".
class QuorvelWeeklyChallenges : public engine::Component {
public:
    struct WeeklyChallenge {
        const std::string& Description() const { return Passed() ? completedText : descriptionText; }
        bool Passed() const { return currentValue >= goalValue; }
        bool RewardTaken() const { return rewardTaken; }
        void SetRewardTaken(bool value) { rewardTaken = value; }
        void Reset(int valuePerSession, int baseWeeklySessionPerWeek);

        int currentValue = 0;
        int goalValue = 0;
        int diamondsReward = 0;
        std::string descriptionText, completedText;
        bool rewardTaken = false;
    };

    static constexpr std::string_view kWeeklyChallengeTimerId = "wct";

    static void Describe(engine::TypeBuilder<QuorvelWeeklyChallenges>& type);

    void Load() { SetupWeeklyChallenge(); }
    void Save();
    void SetupWeeklyChallenge();
    void LoadPlayerPrefsData();
    /// Begins the next week.
    void ResetWeeklyChallenge();
    void OnWeeklyChallengeTimerExpired(const QuorvelSessionsManager::Timer& timer);

    /// Progress stops at the goals.
    void UpdateWeeklyChallenges(int sessionMeters, int sessionCoins);
    WeeklyChallenge& WeeklyMeters() { return weeklyMeters; }
    WeeklyChallenge& WeeklyCoins() { return weeklyCoins; }
    /// What is left of the week; -1 second when none runs.
    engine::TimeSpan WeeklyChallengeTimer() const;

    int maxSessionPerDay = 12;  ///< The most sessions' worth by which the goals grow.
    int baseWeeklySessionPerDay = 4;
    int deltaWeeklySessionPerDay = 1;
    int coinsPerSession = 5000;
    int metersPerSession = 5000;

private:
    void Store() const;

    WeeklyChallenge weeklyMeters, weeklyCoins;
};
