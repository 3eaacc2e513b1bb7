#include "engine/physics/simulation/manifold.h"

namespace engine::physics {
namespace {

/// An overlap this shallow across a face is a graze along that face, not a blow against its edge.
constexpr double kGrazeDepth = 0.02;
/// Corners this near the other surface join the patch, so that a rocking box settles flat.
constexpr double kPatchDepth = 0.1;
/// Fewer corners than this do not hold a body up, and the nearest point joins them.
constexpr std::size_t kSteadySpots = 3;

Point CenterOf(const Shape& shape) {
    return shape.body ? shape.body->WorldCenterOfMass() : shape.offset;
}

double GapAlong(Point normal, const Hull& a, const Hull& b) {
    return -a.Reach(-normal) - b.Reach(normal);
}

/// Of the faces that the touching hulls lie against, the one that hinders `motion` least. This is what lets a body
/// slide over the seam between two boxes or triangles.
std::optional<Point> FaceNormal(const Hull& a, const Hull& b, Point motion, double depth) {
    std::optional<Point> best;
    double bestGap = -kInfinity;
    for (const Hull* hull : {&b, &a}) {
        for (const Point& axis : hull->FaceAxes()) {
            for (const Point& normal : {axis, -axis}) {
                const double gap = GapAlong(normal, a, b);
                const double gapAfter = gap + std::min(0.0, glm::dot(motion, normal));
                if (gap < -depth - kGrazeDepth || gapAfter <= bestGap) continue;
                best = normal;
                bestGap = gapAfter;
            }
        }
    }
    return best;
}

/// Visits the corners of `hull` that stand over `other`, whose surface faces along `normal`, with their heights.
template <class Visit>
void ForEachCornerOver(const Hull& hull, const Hull& other, Point normal, Visit visit) {
    const double surface = other.Reach(normal);
    for (const Point& corner : hull.Corners()) {
        const double height = glm::dot(corner, normal) - surface;
        if (height - hull.radius > kPatchDepth) continue;
        const Point foot = corner - normal * height;
        if (Separate(Hull::Sphere(foot, 0), other).distance <= kGrazeDepth) visit(foot, height - hull.radius);
    }
}

std::optional<Impact> FirstTouch(const Hull& a, Point motion, const Hull& b) {
    const Separation now = Separate(a, b);
    if (now.distance <= kContactDistance) return Impact{now, 0};
    return Sweep(a, motion, 1, b);
}

}  // namespace

void FindManifolds(const Shape& a, const Shape& b, float seconds, std::vector<Manifold>& found) {
    const Hull start = a.WorldHull();
    const Point motion = a.Displacement(seconds) - b.Displacement(seconds);

    b.ForEachHullAlong(start.Bounds(), motion, [&](const Hull& hullB) {
        const auto touch = FirstTouch(start, motion, hullB);
        if (!touch) return;

        const Point approach = motion * touch->time;
        const Hull hullA = start.Moved(approach);
        const double depth = std::max(0.0, -touch->distance);
        const Point normal = FaceNormal(hullA, hullB, motion - approach, depth).value_or(touch->normal);
        const Point centerA = CenterOf(a) + approach, centerB = CenterOf(b);

        Manifold& manifold = found.emplace_back(Manifold{.a = &a, .b = &b, .normal = normal});
        const auto addSpot = [&](Point position, double gap) {
            const auto startingGap = static_cast<float>(gap - glm::dot(approach, normal));
            manifold.spots.push_back({position, position - centerA, position - centerB, startingGap});
        };
        ForEachCornerOver(hullA, hullB, normal, addSpot);
        ForEachCornerOver(hullB, hullA, -normal, addSpot);

        const double leastGap = std::max(touch->distance, GapAlong(normal, hullA, hullB));
        const double spotsGap = leastGap - glm::dot(approach, normal) + kContactDistance;
        const bool hasNearest = std::ranges::any_of(manifold.spots, [&](auto& spot) { return spot.gap <= spotsGap; });
        if (manifold.spots.size() < kSteadySpots || !hasNearest) addSpot(touch->point, leastGap);
    });
}

}  // namespace engine::physics
