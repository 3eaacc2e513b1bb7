/*
 * Reacts when the player's car touches pieces lying on the track, and hands road works and mud
 * pieces back to the pool once the car has left them behind. Trigger callbacks filter by the
 * player's tag, then change the car's speed or send it a message. The per-frame callbacks compare
 * the car's z with the piece's through a PlayerCarLink that each piece holds for itself.
 */
#include "run/enemies/track_obstacles.h"

#include "core/level/level_root.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "run/control/quorvel_gameplay.h"
#include "run/spawning/quorvel_objects_pool.h"
#include "services/sound/quorvel_sounds.h"
#include "vehicles/player/player_kinematics.h"

ENGINE_TYPE(RoadWorkBehaviour);
ENGINE_TYPE(GuardRailBehaviour);
ENGINE_TYPE(ExplosionTriggerBehaviour);
ENGINE_ENUM(RoadWorkBehaviour::DamageLevel, Low, Medium, High);

namespace {

constexpr float kLeftBehindMetres = 30;
constexpr float kCrawlMetresPerSecond = 5;
constexpr engine::Vec3 kSplintersOffset{0, 1.5f, 1.3f};

// Gives the share of forward speed that is left after the hit: at 30 metres per second, High
// leaves 25.5. The final return covers a value outside the enumerators.
float SpeedKept(RoadWorkBehaviour::DamageLevel damage) {
    switch (damage) {
        case RoadWorkBehaviour::DamageLevel::Low: return 0.95f;
        case RoadWorkBehaviour::DamageLevel::Medium: return 0.9f;
        case RoadWorkBehaviour::DamageLevel::High: return 0.85f;
    }
    return 1;
}

void RecycleWhenLeftBehind(engine::SceneObject& piece, ObjectType kind, PlayerCarLink& player) {
    // A piece at z 100 goes back once the car is beyond 130. With no car found it stays where it
    // is.
    if (!player.Find() || player->Owner().Position().z - piece.Position().z <= kLeftBehindMetres) return;
    QuorvelObjectsPool::Instance()->NotifyDestroyingParent(piece, kind);
}

void TellPlayer(const engine::Collider& other, engine::Name message) {
    if (PlayerCarLink::HasPlayerTag(other.Owner())) other.Owner().Send(message);
}

}  // namespace

void RoadWorkBehaviour::Describe(engine::TypeBuilder<RoadWorkBehaviour>& type) {
    type.Field("damageLevel", &RoadWorkBehaviour::damageLevel)
        .Method("OnChangePlayerCar", &RoadWorkBehaviour::OnChangePlayerCar);
}

void RoadWorkBehaviour::OnFrame() {
    RecycleWhenLeftBehind(Owner(), ObjectType::RoadWork, player);
}

void RoadWorkBehaviour::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& car = other.Owner();
    // This test has to come first, since the code below dereferences the collider's body without
    // checking it.
    if (!PlayerCarLink::HasPlayerTag(car)) return;

    engine::Body& body = *other.AttachedBody();
    engine::Vec3 velocity = body.Velocity();
    // At 5 metres per second or less the car keeps its speed, so repeated hits cannot bring it to
    // a standstill.
    if (velocity.z > kCrawlMetresPerSecond) velocity.z *= SpeedKept(damageLevel);
    body.SetVelocity(velocity);

    const CarId vehicle = QuorvelGameplay::Instance()->CurrentSpecialCar();
    // Tank and firetruck lose speed and get the sound and splinters like other cars, but
    // "HitBarrier" is not broadcast for them.
    if (vehicle != CarId::Tank && vehicle != CarId::Firetruck) LevelRoot::Instance()->Root().Broadcast("HitBarrier");
    if (const auto sounds = QuorvelSounds::Instance()) {
        sounds->PlayGeneralGameSound(QuorvelSounds::GeneralGameSounds::WoodHit);
    }
    QuorvelObjectsPool& pool = *QuorvelObjectsPool::Instance();
    pool.RequestEffect(car, kSplintersOffset, ObjectType::WoodHitFx, true);
    pool.NotifyDestroyingParent(Owner(), ObjectType::RoadWork);
}

void GuardRailBehaviour::Describe(engine::TypeBuilder<GuardRailBehaviour>& type) {
    type.Field("guardrailType", &GuardRailBehaviour::guardrailType);
}

void GuardRailBehaviour::OnFrame() {
    // Uses the piece's own kind, so that a cap is not returned as a middle piece.
    RecycleWhenLeftBehind(Owner(), guardrailType, player);
}

void GuardRailBehaviour::OnTriggerEnter(engine::Collider& other) {
    TellPlayer(other, "OnEnterCentralMud");
}

void GuardRailBehaviour::OnTriggerExit(engine::Collider& other) {
    TellPlayer(other, "OnExitCentralMud");
}

void ExplosionTriggerBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (!PlayerCarLink::HasPlayerTag(other.Owner())) return;
    engine::Log("*** ASSET COLLISION ***");
    other.Owner().Send("PlayDebris");
}
