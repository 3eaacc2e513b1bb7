#pragma once

#include <array>
#include <vector>

#include "vehicles/racing/vehicle/vehicle_base.h"

class Token;
class VehicleTrackData;

/// Sorts the vehicles within a trigger by where on the course they are from its own. It sits beside that trigger, best
/// on a child on the layer "Ignore Raycast", where no wheel takes it for the ground.
class VehicleAISensor : public engine::Component {
public:
    enum class Region {
        Unknown = -1,
        FrontLeft,
        FrontCenter,
        FrontRight,
        Left,
        Right,
        RearLeft,
        RearCenter,
        RearRight,
        Count
    };

    static void Describe(engine::TypeBuilder<VehicleAISensor>& type);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnPhysicsStep() override;

    /// Unknown while its own vehicle is off the road.
    Region FindRegion(engine::Ref<VehicleTrackData> other) const;
    /// As of the last physics step.
    engine::Ref<engine::SceneObject> GetNearestNeighbour(Region region) const {
        return nearest.at(static_cast<int>(region));
    }
    std::vector<engine::Ref<engine::SceneObject>> GetNeighbours() const;
    void RemoveObject(const engine::SceneObject& vehicle);
    void Reset() { neighbours.clear(); }

    engine::Ref<VehicleTrackData> trackData;  ///< Of its own vehicle.
    float latTreshold = 3, longTreshold = 3;  ///< Within these, another is in line with it, or level with it.

private:
    static constexpr int kRegions = static_cast<int>(Region::Count);

    std::vector<engine::Ref<VehicleTrackData>> neighbours;
    std::array<engine::Ref<engine::SceneObject>, kRegions> nearest;
};

/// A computer driver's hands and feet: it steers at a point, as fast as the corners ahead allow, and backs out when it
/// is stuck. It drives either kind of vehicle.
class VehicleAIBase : public VehicleInputs {
public:
    static void Describe(engine::TypeBuilder<VehicleAIBase>& type);

    /// Sends its object "SetAIEnabled" with `enableAtStart`.
    void OnCreate() override;
    void UpdateInputs() override;

    void SetAIEnabled(bool enabled) { SetEnabled(enabled); }
    void DisableInputs() { SetEnabled(false); }
    void Reset();
    bool IsStuck() const { return isStuck; }
    void ResetStuck();
    void ForceStuck();

    /// The most at which the vehicle holds that token. No token counts as a straight.
    float GetLimitSpeed(engine::Ref<Token> token, float latFriction) const;
    float GetBrakeDistance(float vehicleSpeed, float limitSpeed, float longFriction) const;
    float ComputeThrottle(float prevThrottle, float brake, float gain) const;
    float ComputeSteering(engine::Vec3 targetPos) const;

    bool enableAtStart = false;
    engine::Ref<VehicleAISensor> sensor;
    float skill = 1;  ///< Scales its cornering speeds, and a little its throttle.
    engine::Vec3 targetPosition;
    float targetSpeed = -1;             ///< Negative for none.
    float minSpeedDelta = 1;            ///< Less than this too fast, it coasts,
    bool forceBrake = false;            ///< unless this is set.
    float maxSpeedDelta = 4;            ///< The error of speed at which a pedal is right down.
    float brakeDistanceThreshold = 10;  ///< How far it looks beyond its stopping distance.
    float timeToStartStuck = 2, timeInRearAfterStuck = 3.5f;

private:
    struct Pedals {
        float gain = 0, brake = 0;
    };

    Pedals PedalsFor(float speedToGain) const;
    Pedals LookAhead(Pedals pedals, float speed) const;
    void WatchForStuck(float speed, float dt);

    engine::Ref<VehicleTrackData> trackData;
    engine::Ref<Qel::Racing::IVehiclePhysics> vehiclePhysics;
    bool isStuck = false;
    float isStuckTimer = 0, rearTime = 0;
};

/// A computer driver's eyes: each frame it gives the `VehicleAIBase` beside it a point ahead on the course, on the
/// inside of a bend or to one side of the car in front.
class VehicleRaceAI : public engine::Component {
public:
    enum class EvadeDir { None, Right, Left };

    static void Describe(engine::TypeBuilder<VehicleRaceAI>& type);

    void OnCreate() override;
    void OnFrame() override;

    void SetAIEnabled(bool enabled) { SetEnabled(enabled); }
    void DisableInputs() { SetEnabled(false); }

    float lookAheadCoeff = 0.35f;      ///< Of the road's width,
    float lookAheddCoeffSpeed = 0.9f;  ///< and seconds at its speed.
    float evadeWidth = 0.45f;          ///< Of half the road's width.

private:
    engine::Ref<VehicleTrackData> Nearest(VehicleAISensor::Region region) const;
    /// These two give a transversal coordinate.
    float FreeLine() const;
    float PassingLine(const VehicleTrackData& ahead);

    engine::Ref<Qel::Racing::IVehiclePhysics> vehiclePhysics;
    engine::Ref<VehicleAIBase> aiBase;
    engine::Ref<VehicleTrackData> trackData;
    EvadeDir evadeDir = EvadeDir::None;  ///< Kept until no car is straight ahead.
};
