#pragma once

#include <array>
#include <string>

#include "core/math/qel_vector3.h"

namespace Qel::Math {

struct QelMatrix4x4;

/// An axis-aligned box, kept as two corners.
struct QelBounds {
    QelVector3 min, max;

    constexpr QelBounds() = default;
    constexpr QelBounds(QelVector3 center, QelVector3 size) : min(center - size * 0.5f), max(center + size * 0.5f) {}
    QelBounds(const engine::Bounds& bounds) : QelBounds(bounds.center, bounds.Size()) {}
    operator engine::Bounds() const { return {center(), extents()}; }
    static QelBounds FromMinMax(QelVector3 min, QelVector3 max);
    std::string ToString() const;

    QelVector3 center() const { return (min + max) * 0.5f; }
    QelVector3 size() const { return max - min; }
    QelVector3 extents() const { return size() * 0.5f; }
    /// The four corners at `min.z`, going round from `min` by way of +x, then the same four at `max.z`.
    std::array<QelVector3, 8> GetVertices() const;

    /// Empties the box, ready to grow by `Encapsulate`.
    void Reset();
    void Encapsulate(const QelBounds& other);
    void Encapsulate(QelVector3 point) { Encapsulate(FromMinMax(point, point)); }
    void Encapsulate(float x, float y, float z) { Encapsulate(QelVector3(x, y, z)); }
    /// Becomes the box around its own corners after `matrix` has moved them.
    void Transform(const QelMatrix4x4& matrix);

    /// Strict on the low side and inclusive on the high side, so that neighbouring cells never both claim a box.
    /// An equal box therefore does not count.
    bool Contains(const QelBounds& other) const {
        return QelVector3::LessAll(min, other.min) && QelVector3::LessEqualAll(other.max, max);
    }
    /// Touching counts.
    bool Intersect(const QelBounds& other) const {
        return QelVector3::LessEqualAll(other.min, max) && QelVector3::LessEqualAll(min, other.max);
    }
};

}  // namespace Qel::Math
