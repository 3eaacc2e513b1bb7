/*
 * Measures gaps, overlaps and first touches between rounded convex hulls, and finds the mesh
 * triangles along a path. `Separate`, `Sweep` and `TouchTime` all rest on `Gap`, which has Bullet
 * compare the bare corners and then takes off both radii. The sweeps call it repeatedly, moving
 * forward by what the gap allows. `TriangleMesh` leaves its search to Bullet's tree of triangles.
 */
#include "engine/physics/simulation/geometry.h"

#include "engine/base/log.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexPointCloudShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

namespace engine::physics {
namespace {

/// Boxes are rounded by this much, so that resting ones have cores apart and a well-defined normal.
constexpr double kBoxRounding = 0.005;
// A sweep that has not touched after this many gap searches counts as a miss.
constexpr int kMaxSweepSteps = 48;
// Lengths and speeds below this are taken as zero, to keep them out of divisions.
constexpr double kTiny = 1e-12;

btVector3 ToBullet(Point p) {
    return {p.x, p.y, p.z};
}

Point FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Gives a usable unit vector even for a zero one, such as the cross product of a triangle whose
// corners lie on a line.
Point DirectionOrUp(Point vector) {
    const double length = glm::length(vector);
    return length > kTiny ? vector / length : Point(kUp);
}

/// A hull's corners as Bullet takes them, measured from a nearby origin.
struct Core {
    // Corners are taken relative to `origin` while still double, because Bullet works in float by
    // default and would lose detail far from the world's origin. The shape keeps a pointer to
    // `points`, so a `Core` must not be copied or moved. The margin is 0 because `Gap` accounts
    // for the radius itself.
    Core(const Hull& hull, Point origin) {
        for (std::size_t i = 0; i < hull.cornerCount; ++i) points[i] = ToBullet(hull.corners[i] - origin);
        shape.setPoints(points, static_cast<int>(hull.cornerCount), false);
        shape.setMargin(0);
    }

    btVector3 points[8];
    btConvexPointCloudShape shape;
};

/// For cores that overlap with no volume between them, such as two crossing segments.
Separation SeparateFlatCores(const Hull& a, const Hull& b) {
    // Falls back on a face of `b`, or on up, and turns it toward the centre of `a`. The distance
    // is the lowest of `a` less the highest of `b` along that normal: 0.9 and 1 give -0.1.
    Point normal = b.faceAxisCount > 0 ? b.faceAxes[0] : Point(kUp);
    if (glm::dot(normal, a.Bounds().Center() - b.Bounds().Center()) < 0) normal = -normal;
    return {-a.Reach(-normal) - b.Reach(normal), normal, a.Bounds().Center()};
}

/// How the search for a gap treats hulls that overlap.
enum class Depth { Measured, Unmeasured };

/// `Separate`, but with `Depth::Unmeasured` an overlap reads as a distance of 0 with no normal, which saves the
/// search for how deep it goes.
Separation Gap(const Hull& a, const Hull& b, Depth depth) {
    // Any point near both hulls would do; a corner of `a` keeps the numbers small.
    const Point origin = a.corners[0];
    const Core coreA(a, origin), coreB(b, origin);
    const btTransform& unmoved = btTransform::getIdentity();
    const btVector3 guess = coreA.points[0] - coreB.points[0];
    btGjkEpaSolver2::sResults found;

    // Cores closer than a hundredth of the touch distance do not count as apart, since the line
    // between their nearest points is too short to give a reliable normal.
    const bool apart = btGjkEpaSolver2::Distance(&coreA.shape, unmoved, &coreB.shape, unmoved, guess, found) &&
                       found.distance > kTouchDistance / 100;
    if (!apart) {
        // Whatever the search below finds, the distance comes out no greater than 0.
        if (depth == Depth::Unmeasured) return {0, Point(), origin};
        const bool solved =
            btGjkEpaSolver2::Penetration(&coreA.shape, unmoved, &coreB.shape, unmoved, guess, found, false);
        if (!solved || found.distance > -kTouchDistance / 100) {
            Separation flat = SeparateFlatCores(a, b);
            // Cores that only just meet can overlap by no more than their roundings. For two
            // crossing capsules of radius 0.1 and 0.2 the depth stops at 0.3, however far they
            // extend along the chosen normal.
            flat.distance = std::clamp(flat.distance, -a.radius - b.radius, 0.0);
            return flat;
        }
    }
    const Point normal = DirectionOrUp(FromBullet(found.normal));
    // The core distance is negative after a penetration search, so one formula serves both cases:
    // cores 1 apart with radii 0.3 and 0.2 leave 0.5. The witness lies on the core of `b` and is
    // moved out to its rounded surface.
    return {found.distance - a.radius - b.radius, normal, origin + FromBullet(found.witnesses[1]) + normal * b.radius};
}

// Conservative advancement: no touch can come before the gap has closed along its own normal.
std::optional<Impact> Advance(const Hull& a, Point motion, double limit, const Hull& b, Depth depth) {
    double time = 0;
    for (int step = 0; step < kMaxSweepSteps; ++step) {
        const Separation gap = Gap(a.Moved(motion * time), b, depth);
        // An unmeasured overlap has no normal, but its distance of 0 returns here before the
        // normal is needed.
        if (gap.distance <= kTouchDistance) return Impact{gap, time};
        const double closing = -glm::dot(motion, gap.normal);
        // The motion runs along the gap or away from it. As both hulls are convex, they can never
        // meet.
        if (closing < kTiny) break;
        // Aims at half the touch distance, so that rounding does not leave the hulls just short of
        // touching. A gap of 2 closed by 4 per length of motion adds about 0.5.
        time += (gap.distance - kTouchDistance / 2) / closing;
        if (time > limit) break;
    }
    return std::nullopt;
}

}  // namespace

Extent Extent::Placed(Point position, Quat rotation) const {
    const glm::dmat3 axes = glm::mat3_cast(glm::dquat(rotation));
    const Point half = HalfSize();
    const Point center = position + axes * Center();
    // Adds up how far each turned half axis extends along the world's axes. A half size of (2, 1,
    // 1) turned by 90 degrees about z gives (1, 2, 1).
    const Point reach = glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
    return {center - reach, center + reach};
}

// Cuts the path by the box's two planes on each axis in turn and keeps what lies between all of
// them. It starts at 0, so an origin inside the box gives `from` 0.
std::optional<Interval> Extent::Clip(Point origin, Point direction, double limit) const {
    Interval inside{0, limit};
    for (int axis = 2; axis >= 0; --axis) {
        // A path parallel to these planes never crosses them, so it is either between them all the
        // way or misses the box.
        if (std::abs(direction[axis]) < kTiny) {
            if (origin[axis] < min[axis] || origin[axis] > max[axis]) return std::nullopt;
            continue;
        }
        const double atMin = (min[axis] - origin[axis]) / direction[axis];
        const double atMax = (max[axis] - origin[axis]) / direction[axis];
        // The inner `min` and `max` put the crossings in order, as a negative direction meets the
        // far plane first. From 0 with direction 2, planes at 2 and 4 are crossed at 1 and 2.
        inside = {std::max(inside.from, std::min(atMin, atMax)), std::min(inside.to, std::max(atMin, atMax))};
        if (inside.from > inside.to) return std::nullopt;
    }
    return inside;
}

Hull Hull::Sphere(Point center, double radius) {
    return {.corners = {center}, .cornerCount = 1, .radius = radius};
}

Hull Hull::Capsule(Point from, Point to, double radius) {
    return {.corners = {from, to}, .cornerCount = 2, .radius = radius};
}

Hull Hull::Box(Point center, Quat rotation, Point halfSize) {
    // Normalised, because the axes also serve as face normals, which must have unit length.
    const glm::dmat3 axes = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    Hull box{.cornerCount = 8, .faceAxes = {axes[0], axes[1], axes[2]}, .faceAxisCount = 3};
    box.radius = std::min({kBoxRounding, halfSize.x, halfSize.y, halfSize.z});
    // The corners move inward by the radius, so the rounded faces still lie at `halfSize`: 0.5
    // becomes 0.495 plus 0.005. A box thinner than the rounding gets a core that is flat on that
    // axis.
    const Point core = halfSize - box.radius;
    const Point x = axes[0] * core.x, y = axes[1] * core.y, z = axes[2] * core.z;
    // The three bits of `i` choose the signs: 5, or 101, is +x, -y, +z.
    for (int i = 0; i < 8; ++i) box.corners[i] = center + (i & 1 ? x : -x) + (i & 2 ? y : -y) + (i & 4 ? z : -z);
    return box;
}

Hull Hull::Triangle(Point a, Point b, Point c) {
    return {.corners = {a, b, c},
            .cornerCount = 3,
            .faceAxes = {DirectionOrUp(glm::cross(b - a, c - a))},
            .faceAxisCount = 1};
}

Hull Hull::Moved(Point offset) const {
    Hull moved = *this;
    for (std::size_t i = 0; i < cornerCount; ++i) moved.corners[i] += offset;
    return moved;
}

double Hull::Reach(Point direction) const {
    double farthest = -kInfinity;
    for (const Point& corner : Corners()) farthest = std::max(farthest, glm::dot(corner, direction));
    return farthest + radius;
}

Extent Hull::Bounds() const {
    // Starts from the first corner, so a hull needs at least one, and unused places in the array
    // do not count.
    Extent bounds{corners[0], corners[0]};
    for (const Point& corner : Corners()) bounds = bounds.Joined({corner, corner});
    return bounds.Grown(Point(radius));
}

Separation Separate(const Hull& a, const Hull& b) {
    return Gap(a, b, Depth::Measured);
}

std::optional<Impact> Sweep(const Hull& a, Point motion, double limit, const Hull& b) {
    return Advance(a, motion, limit, b, Depth::Measured);
}

std::optional<double> TouchTime(const Hull& a, Point motion, double limit, const Hull& b) {
    const auto impact = Advance(a, motion, limit, b, Depth::Unmeasured);
    return impact ? std::optional(impact->time) : std::nullopt;
}

// The shape refers to `triangles`, so these are declared first and outlive it. It is optional
// because it can be built only once they are filled in.
struct TriangleMesh::Tree {
    btTriangleMesh triangles;
    std::optional<btBvhTriangleMeshShape> shape;
};

void TriangleMesh::Check(std::span<const Vec3> vertices, std::span<const std::uint32_t> indices) {
    // Also keeps an empty list from `max` below, which needs at least one element.
    if (indices.empty() || indices.size() % 3 != 0) Fail("A collision mesh has {} indices", indices.size());
    const std::uint32_t highest = std::ranges::max(indices);
    if (highest >= vertices.size()) Fail("A collision mesh has no vertex {}", highest);
}

TriangleMesh::TriangleMesh(std::span<const Vec3> vertices, std::span<const std::uint32_t> indices, Vec3 scale)
    : tree(std::make_unique<Tree>()) {
    Check(vertices, indices);
    // The scale is built into the stored triangles, so another scale takes another mesh.
    const auto corner = [&](std::size_t i) { return ToBullet(vertices[indices[i]] * scale); };
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        tree->triangles.addTriangle(corner(i), corner(i + 1), corner(i + 2));
    }
    // Builds the search tree at once from the triangles added so far, so it must follow the loop.
    // The `false` declines Bullet's quantised form of the tree.
    tree->shape.emplace(&tree->triangles, false);
}

TriangleMesh::~TriangleMesh() = default;

Extent TriangleMesh::Bounds() const {
    return {FromBullet(tree->shape->getLocalAabbMin()), FromBullet(tree->shape->getLocalAabbMax())};
}

void TriangleMesh::ForEachAlong(const Extent& box, Point motion,
                                const std::function<void(Point, Point, Point)>& visit) const {
    // Passes Bullet's callback on to `visit`. It only refers to the function, which is enough
    // because both searches finish before this method returns.
    struct Relay : btTriangleCallback {
        explicit Relay(const std::function<void(Point, Point, Point)>& visit) : visit(visit) {}
        void processTriangle(btVector3* corners, int, int) override {
            visit(FromBullet(corners[0]), FromBullet(corners[1]), FromBullet(corners[2]));
        }
        const std::function<void(Point, Point, Point)>& visit;
    } relay(visit);

    // So short a path gives no dependable direction to cast along, so the box is searched where it
    // stands.
    if (glm::length(motion) < kTouchDistance) {
        tree->shape->processAllTriangles(&relay, ToBullet(box.min), ToBullet(box.max));
        return;
    }
    const btVector3 half = ToBullet(box.HalfSize());
    // The last two arguments are the box relative to the moving centre, hence `-half` and `half`
    // and not its place in the world.
    tree->shape->performConvexcast(&relay, ToBullet(box.Center()), ToBullet(box.Center() + motion), -half, half);
}

}  // namespace engine::physics
