#pragma once

#include <vector>

#include "core/level/ocean_base.h"

namespace engine {
class Body;
}

/// Floats its body on the water of the object named "Ocean". The object needs a collider too.
class Buoyancy : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Buoyancy>& type);
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

    std::vector<engine::Vec3> samplePoints;  ///< Where the water pushes, half way up the collider.
    float waterMassRatio = 4;                ///< It floats with 1 part in this many under water.
    float bounce = 240, rebound = 360;       ///< Damping on the way down, and up.
    float gravity = 9.8f;
    bool isInWater = true;

private:
    /// The upright slice of the collider through a sample point.
    struct Column {
        engine::Vec3 sample, bottom;
        float height = 0;
        float previousVelocity = 0;
    };

    engine::Vec3 ToWorld(engine::Vec3 local) const;
    float ExtentFrom(engine::Vec3 point, engine::Vec3 direction) const;
    float Submersion(const Column& column) const;

    engine::Ref<Qel::Racing::OceanBase> ocean;
    engine::Ref<engine::Body> body;
    engine::Ref<engine::Collider> hull;
    std::vector<Column> columns;
};
