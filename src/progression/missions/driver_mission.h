#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/environments.h"
#include "data/records.h"
#include "data/truck_types.h"
#include "progression/missions/mission_kinds.h"

namespace missions {

/// How a mission's goal rises each time that it is completed.
struct GoalRule {
    int start = -1, increment = -1;
    int cap = -1;  ///< -1 for none.
};

/// What a mission needs before it can be offered.
struct LockCondition {
    /// The place is one of its own and still locked, or its vehicle is.
    bool IsLocked(Environments env) const;
    bool MatchTier(Environments env) const;
    bool MatchVehicle(config::CarId carId) const {
        return lockByVehicle == config::CarId::None || lockByVehicle == carId;
    }
    /// Whether traffic comes the other way in that lane.
    static bool MatchWrongLane(int lane, Environments env);
    /// True once every lower combo mission is done.
    bool CheckForReachComboAvailable() const;
    TruckCargo GetSpecialVehicleNeeded() const;

    std::vector<Environments> lockByTiers;  ///< Empty for anywhere.
    config::CarId lockByVehicle = config::CarId::None;
    MissionType lockByMission = MissionType::None;
};

/// Another goal rule for a range of player levels.
struct MissionLevelLock {
    /// Null outside the range.
    const GoalRule* GetLockData(int level) const { return level >= minLevel && level <= maxLevel ? &data : nullptr; }

    int minLevel = 0, maxLevel = 0;
    GoalRule data;
};

/// The experience of a run: for its distance, and for its mission if that was passed.
struct SingleRunMissionsReward {
    /// Takes its rates from the configuration.
    explicit SingleRunMissionsReward(SingleRunMissionsRewardType type = SingleRunMissionsRewardType::Exp);

    void ComputeReward(bool passed);
    int GetRewardPassed() const;
    int GetRewardForDistance(int distance) const;
    int ExpForMission() const { return expPerMission; }
    int ExpForMeters() const { return expPerMeters; }

    SingleRunMissionsRewardType type;
    int quantity = 0;
    int metersReward = 0;  ///< The run's distance.
    int base_value, increase_per_level;
    float meters_multiplier;
    int expPerMission = 0, expPerMeters = 0;
};

/// What never changes about a mission. The texts are translated already.
struct MissionDefinition {
    std::string id;  ///< Also the prefix of its saved entries.
    MissionCategory category = MissionCategory::RunFor;
    MissionUnit unit = MissionUnit::Times;
    MissionType type = MissionType::None;
    GoalRule goal;
    /// The long text is a head, the goal and a tail. The first head is also the title; of two, the second is used.
    std::vector<std::string> descriptionPrefix, descriptionPostfix;
    std::string descriptionShortPrefix, descriptionShortPostfix;
    std::optional<LockCondition> lockedBy;
    std::vector<MissionLevelLock> playerLevelLock;
    bool inMatch = true;  ///< Counts within one run. Otherwise each change of the counter is saved.
};

/// A goal for one run, with the player's saved progress on it. The setters save what they set.
class DriverMission : public MissionDefinition {
public:
    /// Loads the progress, prices the mission and saves it.
    explicit DriverMission(MissionDefinition definition);

    bool Done() const { return done; }
    void SetDone(bool value);
    bool RewardTaken() const { return rewardTaken; }
    void SetRewardTaken(bool value);
    /// The slot that holds it, or -1.
    int Active() const { return active; }
    void SetActive(int slot);
    /// Completed, and not evaluated yet.
    bool JustPassed() const { return justPassed; }
    void SetJustPassed(bool value);
    float Counter() const { return counter; }
    void SetCounter(float value);

    int CurrentLevel() const { return currentIndex; }
    bool IsPassed() const { return counter >= static_cast<float>(checkCounter); }
    bool IsFinished() const { return done || justPassed; }
    bool DiamondRewardActive() const { return giveDiamond; }
    bool IsANonRepeatibleMission() const { return category == MissionCategory::ReachCombo; }
    /// Worked out afresh.
    SingleRunMissionsReward& Reward();
    /// Of skipping it.
    int MissionPrice();

    /// The short text of the run is the prefix, the goal with its unit, and the postfix.
    std::string MissionPrefix() const;
    std::string GoalUnitIngame() const;
    std::string MissionPostfix() const;

    TruckCargo SpecialVehicleNeeded() const {
        return lockedBy ? lockedBy->GetSpecialVehicleNeeded() : TruckCargo::None;
    }
    bool IsLocked(Environments env) const { return lockedBy && lockedBy->IsLocked(env); }
    bool MatchSpecificTier(Environments env) const { return !lockedBy || lockedBy->MatchTier(env); }
    bool MatchSpecificVehicle(config::CarId carId) const { return !lockedBy || lockedBy->MatchVehicle(carId); }
    bool MatchWrongLaneByEnv(int lane, Environments env) const {
        return lockedBy && lockedBy->MatchWrongLane(lane, env);
    }
    bool MatchReachComboSequence() const { return !lockedBy || lockedBy->CheckForReachComboAvailable(); }
    bool MatchPlayerLevel() const;

    void EvaluateNextGoal();
    /// Works out the goal and the long text, after a step up if `forceUpdateCounter`.
    void updateMission(bool forceUpdateCounter);
    /// For a finished mission that leaves its slot: it comes back harder, unless it is a combo.
    void resetMission();
    void calculateMissionPriceAndXP();
    /// Draws whether completing it also gives a diamond: never twice running in one slot.
    void CheckForDiamondReward(int slot);
    void load();
    void save() const;
    /// Deletes the saved entries, and leaves this record as it is.
    void reset() const;

    std::string description;
    int checkCounter = 0;  ///< The goal.

private:
    bool IsAboutOnePoliceCar() const { return type == MissionType::DestroyPolice && checkCounter == 1; }

    bool done = false, rewardTaken = false, justPassed = false, giveDiamond = false;
    int active = -1;
    float counter = 0;
    int currentIndex = 0;  ///< Steps that the goal has taken.
    int missionPrice = -1;
    SingleRunMissionsReward missionReward;
};

/// The easy missions of a new player, and all the rest.
std::vector<MissionDefinition> FirstTimeCatalogue();
std::vector<MissionDefinition> MainCatalogue();

}  // namespace missions
