#pragma once

#include "engine/base/math.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

/// The 3D simulation as plain data, with no knowledge of scenes. The components one folder up are its only users.
namespace engine::physics {

/// A place or an offset in the world. Double, because a float has a grain of 3 cm after an hour's driving.
using Point = glm::dvec3;

/// Surfaces nearer than this touch.
inline constexpr double kTouchDistance = 1e-5;

/// The part of a path that lies within something, in lengths of the path's direction.
struct Interval {
    double from = 0, to = 0;
};

/// An axis-aligned box.
struct Extent {
    Point min, max;

    Point Center() const { return (min + max) * 0.5; }
    Point HalfSize() const { return (max - min) * 0.5; }
    Extent Grown(Point by) const { return {min - by, max + by}; }
    Extent Joined(const Extent& other) const { return {glm::min(min, other.min), glm::max(max, other.max)}; }
    /// The box around this one after it has been turned about the origin and then moved.
    Extent Placed(Point position, Quat rotation) const;
    /// Where the path from `origin` runs through the box, up to `limit`, which may be infinite.
    std::optional<Interval> Clip(Point origin, Point direction, double limit) const;
};

/// Every convex thing, in one form: the hull of up to eight corners, thickened by a radius.
struct Hull {
    static Hull Sphere(Point center, double radius);
    static Hull Capsule(Point from, Point to, double radius);
    static Hull Box(Point center, Quat rotation, Point halfSize);
    static Hull Triangle(Point a, Point b, Point c);

    std::span<const Point> Corners() const { return {corners.data(), cornerCount}; }
    /// One unit normal for each pair of opposite flat faces.
    std::span<const Point> FaceAxes() const { return {faceAxes.data(), faceAxisCount}; }
    bool IsTriangle() const { return cornerCount == 3; }
    Hull Moved(Point offset) const;
    /// How far the surface extends along a unit direction.
    double Reach(Point direction) const;
    Extent Bounds() const;

    std::array<Point, 8> corners;
    std::size_t cornerCount = 0;
    std::array<Point, 3> faceAxes;
    std::size_t faceAxisCount = 0;
    double radius = 0;
};

struct Separation {
    double distance = 0;  ///< Negative by the depth of an overlap.
    Point normal;         ///< From the second hull toward the first.
    Point point;          ///< On the surface of the second.
};
Separation Separate(const Hull& a, const Hull& b);

struct Impact : Separation {
    double time = 0;  ///< In lengths of the motion; 0 for hulls that touch from the start.
};
/// The first touch as `a` slides by `motion` times 0..`limit`.
std::optional<Impact> Sweep(const Hull& a, Point motion, double limit, const Hull& b);
/// When `Sweep` would find the first touch, without measuring it: cheaper for hulls that overlap from the start.
std::optional<double> TouchTime(const Hull& a, Point motion, double limit, const Hull& b);

/// A surface of two-sided triangles, indexed for searching.
class TriangleMesh {
public:
    /// Throws unless `indices` is whole triangles of existing vertices, and at least one.
    static void Check(std::span<const Vec3> vertices, std::span<const std::uint32_t> indices);

    TriangleMesh(std::span<const Vec3> vertices, std::span<const std::uint32_t> indices, Vec3 scale);
    ~TriangleMesh();

    Extent Bounds() const;
    /// Visits at least every triangle that `box` meets as it slides by `motion`.
    void ForEachAlong(const Extent& box, Point motion, const std::function<void(Point, Point, Point)>& visit) const;

private:
    struct Tree;
    std::unique_ptr<Tree> tree;
};

}  // namespace engine::physics
