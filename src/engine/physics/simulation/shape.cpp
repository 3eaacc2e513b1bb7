#include "engine/physics/simulation/shape.h"

namespace engine::physics {
namespace {

/// Added to boxes that only narrow a search, so that rounding never loses a touch.
constexpr double kSearchMargin = 0.01;

}  // namespace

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

void Shape::ForEachHullAlong(const Extent& box, Point motion, const std::function<void(const Hull&)>& visit) const {
    if (kind != Kind::Mesh) return visit(WorldHull());

    const Point position = Position();
    const glm::dquat toWorld(Rotation());
    const Extent local = Extent{box.min - position, box.max - position}.Placed({}, glm::conjugate(Rotation()));
    mesh->ForEachAlong(
        local.Grown(Point(kSearchMargin)), glm::conjugate(toWorld) * motion, [&](Point a, Point b, Point c) {
            visit(Hull::Triangle(position + toWorld * a, position + toWorld * b, position + toWorld * c));
        });
}

std::optional<Impact> Shape::Cast(const Hull& probe, Point direction, double limit, StartingOverlap overlap) const {
    const Extent start = probe.Bounds();
    const auto near = WorldBounds().Grown(start.HalfSize() + kSearchMargin).Clip(start.Center(), direction, limit);
    if (!near) return std::nullopt;

    std::optional<Impact> first;
    ForEachHullAlong(start, direction * near->to, [&](const Hull& hull) {
        auto impact = Sweep(probe, direction, first ? first->time : near->to, hull);
        if (!impact || (impact->time == 0 && overlap == StartingOverlap::Skip)) return;
        if (hull.IsTriangle() && probe.radius == 0) {
            // A ray through the seam of two triangles meets the surface, not an edge.
            impact->normal = glm::faceforward(hull.faceAxes[0], direction, hull.faceAxes[0]);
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
    return nearest.distance > 0 ? nearest.point : to;
}

}  // namespace engine::physics
