#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

/// The world is left-handed: +x right, +y up, +z forward. Angles cross interfaces in degrees.
/// Vectors start at zero, quaternions and matrices at identity.
namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  ///< Constructed as (w, x, y, z).
using Mat4 = glm::mat4;  ///< Transforms column vectors; `m[3]` is the translation.

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDegreesToRadians = kPi / 180;
inline constexpr float kRadiansToDegrees = 180 / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

/// Unlike std::clamp, this is defined when `low` exceeds `high`: `low` is tested first.
template <class T>
constexpr T Clamp(T value, T low, T high) {
    return value < low ? low : (value > high ? high : value);
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

template <class T>
constexpr T LerpUnclamped(const T& from, const T& to, float t) {
    return from + (to - from) * t;
}
/// `t` is clamped to 0..1.
template <class T>
constexpr T Lerp(const T& from, const T& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}
/// Where `value` lies between the two, clamped to 0..1; 0 when they are equal.
float InverseLerp(float from, float to, float value);

/// +1 for zero.
constexpr float Sign(float value) {
    return value < 0 ? -1.0f : 1.0f;
}
bool Approximately(float a, float b);
float MoveTowards(float from, float to, float maxStep);
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep);
/// `value` wrapped into [0, length).
float Repeat(float value, float length);
float PingPong(float value, float length);
/// The shortest turn from one heading to another, in (-180, 180].
float DeltaAngle(float fromDegrees, float toDegrees);
float LerpAngle(float fromDegrees, float toDegrees, float t);

/// One step of a critically damped spring that reaches `target` in about `smoothSeconds` and never overshoots.
float SmoothDamp(float current, float target, float& velocity, float smoothSeconds, float deltaSeconds,
                 float maxSpeed = kInfinity);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothSeconds, float deltaSeconds);

/// Conversions to int that are defined for every float: NaN gives 0 and the rest saturate.
int TruncateToInt(float value);
int RoundToInt(float value);  ///< Halves go to the even neighbour.
int FloorToInt(float value);
int CeilToInt(float value);
/// The nearest int, so that a sum of ints that leaves their range stops at its end rather than wrapping round.
int SaturateToInt(std::int64_t value);

/// The unit vector, or zero for a vector too short to have a direction.
Vec2 Normalized(Vec2 vector);
Vec3 Normalized(Vec3 vector);
/// The unsigned angle in degrees; 0 when either vector is zero.
float Angle(Vec3 a, Vec3 b);
float Angle(Quat a, Quat b);

/// Rolls about z, then pitches about x, then yaws about y. Positive yaw turns +z toward +x; positive pitch looks down.
Quat FromEuler(Vec3 degrees);
/// Each angle in [0, 360).
Vec3 ToEuler(Quat rotation);
Quat AngleAxis(float degrees, Vec3 axis);
/// The rotation that turns +z to `forward`; identity when that is zero.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
Quat FromToRotation(Vec3 from, Vec3 to);
/// By the shorter way, with `t` clamped to 0..1.
Quat Slerp(Quat from, Quat to, float t);
Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale);

/// Straight (not premultiplied) colour, 0..1, as the screen shows it. Content writes "#RRGGBB", "#RRGGBBAA" or a list.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
    bool operator==(const Color&) const = default;
};

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};

/// An upright rectangle from its corner of least x and y. Content writes [x, y, width, height].
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    /// Whether all of the other lies within this one, edges included.
    bool Contains(const Rect& o) const { return o.x >= x && o.y >= y && o.Max().x <= Max().x && o.Max().y <= Max().y; }
    /// Whether the two share some area; touching edges do not count.
    bool Overlaps(const Rect& o) const { return o.x < Max().x && x < o.Max().x && o.y < Max().y && y < o.Max().y; }
    /// The smallest that holds both.
    Rect Union(const Rect& o) const { return Around(glm::min(Min(), o.Min()), glm::max(Max(), o.Max())); }
    static Rect Around(Vec2 low, Vec2 high) { return {low.x, low.y, high.x - low.x, high.y - low.y}; }
    bool operator==(const Rect&) const = default;
};

/// An axis-aligned box.
struct Bounds {
    Vec3 center;
    Vec3 extents;  ///< Half the size.

    static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
    bool Contains(Vec3 point) const;
    bool Intersects(const Bounds& other) const;
    void Encapsulate(Vec3 point);
    void Encapsulate(const Bounds& other);
    /// The smallest axis-aligned box around this one after `matrix` has moved it.
    Bounds Transformed(const Mat4& matrix) const;
};

struct Ray {
    Vec3 origin;
    Vec3 direction = kForward;

    Vec3 At(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
