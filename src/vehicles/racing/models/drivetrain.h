#pragma once

#include <map>
#include <vector>

#include "engine/animation/key_curve.h"
#include "engine/base/math.h"
#include "vehicles/vehicle_utils.h"

/// From the engine to the wheels. Units are metres, kilograms and seconds; a spin is in radians a second.
namespace Qel::Racing {

/// A mass that turns about its x axis.
struct RotationalAxle {
    static constexpr float RPM_TO_ANG_VEL = 0.10471976f, ANG_VEL_TO_RPM = 9.549296f;

    /// Turns it at its spin of half way through the step.
    void Integrate2(float dt);
    float RPM() const { return angVel * ANG_VEL_TO_RPM; }
    engine::Quat Orientation() const { return glm::angleAxis(angle, engine::kRight); }

    float inertia = 1, torque = 0, angVel = 0;
    float angle = 0;  ///< Radians.
};

struct EngineSettings {
    float inertia = 1, mass = 0;
    engine::Vec3 position;
    float rpmRedline = 0, rpmLimit = 0;
    float idleThrottle = 0;  ///< Worked out anew with each torque curve.
    float rpmStart = 0, rpmStall = 0;
    float friction = 0;
};

class Engine : public EngineSettings {
public:
    explicit Engine(const EngineSettings& settings = {}) { Refresh(settings); }
    void Refresh(const EngineSettings& settings);
    void SetTorqueCurve(std::vector<engine::CurveKey> keys, VehicleUtils::CurveSmooth smooth);

    float AngularVelocity() const { return engineAxle.angVel; }
    float RPM() const { return engineAxle.RPM(); }
    void SetRPM(float rpm) { engineAxle.angVel = rpm * RotationalAxle::RPM_TO_ANG_VEL; }
    void StartEngine() { SetRPM(rpmStart); }
    bool Stalled() const { return stalled; }
    float Torque() const { return combustionTorque + frictionTorque; }
    float GetTorqueFromCurve(float throttle, float rpm) const;
    float GetFrictionTorque(float angVel, float frictionCoeff, float throttle) const;

    /// Works out the torques of this step.
    void Update();
    void Integrate2(float dt) { engineAxle.Integrate2(dt); }

    float throttlePos = 0;  ///< 0 to 1.
    float clutchTorque = 0;
    bool powerLimit = false;  ///< Cuts the combustion.
    float extraTorque = 0;    ///< A share more.

private:
    engine::KeyCurve torqueCurve;
    RotationalAxle engineAxle;
    float frictionTorque = 0, combustionTorque = 0;
    bool rpmLimitExceeded = false, stalled = false;
};

/// The clutch. Once its two sides turn nearly alike it is engaged, and passes no torque of its own.
struct Friction {
    float GetTorque(float engineSpeed, float driveSpeed);

    float frictionCoeff = 0, maxPressure = 0, radius = 0, area = 0, threshold = 0;
    float position = 0;  ///< From open, 0, to closed, 1.
    bool engaged = false;
};

/// Gears count up from 1 and down from -1; 0 is neutral.
class Gearbox {
public:
    int CurrentGear() const { return currentGear; }
    int ForwardGears() const { return forwardGears; }
    int ReverseGears() const { return reverseGears; }
    bool HasGear(int gear) const { return gear >= -reverseGears && gear <= forwardGears; }
    /// Ignores a gear that it lacks.
    void ChangeGear(int gear);
    void SetGearRatio(int gear, float ratio);
    /// 1 for a gear that it lacks.
    float GetGearRatio(int gear) const { return HasGear(gear) ? gearRatios.at(gear) : 1; }
    float GetTorque(float clutchTorque) const { return GetGearRatio(currentGear) * clutchTorque; }
    float GetClutchSpeed(float driveShaftSpeed) const { return GetGearRatio(currentGear) * driveShaftSpeed; }

    float shiftDelay = 0;  ///< Seconds.

private:
    std::map<int, float> gearRatios{{0, 0.0f}};
    int forwardGears = 0, reverseGears = 0, currentGear = 0;
};

struct Differential {
    float UpdateDriveshaftSpeed(float left, float right);
    float DriveshaftSpeed() const { return finalDrive * (sideLeftSpeed + sideRightSpeed) / 2; }
    /// Shares the torque out, with more for the slower side.
    void UpdateWheelTorques(float driveshaftTorque);

    float finalDrive = 1, antiSlip = 0, antiSlipTorque = 0, antiSlipTorqueDecCoeff = 0;
    float torqueSplit = 0.5f;  ///< The right side's share.
    float sideLeftSpeed = 0, sideRightSpeed = 0, sideLeftTorque = 0, sideRightTorque = 0;
};

struct Brake {
    /// With the sign of the rotation; 0 when the wheel is so slow that it locks.
    float GetTorque(float rotSpeed);
    bool WillLock(float rotSpeed) const;

    float friction = 0, maxPressure = 0, radius = 0, area = 0, bias = 0, threshold = 0, handbrake = 0;
    float brakeCoeff = 0, handbrakeCoeff = 0;  ///< How hard the pedal and the lever are on.
    bool locked = false;
};

struct Wheel {
    float AngularVelocity() const { return wheelAxle.angVel; }
    void SetAngularVelocity(float spin) { wheelAxle.angVel = spin; }
    void Update() { wheelAxle.torque = driveTorque + brakeTorque + rollResistanceTorque; }
    void Stop() { wheelAxle.angVel = wheelAxle.torque = 0; }

    float rollHeight = 0, mass = 0;
    engine::Vec3 relaxPosition;  ///< Of its centre with the spring unloaded, on the body.
    RotationalAxle wheelAxle;
    float driveTorque = 0, brakeTorque = 0, rollResistanceTorque = 0;
    float steerAngle = 0;  ///< Degrees to the left.
};

}  // namespace Qel::Racing
