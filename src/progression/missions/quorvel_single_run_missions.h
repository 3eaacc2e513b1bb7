#pragma once

#include <array>
#include <deque>
#include <vector>

#include "data/places.h"
#include "engine/scene/component.h"
#include "progression/missions/driver_mission.h"

class NeverendingPlayer;
class PlayerKinematics;
class QuorvelEnvironment;
class QuorvelGameplay;

/// Keeps one mission for each place, and counts the current place's during a run. It sits on the object tagged
/// "GameplayManagers", under the level root, whose broadcasts it hears. A slot may be empty, and is then null.
class QuorvelSingleRunMissions : public engine::Component {
public:
    using MissionUnit = missions::MissionUnit;
    using SingleRunMissionsRewardType = missions::SingleRunMissionsRewardType;
    using MissionType = missions::MissionType;
    using MissionCategory = missions::MissionCategory;
    using DriverMission = missions::DriverMission;
    using LockCondition = missions::LockCondition;
    using MissionLevelLock = missions::MissionLevelLock;
    using SingleRunMissionsReward = missions::SingleRunMissionsReward;
    using CarId = config::CarId;

    static constexpr int numActiveMissions = 4;
    static constexpr std::array<Environments, numActiveMissions> kSlotEnvironments = places::kEnvironments;

    static void Describe(engine::TypeBuilder<QuorvelSingleRunMissions>& type);
    static engine::Ref<QuorvelSingleRunMissions> Instance();

    void OnCreate() override;
    void OnFirstFrame() override { Init(false); }
    void OnFrame() override;

    // The slots

    /// Builds the catalogue and puts the saved missions back into their slots.
    void Init(bool fullReset);
    /// Refills the slots that are empty, or whose mission is finished and paid.
    void UpdateActiveMissions(bool firstTime);
    DriverMission* CurrentTierMission() const;
    /// The active mission of a place's slot; none for a place without one.
    DriverMission* MissionOf(Environments place) const;
    const std::array<DriverMission*, numActiveMissions>& ActiveMissions() const { return activeMissions; }
    const std::vector<DriverMission*>& ReachComboList() const { return reachComboList; }
    int ActiveMissionsRemaining() const;
    static bool MissonLockedByTier(int tierIndex);
    bool CheckForMissionClassDuplicates(const DriverMission& mission) const;
    /// The next refill prefers a mission for what the player has just unlocked.
    void AddMissionTierConstrain(Environments env) { forceSpecificTierFlags.push_back(env); }
    void AddMissionSpecialVehicleConstrain(CarId carId) { forceSpecificSpecialVehicleFlags.push_back(carId); }
    void ResetMissionsData() const;

    // Counting

    bool IsActive() const { return isActive; }
    void SetIsActive(bool value) { isActive = value; }
    void DoMissionEvent(MissionType type, int increment);
    void OnGenericMissionEvent(MissionType type) { DoMissionEvent(type, 1); }
    void OnDraft() { DoMissionEvent(MissionType::CarSlipstream, 1); }
    void OnLaneChanged(int lanesChanged) { DoMissionEvent(MissionType::ChangeLane, lanesChanged); }
    void OnReachCombo(int comboReached);
    /// Takes an `OpponentKinematics::OpponentId`.
    void OnDestroyspecificCar(int carId);
    void OnDestroyCarsSpecialVehicle(CarId vehicle);
    void OnDestroyCarsTurboWrongLane(MissionType type, int lane);
    void OnDestroyCarsSpecialWrongLane(CarId vehicle, int lane);
    void HitBarrier();
    void OnInitGameplayTime();
    void PlayerIsDead() { isActive = false; }
    void PlayerIsResurrected() { isActive = true; }
    void OnChangePlayerCar();
    void OnEndSession() {}
    void ResetActiveGameMissions();
    void NotifyMissionDone(DriverMission& mission);

    // After the run: take the reward, then evaluate.

    void SetRewardTaken(DriverMission& mission);
    void EvaluateMissionPassed(DriverMission& mission);
    /// Completes the current place's mission for a player who has paid to skip it.
    void BuyCurrentTierMission();
    /// The slots whose mission has been reported as passed.
    std::vector<int>& MissionPassedIngame() { return missionPassedInGame; }
    int MissionPassedCounter() const { return missionPassedCounter; }
    bool CanActivatePassedMissions() const { return canActivatePassedMissions; }
    void SetCanActivatePassedMissions(bool value) { canActivatePassedMissions = value; }

    // For debugging

    void CheatPassMission();
    void TryIncrementReachComboMissionWindow(const DriverMission& mission);
    void InitTestTime();
    void PrintTestTime(int index) const;

    engine::Ref<engine::SceneObject> missionsPanel;  ///< Is sent "ShowMissionsPanel" by a cheated pass.

private:
    friend class missions::DriverMission;

    void RestoreSlots();
    void LogSlots(std::string_view gap) const;
    /// For what has nothing to act on when no mission was left to fill the current place's slot.
    void LogEmptySlot(std::string_view what) const;
    std::vector<DriverMission*> CandidatesFor(int slot, bool firstTime) const;
    /// Uses up the head of a queue of preferences.
    DriverMission* TakePreferred(const std::vector<DriverMission*>& candidates);
    void Refill(int slot, bool firstTime);
    void LoadPreferences();
    void SavePreferences() const;

    bool IsWrongLane(int lane) const;
    float TakeDistanceStep();
    float ProgressThisFrame(const DriverMission& mission, float meters) const;
    void Complete(DriverMission& mission);
    void CompleteIfReached(DriverMission& mission);

    std::deque<DriverMission> records;  ///< The lists below point into this.
    std::vector<DriverMission*> missions, firstTimeMissions, reachComboList;
    std::array<DriverMission*, numActiveMissions> activeMissions{};
    std::vector<MissionCategory> activeMissionsType;  ///< As the slots stood when the last refill began.
    std::vector<Environments> forceSpecificTierFlags;
    std::vector<CarId> forceSpecificSpecialVehicleFlags;
    std::array<bool, numActiveMissions> lastMissionWasSpecial{};
    std::vector<int> missionPassedInGame;
    int missionPassedCounter = 0, maxReachComboIndex = 0;

    engine::Ref<QuorvelGameplay> gameplayManager;
    engine::Ref<QuorvelEnvironment> environmentManager;
    engine::Ref<PlayerKinematics> playerKinematics;
    engine::Ref<NeverendingPlayer> playerRef;  ///< Where the car is on the track, for the distance.
    bool isActive = false, canActivatePassedMissions = false;
    bool chooseRunTimeMission = true;
    DriverMission* missionUpdatedRunTime = nullptr;
    float previousMeters = 0;
    double timeForTest = -1;
};
