/*
 * Works out the torques and spins between engine and wheels one step at a time. Engine::Update
 * sums combustion and friction less the clutch's torque, and Integrate2 then turns that into spin,
 * so Update has to come first. The clutch, differential and brakes compute torques from speeds
 * handed to them; the caller carries the values from part to part.
 */
#include "vehicles/racing/models/drivetrain.h"

namespace Qel::Racing {

namespace {

constexpr float kFrictionScale = 1300 * 0.25f;
constexpr float kStalledFrictionFactor = 100;
/// Once the limiter has cut in, the engine has to slow by this much.
constexpr float kLimiterHysteresisRpm = 100;
constexpr float kIdleThrottleStep = 0.01f;

}  // namespace

void RotationalAxle::Integrate2(float dt) {
    const float gain = torque / inertia * dt;
    // The angle needs the old spin, so it goes first: from 4 with a gain of 0.5 over 0.1 seconds
    // it advances 0.425.
    angle = std::fmod(angle + (angVel + gain / 2) * dt, 2 * engine::kPi);
    angVel += gain;
}

void Engine::Refresh(const EngineSettings& settings) {
    // Overwrites idleThrottle as well, so SetTorqueCurve has to follow to work it out again; the
    // spin and the curve stay.
    static_cast<EngineSettings&>(*this) = settings;
    engineAxle.inertia = inertia;
}

void Engine::SetTorqueCurve(std::vector<engine::CurveKey> keys, VehicleUtils::CurveSmooth smooth) {
    torqueCurve = VehicleUtils::CreateCurve(std::move(keys), smooth);
    // Needs rpmStart and friction to be set. If at rpmStart the curve gives 300 and
    // closed-throttle friction is 170, a throttle of 0.36 falls short (108 against 108.8) and 0.37
    // holds.
    const auto keepsItTurning = [&](float throttle) {
        return GetTorqueFromCurve(throttle, rpmStart) >
               -GetFrictionTorque(rpmStart * RotationalAxle::RPM_TO_ANG_VEL, 1, throttle);
    };
    idleThrottle = 0;
    while (idleThrottle < 1 && !keepsItTurning(idleThrottle)) idleThrottle += kIdleThrottleStep;
}

float Engine::GetTorqueFromCurve(float throttle, float rpm) const {
    return rpm < 1 ? 0 : torqueCurve.Evaluate(rpm) * throttle;
}

float Engine::GetFrictionTorque(float angVel, float frictionCoeff, float throttle) const {
    return -(1 - frictionCoeff * throttle) * friction * kFrictionScale * angVel;
}

void Engine::Update() {
    stalled = RPM() < rpmStall;
    throttlePos = std::max(throttlePos, idleThrottle);
    // With a limit of 7000 it cuts at 7000 and fires again only below 6900.
    rpmLimitExceeded = RPM() >= rpmLimit - (rpmLimitExceeded ? kLimiterHysteresisRpm : 0);
    const bool firing = !rpmLimitExceeded && !stalled && !powerLimit;
    combustionTorque = firing ? GetTorqueFromCurve(throttlePos, RPM()) * (1 + extraTorque) : 0;
    frictionTorque =
        GetFrictionTorque(AngularVelocity(), firing ? 1 : 0, throttlePos) * (stalled ? kStalledFrictionFactor : 1);
    engineAxle.torque = Torque() - clutchTorque;
}

float Friction::GetTorque(float engineSpeed, float driveSpeed) {
    const float force = position * maxPressure * area;
    engaged = std::abs(engineSpeed - driveSpeed) < force * threshold;
    return engaged ? 0 : radius * force * frictionCoeff * engine::Sign(engineSpeed - driveSpeed);
}

void Gearbox::ChangeGear(int gear) {
    if (HasGear(gear)) currentGear = gear;
}

void Gearbox::SetGearRatio(int gear, float ratio) {
    // The counts stop at a gap: with gear 2 set before 1, ForwardGears stays 0 until 1 arrives,
    // then becomes 2.
    gearRatios[gear] = ratio;
    while (gearRatios.contains(forwardGears + 1)) ++forwardGears;
    while (gearRatios.contains(-reverseGears - 1)) ++reverseGears;
}

float Differential::UpdateDriveshaftSpeed(float left, float right) {
    sideLeftSpeed = left;
    sideRightSpeed = right;
    return DriveshaftSpeed();
}

void Differential::UpdateWheelTorques(float driveshaftTorque) {
    float stiffness = antiSlipTorque > 0 ? antiSlipTorque * driveshaftTorque : antiSlip;
    if (stiffness < 0) stiffness = std::max(-stiffness * antiSlipTorqueDecCoeff, 0.0f);
    // The lock moves torque from the faster side to the slower and leaves the sum alone: with 200
    // a side, antiSlip 50, antiSlipTorque 0 and the left faster by 0.4, it gives 180 and 220.
    const float lock = engine::Clamp(stiffness * (sideLeftSpeed - sideRightSpeed), -antiSlip, antiSlip);
    sideLeftTorque = finalDrive * driveshaftTorque * (1 - torqueSplit) - lock;
    sideRightTorque = finalDrive * driveshaftTorque * torqueSplit + lock;
}

float Brake::GetTorque(float rotSpeed) {
    const float force = std::max(brakeCoeff, handbrakeCoeff * handbrake) * bias * maxPressure * area;
    locked = std::abs(radius * rotSpeed) < force * threshold;
    // Wheel::Update adds brakeTorque, so this has to be negated on its way there to slow the
    // wheel.
    return locked ? 0 : friction * force * radius * engine::Sign(radius * rotSpeed);
}

bool Brake::WillLock(float rotSpeed) const {
    return std::abs(radius * rotSpeed) < std::max(brakeCoeff, handbrakeCoeff) * bias * maxPressure * area * threshold;
}

}  // namespace Qel::Racing
