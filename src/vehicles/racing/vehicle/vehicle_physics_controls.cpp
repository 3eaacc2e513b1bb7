/*
 * Turns the driver's throttle, steering and handbrake into engine throttle, brake strengths, front
 * wheel angles, gear and clutch position. HandleInputs runs the chain: limits first, then brakes
 * and steering, then UpdateGears, with the clutch last so that it sees a gear changed in the same
 * call. A shift is a countdown in remainingShiftTime, which ShiftGears starts and which the
 * throttle cut, the gear change and the clutch all read. WheelAntispin comes in later, from
 * ApplyForces, and trims the throttle set here.
 */
#include "core/time/time_manager.h"
#include "vehicles/racing/vehicle/vehicle_physics.h"

namespace {

constexpr float kFrozenBraking = 0.35f;
constexpr float kHandbrakeStrength = 4;
constexpr float kMphOverForFullBrake = 50, kMostLimiterBraking = 0.8f;
constexpr float kThrottleToLeaveNeutral = 0.5f;
constexpr float kImmediateShiftSeconds = 0.001f;
constexpr float kLowGearDownshiftRpm = 4000, kLuggingRpm = 1000;
constexpr float kEagerSecondsAfterCollision = 1;
constexpr float kClutchOpeningPerSecond = 20;
constexpr float kComputerSteeringBonus = 1.5f;

}  // namespace

void VehiclePhysics::ResetInputs() {
    throttleFromInput = steeringFromInput = 0;
    handbrakeFromInput = false;
}

void VehiclePhysics::Freeze(bool resetVelocities) {
    freezed = true;
    if (!resetVelocities) return;
    GetComponent<engine::Body>()->SetVelocity({});
    GetComponent<engine::Body>()->SetAngularVelocity({});
}

void VehiclePhysics::HandleInputs(float dt) {
    if (const VehicleInputs* driver = PollInputs(inputs)) {
        throttleFromInput = driver->Throttle();
        steeringFromInput = driver->Steering();
        handbrakeFromInput = driver->Handbrake();
    }
    const float throttle = ThrottleAfterLimits();
    // The throttle stays shut until a shift is wholly over, even while the clutch is closing again
    // in its second half.
    parts.engine.throttlePos = ShiftAutoClutch() < 1 ? 0 : std::max(0.0f, throttle);
    for (auto& corner : parts.corners) {
        corner.brake.brakeCoeff = std::max(0.0f, -throttle);
        corner.brake.handbrakeCoeff = handbrakeFromInput ? kHandbrakeStrength : 0;
    }
    SetSteering(freezed || !IsOnGround() ? 0 : -steeringFromInput);
    UpdateGears(throttle);
    parts.friction.position = prevAutoClutch = AutoClutch(prevAutoClutch, dt);
    if (parts.engine.Stalled()) parts.engine.StartEngine();
}

/// Positive drives the way that the gear does, and negative brakes.
float VehiclePhysics::ThrottleAfterLimits() {
    const float mphOver = Speed() * VehicleUtils::ToMph - limitSpeed;
    parts.engine.powerLimit = limitSpeed != -1 && mphOver > 0;
    if (rigidBody->IsKinematic()) return 0;
    // Brakes harder the further over the limit: 10 mph over gives -0.2, and from 40 mph over it
    // stays at -0.8.
    if (parts.engine.powerLimit) return -std::min(mphOver / kMphOverForFullBrake, kMostLimiterBraking);
    if (freezed) return -kFrozenBraking;
    return parts.gearbox.CurrentGear() < 0 ? -throttleFromInput : throttleFromInput;
}

void VehiclePhysics::UpdateGears(float throttle) {
    Qel::Racing::Gearbox& gearbox = parts.gearbox;
    const bool staysInNeutral = gearbox.CurrentGear() == 0 && !autoShiftInNeuter;
    const int change = !autoShiftEnabled ? inputGearChange : staysInNeutral ? 0 : AutoShift(throttle);
    const int wanted = gearbox.CurrentGear() + change;
    // A new request during a pending shift would restart its countdown, so it has to wait for
    // shifted. Neutral goes in without the delay.
    if (change != 0 && shifted && gearbox.HasGear(wanted)) ShiftGears(wanted, wanted == 0);

    // With a delay of 0.4 s the gear changes at 0.2 s left. An immediate shift starts from 0.001 s
    // and so changes in this same call.
    if (shifted || remainingShiftTime > gearbox.shiftDelay / 2) return;
    shifted = true;
    gearbox.ChangeGear(shiftGear);
    if (!autoShiftEnabled) inputGearChange = 0;
}

void VehiclePhysics::ShiftGears(int newGear, bool immediate) {
    remainingShiftTime = immediate ? kImmediateShiftSeconds : parts.gearbox.shiftDelay;
    shiftGear = newGear;
    shifted = false;
}

int VehiclePhysics::AutoShift(float throttleInput) const {
    const int gear = parts.gearbox.CurrentGear();
    // Gives 1 above 0.5, -1 below -0.5 and otherwise 0. The -0.35 of a frozen vehicle is too weak
    // to select reverse.
    if (gear == 0) return (throttleInput > kThrottleToLeaveNeutral) - (throttleInput < -kThrottleToLeaveNeutral);
    const float rpm = GetDriveshaftRPM(), downshiftAt = DownshiftPoint(gear);
    if (gear < 0) return throttleInput < 0 && rpm < downshiftAt;
    if (parts.friction.position >= 1 && rpm > parts.engine.rpmRedline && gear < parts.gearbox.ForwardGears()) return 1;
    if (rpm >= downshiftAt) return 0;

    const bool justCrashed =
        gearDownOnCollision && TimeManager::Master().TotalTime() <= lastCollisionTime + kEagerSecondsAfterCollision;
    const bool lugging = immediateGearDown && gear > 1 && rpm + kLuggingRpm < downshiftAt;
    return throttleInput <= 0 || justCrashed || lugging ? -1 : 0;
}

/// In the higher gears, the speed at which the next one down would just reach the red line.
float VehiclePhysics::DownshiftPoint(int gear) const {
    if (gear <= 2) return kLowGearDownshiftRpm;
    // With ratios of 1 and 1.5 and a red line of 6000 this gives 4000, as shifting down there
    // takes the engine to 4000 * 1.5 = 6000.
    return parts.gearbox.GetGearRatio(gear) * parts.engine.rpmRedline / parts.gearbox.GetGearRatio(gear - 1);
}

/// Open for the first half of a shift, and closing through the second.
float VehiclePhysics::ShiftAutoClutch() const {
    // With a delay of 0.4 s this is 0 at 0.3 s left, 0.5 at 0.1 s left and 1 at the end.
    return remainingShiftTime <= 0 ? 1 : 1 - engine::Clamp01(remainingShiftTime / (parts.gearbox.shiftDelay / 2));
}

/// It bites a little above stalling, and closes over a range of speed that is wider for pulling away.
float VehiclePhysics::AutoClutch(float prevClutch, float dt) const {
    const Qel::Racing::Engine& motor = parts.engine;
    const int gear = parts.gearbox.CurrentGear();
    const float bitesAt = motor.rpmStall + motor.rpmLimit / 20;
    // With a stall speed of 500 and a limit of 7000, the clutch bites at 850 and is fully closed
    // at 4850 in first gear. Once engaged, that end point halves to 2425, so a modest drop in
    // engine speed does not open it again.
    const float closedAt = (bitesAt + motor.rpmLimit / 7 * (gear > 1 ? 1 : 4)) * (parts.friction.engaged ? 0.5f : 1);
    const float wanted =
        gear == 0 ? 0 : engine::Clamp01((motor.RPM() - bitesAt) / (closedAt - bitesAt)) * ShiftAutoClutch();
    // Closing is immediate, but opening is rationed: in steps of 0.02 s it goes from 1 to 0.6, 0.2
    // and then 0.
    return std::max(wanted, prevClutch - kClutchOpeningPerSecond * dt);
}

float VehiclePhysics::MaxSteeringAngle() const {
    const auto& limits = parts.steering;
    const float kmhOver = std::max(0.0f, Speed() * VehicleUtils::ToKmh - limits.minSpeed);
    return std::max(limits.maxAngle - kmhOver * limits.speedRatio,
                    limits.minAngle * (isAI ? kComputerSteeringBonus : 1));
}

/// The outer wheel turns less, so that both circle the same point.
void VehiclePhysics::SetSteering(float value) {
    Qel::Racing::Wheel &left = parts.corners[VehicleUtils::FR_LEFT].wheel,
                       &right = parts.corners[VehicleUtils::FR_RIGHT].wheel;
    const float track = right.relaxPosition.x - left.relaxPosition.x;
    const float wheelbase = left.relaxPosition.z - parts.corners[VehicleUtils::RR_LEFT].wheel.relaxPosition.z;
    const float inner = std::abs(MaxSteeringAngle() * value);
    const float tangent = std::tan(inner * engine::kDegreesToRadians);
    // With the inner wheel at 30 degrees, a track of 1.5 and a wheelbase of 2.5, this is the
    // arctangent of 0.577 / 1.346, about 23 degrees.
    const float outer = std::atan2(tangent, 1 + tangent * track / wheelbase) * engine::kRadiansToDegrees;
    left.steerAngle = value > 0 ? inner : -outer;
    right.steerAngle = value > 0 ? outer : -inner;
}

bool VehiclePhysics::AntispinActive() const {
    return ASR_enabled && std::ranges::any_of(wheels, &WheelState::antispin);
}

void VehiclePhysics::WheelAntispin(int wheel) {
    constexpr float kLeastThrottle = 0.1f, kThrottlePerSlip = 10;
    bool& active = wheels[wheel].antispin;
    float& throttle = parts.engine.throttlePos;
    const Qel::Racing::Tyre& tyre = parts.corners[wheel].tyre;
    const float bestSlip = tyre.GetSigmaMax(glm::length(wheels[wheel].suspensionForce));
    const float excess = (parts.gearbox.CurrentGear() < 0 ? -tyre.slide : tyre.slide) - bestSlip;

    // The gap between the two thresholds prevents flicker. With a best slip of 0.1 and the default
    // factors, control cuts in above a slide of 1.1 and out below 0.075.
    if (excess > bestSlip * ASR_engageCoeff) active = true;
    if (excess < -bestSlip * ASR_disengageCoeff || throttle <= kLeastThrottle) active = false;
    // With the clutch closed, an excess of 0.05 takes 0.5 off the throttle, and a negative excess
    // gives some back. Cuts for several wheels add up, as each call starts from the throttle the
    // last one left.
    if (active)
        throttle = engine::Clamp01(throttle - excess * kThrottlePerSlip * engine::Clamp01(parts.friction.position));
}
