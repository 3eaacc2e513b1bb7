#pragma once

#include <map>
#include <string>

#include "engine/scene/component.h"

/// Keeps the progress of achievements and reports it to the game services. During a run only a completion is reported;
/// the rest waits for the run's end. It starts with no records, and an event for a type without one does nothing.
class QuorvelAchievements : public engine::Component {
public:
    enum class AchievementType {
        BUY_SPECIAL_VEHICLE,
        MAX_OUT_SPECIAL_VEHICLE,
        BUY_CAR,
        MAX_OUT_CAR,
        ALL_SCENARIO_CARS,
        NEW_SCENARIO_UNLOCKED,
        SPIN_DIAMOND,
        MISSION_MEDIUM,
        MISSION_HARD,
        LEVEL_VETERAN,
        FB_LOGIN,
        COME_BACK_MEDIUM,
        COME_BACK_HARD,
        CHECKPOINT_EASY,
        CHECKPOINT_HARD,
        DESTROY_VEHICLE_EASY,
        DESTROY_VEHICLE_MEDIUM,
        USE_BOOST_EASY,
        USE_BOOST_HARD,
        METERS_MEDIUM,
        METERS_HARD,
        COINS_MEDIUM,
        COINS_HARD,
        COUNT
    };

    class Achievement {
    public:
        /// An empty `id` becomes the type's name and `num`.
        Achievement(int num, std::string id, AchievementType type, float levelToReach);

        bool Done() const { return done; }
        void SetDone(bool value);
        float Counter() const { return counter; }
        void SetCounter(float value) { counter = value; }
        /// The services have acknowledged the progress as it stands.
        bool Sent() const { return sent; }
        void SetSent(bool value) { sent = value; }
        float Perc() const;

        void Update(bool isRunning, float increaseQuantity);
        void sendProgress() const;
        void load();
        void save() const;

        std::string id;  ///< The services' name for it, and the prefix of its saved entries.
        AchievementType type;
        float levelToReach;

    private:
        bool done = false, sent = false;
        float counter = 0;
    };

    static void Describe(engine::TypeBuilder<QuorvelAchievements>& type);
    static engine::Ref<QuorvelAchievements> Instance();

    void OnCreate() override;
    void Initialize() {}
    void Reset() {}

    Achievement* GetAchievement(AchievementType type);
    void AchievementEvent(AchievementType type, float updateValue);
    void ResetAchievement(AchievementType type);
    void LoadAchievements();
    void CheckForAchievementsToSend() const;
    void OnRunStarted() { isRunning = true; }
    void OnRunFinished();
    void ResendProgressNotAcknowledged() const;
    void OnAchievementProgressSent(AchievementType type);

    std::map<AchievementType, Achievement> achievements;
    /// Raised with an achievement's id and its percentage, for the game services.
    engine::Event<std::string, float> onProgress;

private:
    bool isRunning = false;
};
