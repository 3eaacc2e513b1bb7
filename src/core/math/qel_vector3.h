#pragma once

#include <string>
#include <string_view>

#include "core/math/qel_math.h"

namespace engine {
class Loader;
class Node;
}  // namespace engine

namespace Qel::Math {

/// A point or a direction.
struct QelVector3 {
    float x = 0, y = 0, z = 0;

    static const QelVector3 zero, one, right, left, up, down, forward, back;

    constexpr QelVector3() = default;
    constexpr QelVector3(float x, float y, float z = 0) : x(x), y(y), z(z) {}
    constexpr QelVector3(const engine::Vec3& v) : x(v.x), y(v.y), z(v.z) {}
    constexpr operator engine::Vec3() const { return {x, y, z}; }
    constexpr void Set(float newX, float newY, float newZ) { *this = {newX, newY, newZ}; }

    /// "(x, y, z)", which `Parse` does not read.
    std::string ToString() const;
    /// Numbers between commas. Empty pieces are dropped, missing ones are 0 and a fourth is ignored. Throws
    /// `engine::Error` for a piece that is no number.
    static QelVector3 Parse(std::string_view text);

    bool operator==(const QelVector3&) const = default;
    friend constexpr QelVector3 operator+(QelVector3 a, QelVector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr QelVector3 operator-(QelVector3 a, QelVector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr QelVector3 operator-(QelVector3 v) { return {-v.x, -v.y, -v.z}; }
    friend constexpr QelVector3 operator*(QelVector3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
    friend constexpr QelVector3 operator*(float s, QelVector3 v) { return v * s; }
    friend constexpr QelVector3 operator/(QelVector3 v, float s) { return v * (1 / s); }
    constexpr QelVector3& operator+=(QelVector3 v) { return *this = *this + v; }
    constexpr QelVector3& operator-=(QelVector3 v) { return *this = *this - v; }
    constexpr QelVector3& operator*=(float s) { return *this = *this * s; }
    constexpr void Negate() { *this = -*this; }
    constexpr void ScaleBy(float s) { *this *= s; }
    constexpr void IncrementBy(QelVector3 v) { *this += v; }
    constexpr void DecrementBy(QelVector3 v) { *this -= v; }

    constexpr float sqrMagnitude() const { return Dot(*this, *this); }
    float magnitude() const { return QelMath::Sqrt(sqrMagnitude()); }
    /// Gives the former length. A vector too short to have a direction is left as it is, and gives 0.
    float Normalize();
    QelVector3 normalized() const;

    static constexpr float Dot(QelVector3 a, QelVector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr QelVector3 Cross(QelVector3 a, QelVector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr float SqrDistance(QelVector3 a, QelVector3 b) { return (b - a).sqrMagnitude(); }
    static float Distance(QelVector3 a, QelVector3 b) { return (b - a).magnitude(); }
    /// In degrees; 90 when either vector is zero.
    static float Angle(QelVector3 a, QelVector3 b);
    /// `t` is clamped to 0..1.
    static QelVector3 Lerp(QelVector3 from, QelVector3 to, float t);
    /// `from`, turned by the fraction `t` of the angle to `to`. Nearly parallel, opposite or short vectors give `to`
    /// at once, whatever `t` is.
    static QelVector3 Rotate(QelVector3 from, QelVector3 to, float t);
    /// A unit vector at most `angle` degrees off `direction`. The angle is uniform, so results crowd the cone's axis.
    static QelVector3 RandomDirection(QelVector3 direction, float angle);

    /// Component by component. A comparison with NaN is false.
    static constexpr bool LessAll(QelVector3 a, QelVector3 b) { return a.x < b.x && a.y < b.y && a.z < b.z; }
    static constexpr bool LessEqualAll(QelVector3 a, QelVector3 b) { return a.x <= b.x && a.y <= b.y && a.z <= b.z; }
    static constexpr bool LessAny(QelVector3 a, QelVector3 b) { return a.x < b.x || a.y < b.y || a.z < b.z; }
    static constexpr bool LessEqualAny(QelVector3 a, QelVector3 b) { return a.x <= b.x || a.y <= b.y || a.z <= b.z; }
    static constexpr bool GreaterAll(QelVector3 a, QelVector3 b) { return LessAll(b, a); }
    static constexpr bool GreaterEqualAll(QelVector3 a, QelVector3 b) { return LessEqualAll(b, a); }
    static constexpr bool GreaterAny(QelVector3 a, QelVector3 b) { return LessAny(b, a); }
    static constexpr bool GreaterEqualAny(QelVector3 a, QelVector3 b) { return LessEqualAny(b, a); }
};

inline constexpr QelVector3 QelVector3::zero{0, 0, 0};
inline constexpr QelVector3 QelVector3::one{1, 1, 1};
inline constexpr QelVector3 QelVector3::right{1, 0, 0};
inline constexpr QelVector3 QelVector3::left{-1, 0, 0};
inline constexpr QelVector3 QelVector3::up{0, 1, 0};
inline constexpr QelVector3 QelVector3::down{0, -1, 0};
inline constexpr QelVector3 QelVector3::forward{0, 0, 1};
inline constexpr QelVector3 QelVector3::back{0, 0, -1};

/// Content writes one as it does any vector.
void ReadContent(const engine::Node& node, engine::Loader& loader, QelVector3& out);

}  // namespace Qel::Math
