#pragma once

#include "engine/physics/simulation/geometry.h"
#include "engine/physics/simulation/rigid_body.h"

namespace engine {
class Collider;
}

namespace engine::physics {

/// A hull and the path that it is cast along.
struct Probe {
    static Probe Ray(const engine::Ray& ray, float limit) { return Sphere(ray, 0, limit); }
    static Probe Sphere(const engine::Ray& path, float radius, float limit);
    static Probe Capsule(Vec3 from, Vec3 to, float radius, Vec3 direction, float limit);

    Hull hull;
    Point direction;   ///< Of unit length, or zero to hit nothing.
    double limit = 0;  ///< May be infinite.
    bool countsStartingOverlap = false;
    Extent start = hull.Bounds();
};

/// One collider's geometry at its final size, carried by a body or fixed in the world.
struct Shape {
    enum class Kind { Box, Capsule, Mesh };  ///< A sphere is a capsule of no length.

    Point Position() const { return body ? body->position + Point(body->rotation * Vec3(offset)) : offset; }
    Quat Rotation() const { return body ? body->rotation * turn : turn; }
    Point Displacement(float seconds) const { return body ? Point(body->travel.linear * seconds) : Point(); }
    Extent LocalBounds() const;
    Extent WorldBounds() const { return LocalBounds().Placed(Position(), Rotation()); }

    /// Not for a mesh.
    Hull WorldHull() const;
    /// Visits the convex pieces that `box` may meet as it slides by `motion`: the one hull, or a mesh's triangles.
    template <class Visit>
    void ForEachHullAlong(const Extent& box, Point motion, Visit&& visit) const {
        // Most shapes are one hull, and a std::function would cost them an allocation at each test.
        if (kind != Kind::Mesh) return visit(WorldHull());
        ForEachTriangleAlong(box, motion, visit);
    }
    /// A mesh's half of `ForEachHullAlong`.
    void ForEachTriangleAlong(const Extent& box, Point motion, const std::function<void(const Hull&)>& visit) const;

    std::optional<Impact> Cast(const Probe& probe) const;
    /// The point itself when it is inside.
    Point NearestPoint(Point to) const;

    Kind kind = Kind::Box;
    Vec3 halfSize;  ///< Of a box; of a capsule, from its centre to the centre of one end.
    float radius = 0;
    std::unique_ptr<TriangleMesh> mesh;

    RigidBody* body = nullptr;
    Point offset;  ///< From the body along its axes, or else in the world.
    Quat turn;

    bool trigger = false;
    float friction = 0;
    float bounce = 0;
    int layer = 0;
    std::uint32_t meets = ~0u;  ///< A bit for each layer that it can touch.

    Collider* owner = nullptr;
    std::uint32_t id = 0;  ///< New each time it joins a simulation, and 0 outside one.
};

}  // namespace engine::physics
