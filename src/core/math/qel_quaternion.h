#pragma once

#include <string>

#include "core/math/qel_vector3.h"

namespace Qel::Math {

/// The form of a rotation that people can read: how far, and around what.
struct QelAngleAxis {
    float angle = 0;  ///< Degrees.
    QelVector3 axis;  ///< Of any length.

    constexpr QelAngleAxis() = default;
    constexpr QelAngleAxis(float angle, QelVector3 axis) : angle(angle), axis(axis) {}
    constexpr QelAngleAxis(float angle, float ax, float ay, float az) : angle(angle), axis(ax, ay, az) {}

    /// "(x, y, z, angle)".
    std::string ToString() const;
};

/// A rotation. In `a * b`, `b` acts first. Seen from above, a positive angle around the up axis is clockwise.
/// Mind the order of the constructor: w comes last here, and first in `engine::Quat`.
struct QelQuaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static const QelQuaternion identity;

    constexpr QelQuaternion() = default;
    constexpr QelQuaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    constexpr QelQuaternion(const engine::Quat& q) : x(q.x), y(q.y), z(q.z), w(q.w) {}
    constexpr operator engine::Quat() const { return {w, x, y, z}; }
    constexpr void Set(float newX, float newY, float newZ, float newW) { *this = {newX, newY, newZ, newW}; }
    std::string ToString() const;

    /// `angle` degrees about `axis`, which may have any length.
    static QelQuaternion AngleAxis(float angle, QelVector3 axis);
    /// The axis of a rotation too small to have one is near zero.
    QelAngleAxis angleAxis() const;
    void SetAngleAxis(float angle, QelVector3 axis) { *this = AngleAxis(angle, axis); }
    void SetAngleAxis(const QelAngleAxis& value) { SetAngleAxis(value.angle, value.axis); }

    /// The rotation that turns `forward` onto +z: the inverse of what `engine::LookRotation` gives.
    static QelQuaternion LookRotation(QelVector3 forward, QelVector3 up = QelVector3::up);
    /// `rotation` after turning for `dt` at `angularVelocity`, in radians about the world's axes.
    static QelQuaternion Integrate(QelQuaternion rotation, QelVector3 angularVelocity, float dt);
    /// By the shorter way. `t` is not clamped.
    static QelQuaternion Slerp(QelQuaternion q0, QelQuaternion q1, float t);
    static void Slerp(QelQuaternion q0, QelQuaternion q1, float t, QelQuaternion& result) { result = Slerp(q0, q1, t); }

    /// A quaternion too short to normalise becomes the identity.
    void Normalize() { *this = normalized(); }
    QelQuaternion normalized() const;
    /// The conjugate, which is the inverse of a unit quaternion.
    constexpr QelQuaternion inverse() const { return {-x, -y, -z, w}; }
    constexpr void Invert() { *this = inverse(); }

    bool operator==(const QelQuaternion&) const = default;
    friend constexpr QelQuaternion operator-(QelQuaternion q) { return {-q.x, -q.y, -q.z, -q.w}; }
    friend constexpr QelQuaternion operator+(QelQuaternion a, QelQuaternion b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr QelQuaternion operator-(QelQuaternion a, QelQuaternion b) { return a + -b; }
    friend constexpr QelQuaternion operator*(QelQuaternion q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
    friend constexpr QelQuaternion operator*(float s, QelQuaternion q) { return q * s; }
    friend constexpr QelQuaternion operator/(QelQuaternion q, float s) { return q * (1 / s); }
    constexpr void Negate() { *this = -*this; }
    constexpr void ScaleBy(float s) { *this = *this * s; }
    constexpr void IncrementBy(QelQuaternion q) { *this = *this + q; }
    constexpr void DecrementBy(QelQuaternion q) { *this = *this - q; }

    /// `b` first, then `a`.
    friend constexpr QelQuaternion operator*(QelQuaternion a, QelQuaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend constexpr QelVector3 operator*(QelQuaternion q, QelVector3 v) {
        const QelQuaternion turned = q * QelQuaternion(v.x, v.y, v.z, 0) * q.inverse();
        return {turned.x, turned.y, turned.z};
    }
    constexpr void Rotate(QelVector3 v, QelVector3& result) const { result = *this * v; }
};

inline constexpr QelQuaternion QelQuaternion::identity{0, 0, 0, 1};

}  // namespace Qel::Math
