/*
 * Places a collider's geometry in the world and answers casts and nearest-point queries against
 * it. Both queries visit convex pieces through ForEachHullAlong and keep the best so far, so a
 * single hull and a mesh share one path. Mesh triangles are looked up in the mesh's own frame and
 * handed on in world space, from the pose at the time of the call.
 */
#include "engine/physics/simulation/shape.h"

namespace engine::physics {
namespace {

/// Added to boxes that only narrow a search, so that rounding never loses a touch.
constexpr double kSearchMargin = 0.01;

}  // namespace

Probe Probe::Sphere(const engine::Ray& path, float radius, float limit) {
    return {Hull::Sphere(path.origin, radius), Normalized(path.direction), limit};
}

Probe Probe::Capsule(Vec3 from, Vec3 to, float radius, Vec3 direction, float limit) {
    return {Hull::Capsule(from, to, radius), Normalized(direction), limit, true};
}

Extent Shape::LocalBounds() const {
    if (kind == Kind::Mesh) return mesh->Bounds();
    const Point reach = halfSize + radius;
    return {-reach, reach};
}

Hull Shape::WorldHull() const {
    const Point center = Position();
    if (kind == Kind::Box) return Hull::Box(center, Rotation(), halfSize);
    if (halfSize == Vec3()) return Hull::Sphere(center, radius);
    const Point toEnd = Rotation() * halfSize;
    return Hull::Capsule(center - toEnd, center + toEnd, radius);
}

void Shape::ForEachTriangleAlong(const Extent& box, Point motion, const std::function<void(const Hull&)>& visit) const {
    const Point position = Position();
    const glm::dquat toWorld(Rotation());
    // The conjugate undoes the shape's turn, which brings the box into the frame that the mesh is
    // stored in.
    const Extent local = Extent{box.min - position, box.max - position}.Placed({}, glm::conjugate(Rotation()));
    mesh->ForEachAlong(
        local.Grown(Point(kSearchMargin)), glm::conjugate(toWorld) * motion, [&](Point a, Point b, Point c) {
            visit(Hull::Triangle(position + toWorld * a, position + toWorld * b, position + toWorld * c));
        });
}

std::optional<Impact> Shape::Cast(const Probe& probe) const {
    if (probe.direction == Point()) return std::nullopt;
    // Growing the bounds by the probe's half size lets its centre be clipped like a point. The
    // clipped end then limits the search, even when `limit` is infinite.
    const Extent reach = WorldBounds().Grown(probe.start.HalfSize() + kSearchMargin);
    const auto near = reach.Clip(probe.start.Center(), probe.direction, probe.limit);
    if (!near) return std::nullopt;

    std::optional<Impact> first;
    ForEachHullAlong(probe.start, probe.direction * near->to, [&](const Hull& hull) {
        // Each hit shortens the next sweep: after one at 5, later hulls are swept only up to 5, so
        // a new hit can replace the old without a comparison.
        auto impact = Sweep(probe.hull, probe.direction, first ? first->time : near->to, hull);
        if (!impact || (impact->time == 0 && !probe.countsStartingOverlap)) return;
        // The normal is turned to face back along the ray, whichever side of the triangle is hit.
        if (hull.IsTriangle() && probe.hull.radius == 0) {
            // A ray through the seam of two triangles meets the surface, not an edge.
            impact->normal = glm::faceforward(hull.faceAxes[0], probe.direction, hull.faceAxes[0]);
        }
        first = impact;
    });
    return first;
}

Point Shape::NearestPoint(Point to) const {
    Separation nearest{.distance = kInfinity, .point = to};
    ForEachHullAlong(WorldBounds(), {}, [&](const Hull& hull) {
        const Separation gap = Separate(Hull::Sphere(to, 0), hull);
        if (gap.distance < nearest.distance) nearest = gap;
    });
    // With no hull visited, `nearest` still holds `to`, so the query point comes back unchanged.
    return nearest.distance > 0 ? nearest.point : to;
}

}  // namespace engine::physics
