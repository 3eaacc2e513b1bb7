#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/assets/asset.h"
#include "vehicles/racing/models/vehicle_description.h"
#include "vehicles/racing/vehicle/vehicle_base.h"

class FiniteStateMachine;

/// A simulated car: one body, pushed by a drivetrain, four tyres on sprung swing arms, and its wings. Each wheel finds
/// the ground with a ray. Its object needs a `Body`, a collider that clears the ground, and `VehicleInputs`.
///
/// A wheel's index is a `VehicleUtils::WheelPos`.
class VehiclePhysics : public engine::Component, public Qel::Racing::IVehiclePhysics {
public:
    using Vec3 = engine::Vec3;
    using Quat = engine::Quat;

    static void Describe(engine::TypeBuilder<VehiclePhysics>& type);

    void OnFirstFrame() override { Init(); }
    void OnPhysicsStep() override;
    void OnContactBegin(const engine::Contact& contact) override;
    void OnDestroy() override;

    /// Reads the description, once. A faulty one is an error, and the vehicle then never steps.
    void Init();
    bool Initialized() const { return initialized; }
    void SetInitialConditions(Vec3 position, Quat rotation);
    /// A step without the driver's controls and without the graphics.
    void UpdatePhysics(float dt);

    Qel::Racing::VehicleType Kind() const override { return Qel::Racing::VehicleType::RealRacing; }
    float Mass() const override { return rigidBody->Mass(); }
    Vec3 Velocity() const override { return rigidBody->Velocity(); }
    /// As the driven wheels tell it.
    float CurrentSpeed() const override;
    float Gravity() const override { return gravity; }
    engine::Mat4 Transform() const override { return pose.Matrix(); }
    bool IsOnGround() const override { return !groundColliders.empty() || wheelsOnGround(); }
    float AerodynamicDragCoeff() const override;
    float AerodynamicDownforceCoeff() const override;
    float LongitudinalFrictionCoeff() const override;
    float LateralFrictionCoeff() const override;
    float BestSteeringAngle() const override { return parts.corners[0].tyre.GetBestSteeringAngle(WheelLoadAtRest()); }
    float MaxSteeringAngle() const override;

    // The body

    float Speed() const { return glm::length(Velocity()); }
    Vec3 PrevSpeed() const { return prevSpeed; }
    Vec3 Position() const { return pose.position; }
    Quat Orientation() const { return pose.rotation; }
    Vec3 DownVector() const { return -pose.Up(); }
    Vec3 ForwardVector() const { return pose.rotation * engine::kForward; }
    Vec3 VehicleToWorld(Vec3 point) const { return pose.ToWorld(point); }
    Vec3 WorldToVehicle(Vec3 point) const { return pose.ToLocal(point); }
    void RefreshCenterOfMass(Vec3 centre);
    virtual bool ContactIsOnGround(const engine::ContactPoint& contact) const;
    /// A vehicle that has once touched the ground with its body counts as grounded until this.
    void ResetGroundCounter() { groundColliders.clear(); }
    /// Makes the automatic gearbox eager to shift down for a second.
    void OnCollision();
    /// Lifts the nose, at most once in two seconds of the caller's `time`.
    void StartRearing(float time);
    void StopRearing() { rearing = false; }

    // The wheels

    bool wheelOnGround(int wheel) const { return parts.corners.at(wheel).suspension.displacement > 0; }
    bool wheelsOnGround() const;
    bool IsDriveWheel(int wheel) const;
    /// Of the wheel's centre, in the world.
    Vec3 GetWheelPositionAtDisplacement(int wheel, float displacementPerc) const;
    Vec3 GetWheelPosition(int wheel) const;
    Vec3 GetWheelPositionPrecomputed(int wheel) const { return wheels.at(wheel).position; }
    Vec3 GetWheelVelocity(int wheel) const { return rigidBody->PointVelocity(GetWheelPositionPrecomputed(wheel)); }
    /// Its steering, toe and camber, on the body.
    Quat GetWheelSteerSuspOrientation(int wheel) const;
    Quat GetWheelOrientation(int wheel, Quat parentOrientation = {}) const;
    /// Nothing before the first step.
    const std::optional<Qel::Racing::ContactData>& GetWheelContactProperties(int wheel) const {
        return wheels.at(wheel).contact;
    }
    void SetWheelContactProperties(int wheel, const Qel::Racing::ContactData& contact) {
        wheels.at(wheel).contact = contact;
    }
    /// Lateral force, aligning moment, longitudinal force.
    Vec3 GetTyreForce(int wheel) const { return wheels.at(wheel).tyreForce; }
    /// The same three under the wheel's present load, for a velocity along its own axes. With `frictionLimiting` it
    /// pushes no harder than takes the slip out of a quarter of the vehicle within `dt`.
    Vec3 CalcTyreFrictionForce(int wheel, float dt, Vec3 hubVelocity, bool frictionLimiting = false);
    /// From 0 to 1, for squeals and skid marks.
    float GetTyreSlide(int wheel) const;
    /// The engine speed that the wheels imply in this gear.
    float GetDriveshaftRPM() const;

    // The controls

    float ThrottleFromInput() const { return throttleFromInput; }
    float SteeringFromInput() const { return steeringFromInput; }
    void ResetInputs();
    void RefreshInputs() { inputs = Owner().GetComponents<VehicleInputs>(); }
    /// A frozen vehicle brakes gently and steers straight, whatever its driver does.
    void Freeze(bool resetVelocities);
    void Unfreeze() { freezed = false; }
    bool Freezed() const { return freezed; }
    /// A computer driver may steer more sharply at speed.
    void SetAIEnabled(bool enabled) { isAI = enabled; }
    /// The gear goes in when half the shift delay has passed.
    void ShiftGears(int newGear, bool immediate = false);
    /// From -1, right, to 1, left.
    void SetSteering(float value);
    bool AntispinActive() const;

    // The graphics

    void SetChassisGraphics(engine::Ref<engine::SceneObject> chassis, float heightOffset);
    void SetWheelGraphics(int wheel, engine::Ref<engine::SceneObject> graphics) {
        wheels.at(wheel).graphics = graphics;
    }
    engine::Ref<engine::SceneObject> GetChassisGraphics() const { return chassisGraphics; }
    engine::Ref<engine::SceneObject> GetWheelGraphics(int wheel) const { return wheels.at(wheel).graphics; }
    void ForceUpdateGraphics();
    void UpdateLocalBoundingBox();
    const engine::Bounds& LocalBBox() const { return localBBox; }

    engine::Ref<engine::TextAsset> xml;
    Qel::Racing::VehicleDescription parts;  ///< As read from `xml`, and as they stand now. Code may tune them.

    bool ASR_enabled = true;  ///< Traction control, which cuts in and out at these multiples of the best slip.
    float ASR_engageCoeff = 10, ASR_disengageCoeff = 0.25f;
    bool autoShiftEnabled = true, autoShiftInNeuter = true;
    int inputGearChange = 0;  ///< Asks for a gear up or down, when the gearbox is manual.
    bool gearDownOnCollision = true, immediateGearDown = false;
    float limitSpeed = -1;  ///< Miles an hour; -1 for none.
    float onAirAngularDrag = 0.3f, onAirLinearDrag = 0.3f;
    float defaultAngularDrag = 0, defaultLinearDrag = 0;  ///< On the ground: the body's own, until changed.
    float velocityThreshold = 2;  ///< Below this speed, a vehicle without throttle comes to rest.
    bool enablePhysics = true;
    engine::LayerMask ignoreLayers;
    engine::Ref<FiniteStateMachine> cameraFSM;  ///< Updated after each step.

    float gravity = 0;                                            ///< Negative.
    float frontTyreSlideBiasOffs = 0, rearTyreSlideBiasOffs = 0;  ///< Added at `Init`.
    float engineExtraPower = 0, engineNitroPower = 0;             ///< Shares of the torque.
    float grip = 1, wingDragCoeff = 1;
    bool damaged = false;     ///< The wheels wobble.
    float dynamicStart = -1;  ///< Km/h at which the next step finds the vehicle rolling; -1 for none.

private:
    using Load = Qel::Racing::Load;

    struct WheelState {
        Vec3 restPosition;  ///< At full compression, on the body.
        Vec3 position, tyreForce, suspensionForce;
        std::optional<Qel::Racing::ContactData> contact;
        bool antispin = false;
        engine::Ref<engine::SceneObject> graphics;
    };

    void RefreshPose();
    void InititializeDynamicStart(float speedKmh);
    void PlaceGraphics() const;
    float WheelLoadAtRest() const { return gravity * Mass() / static_cast<float>(wheels.size()); }
    const Qel::Racing::Differential& FinalDifferential() const;

    // vehicle_physics_controls.cpp
    void HandleInputs(float dt);
    float ThrottleAfterLimits();
    void UpdateGears(float throttle);
    int AutoShift(float throttleInput) const;
    float DownshiftPoint(int gear) const;
    float ShiftAutoClutch() const;
    float AutoClutch(float prevClutch, float dt) const;
    void WheelAntispin(int wheel);

    // vehicle_physics_forces.cpp
    void ProbeWheel(int wheel);
    void ApplyForces(float dt);
    float CalcDriveshaftSpeed();
    void UpdateDrivetrain();
    void UpdateDriveTorque(float frictionTorque);
    void ApplyWingsForce(Load& load) const;
    void ComputeSuspensionDisplacement(int wheel);
    Vec3 ApplySuspensionForce(int wheel, float dt, Load& load);
    /// True when it has brought the vehicle to rest.
    bool ComeToRest();
    void ApplyWheelForces(int wheel, float dt, Load& load);
    void ApplyRearing(Load& load);
    void ApplyTorqueAt(Vec3 torque, Vec3 point, Load& load) const;

    bool initialized = false;
    engine::Ref<engine::Body> rigidBody;
    Qel::Racing::BodyPose pose;
    Vec3 worldCenterOfMass, prevSpeed, originalInertiaTensor;
    std::array<WheelState, VehicleUtils::NUM_WHEELS> wheels;
    std::vector<engine::Ref<engine::Collider>> groundColliders;
    float lastCollisionTime = -1000;
    bool rearing = false;
    std::optional<float> lastRearingTime;

    std::vector<engine::Ref<VehicleInputs>> inputs;
    float throttleFromInput = 0, steeringFromInput = 0;
    bool handbrakeFromInput = false, freezed = false, isAI = false;
    float prevAutoClutch = 1, remainingShiftTime = 0;
    int shiftGear = 0;
    bool shifted = true;

    engine::Ref<engine::SceneObject> chassisGraphics;
    float chassisHeightOffset = 0;
    engine::Bounds localBBox;
};
