#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/math/blending.h"
#include "core/math/qel_vector3.h"

namespace Qel::Math {

/// The points p where Dot(normal, p) + distance is 0. Nothing normalises it but `Normalize`, and distances,
/// reflections and projections are true only for a unit normal.
struct QelPlane {
    QelVector3 normal;
    float distance = 0;

    QelPlane() = default;
    QelPlane(QelVector3 normal, float distance) : normal(normal), distance(distance) {}
    QelPlane(QelVector3 normal, QelVector3 point) : normal(normal), distance(-QelVector3::Dot(normal, point)) {}
    QelPlane(QelVector3 p0, QelVector3 p1, QelVector3 p2) : QelPlane(QelVector3::Cross(p1 - p0, p2 - p0), p0) {}
    void SetNormalAndPoint(QelVector3 newNormal, QelVector3 point) { *this = {newNormal, point}; }
    void Set3Points(QelVector3 p0, QelVector3 p1, QelVector3 p2) { *this = {p0, p1, p2}; }
    void Normalize();
    std::string ToString() const;

    /// Positive on the side that the normal points to.
    float GetDistanceToPoint(QelVector3 p) const { return QelVector3::Dot(normal, p) + distance; }
    QelVector3 ReflectPoint(QelVector3 p) const { return p - 2 * GetDistanceToPoint(p) * normal; }
    QelVector3 ReflectVector(QelVector3 v) const { return v - 2 * QelVector3::Dot(normal, v) * normal; }
    QelVector3 ProjectPoint(QelVector3 p) const { return p - GetDistanceToPoint(p) * normal; }
    QelVector3 ProjectVector(QelVector3 v) const { return v - QelVector3::Dot(normal, v) * normal; }
    void ReflectPoint(QelVector3 p, QelVector3& result) const { result = ReflectPoint(p); }
    void ReflectVector(QelVector3 v, QelVector3& result) const { result = ReflectVector(v); }
    void ProjectPoint(QelVector3 p, QelVector3& result) const { result = ProjectPoint(p); }
    void ProjectVector(QelVector3 v, QelVector3& result) const { result = ProjectVector(v); }
};

/// Clips polygons against planes.
namespace QelClip {

/// A vertex of a clipped polygon, as a weighted mix of the caller's vertices, so that any attribute can be sampled.
struct Vertex {
    std::vector<int> vertexIndices;
    std::vector<float> ratios;  ///< One for each index; they sum to 1.

    explicit Vertex(int index) : vertexIndices{index}, ratios{1} {}
    Vertex(int index0, int index1, float r) : vertexIndices{index0, index1}, ratios{1 - r, r} {}
    /// A blend of the two: all `p` at a `ratio` of 0, all `q` at 1.
    static Vertex Merge(const Vertex& p, const Vertex& q, float ratio);

    /// This vertex's value in `buffer`, which runs parallel to the polygon's positions.
    template <class T, IMix<T> M = WeightedSum<T>>
    T Sample(std::span<const T> buffer) const {
        return QelMix<T, M>::Mix(buffer, vertexIndices, ratios);
    }
};

/// Appends to `output` what is left of the polygon on the positive side of every plane; false when nothing is.
bool ClipPolygon(std::span<const QelVector3> vertices, std::span<const QelPlane> clipPlanes,
                 std::vector<Vertex>& output);
/// The same for the `count` vertices from `offset`. The output's indices count from the start of `vertices`.
bool ClipPolygon(std::span<const QelVector3> vertices, std::span<const QelPlane> clipPlanes,
                 std::vector<Vertex>& output, int offset, int count);

}  // namespace QelClip
}  // namespace Qel::Math
