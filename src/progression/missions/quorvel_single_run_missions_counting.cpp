/*
 * Counts what the player does in a run towards the current place's mission, and reports the
 * mission once it is reached. Wrecks, combos, drafts and lane changes come in through
 * DoMissionEvent, which adds to the counter if the type fits, while OnFrame adds the metres or the
 * air time of the frame. Both paths end in CompleteIfReached, and from there in NotifyMissionDone,
 * which marks the slot as passed. OnInitGameplayTime has to come first, as it switches counting
 * on, and it clears the counter unless restartFromSaveMe is set.
 */
#include "core/time/time_manager.h"
#include "engine/reflection/enum_names.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "run/spawning/opponent_kinematics.h"
#include "run/spawning/quorvel_utils.h"
#include "vehicles/player/player_draft.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/track/neverending_player.h"

using missions::MissionType;

namespace {

constexpr int kCentralLane = 2;
/// A longer step in one frame is no driving: the car was swapped or moved.
constexpr float kLongestStepMeters = 50;

struct WreckTypes {
    config::CarId vehicle;
    MissionType anywhere, oncoming;
};

constexpr WreckTypes kWreckTypes[] = {
    {config::CarId::Bigfoot, MissionType::DestroyCarsWithBigfoot, MissionType::DestroyCarsInWrongLaneWithBigfoot},
    {config::CarId::Tank, MissionType::DestroyCarsWithTank, MissionType::DestroyCarsInWrongLaneWithTank},
    {config::CarId::Firetruck, MissionType::DestroyCarsWithFiretruck, MissionType::DestroyCarsInWrongLaneWithFiretruck},
    {config::CarId::Ufo, MissionType::DestroyCarsWithUfo, MissionType::DestroyCarsInWrongLaneWithUfo},
    {config::CarId::Plane, MissionType::DestroyCarsWithPlane, MissionType::DestroyCarsInWrongLaneWithPlane},
};

bool InTutorial() {
    const auto tutorial = QuorvelTutorialManager::Instance();
    return tutorial && tutorial->TutorialActive();
}

}  // namespace

void QuorvelSingleRunMissions::DoMissionEvent(MissionType type, int increment) {
    DriverMission* mission = isActive && !InTutorial() ? CurrentTierMission() : nullptr;
    if (!mission || mission->type != type) return;
    mission->SetCounter(mission->Counter() + static_cast<float>(increment));
    CompleteIfReached(*mission);
}

void QuorvelSingleRunMissions::OnReachCombo(int comboReached) {
    if (comboReached >= 2 && comboReached <= missions::kHighestCombo)
        DoMissionEvent(missions::ComboType(comboReached), 1);
}

void QuorvelSingleRunMissions::OnDestroyspecificCar(int carId) {
    using enum OpponentKinematics::OpponentId;
    static constexpr std::pair<OpponentKinematics::OpponentId, MissionType> kWanted[] = {
        {TrafficPolice, MissionType::DestroyPolice},
        {TrafficEu2, MissionType::DestroyCar1},
        {TrafficNy2, MissionType::DestroyCar2},
        {TrafficAsia6, MissionType::DestroyCar3},
        {TrafficUs1, MissionType::DestroyCar4}};
    for (const auto& [id, type] : kWanted) {
        if (static_cast<int>(id) == carId) DoMissionEvent(type, 1);
    }
}

void QuorvelSingleRunMissions::OnDestroyCarsSpecialVehicle(CarId vehicle) {
    for (const WreckTypes& types : kWreckTypes) {
        if (types.vehicle == vehicle) DoMissionEvent(types.anywhere, 1);
    }
}

bool QuorvelSingleRunMissions::IsWrongLane(int lane) const {
    const DriverMission* mission = CurrentTierMission();
    if (!mission) LogEmptySlot("a car wrecked in an oncoming lane");
    return mission && mission->MatchWrongLaneByEnv(lane, environmentManager->currentEnvironment);
}

void QuorvelSingleRunMissions::OnDestroyCarsTurboWrongLane(MissionType type, int lane) {
    if (IsWrongLane(lane)) DoMissionEvent(type, 1);
}

void QuorvelSingleRunMissions::OnDestroyCarsSpecialWrongLane(CarId vehicle, int lane) {
    for (const WreckTypes& types : kWreckTypes) {
        // The vehicle is compared first, so IsWrongLane, and the warning it may log, is reached
        // only for a matching row.
        if (types.vehicle == vehicle && IsWrongLane(lane)) DoMissionEvent(types.oncoming, 1);
    }
}

void QuorvelSingleRunMissions::HitBarrier() {
    DriverMission* mission = CurrentTierMission();
    if (!mission) return LogEmptySlot("a barrier");
    // The metres have to be driven without a hit: after 300 metres and one barrier, counting
    // starts again from 0.
    if (mission->type == MissionType::AvoidBarriers) mission->SetCounter(0);
}

void QuorvelSingleRunMissions::OnInitGameplayTime() {
    // Also done when a saved run goes on. If the car then stands at 1200 metres, the first step is
    // 1200, which TakeDistanceStep drops as too long, and counting resumes from there. The early
    // return below keeps the counter and the mission of the run.
    previousMeters = 0;
    isActive = true;
    if (gameplayManager && gameplayManager->restartFromSaveMe) return;
    chooseRunTimeMission = true;
    ResetActiveGameMissions();
}

void QuorvelSingleRunMissions::ResetActiveGameMissions() {
    DriverMission* mission = CurrentTierMission();
    if (!mission) return LogEmptySlot("the start of a run");
    mission->SetCounter(0);
}

void QuorvelSingleRunMissions::OnChangePlayerCar() {
    // Finds the car by its tag, so a swapped-in vehicle must be tagged, as
    // HorribleHelper::ActivatePlayer does, before this runs. With no car both references become
    // null, and OnFrame tries again the next time it gets this far.
    const engine::Ref<engine::SceneObject> car = engine::FindWithTag("Player");
    playerKinematics = car ? car->GetComponent<PlayerKinematics>() : nullptr;
    playerRef = car ? car->GetComponent<NeverendingPlayer>() : nullptr;
    if (car && !playerRef) engine::LogWarning("{}: the player's car has no track position; no distance counts", Path());
}

void QuorvelSingleRunMissions::OnFrame() {
    if (!isActive || !gameplayManager || TimeManager::Master().IsPaused() || InTutorial()) return;
    if (!playerKinematics) OnChangePlayerCar();
    if (!playerKinematics || !(gameplayManager->Gameplaystarted() || playerKinematics->PlayerIsStopping())) return;

    const float meters = TakeDistanceStep();
    // The first counted frame after OnInitGameplayTime fixes the mission for the run. A later
    // change of environment does not move the distance to another one, while DoMissionEvent looks
    // its mission up at each event.
    if (std::exchange(chooseRunTimeMission, false)) missionUpdatedRunTime = CurrentTierMission();
    DriverMission* mission = missionUpdatedRunTime;
    // One that has been settled and has left its slot must not be completed again by a car that is still rolling.
    if (!mission || mission->Active() < 0) return;
    mission->SetCounter(mission->Counter() + ProgressThisFrame(*mission, meters));
    CompleteIfReached(*mission);
}

float QuorvelSingleRunMissions::TakeDistanceStep() {
    const float meters = playerRef ? playerRef->SessionMeters() * QuorvelUtils::ToQuorvelMeters : 0;
    if (std::isnan(meters)) engine::Log("***float.IsNaN(sessionMeters): ");
    // The negated test also catches NaN, for which every comparison is false, so neither that nor
    // a zero or negative reading gets into previousMeters.
    if (!(meters > 0)) return 0;
    // The new reading is stored even if the step is refused, so a jump costs one frame only: from
    // 100 to 180 gives 80 and counts as 0, then 181 counts as 1.
    const float step = meters - std::exchange(previousMeters, meters);
    return step > 0 && step <= kLongestStepMeters ? step : 0;
}

float QuorvelSingleRunMissions::ProgressThisFrame(const DriverMission& mission, float meters) const {
    const int lane = playerKinematics->CurrentLane();
    const auto metersIf = [meters](bool counts) { return counts ? meters : 0; };
    // The result is in metres, except for OnAirFor, which counts time. Types that events count
    // fall to the default, so a frame adds nothing to them.
    switch (mission.type) {
        case MissionType::DriveForMetersMedium:
        case MissionType::AvoidBarriers: return meters;
        case MissionType::CentralLaneMeters: return metersIf(lane == kCentralLane);
        case MissionType::LeftLaneMeters: return metersIf(lane < kCentralLane);
        case MissionType::RightLaneMeters: return metersIf(lane > kCentralLane);
        case MissionType::CentralLaneUSAFor:
            return metersIf(lane == kCentralLane && playerKinematics->GetComponent<PlayerDraft>()->DraftUSAActive());
        case MissionType::UseBigfootFor:
        case MissionType::UseTankFor:
        case MissionType::UseUFoFor:
        case MissionType::UseFiretruckFor:
        case MissionType::UsePlaneFor:
            return metersIf(mission.MatchSpecificVehicle(gameplayManager->CurrentSpecialCar()));
        case MissionType::OnAirFor: return playerKinematics->IsOnAir() ? TimeManager::Master().DeltaTime() : 0;
        default: return 0;
    }
}

void QuorvelSingleRunMissions::CompleteIfReached(DriverMission& mission) {
    // The counter can stay at its target for the rest of the run; without the second test, later
    // frames would complete the mission again.
    if (mission.IsPassed() && !mission.IsFinished()) Complete(mission);
}

void QuorvelSingleRunMissions::Complete(DriverMission& mission) {
    mission.SetDone(true);
    NotifyMissionDone(mission);
}

void QuorvelSingleRunMissions::NotifyMissionDone(DriverMission& mission) {
    // A mission in no slot gives the index numActiveMissions and is ignored, as is a slot already
    // reported. The saved flag lets RestoreSlots list the pass again at the next Init.
    const int slot = static_cast<int>(std::ranges::find(activeMissions, &mission) - activeMissions.begin());
    if (slot == numActiveMissions || std::ranges::count(missionPassedInGame, slot)) return;
    mission.SetJustPassed(true);
    missionPassedInGame.push_back(slot);
    mission.save();
}

void QuorvelSingleRunMissions::CheatPassMission() {
    DriverMission* mission = CurrentTierMission();
    if (!mission || mission->IsFinished()) return;
    if (missionsPanel) missionsPanel->Send("ShowMissionsPanel", mission->type);
    mission->SetCounter(static_cast<float>(mission->checkCounter));
    engine::Log("CheatPassMission: {} {} {}", engine::EnumName(mission->type), mission->Counter(),
                mission->checkCounter);
    // Called directly, so neither isActive nor IsPassed() has a say here.
    Complete(*mission);
}
