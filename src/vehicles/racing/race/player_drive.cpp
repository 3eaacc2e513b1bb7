/*
 * Steps a simple vehicle with fixed controls while tracking a forward speed and a lane of its own.
 * Input messages just set flags and times; the flags take effect in the next physics step, when
 * UpdateLane turns them into a wanted lane. A contact sets the speed and starts a pause that
 * OnPhysicsStep waits out before accelerating again. The controller is fetched on creation and is
 * needed by each step, whereas lane tracking waits until the player data exists and has a last
 * token.
 */
#include "vehicles/racing/race/player_drive.h"

#include "core/time/time_manager.h"
#include "engine/engine.h"
#include "run/control/quorvel_environment.h"
#include "vehicles/racing/race/vehicle_ai.h"
#include "vehicles/racing/vehicle/simple_vehicle.h"
#include "vehicles/track/neverending_player.h"
#include "vehicles/track/token.h"

using engine::MoveTowards;

ENGINE_TYPE(PlayerDrive);
ENGINE_ENUM(PlayerDrive::CollisionTypes, obstacleFront, obstacleLeft, obstacleRight, shot, enemyCrash);

namespace {

constexpr float kThrottle = 0.5f, kSteering = 1;
constexpr float kAcceleration = 6, kLateralAcceleration = 60, kLateralDeceleration = 120;
constexpr float kSpeedAfterCollision = 10, kRecoverySeconds = 2;
constexpr float kSpeedShareWhenDead = 0.7f;

float Now() {
    return TimeManager::Master().TotalTime();
}

}  // namespace

void PlayerDrive::Describe(engine::TypeBuilder<PlayerDrive>& type) {
    using Self = PlayerDrive;
    type.Field("maxLinearVelocity", &Self::maxLinearVelocity)
        .Field("maxLateralVelocity", &Self::maxLateralVelocity)
        .Field("currentLane", &Self::currentLane)
        .Method("OnLeftInputDown", &Self::OnLeftInputDown)
        .Method("OnLeftInputUp", &Self::OnLeftInputUp)
        .Method("OnRightInputDown", &Self::OnRightInputDown)
        .Method("OnRightInputUp", &Self::OnRightInputUp)
        .Method("ChangeLaneRequest", &Self::ChangeLaneRequest)
        .Method("OnAccelerationStarted", &Self::OnAccelerationStarted)
        .Method("OnExitGame", &Self::OnExitGame)
        .Method("OnReset", &Self::OnReset)
        .Method("OnGameover", &Self::OnGameover)
        .Method("OnDead", &Self::OnDead)
        .Method("OnNotifyHit", &Self::OnNotifyHit)
        .Method("OnEndHit", &Self::OnEndHit)
        .Method("OnReachedTeleport", &Self::OnReachedTeleport)
        .Method("OnLevelStarted", &Self::OnLevelStarted);
}

void PlayerDrive::OnCreate() {
    controller = GetComponent<VehiclePhysicsSimple>();
    aiBase = GetComponent<VehicleAIBase>();
    Owner().Send("ResetPhysics");
    GetComponent<engine::Body>()->SetCenterOfMass({});
    Owner().Send("ResetWheels");
}

void PlayerDrive::OnFirstFrame() {
    playerData = GetComponent<NeverendingPlayer>();
    // Equal lanes mean that no change is under way, which is what UpdateLane takes prevLane to
    // say.
    prevLane = currentLane;
}

engine::Vec3 PlayerDrive::TokenTangent() const {
    return playerData->TokenTangent();
}

float PlayerDrive::TokenTrasversal() const {
    return playerData->TokenTrasversal();
}

void PlayerDrive::OnLeftInputDown() {
    inputLeft = true;
    // Before the run starts, the press is held in the flag but its time is not recorded.
    if (accelerationStarted) lastLeftRequestTime = Now();
}

void PlayerDrive::OnRightInputDown() {
    inputRight = true;
    if (accelerationStarted) lastRightRequestTime = Now();
}

void PlayerDrive::OnExitGame() {
    linearVelocity = 0;
    accelerationStarted = false;
}

void PlayerDrive::OnDead() {
    isDead = true;
    // Applied on each call: 30 becomes 21, and a second message would make it 14.7.
    linearVelocity *= kSpeedShareWhenDead;
}

void PlayerDrive::OnNotifyHit(CollisionTypes collisionType) {
    lastCollisionType = collisionType;
    engine::Log("OnNotifyHit {}", engine::EnumName(collisionType));
}

void PlayerDrive::OnContactBegin(const engine::Contact& /*contact*/) {
    lastCollisionTime = Now();
    engine::Log("** lastCollisionTime: {}", lastCollisionTime);
    // Sets the speed and does not merely cap it, so a slower vehicle is raised to 10. A new
    // contact also restarts the pause.
    linearVelocity = kSpeedAfterCollision;
}

void PlayerDrive::OnPhysicsStep() {
    const float dt = engine::Time().PhysicsStep();
    // A negative time means no collision yet. Without that test the initial -1 would pass for a
    // recent hit: at 0.5 seconds the difference is 1.5, under the limit of 2.
    const bool recovering = lastCollisionTime >= 0 && Now() - lastCollisionTime <= kRecoverySeconds;
    // After a hit the speed stays at 10 for two seconds, then takes about 3.3 more to reach 30 at
    // 6 a second.
    if (!recovering) linearVelocity = MoveTowards(linearVelocity, maxLinearVelocity, dt * kAcceleration);
    if (aiBase) engine::Log("aiBase.targetSpeed: {}", aiBase->targetSpeed);
    StepVehicle(dt);
    if (playerData && playerData->lastToken) UpdateLane(dt);
}

void PlayerDrive::StepVehicle(float dt) const {
    controller->SetThrottle(kThrottle);
    controller->SetSteering(kSteering);
    // New in each step, so no force carries over from the one before.
    Qel::Racing::Load load;
    controller->AccumForces(dt, load);
    engine::Body& body = *GetComponent<engine::Body>();
    body.AddForce(load.force);
    body.AddTorque(load.torque);
}

void PlayerDrive::UpdateLane(float dt) {
    const auto& lanes = QuorvelEnvironment::lanes;
    // Signed distance to the lane's centre: a width of 12 and a lane factor of 0.5 put it at x =
    // 3.
    float toLane = playerData->lastToken->width / 2 * lanes.at(currentLane) - Owner().Position().x;
    if (toLane != 0) {
        const float side = engine::Sign(toLane);
        latSpeed = MoveTowards(latSpeed, side * maxLateralVelocity, dt * kLateralAcceleration);
        // Counts as arrived if this step would overshoot: 0.1 to go at speed 10 and a dt of 0.02
        // covers 0.2. Multiplying by the side lets one comparison serve both directions.
        if (side * toLane < side * latSpeed * dt) toLane = 0;
    }

    // Both inputs together cancel out, and the outermost lanes hold against further input.
    const int wanted = engine::Clamp(currentLane + inputRight - inputLeft, 0, static_cast<int>(lanes.size()) - 1);
    if (std::abs(toLane) < Qel::Math::QelMath::Epsilon) {
        latSpeed = MoveTowards(latSpeed, 0, dt * kLateralDeceleration);
        // On arrival the lane reached becomes prevLane and the wanted one the new target. Going
        // from lane 1 to 2, holding left gives 1, which is prevLane, and turns back; holding right
        // gives 3 and waits for the arrival.
        prevLane = std::exchange(currentLane, wanted);
    } else if (wanted == prevLane) {
        currentLane = wanted;  // Between two lanes, it can only turn back.
    }
}
