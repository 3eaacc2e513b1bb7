#pragma once

#include <array>

#include "engine/animation/key_curve.h"
#include "engine/base/math.h"

/// What holds a vehicle to the road: tyres, springs and wings. They know nothing of the vehicle that they are on.
namespace Qel::Racing {

/// A tyre by the "magic formula", with its slips combined. A load is in newtons unless it is called `loadKN`; a slip
/// angle and `gamma` are in degrees, and `camber` in radians.
class Tyre {
public:
    struct Params {
        std::array<float, 11> longitudinal{};
        std::array<float, 15> lateral{};
        std::array<float, 18> align{};
    };

    float PacejkaLongitudinal(float sigma, float loadKN, float frictionCoeff) const;
    float PacejkaLateral(float alpha, float loadKN, float gamma, float frictionCoeff) const;
    float PacejkaAlign(float alpha, float loadKN, float gamma, float frictionCoeff) const;

    /// The slip ratio and the slip angle at which it grips best: searched for, tabled, and looked up.
    float CalculateSigmaMax(float loadKN) const;
    float CalculateAlphaMax(float loadKN) const;
    void InitSigmaMaxCurve(int samples) { sigmaMaxCurve = Tabulate(samples, &Tyre::CalculateSigmaMax); }
    void InitAlphaMaxCurve(int samples) { alphaMaxCurve = Tabulate(samples, &Tyre::CalculateAlphaMax); }
    float GetSigmaMax(float load) const;
    float GetAlphaMax(float load) const;
    float GetBestSteeringAngle(float load) const { return GetAlphaMax(load); }

    /// The lateral force, the aligning moment and the longitudinal force. `hubVelocity` is along the wheel's axes, and
    /// `patchSpeed` is its spin times its radius.
    engine::Vec3 GetForces(float load, float frictionCoeff, engine::Vec3 hubVelocity, float patchSpeed, float camber);
    float GetMaximumLongitudinalForce(float load) const;
    float GetMaximumLateralForce(float load, float camber) const;
    float GetMaximumAlignForce(float load, float camber) const;
    float GetRollResistance(float speed, float factor) const;

    Params params;
    float radius = 0;
    float tread = 0;  ///< 0 to 1.
    float rollResistance = 0, rollResistanceCoeff = 0;
    float slideBias = 1;
    /// As of the last forces under load: the aligning moment, the slip ratio and angle, and both over their peaks.
    float feedbackEffect = 0, slide = 0, slip = 0, slideRatio = 0, slipRatio = 0;

private:
    engine::KeyCurve Tabulate(int samples, float (Tyre::*peakAt)(float) const) const;

    engine::KeyCurve sigmaMaxCurve, alphaMaxCurve;
};

/// What a wheel's ray found. The defaults are those of finding nothing.
struct ContactData {
    enum class SurfaceType { None, Asphalt, Grass, NumSurfaces };

    float wheelHeight = 100;  ///< From the ground to the wheel's centre at full compression.
    engine::Vec3 position, normal;
    float bumpWaveLength = 1, bumpAmplitude = 0;
    float frictionNoTread = 1, frictionTread = 0.9f;
    float rollingResistance = 1, rollingDrag = 0;
    SurfaceType surfaceType = SurfaceType::None;
};

struct Suspension {
    /// How far the spring is compressed; what exceeds the travel becomes `overTravel`.
    void SetDisplacement(float value);
    float DisplacementPerc() const { return displacement / travel; }
    void SetDisplacementPerc(float share) { displacement = travel * engine::Clamp01(share); }
    /// Of the spring and the damper.
    float GetForce(float dt);

    float springCoeff = 0, bounce = 0, rebound = 0, travel = 0, antirollCoeff = 0;
    float camber = 0, caster = 0, toe = 0;  ///< Degrees.
    float restitution = -1, penalty = 0;    ///< Of the bump stop.
    float maxForce = -1;                    ///< Negative for no cap.
    engine::Vec3 hinge;                     ///< Of the swing arm, on the body.
    float displacement = 0, prevDisplacement = 0, overTravel = 0;
    float velocity = 0, springForce = 0, dampForce = 0;
};

/// Drag, and lift: a negative `liftCoeff` presses the vehicle down.
struct Wing {
    /// `wind` is the air's velocity along the body's axes.
    engine::Vec3 GetForce(engine::Vec3 wind) const;
    float GetAerodynamicDownforceCoeff() const { return airDensity / 2 * liftCoeff * liftArea; }
    float GetAerodynamicDragCoeff() const;

    float airDensity = 0, dragArea = 0, dragCoeff = 0, liftArea = 0, liftCoeff = 0, liftEfficiency = 0;
    engine::Vec3 position;
};

}  // namespace Qel::Racing
