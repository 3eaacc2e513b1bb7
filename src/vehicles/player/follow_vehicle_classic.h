#pragma once

#include "engine/platform/random.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

class VehicleTrackData;

/// The chase camera of a racing vehicle. It turns with the vehicle, but only so far from the way of the course; it
/// leans in a slide, falls back with speed, shakes, and keeps clear of walls. A `FiniteStateMachine` on the same object
/// steps it, once a physics step, through the three "OnFollowVehicleClassic" messages.
class FollowVehicleClassic : public engine::Component {
public:
    using Vec3 = engine::Vec3;

    static constexpr float MaxAngle = engine::kPi * 0.3f;  ///< Radians from the way of the course.

    static void Describe(engine::TypeBuilder<FollowVehicleClassic>& type);

    void OnFollowVehicleClassicEnter(float time);
    void OnFollowVehicleClassicExec(float time);
    void OnFollowVehicleClassicExit(float time);

    /// Ignored while a stronger shake runs. A progressive one dies down.
    void StartNoise(float now, float duration, float intensity, bool progressive);

    engine::Ref<engine::SceneObject> vehicle;  ///< One that the `VehiclesManager` knows.
    engine::Ref<VehicleTrackData> trackData;
    Vec3 pivotOffset;                 ///< On the vehicle.
    Vec3 sourceOffset, targetOffset;  ///< Where it stands and where it looks, from the pivot.
    /// Degrees, units and degrees, for each unit a second of sliding.
    float yawMultiplier = 0.1575f, latOffsetMult = 0.0135f, rollMultiplier = 0.125f;
    /// Its distance is scaled by the base, and by the multiplier more for each unit a second up to that speed.
    float offsetBase = 0.95f, offsetMultiplier = 0.00315f, offsetMaxSpeed = 205 / 3.6f;
    bool tokenOrientation = true;                ///< Keeps within `MaxAngle`.
    float pitchValue = 0.36f, rollValue = 0.1f;  ///< The shares of the vehicle's that it follows.
    bool useWheels = true;                       ///< Takes the vehicle's pose from its wheels.
    bool rayCheck = false;
    float rayCheckRadius = 0, rayCheckOffset = 0.02f;
    engine::LayerMask rayCheckMask;
    float smoothing = 6;

private:
    struct Frame {
        Vec3 pivot, right, forward;
        engine::Quat rotation;
    };

    Frame FollowFrame(float dt);
    void EaseToVelocity(const Frame& frame, Vec3 velocity, float dt);
    void StepNoise(float time, float dt);
    /// `eye` and the result are from the pivot, along the axes of `orbit`.
    Vec3 AvoidObstacles(Vec3 pivot, engine::Quat orbit, Vec3 eye, Vec3 target, float dt) const;

    bool firstFrame = true;
    float yawAngle = 0, rollAngle = 0, offset = 1, latOffset = 0;
    engine::Quat prevRotation;
    Vec3 tokenTangent;  ///< The last one on the road.
    Vec3 lastRaycheckSourceOffset;

    engine::RandomSource random;
    Vec3 noise;
    float noiseTimer = -1, noiseIntensity = 1, noiseDuration = 1;
    bool noiseProgressive = false;
};
