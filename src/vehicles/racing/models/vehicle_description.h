#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "vehicles/racing/models/drivetrain.h"
#include "vehicles/racing/models/road_holding.h"

namespace Qel::Racing {

/// All the parts of a four-wheeled vehicle, as its XML text describes them. content/config/roadster.xml is an example.
struct VehicleDescription {
    /// What belongs to one wheel.
    struct Corner {
        Suspension suspension;
        Wheel wheel;
        Brake brake;
        Tyre tyre;
    };

    /// Degrees: `maxAngle` at rest, less `speedRatio` for each km/h above `minSpeed`, but never under `minAngle`.
    struct SteeringLimits {
        float minAngle = 10, maxAngle = 45, speedRatio = 0.2f, minSpeed = 0;
    };

    /// Throws an `engine::Error` that says what is missing or malformed.
    static VehicleDescription Parse(std::string_view xml);

    /// After a change of `xmlTorqueCoeff` or `xmlRPMCoeff`.
    void RefreshEngineTorqueCurve();
    /// In the text's unit, of which a tenth counts.
    void RefreshSuspensionSpringCoeff(int wheel, float springCoeff);
    /// The slips at which it grips best stay as they were.
    void RefreshTyreParams(int tyre, const Tyre::Params& params) { corners.at(tyre).tyre.params = params; }
    /// The rear axle's share of the torque. Only four-wheel drive has one.
    void RefreshDifferentialCentralSplit(float split);

    VehicleUtils::Traction traction = VehicleUtils::Traction::RWD;
    float mass = 0;
    ::engine::Vec3 centerOfMass;
    SteeringLimits steering;
    Engine engine;
    std::vector<::engine::Vec2> torqueSamples;  ///< Revolutions a minute and torque, before the two factors.
    float xmlTorqueCoeff = 1, xmlRPMCoeff = 1;
    float engineTorqueCoeff = 3.5f;  ///< How strongly the engine's torque rocks the body.
    Friction friction;
    Gearbox gearbox;
    std::array<std::optional<Differential>, VehicleUtils::NUM_DIFFERENTIALS> differentials;  ///< Those of the traction.
    std::array<Corner, VehicleUtils::NUM_WHEELS> corners;
    std::vector<Wing> wings;
};

}  // namespace Qel::Racing
