/*
 * Lays stretches of road works in New York and of central mud in the USA as the car's z advances.
 * One set of members serves both kinds: where the next stretch may start, where the running one
 * ends, where its next piece is due, and its lane. OnFrame starts a due stretch, lays its pieces
 * through Lay and finally calls the matching Stop method, which clears the stretch and sets the
 * next start. The environment must be known before RaceStarted runs, because it decides the first
 * gap.
 */
#include "run/enemies/track_obstacles_manager.h"

#include "core/objects/manager.h"

#include <numeric>

#include "data/config/quorvel_data_loader.h"
#include "engine/engine.h"
#include "run/control/quorvel_gameplay.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "vehicles/player/player_kinematics.h"

ENGINE_TYPE(TrackObstaclesManager);

namespace {

using Place = QuorvelEnvironment::Environments;

/// Road works open with these, to lure the player into the closed lane.
constexpr int kBigCoinsFirst = 2;
/// From the middle of a piece of mud to its cap, less the overlap that hides the seam.
constexpr float kMudCapMetres = 24;
constexpr float kMudOverlapMetres = 1;

}  // namespace

void TrackObstaclesManager::Describe(engine::TypeBuilder<TrackObstaclesManager>& type) {
    using Self = TrackObstaclesManager;
    type.Field("roadWorksObstaclesFixedDistance", &Self::roadWorksObstaclesFixedDistance)
        .Field("roadGuardRailFixedDistance", &Self::roadGuardRailFixedDistance)
        .Method("RaceStarted", &Self::RaceStarted)
        .Method("StopRoadWorks", &Self::StopRoadWorks)
        .Method("StopGuardRail", &Self::StopGuardRail);
}

void TrackObstaclesManager::OnCreate() {
    const QuorvelDataLoader& data = *QuorvelDataLoader::Instance();
    // The keys speak of duration, but the values are used as metres and added to the car's z.
    roadWorksMinLenght = data.GetRoadworksData("min_duration");
    roadWorksMaxLenght = data.GetRoadworksData("max_duration");
    roadWorksMinDistance = data.GetRoadworksData("min_distance");
    roadWorksMaxDistance = data.GetRoadworksData("max_distance");
    guardRailMinLenght = data.GetCentralMudData("min_duration");
    guardRailMaxLenght = data.GetCentralMudData("max_duration");
    guardRailHoleMinDistance = data.GetCentralMudData("min_hole_duration");
    guardRailHoleMaxDistance = data.GetCentralMudData("max_hole_duration");
}

void TrackObstaclesManager::OnFirstFrame() {
    const engine::SceneObject& managers = *FindGameplayManagers();
    gameplayManager = QuorvelGameplay::Instance();
    environmentManager = managers.GetComponent<QuorvelEnvironment>();
    spawnManager = managers.GetComponent<QuorvelSpawnManager>();
}

void TrackObstaclesManager::RaceStarted() {
    EndStretch();
    nextRoadWorksDistance = 0;
    // New York draws a gap before its first road works. Elsewhere the 0 above stands, so in the
    // USA the mud may start as soon as z is above 0.
    if (environmentManager->currentEnvironment == Place::NY) StopRoadWorks();
}

void TrackObstaclesManager::StopRoadWorks() {
    EndStretch();
    const bool inMudCountry = environmentManager->currentEnvironment == Place::USA;
    nextRoadWorksDistance =
        inMudCountry ? 0 : CarZ() + engine::Random().Float(roadWorksMinDistance, roadWorksMaxDistance);
}

void TrackObstaclesManager::StopGuardRail() {
    EndStretch();
    nextRoadWorksDistance = CarZ() + engine::Random().Float(guardRailHoleMinDistance, guardRailHoleMaxDistance);
}

void TrackObstaclesManager::EndStretch() {
    nextObstacleDistance = roadWorksEndDistance = -1;
    roadWorksLane = road::kNoLane;
}

float TrackObstaclesManager::CarZ() {
    return playerKin.Find() ? playerKin->Owner().Position().z : 0;
}

void TrackObstaclesManager::OnFrame() {
    if (gameplayManager->GameState() == QuorvelGameplay::GameplayStates::Offgame || !playerKin.Find()) return;
    if (!gameplayManager->Gameplaystarted() && !playerKin->PlayerIsStopping()) return;
    if (environmentManager->currentEnvironment == Place::NY) UpdateRoadWorks(CarZ());
    if (environmentManager->currentEnvironment == Place::USA) UpdateMud(CarZ());
}

// Tank and firetruck only keep a new stretch from starting; a running one goes on. The start
// position stays due, so the stretch begins once the vehicle has changed.
bool TrackObstaclesManager::IsStretchDue(float z) const {
    const CarId vehicle = gameplayManager->CurrentSpecialCar();
    return roadWorksEndDistance < 0 && z > nextRoadWorksDistance && vehicle != CarId::Tank &&
           vehicle != CarId::Firetruck;
}

void TrackObstaclesManager::UpdateRoadWorks(float z) {
    // Starting lays the first piece and moves the next one ahead of z, so the second test does not
    // lay another in the same frame.
    if (IsStretchDue(z)) StartRoadWorks(z);
    if (IsPieceDue(z)) PlaceRoadWorksPiece(z);
    if (roadWorksEndDistance > 0 && z >= roadWorksEndDistance) StopRoadWorks();
}

void TrackObstaclesManager::StartRoadWorks(float z) {
    std::vector<int> open(road::kLaneCount);
    std::iota(open.begin(), open.end(), road::kFirstLane);
    for (const int taken : spawnManager->GetLanesOccuppiedByTrucks()) std::erase(open, taken);
    // With trucks in all lanes nothing has been changed yet, so the attempt repeats on the next
    // frame.
    if (open.empty()) return;

    roadWorksEndDistance = z + engine::Random().Float(roadWorksMinLenght, roadWorksMaxLenght);
    roadWorksLane = open[engine::Random().Int(0, static_cast<int>(open.size()))];
    firstTwoBigCoinCounter = 0;
    PlaceRoadWorksPiece(z);
    spawnManager->Owner().Send("AvoidLaneForRoadWork", roadWorksLane);
}

void TrackObstaclesManager::PlaceRoadWorksPiece(float z) {
    // The counter reads 1 and 2 for the coins and 3 for the first barrier. At 14 metres apart,
    // that barrier is laid about 28 metres after the stretch began.
    Lay(++firstTwoBigCoinCounter <= kBigCoinsFirst ? ObjectType::BonusMoneyBig : ObjectType::RoadWork);
    nextObstacleDistance = z + roadWorksObstaclesFixedDistance;
}

void TrackObstaclesManager::UpdateMud(float z) {
    if (IsStretchDue(z)) StartMud(z - kMudOverlapMetres);
    if (!IsPieceDue(z)) return;
    Lay(ObjectType::CentralGuardRail);
    nextObstacleDistance = z - kMudOverlapMetres + roadGuardRailFixedDistance;
    // Ends the strip when the next middle piece would reach the end position. Started at z 100
    // with a length of 100, it ends at 199: a piece laid at 124 gives 173 and the strip goes on,
    // one laid at 173 gives 222 and closes it.
    if (z + roadGuardRailFixedDistance < roadWorksEndDistance) return;
    // The cap is laid in the same frame as the last middle piece and so needs the offset to lie
    // behind it. It must precede StopGuardRail, which clears the lane that Lay reads.
    Lay(ObjectType::EndGuardRail, kMudCapMetres);
    StopGuardRail();
}

void TrackObstaclesManager::StartMud(float z) {
    roadWorksEndDistance = z + engine::Random().Float(guardRailMinLenght, guardRailMaxLenght);
    roadWorksLane = road::kMiddleLane;
    Lay(ObjectType::StartGuardRail);
    nextObstacleDistance = z + kMudCapMetres;
}

void TrackObstaclesManager::Lay(ObjectType piece, float zOffset) {
    spawnManager->Owner().Send("SpawnSingleObstacle", SpawnObstacleData{piece, roadWorksLane, zOffset});
}
