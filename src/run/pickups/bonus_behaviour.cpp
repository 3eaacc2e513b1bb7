/*
 * Moves a pickup along the road and turns its collection into an effect, a broadcast and a return
 * to the pool. MyFixedUpdate is the hub: it sets the drifting speed first, then lets a magnet
 * override the position, and last applies spin and bobbing. The UFO, road works and magnet states
 * switch parts of this off or on, and ResetBonus clears them so that a pooled pickup starts afresh
 * in its new lane. An enabled pickup is listed with the spawn manager, which OnCreate must have
 * found before OnEnable runs.
 */
#include "run/pickups/bonus_behaviour.h"

#include "core/level/level_root.h"
#include "core/objects/manager.h"
#include "core/time/time_manager.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "run/spawning/quorvel_objects_pool.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/special/flying_behaviour.h"
#include "vehicles/vehicle_utils.h"

ENGINE_TYPE(BonusBehaviour);

namespace {

using engine::Vec3;

constexpr engine::Name kCollectorTag = "BonusSpecialTrigger";
constexpr float kTutorialMetres = QuorvelTutorialManager::TUTORIAL_WITH_SLOWMOTION ? 30 : 20;
constexpr float kSlowerThanCarKmh = 80;
constexpr float kBrakingPerSecond = 80;
constexpr float kCoinTurnDegreesPerMetre = -0.5f;
constexpr Vec3 kOverBonnet{0, 1, 1.7f};
constexpr float kBelowFlyerShare = 0.45f;

bool IsMoney(ObjectType kind) {
    return kind == ObjectType::BonusMoney || kind == ObjectType::BonusMoneyBig;
}

ObjectType CollectionEffectOf(ObjectType kind) {
    if (IsMoney(kind)) return ObjectType::PickupCoins;
    if (kind == ObjectType::BonusTurbo) return ObjectType::PickupBolt;
    if (kind == ObjectType::BonusMagnet) return ObjectType::PickupMagnet;
    if (kind == ObjectType::BonusShield) return ObjectType::PickupShield;
    return ObjectType::None;
}

void Turn(engine::SceneObject& pickup, float degrees) {
    // Normalizing keeps rounding errors from building up in the quaternion, since this runs on
    // each physics step for a spinning pickup.
    pickup.SetRotation(glm::normalize(engine::AngleAxis(degrees, engine::kUp) * pickup.Rotation()));
}

}  // namespace

void BonusBehaviour::Describe(engine::TypeBuilder<BonusBehaviour>& type) {
    using Self = BonusBehaviour;
    type.Field("bonusSpeed", &Self::bonusSpeed)
        .Field("rotationSpeed", &Self::rotationSpeed)
        .Field("verticalSpeed", &Self::verticalSpeed)
        .Field("bonusType", &Self::bonusType)
        .Field("coinsGiven", &Self::coinsGiven)
        .Field("verticalDistance", &Self::verticalDistance)
        .Field("magnetMovementDuration", &Self::magnetMovementDuration)
        .Field("magnetRadius", &Self::magnetRadius)
        .Method("ResetBonus", &Self::ResetBonus)
        .Method("OnTrappedByUfo", &Self::OnTrappedByUfo)
        .Method("OnChangePlayerCar", &Self::OnChangePlayerCar);
}

void BonusBehaviour::OnCreate() {
    rb = GetComponent<engine::Body>();
    const engine::SceneObject& managers = *FindGameplayManagers();
    gameplayManager = QuorvelGameplay::Instance();
    spawnManager = managers.GetComponent<QuorvelSpawnManager>();
}

void BonusBehaviour::OnEnable() {
    spawnManager->enabledBonuses.Add(*this);
}

void BonusBehaviour::OnDisable() {
    if (spawnManager) spawnManager->enabledBonuses.Remove(*this);
}

void BonusBehaviour::OnFirstFrame() {
    restHeight = Owner().LocalPosition().y;
    startTime = TimeManager::Master().TotalTime();
}

// The type component wins over bonusType when the object has one. It is looked up again on later
// calls until it is found.
ObjectType BonusBehaviour::Kind() {
    if (!spawnObjType) spawnObjType = GetComponent<SpawnableObjectType>();
    return spawnObjType ? spawnObjType->type : bonusType;
}

void BonusBehaviour::ResetBonus(int lane) {
    const Vec3 position = Owner().Position();
    Owner().SetPosition({road::LaneX(lane), position.y, position.z});
    isInRoadWorks = underUfo = activateSlowingDown = false;
    pull.reset();
    // A row of coins then shows every phase of the spin.
    if (IsMoney(bonusType)) Turn(Owner(), kCoinTurnDegreesPerMetre * std::fmod(position.z, 360.0f));
}

void BonusBehaviour::SetIsInRoadWorks(bool value) {
    isInRoadWorks = value;
    // Drift no longer sets the velocity from now on, so without this the body would keep rolling
    // at its last speed.
    if (value) rb->SetVelocity({});
}

void BonusBehaviour::OnTrappedByUfo() {
    underUfo = true;
    rb->SetRotation({});
    rb->SetVelocity({});
    rb->SetFrozen(engine::Freeze::None);
}

void BonusBehaviour::MyFixedUpdate() {
    // A trapped pickup gets no drift, magnet, spin or bobbing until ResetBonus clears the flag.
    if (underUfo) return;
    if (const auto car = player.Find()) {
        if (bonusType == ObjectType::BonusTurbo) OfferTutorial(*car);
        if (!isInRoadWorks) Drift(*car);
        if (IsAttracted()) FollowMagnet(*car);
    }
    if (rotationSpeed != 0) Turn(Owner(), rotationSpeed * engine::Time().PhysicsStep());
    if (verticalSpeed != 0 && restHeight) Bob();
}

void BonusBehaviour::OfferTutorial(const PlayerKinematics& car) const {
    const auto tutorial = QuorvelTutorialManager::Instance();
    if (!tutorial || !tutorial->TutorialActive() || tutorial->IsTutorialOnScreen()) return;
    if (tutorial->NextTutorial() != QuorvelTutorialManager::TutorialType::Turbo) return;
    if (Owner().Position().z - car.Owner().Position().z < kTutorialMetres) tutorial->ShowTutorial();
}

void BonusBehaviour::Drift(const PlayerKinematics& car) {
    const float carSpeed = car.PlayerRigidbody()->Velocity().z;
    const float cruise = bonusSpeed * VehicleUtils::ToMetersPerSecs;
    float speed = cruise;
    if (activateSlowingDown) {
        // Aims for 80 km/h below the car, but not below 0: with the car at 30 metres per second
        // the target is about 7.8, and at 20 it is 0. A pickup that kept its cruising speed would
        // run away from a car that is stopping.
        const float target = std::max(0.0f, carSpeed - kSlowerThanCarKmh * VehicleUtils::ToMetersPerSecs);
        // The blend is clamped: beyond 1 it would overshoot, and send the pickup backwards.
        speed = engine::Lerp(rb->Velocity().z, target, kBrakingPerSecond * engine::Time().PhysicsStep());
        // Slowing lasts until the car is at least as fast as both the pickup and its cruising
        // speed. With a cruise of 10 metres per second, a car at 8 keeps it going and a car at 12
        // with the pickup at 0 ends it. The next step then returns to the cruising speed, and the
        // flag is set again if the car is still stopping or dead.
        activateSlowingDown = carSpeed < speed || carSpeed < cruise;
    } else {
        activateSlowingDown = car.PlayerIsDead() || car.PlayerIsStopping();
    }
    rb->SetVelocity({0, 0, speed});
}

bool BonusBehaviour::IsAttracted() {
    // Money that has begun its flight stays attracted after the magnet runs out; a turbo needs the
    // tank's magnet on each step.
    if (IsMoney(Kind())) return pull || gameplayManager->MagnetActive();
    return Kind() == ObjectType::BonusTurbo && gameplayManager->TankMagnetActive();
}

void BonusBehaviour::FollowMagnet(const PlayerKinematics& car) {
    const Vec3 goal = car.Owner().Position();
    if (glm::distance(Owner().Position(), goal) >= magnetRadius) return;
    const float now = engine::Time().Now();
    if (!pull) pull = Pull{Owner().Position(), now};
    // The flight is blended from its recorded start to where the car is now, so it reaches even a
    // moving car when the time is up. With a duration of 0.5 seconds, 0.2 seconds after the start
    // gives a share of 0.4. A duration of 0 skips the division and moves the pickup to the car at
    // once.
    const float share = magnetMovementDuration > 0 ? (now - pull->startTime) / magnetMovementDuration : 1;
    Owner().SetPosition(engine::Lerp(pull->from, goal, share));
}

void BonusBehaviour::Bob() {
    // The height is worked out from restHeight and not from the current height, so the swing does
    // not drift. With a verticalDistance of 0.5 it stays within half a metre of rest.
    Vec3 position = Owner().LocalPosition();
    position.y =
        *restHeight + verticalDistance * std::sin((TimeManager::Master().TotalTime() - startTime) * verticalSpeed);
    Owner().SetLocalPosition(position);
}

Vec3 BonusBehaviour::EffectOffset() {
    const CarId vehicle = gameplayManager->CurrentSpecialCar();
    if (vehicle != CarId::Ufo && vehicle != CarId::Plane) return kOverBonnet;
    const auto flyer = player->GetComponent<FlyingBehaviour>();
    // For a flying vehicle the effect is placed below it: at a flying height of 10 it sits 4.5
    // lower.
    return flyer ? engine::kUp * (-kBelowFlyerShare * flyer->flyingHeight) : kOverBonnet;
}

void BonusBehaviour::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& collector = other.Owner();
    if (!PlayerCarLink::HasPlayerTag(collector) && collector.Tag() != kCollectorTag) return;

    const ObjectType kind = Kind();
    QuorvelObjectsPool& pool = *QuorvelObjectsPool::Instance();
    if (const ObjectType effect = CollectionEffectOf(kind); effect != ObjectType::None) {
        pool.RequestEffect(collector, EffectOffset(), effect, true);
    }
    LevelRoot::Instance()->Root().Broadcast("OnBonusCollected", BonusData{kind, coinsGiven});
    // Returning the pickup comes last, after its kind and coins have gone into the effect and the
    // message.
    pool.NotifyDestroyingParent(Owner(), kind);
}
