#pragma once

#include "engine/physics/simulation/shape.h"

namespace engine::physics {

/// Solids stay in contact until they are this far apart, so that a contact does not flicker.
inline constexpr double kContactDistance = 0.01;

/// The patch where two convex pieces touch, or will within this step.
struct Manifold {
    struct Spot {
        Point position;  ///< Where it is on `b` as the step begins.
        Vec3 armA;       ///< From each body's centre of mass, at the moment of the touch.
        Vec3 armB;
        float gap = 0;  ///< Along the normal as the step begins; negative for an overlap.
    };

    const Shape* a = nullptr;
    const Shape* b = nullptr;
    Vec3 normal;  ///< From `b` toward `a`.
    std::vector<Spot> spots;
    bool reached = false;  ///< False for a touch that was foreseen, but that another contact prevented.
};

/// Adds the patches where two solids meet as their bodies travel for `seconds`. `a` is not a mesh.
void FindManifolds(const Shape& a, const Shape& b, float seconds, std::vector<Manifold>& found);

}  // namespace engine::physics
