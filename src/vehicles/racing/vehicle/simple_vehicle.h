#pragma once

#include <array>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "vehicles/racing/vehicle/vehicle_base.h"

/// Springs under a body, each on a ray to the ground. A displacement is how far a wheel hangs below its position.
class WheelRay : public engine::Component {
public:
    static constexpr float RayOffset = 1;  ///< A ray starts this far above its wheel.

    static void Describe(engine::TypeBuilder<WheelRay>& type);

    /// Nothing works before this.
    void ResetWheels();
    void AccumForces(float dt, Qel::Racing::Load& load);
    /// Without casting: moves the given displacements on by the body's spin.
    void AccumForcesNoRays(float dt, std::span<float> displacements, Qel::Racing::Load& load) const;

    engine::Vec3 GetWorldPosition(int i) const {
        return pose.ToWorld(positions.at(i) - engine::kUp * GetDisplacement(i));
    }
    bool GetWheelOnGround(int i) const { return wheels.at(i).onGround; }
    /// These keep their values while the ray finds nothing.
    const engine::CastHit& GetRaycastHit(int i) const { return wheels.at(i).hit; }
    engine::Vec3 GetGroundNormal(int i) const { return GetRaycastHit(i).normal; }
    engine::Vec3 GetGroundPosition(int i) const { return GetRaycastHit(i).point; }
    float GetGroundDistance(int i) const { return std::max(0.0f, GetRaycastHit(i).distance - RayOffset); }
    float GetDisplacement(int i) const { return wheels.at(i).displacement; }
    engine::Vec3 GetLastForce(int i) const { return wheels.at(i).load.force; }
    engine::Vec3 GetLastTorque(int i) const { return wheels.at(i).load.torque; }
    bool IsReady() const { return !wheels.empty(); }

    float radius = 0;
    std::vector<engine::Vec3> positions;                  ///< On the body.
    std::vector<engine::Ref<engine::SceneObject>> nodes;  ///< The wheels that show, if any.
    float springCoeff = 5000, bounce = 1500, rebound = 1000;
    float restitution = -1, penalty = 0, maxOvertravel = 0.01f;  ///< Of the bump stop.
    float travelMin = 0, travelMax = 0.2f, restingPos = 0.2f;
    engine::LayerMask layerMask;

private:
    struct WheelState {
        bool onGround = false;
        float displacement = 0;
        engine::CastHit hit;
        Qel::Racing::Load load;
    };

    float SpringForce(float displacement, float velocity) const;

    engine::Ref<engine::Body> rb;
    Qel::Racing::BodyPose pose;
    std::vector<WheelState> wheels;
};

/// An arcade car or boat: traction and grip at two axles, from a handful of numbers. The `VehiclesManager` steps it.
class VehiclePhysicsSimple : public engine::Component, public Qel::Racing::IVehiclePhysics {
public:
    /// The first takes its steering the other way round, and tells reversing by the pedals and not by the speed.
    enum class Version { v0, v1 };

    static void Describe(engine::TypeBuilder<VehiclePhysicsSimple>& type);

    Qel::Racing::VehicleType Kind() const override;
    float Mass() const override { return rb->Mass(); }
    engine::Vec3 Velocity() const override { return rb->Velocity(); }
    float CurrentSpeed() const override { return currentSpeed; }
    float Gravity() const override { return gravity; }
    engine::Mat4 Transform() const override { return pose.Matrix(); }
    bool IsOnGround() const override { return frontWheelsOnGround || rearWheelsOnGround; }
    float AerodynamicDragCoeff() const override { return friction * gravity * Mass(); }
    float AerodynamicDownforceCoeff() const override { return 0; }
    float LongitudinalFrictionCoeff() const override { return traction / (gravity * Mass()); }
    float LateralFrictionCoeff() const override { return (maxGripFront + maxGripRear) / 2; }
    float BestSteeringAngle() const override { return slipAnglePeak; }
    float MaxSteeringAngle() const override { return maxSteeringAngle; }

    /// Negative brakes.
    float Throttle() const { return throttle; }
    void SetThrottle(float value) { throttle = engine::Clamp(value, -1.0f, 1.0f); }
    float Steering() const { return steering; }
    void SetSteering(float value) { steering = engine::Clamp(value, -1.0f, 1.0f); }
    void DisableInputs() { throttle = steering = 0; }
    void HandleInputs();
    engine::Vec3 PrevSpeed() const { return prevSpeed; }
    float LateralForceFront() const { return latForceFront; }
    float LateralForceRear() const { return latForceRear; }

    /// Nothing works before this.
    void ResetPhysics();
    void AccumForces(float dt, Qel::Racing::Load& load);

    Version version = Version::v0;
    float frontTraction = 0.2f, rearTraction = 0.8f;  ///< Shares of the drive.
    float gravity = 12;
    float traction = 3000, backTraction = 1500;
    float drag = 4, backDrag = 4, friction = 0.4f;
    float slipAnglePeak = 9, maxGripFront = 3, maxGripRear = 3;
    float latForceSpeedMult = 0.25f;  ///< The grip is whole from one over this speed.
    bool airTraction = false, airGrip = false;
    float linVelRestThreshold = 3.5f, angVelRestThreshold = 0.4f;
    float steeringAngleHi = 30, steeringAngleMinSpeed = 30, steeringAngleLo = 15, steeringAngleMaxSpeed = 120;
    bool rotateInPlace = true;
    float rotateInPlaceMaxVelocity = 1, rotateInPlaceAcc = 4, rotateInPlaceDec = 4;
    bool isWaterVehicle = false;

    // The manager sets these from the wheels.
    engine::Vec3 frontPoint, rearPoint;
    float frontWeight = 0, rearWeight = 0;
    bool frontWheelsOnGround = true, rearWheelsOnGround = true;

private:
    /// True when the vehicle stands, and wants no other force.
    bool Rest(float dt);
    void UpdateGrip(float steerAngle);
    void PushAxle(engine::Vec3 point, bool onGround, engine::Vec3 heading, float drive, float grip,
                  Qel::Racing::Load& load) const;
    engine::Vec3 ArmTo(engine::Vec3 point) const { return pose.rotation * (point - rb->CenterOfMass()); }

    engine::Ref<engine::Body> rb;
    std::vector<engine::Ref<VehicleInputs>> inputs;
    Qel::Racing::BodyPose pose;
    engine::Vec3 prevSpeed;
    float throttle = 0, steering = 0, currentSpeed = 0, maxSteeringAngle = 0;
    float latForceFront = 0, latForceRear = 0;
};

/// Knows every racing vehicle of the scene, and steps the simple ones.
class VehiclesManager : public engine::Component {
public:
    enum class WheelsPosition { Front, Rear, Custom0, Custom1, Count };

    /// A run of `count` wheels from `offset` in the vehicle's `WheelRay` number `index`.
    struct WheelsDesc {
        int index = 0, offset = 0, count = 0;
    };

    static engine::Ref<VehiclesManager> Instance();

    void OnCreate() override;
    void OnDestroy() override;
    void OnPhysicsStep() override;

    void AddVehicle(engine::SceneObject& vehicle);
    void RemoveVehicle(const engine::SceneObject& vehicle) { vehicles.erase(vehicle.InstanceId()); }
    bool HasVehicle(const engine::SceneObject& vehicle) const { return vehicles.contains(vehicle.InstanceId()); }
    /// Empty for an unknown one.
    engine::Ref<Qel::Racing::IVehiclePhysics> GetVehicleInterface(const engine::SceneObject& vehicle) const;
    void SetWheels(const engine::SceneObject& vehicle, WheelsPosition position, WheelsDesc desc);
    /// Both are zero for an unknown vehicle or wheel. A simple vehicle's wheels are numbered through its `WheelRay`s.
    engine::Vec3 GetWheelLocalPosition(const engine::SceneObject& vehicle, int wheelIndex) const;
    engine::Vec3 GetWheelWorldPosition(const engine::SceneObject& vehicle, int wheelIndex) const;

private:
    struct Entry {
        engine::Ref<Qel::Racing::IVehiclePhysics> physics;
        engine::Ref<VehiclePhysicsSimple> simple;
        std::vector<engine::Ref<WheelRay>> wheels;
        std::array<std::optional<WheelsDesc>, static_cast<int>(WheelsPosition::Count)> wheelsDesc;
    };

    static void Step(const Entry& vehicle, float dt);
    static void FollowWheels(const Entry& vehicle, WheelsPosition position, float dt);
    engine::Vec3 WheelPosition(const engine::SceneObject& vehicle, int wheelIndex, bool inWorld) const;

    std::map<std::uint64_t, Entry> vehicles;
};

/// Registers a simple vehicle whose one `WheelRay` has the front pair and then the rear pair.
class VehicleSimpleTest : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<VehicleSimpleTest>& type);

    void OnEnable() override;
    void OnFirstFrame() override;

    engine::Vec3 centerOfMass;
};

/// Rights a body that leans too far.
class VehicleRestore : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<VehicleRestore>& type);

    void OnPhysicsStep() override;

    float maxAngle = 30;  ///< Degrees.
    float restoreStrength = 800, restoreDamping = 0.4f;
};
