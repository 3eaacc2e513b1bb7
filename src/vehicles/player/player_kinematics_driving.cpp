// The physics step: steering and speed.

#include "core/level/level_root.h"
#include "data/config/quorvel_data_loader.h"
#include "data/profile/player_persistent_data.h"
#include "engine/engine.h"
#include "engine/physics/body.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "run/spawning/road.h"
#include "vehicles/player/player_draft.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/track/neverending_player.h"
#include "vehicles/track/token.h"
#include "vehicles/vehicle_utils.h"

using engine::Vec3;

namespace {

constexpr float kOnLaneWithin = 0.5f;
constexpr float kFurthestX = 8;
constexpr float kSteeringInAir = 0.1f;
constexpr float kSlowestSteering = 20 * VehicleUtils::ToMetersPerSecs;
constexpr float kStandstill = 1;     ///< Units a second.
constexpr float kCoastingBand = 10;  ///< Units a second above the target.
constexpr float kSpentTurboRatio = 0.25f;
constexpr float kAccelerationAfterHit = 0.1f;
constexpr float kDraftCameraNudge = 400;  ///< Units a second.
constexpr float kMiddleLaneDraftSeconds = 0.5f;

}  // namespace

// The order matters here. Inputs are gated before they are taken, and a climb that tops the ramp
// starts its jump within the same step, so the jump is tested after it. A dead car still falls to
// the ground, but its presses are wiped so that none waits for a revival.
void PlayerKinematics::OnPhysicsStep() {
    const float dt = engine::Time().PhysicsStep();
    if (isDead) {
        inputLeft = inputRight = {};
        if (isJumping) StepJump(dt);
        return;
    }

    GateInputs();
    int direction = TakeDirection();
    if (isLifting) {
        StepClimb(dt);
        direction = 0;
    }
    if (isJumping) StepJump(dt);
    if (direction != 0) draft->SetSlipstreamFlyierCanBeShown(false);
    if (!Locator()->lastToken) return;

    const float sideways = analogicInput ? SteerFreely(direction, dt) : SteerToLane(direction, dt);
    rb->AddForce({sideways, 0, Accelerate(dt)}, engine::ForceMode::VelocityChange);
    maxSpeed = std::min(maxSpeed + maxSpeedInc * dt, limitMaxSpeed);
    if (!isLifting && !isJumping) TurnToHeading();

    if (isStopping && Speed() < kStandstill) OnTimeEndedForReal();
    DampRebound();
    Wobble(dt);
    UpdateMiddleLaneDraft(dt);
    ClampX(-kFurthestX, kFurthestX);
    // SufferFrontHit starts from this velocity, so it is read after DampRebound, which may still
    // change it.
    prevVel = rb->Velocity();
}

// Steering

void PlayerKinematics::LaneInput::Press() {
    held = true;
    // A tap while time stands still is meant for a popup, and must not steer once that has gone.
    unseen = engine::Time().Scale() > 0;
}

bool PlayerKinematics::LaneInput::Take() {
    // The exchange comes first so that a press is used up even while the button is held. A tap
    // that began and ended between two steps gives true once, then false.
    return std::exchange(unseen, false) || held;
}

void PlayerKinematics::GateInputs() {
    const auto tutorial = QuorvelTutorialManager::Instance();
    const bool racing = GameplayManager()->GameState() == QuorvelGameplay::GameplayStates::Racing;
    const bool crawling = isStopping && Speed() <= kSlowestSteering;
    const bool pinned = forceOnLane >= 0;
    // Wiping also clears what is held, so a button kept down through this does nothing until it is
    // pressed again. Forced moves are not wiped.
    if (!racing || crawling || pinned || (tutorial && tutorial->DeactivatePlayerInputs())) {
        inputLeft = inputRight = {};
    }
    // Set again in each step, so a lane change forced by a blow is undone before the car steers
    // toward it.
    if (pinned) currentLane = forceOnLane;
}

int PlayerKinematics::TakeDirection() {
    // Both inputs are taken even when a forced move wins, so that no tap is left over. Right alone
    // gives 1, left alone -1, and both together 0.
    const int asked = inputRight.Take() - inputLeft.Take();
    if (goOneLaneDx || goOneLaneSx) return std::exchange(goOneLaneDx, false) - std::exchange(goOneLaneSx, false);
    return asked;
}

float PlayerKinematics::LaneCentre(int lane) const {
    return Locator()->lastToken->width / 2 * QuorvelEnvironment::lanes.at(static_cast<std::size_t>(lane));
}

float PlayerKinematics::SteerToLane(int direction, float dt) {
    const Vec3 position = rb->Position();
    const float dx = LaneCentre(currentLane) - position.x;
    isOnLane = std::abs(dx) < kOnLaneWithin;
    // RequestLane decides by isOnLane, which therefore has to be fresh. A newly granted lane
    // steers the car from the next step, because dx was measured to the old one.
    RequestLane(std::clamp(currentLane + direction, 0, road::kLastLane));

    const float ratio = engine::Lerp(minSideAccRatio, maxSideAccRatio,
                                     engine::InverseLerp(startSideAccLane, endSideAccLane, position.z));
    const float change = SideVelocityChange(dx, ratio * sideAcc, ratio * sideAcc2, dt);
    return isJumping && isFirstBounce ? change * kSteeringInAir : change;
}

// Lane steering calls this in each step, with the current lane when nothing is asked, and that
// quiet step reports a change. Going from lane 2 to 3, the first step notes 2 as the start, and
// the next without a further request broadcasts 1.
void PlayerKinematics::RequestLane(int lane) {
    if (isChangingLane < 0 && lane != currentLane) isChangingLane = currentLane;
    if (isChangingLane >= 0 && lane == currentLane) {
        LevelRoot::Broadcast("OnLaneChanged", std::abs(std::exchange(isChangingLane, -1) - currentLane));
    }
    // Between two lanes the car can turn back, but not go on to a third.
    if (isOnLane) {
        // With no request this makes prevLane equal to currentLane, by which
        // OnTruckLateralcollision knows a settled car.
        prevLane = std::exchange(currentLane, lane);
    } else if (lane == prevLane) {
        currentLane = lane;
    }
}

float PlayerKinematics::SteerFreely(int direction, float dt) {
    const float left = LaneCentre(0), right = LaneCentre(road::kLastLane);
    const float dx = direction == 0 ? 0 : (direction > 0 ? right : left) - rb->Position().x;
    ClampX(left, right);
    return SideVelocityChange(dx, minSideAccRatio * planeSideAcc, minSideAccRatio * planeSideAcc2, dt);
}

float PlayerKinematics::SideVelocityChange(float dx, float farAcc, float nearAcc, float dt) const {
    const float away = std::abs(dx);
    const float acceleration = away > laneDelta ? farAcc : (away > laneDelta2 ? nearAcc : 0);
    // Grip works against the push and so caps the sideways velocity: 270 against a grip of 16
    // levels off near 17 units a second. Within laneDelta2 of the goal grip acts alone, and the
    // car settles instead of swinging about the centre.
    return (engine::Sign(dx) * acceleration - rb->Velocity().x * grip) * dt;
}

void PlayerKinematics::ClampX(float left, float right) {
    const Vec3 position = rb->Position();
    const float x = engine::Clamp(position.x, left, right);
    if (x != position.x) rb->SetPosition({x, position.y, position.z});
}

void PlayerKinematics::TurnToHeading() {
    // This is a slope rather than an angle: 10 units a second sideways give 0.1, which turns the
    // nose by 5.7 degrees. The plane turns half as far and banks as well.
    const float yaw = rb->Velocity().x * rotCoeff;
    if (GameplayManager()->CurrentSpecialCar() == config::CarId::Plane) {
        const engine::Quat bank = engine::AngleAxis(-yaw * engine::kRadiansToDegrees, Owner().Forward());
        rb->SetRotation(bank * engine::LookRotation({yaw / 2, 0, 1}));
    } else {
        rb->SetRotation(engine::LookRotation({yaw, 0, 1}));
    }
}

// Speed

float PlayerKinematics::Accelerate(float dt) {
    // TargetSpeed also moves the camera, so it is called once a step. Up to the target the car
    // drives, and from 10 units a second above it brakes. In between it coasts, unless it is
    // stopping, when a negative forwardAcc goes on braking.
    const float speed = Speed(), target = TargetSpeed(dt);
    float acceleration = 0;
    if (speed <= target) {
        acceleration = CurrentAcceleration();
    } else if (speed >= target + kCoastingBand) {
        acceleration = backwardAcc;
    } else if (isStopping) {
        acceleration = std::min(forwardAcc, 0.0f);
    }

    if (keepSpeedTimer >= 0) {
        keepSpeedTimer -= dt;
        if (speed <= maxSpeed * VehicleUtils::ToMetersPerSecs) acceleration = forwardAccTurbo;
    }
    if (timeLostForHit >= 0) {
        timeLostForHit -= dt;
        // Scaled last, so that a hit weakens turbo and braking alike: 75 becomes 7.5, and -75
        // becomes -7.5.
        acceleration *= kAccelerationAfterHit;
    }
    return acceleration * dt;
}

float PlayerKinematics::TargetSpeed(float dt) {
    if ((turboOn || slipstreamOn) && turboRatio >= kSpentTurboRatio) return turboSpeed * VehicleUtils::ToMetersPerSecs;
    if (!draftOn) return maxSpeed * VehicleUtils::ToMetersPerSecs;

    // A camera that follows the car after each frame overwrites this.
    if (CameraObject()) camera->SetPosition(camera->Position() + camera->Forward() * (kDraftCameraNudge * dt));
    const float gain =
        QuorvelDataLoader::ABTesting_Flag() ? draft->currentDeltaSpeedAdvanced() : draft->draftDeltaSpeed;
    return (maxSpeed + gain) * VehicleUtils::ToMetersPerSecs;
}

float PlayerKinematics::CurrentAcceleration() const {
    if (turboOn) return forwardAccTurbo;
    if (!PlayerPersistentData::Instance()->alternativeSlipstreamModeActive) {
        return slipstreamOn ? forwardAccTurbo : forwardAcc;
    }
    // While the car is stopping, forwardAcc is negative and has to win over the draft's gain.
    if (!draftOn || isStopping) return forwardAcc;
    return QuorvelDataLoader::ABTesting_Flag() ? draft->currentAccelerationAdvanced() : draft->draftAcceleration;
}

void PlayerKinematics::UpdateMiddleLaneDraft(float dt) {
    if (!GameplayManager()->Gameplaystarted() || isStopping || InSpecialCar()) return;

    const bool inUsa = environmentManager->currentEnvironment == QuorvelEnvironment::Environments::USA;
    if (currentLane != road::kMiddleLane) {
        if (inUsa && prevLane == road::kMiddleLane && tempTimer != 0) draft->StopUSADraftAction();
        tempTimer = 0;
        return;
    }
    if (!inUsa) return;

    tempTimer += dt;
    if (tempTimer <= kMiddleLaneDraftSeconds) return;
    if (IsOnDirt()) {
        // Mud restarts the count, so the draft needs another half second in the lane once the car
        // is out of it.
        draft->StopUSADraftAction();
        tempTimer = 0;
    } else {
        draft->StartUSADraftAction();
    }
}
