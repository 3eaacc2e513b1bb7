#pragma once

#include <cmath>
#include <cstdint>

#include "engine/base/math.h"

/// The core library's own mathematics: single precision, +x right, +y up, +z forward, and degrees wherever an angle
/// crosses an interface. Its types convert to and from the engine's without a cast.
namespace Qel::Math {

struct QelBounds;

/// Scalar functions. The trigonometric ones work in radians.
namespace QelMath {

inline constexpr float PI = engine::kPi;
inline constexpr float ToDegrees = 180 / PI;
inline constexpr float ToRadians = PI / 180;
inline constexpr float Epsilon = 1e-5f;
inline constexpr float SqrEpsilon = Epsilon * Epsilon;  ///< A vector with a smaller squared length has no direction.

/// How much of a region survives clipping: all, some or none.
enum class ClipStatus : std::int32_t { Inside, Overlapping, Outside };

inline float Abs(float x) {
    return std::fabs(x);
}
/// +1 for zero.
constexpr float Sign(float x) {
    return x >= 0 ? 1.0f : -1.0f;
}
constexpr float Min(float a, float b) {
    return a < b ? a : b;
}
constexpr float Max(float a, float b) {
    return a > b ? a : b;
}
inline float Sqrt(float x) {
    return std::sqrt(x);
}
inline float Sin(float x) {
    return std::sin(x);
}
inline float Cos(float x) {
    return std::cos(x);
}
inline float Tan(float x) {
    return std::tan(x);
}
inline float Asin(float x) {
    return std::asin(x);
}
inline float Acos(float x) {
    return std::acos(x);
}
inline float Atan(float x) {
    return std::atan(x);
}
inline float Atan2(float y, float x) {
    return std::atan2(y, x);
}
inline float Exp(float x) {
    return std::exp(x);
}
inline float Log(float x) {
    return std::log(x);
}
inline float Pow(float x, float p) {
    return std::pow(x, p);
}
inline float Floor(float x) {
    return std::floor(x);
}
inline float Ceil(float x) {
    return std::ceil(x);
}
/// Never negative, so it also wraps an offset that scrolls backwards.
inline float Frac(float x) {
    return x - Floor(x);
}

/// `value`, held to within the two limits of `prevValue`. Both limits are magnitudes.
float RateLimit(float prevValue, float value, float posRateLimit, float negRateLimit);

/// Edges count as inside, and touching as intersecting.
bool RectContains(const engine::Rect& r1, const engine::Rect& r2);
bool RectIntersect(const engine::Rect& r1, const engine::Rect& r2);

/// Where `b` stands with respect to `a`. A rectangle is inside itself; a box only overlaps itself.
ClipStatus GetClipStatus(const engine::Rect& a, const engine::Rect& b);
ClipStatus GetClipStatus(const QelBounds& a, const QelBounds& b);

}  // namespace QelMath
}  // namespace Qel::Math
