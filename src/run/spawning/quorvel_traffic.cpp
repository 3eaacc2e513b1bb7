/*
 * Feeds the road ahead of the player with cars and clears away the ones that are done with. Every
 * physics step with a player compares their z with a stored due distance; reaching it clones a car
 * and sets the next due distance from where the player is now. A bonus car has a due distance of
 * its own, but it can only take the place of an ordinary car that is due. The same step then
 * removes spent cars from `opponents`, even when no game is running.
 */
#include "run/spawning/quorvel_traffic.h"

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "run/spawning/opponent_kinematics.h"
#include "run/spawning/quorvel_objects_pool.h"
#include "run/spawning/road.h"
#include "vehicles/player/player_kinematics.h"

ENGINE_TYPE(QuorvelTraffic);

namespace {

// With the player at z 100, a car at z 80 stays and one at z 79 goes.
constexpr float kRemovedBehind = 20, kRemovedAbove = 10;

/// These cars are not pooled, but the effects that hang on them are.
void Scrap(engine::Ref<engine::SceneObject> car) {
    if (!car) return;
    // The pool has to hear of it while the car still exists, so this comes before Destroy.
    if (const auto pool = QuorvelObjectsPool::Instance()) pool->NotifyDestroyingExplosion(car);
    engine::Destroy(car);
}

}  // namespace

void QuorvelTraffic::Describe(engine::TypeBuilder<QuorvelTraffic>& type) {
    using Self = QuorvelTraffic;
    type.Field("trafficVehicles", &Self::trafficVehicles)
        .Field("player", &Self::player)
        .Field("startMinSpawnDistance", &Self::startMinSpawnDistance)
        .Field("startMaxSpawnDistance", &Self::startMaxSpawnDistance)
        .Field("endMinSpawnDistance", &Self::endMinSpawnDistance)
        .Field("endMaxSpawnDistance", &Self::endMaxSpawnDistance)
        .Field("startDistanceLane", &Self::startDistanceLane)
        .Field("endDistanceLane", &Self::endDistanceLane)
        .Field("bonusPrefab", &Self::bonusPrefab)
        .Field("startBonusMinSpawnDistance", &Self::startBonusMinSpawnDistance)
        .Field("startBonusMaxSpawnDistance", &Self::startBonusMaxSpawnDistance)
        .Field("endBonusMinSpawnDistance", &Self::endBonusMinSpawnDistance)
        .Field("endBonusMaxSpawnDistance", &Self::endBonusMaxSpawnDistance)
        .Method("OnStartGame", &Self::OnStartGame)
        .Method("OnGameover", &Self::OnGameover)
        .Method("DestroyAllVehicles", &Self::DestroyAllVehicles);
}

void QuorvelTraffic::OnStartGame() {
    started = true;
    // With nothing scheduled, the next physics step only sets the distances, so the first car
    // comes a full gap after the start.
    newVehicleDistance = newBonusDistance = kUnscheduled;
}

void QuorvelTraffic::OnGameover() {
    started = false;
    DestroyAllVehicles();
}

void QuorvelTraffic::DestroyAllVehicles() {
    // If a game is running, the next step schedules afresh without making a car. The bonus
    // distance is left as it was.
    newVehicleDistance = kUnscheduled;
    for (const auto& car : opponents) Scrap(car);
    opponents.clear();
}

void QuorvelTraffic::OnPhysicsStep() {
    if (!player) return;
    const float playerZ = player->Owner().Position().z;
    if (started && (newVehicleDistance == kUnscheduled || playerZ >= newVehicleDistance)) SpawnAndSchedule(playerZ);

    std::erase_if(opponents, [&](const engine::Ref<engine::SceneObject>& car) {
        // A reference whose car is already gone is dropped as well; Scrap ignores it.
        if (car && !IsSpent(*car)) return false;
        Scrap(car);
        return true;
    });
}

void QuorvelTraffic::SpawnAndSchedule(float playerZ) {
    const bool carIsDue = newVehicleDistance != kUnscheduled;
    // Turbo holds a bonus back without rescheduling it, so it stays due and replaces the first car
    // that falls due after the turbo.
    const bool isBonus = carIsDue && bonusPrefab && newBonusDistance != kUnscheduled && playerZ >= newBonusDistance &&
                         !player->TurboOn();
    if (carIsDue) CreateCar(isBonus);

    const float progress = engine::InverseLerp(startDistanceLane, endDistanceLane, playerZ);
    // With the default values, a player at z 2000 is halfway from 500 to 3500, so the gap is
    // halfway from 50 to 15, which is 32.5, and the next car is due at z 2032.5.
    newVehicleDistance = playerZ + engine::Lerp(endMinSpawnDistance, startMinSpawnDistance, progress);
    if (isBonus || newBonusDistance == kUnscheduled) {
        newBonusDistance = playerZ + engine::Lerp(endBonusMinSpawnDistance, startBonusMinSpawnDistance, progress);
    }
}

void QuorvelTraffic::CreateCar(bool isBonus) {
    if (!isBonus && trafficVehicles.empty()) return;
    const auto model =
        isBonus ? bonusPrefab : trafficVehicles[engine::Random().Int(0, static_cast<int>(trafficVehicles.size()))];
    const engine::Vec3 from = player->Owner().Position();
    const auto object = engine::Clone(*model, {from.x, 0, from.z + road::kSpawnHorizon}, engine::FromEuler({}));
    opponents.push_back(object);

    OpponentKinematics& car = *object->GetComponent<OpponentKinematics>();
    // The lane and the bonus flag are set before OnReset is sent, so whatever handles it finds
    // both in place.
    car.SetCurrentLane(engine::Random().Int(0, road::kLaneCount));
    car.SetIsBonus(isBonus);
    object->Send("OnReset");
}

// Reads `player` unchecked; OnPhysicsStep has returned by then if there is none.
bool QuorvelTraffic::IsSpent(const engine::SceneObject& car) const {
    const engine::Vec3 position = car.Position();
    if (player->Owner().Position().z - position.z > kRemovedBehind || position.y > kRemovedAbove) return true;
    const auto collider = car.GetComponent<engine::Collider>();
    return player->TurboOn() && collider && collider->IsTrigger();
}
