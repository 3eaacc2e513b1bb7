/*
 * Arithmetic on scalars, vectors, rotations and boxes, with no state of its own. Vectors too short
 * to have a direction are normalized to exactly zero, and the rotation functions compare against
 * that zero to fall back to identity. The angle helpers rest on Repeat, and the float-to-int
 * conversions all end in TruncateToInt.
 */
#include "engine/base/math.h"

#include <algorithm>

namespace engine {
namespace {

constexpr float kShortestLength = 1e-5f;

// A NaN length fails the comparison too, and so gives zero.
template <class Vector>
Vector UnitOrZero(Vector vector) {
    const float length = glm::length(vector);
    return length > kShortestLength ? vector / length : Vector();
}

// The cross product shrinks to nothing as `unit` nears the up axis, so a steep one is crossed with
// forward instead.
Vec3 AnyPerpendicular(Vec3 unit) {
    return glm::normalize(glm::cross(std::abs(unit.y) < 0.9f ? kUp : kForward, unit));
}

}  // namespace

float InverseLerp(float from, float to, float value) {
    // Works for a falling range as well: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

bool Approximately(float a, float b) {
    // The tolerance is relative, so it shrinks with the values: 1e-9 does not count as near 0.
    return std::abs(a - b) <= 1e-6f * std::max(std::abs(a), std::abs(b));
}

float MoveTowards(float from, float to, float maxStep) {
    // Returning `to` itself makes the last step land exactly, with no rounding left over. A
    // negative step moves away.
    return std::abs(to - from) <= maxStep ? to : from + Sign(to - from) * maxStep;
}

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    const float distance = glm::distance(from, to);
    // The test for 0 matters when `maxStep` is negative, where the first test fails and the
    // division would be by zero.
    return distance <= maxStep || distance == 0 ? to : from + (to - from) * (maxStep / distance);
}

float Repeat(float value, float length) {
    if (length <= 0) return 0;
    // Rounding down lifts negatives into range: -30 with length 360 gives -30 + 360 = 330.
    const float wrapped = value - std::floor(value / length) * length;
    // A tiny negative value can round up to `length` itself, which is outside the range, so it
    // becomes 0, as does NaN.
    return wrapped >= 0 && wrapped < length ? wrapped : 0;
}

float PingPong(float value, float length) {
    // With length 5, the value 7 gives 5 - |7 - 5| = 3, on the way back down.
    return length - std::abs(Repeat(value, 2 * length) - length);
}

float DeltaAngle(float fromDegrees, float toDegrees) {
    const float delta = Repeat(toDegrees - fromDegrees, 360);
    // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
    return delta > 180 ? delta - 360 : delta;
}

float LerpAngle(float fromDegrees, float toDegrees, float t) {
    return fromDegrees + DeltaAngle(fromDegrees, toDegrees) * Clamp01(t);
}

// The caller keeps `velocity` between steps, as it carries the motion from one call to the next.
float SmoothDamp(float current, float target, float& velocity, float smoothSeconds, float deltaSeconds,
                 float maxSpeed) {
    smoothSeconds = std::max(1e-4f, smoothSeconds);
    const float omega = 2 / smoothSeconds;
    const float x = omega * deltaSeconds;
    // Approximates exp(-x) and stays between 0 and 1 for any positive x, so long time steps remain
    // stable.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    // Limiting the distance to the target is what limits the speed; the spring then pulls toward
    // `current - offset`.
    const float offset = Clamp(current - target, -maxSpeed * smoothSeconds, maxSpeed * smoothSeconds);
    const float push = (velocity + omega * offset) * deltaSeconds;
    velocity = (velocity - omega * push) * decay;
    const float result = current - offset + (offset + push) * decay;
    // The two comparisons differ while the result is still short of the target. Once they agree it
    // has passed or settled, so it snaps there and stops.
    if ((target > current) != (result > target)) return result;
    velocity = 0;
    return target;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothSeconds, float deltaSeconds) {
    for (int axis = 0; axis < 3; ++axis) {
        current[axis] = SmoothDamp(current[axis], target[axis], velocity[axis], smoothSeconds, deltaSeconds);
    }
    return current;
}

int SaturateToInt(std::int64_t value) {
    using Limits = std::numeric_limits<int>;
    return static_cast<int>(std::clamp<std::int64_t>(value, Limits::min(), Limits::max()));
}

int TruncateToInt(float value) {
    using Limits = std::numeric_limits<int>;
    if (std::isnan(value)) return 0;
    // Clamped as double because a float can't hold the largest int: it would round up to
    // 2147483648, which overflows the cast. NaN passes through Clamp, hence the earlier test.
    return static_cast<int>(Clamp<double>(value, Limits::min(), Limits::max()));
}

int RoundToInt(float value) {
    return TruncateToInt(std::nearbyint(value));
}

int FloorToInt(float value) {
    return TruncateToInt(std::floor(value));
}

int CeilToInt(float value) {
    return TruncateToInt(std::ceil(value));
}

Vec2 Normalized(Vec2 vector) {
    return UnitOrZero(vector);
}

Vec3 Normalized(Vec3 vector) {
    return UnitOrZero(vector);
}

float Angle(Vec3 a, Vec3 b) {
    // Stays accurate near 0 and 180 degrees, where acos does not, and needs no unit vectors.
    // Adding 0.0f turns a dot product of -0 into +0, since atan2(0, -0) would be a half turn.
    return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b) + 0.0f) * kRadiansToDegrees;
}

float Angle(Quat a, Quat b) {
    // A quaternion and its negative are the same rotation, hence the abs; the min keeps rounding
    // from pushing acos out of its domain.
    return 2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))) * kRadiansToDegrees;
}

Quat FromEuler(Vec3 degrees) {
    const Vec3 radians = degrees * kDegreesToRadians;
    return glm::angleAxis(radians.y, kUp) * glm::angleAxis(radians.x, kRight) * glm::angleAxis(radians.z, kForward);
}

Vec3 ToEuler(Quat rotation) {
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    // `m[2]` is where +z ends up. As this cosine is never negative, pitch stays within 90 degrees
    // of level: (100, 0, 0) comes back as (80, 180, 180).
    const double cosPitch = std::hypot(m[2].x, m[2].z);
    glm::dvec3 radians(std::atan2(-m[2].y, cosPitch), 0, 0);
    if (cosPitch > 1e-5) {
        radians.y = std::atan2(m[2].x, m[2].z);
        radians.z = std::atan2(m[0].y, m[1].y);
    } else {  // Straight up or down: yaw and roll are the same turn, so give it all to yaw.
        radians.y = std::atan2(-m[0].z, m[0].x);
    }
    // Rounding noise just below zero must not read as almost a full turn.
    const auto wrap = [](double degrees) { return std::abs(degrees) < 1e-4 ? 0.0f : Repeat(float(degrees), 360); };
    const glm::dvec3 degrees = glm::degrees(radians);
    return {wrap(degrees.x), wrap(degrees.y), wrap(degrees.z)};
}

Quat AngleAxis(float degrees, Vec3 axis) {
    axis = Normalized(axis);
    return axis == Vec3() ? Quat() : glm::angleAxis(degrees * kDegreesToRadians, axis);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    forward = Normalized(forward);
    if (forward == Vec3()) return {};
    const Vec3 right = Normalized(glm::cross(up, forward));
    // With `up` along `forward` there is no right axis to build on, so the shortest turn is used.
    if (right == Vec3()) return FromToRotation(kForward, forward);
    // The up axis is derived again, so the three stay perpendicular even when `up` is tilted.
    return glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    from = Normalized(from);
    to = Normalized(to);
    if (from == Vec3() || to == Vec3()) return {};
    const float cosine = glm::dot(from, to);
    // For opposite vectors the formula below shrinks to a zero quaternion, so any half turn across
    // `from` serves.
    if (cosine < -0.999999f) return AngleAxis(180, AnyPerpendicular(from));
    // Normalizing halves the angle: vectors 90 degrees apart give w = 1 and an axis of length 1,
    // which become 0.707 each, a 90 degree turn.
    return glm::normalize(Quat(1 + cosine, glm::cross(from, to)));
}

Quat Slerp(Quat from, Quat to, float t) {
    return glm::normalize(glm::slerp(from, to, Clamp01(t)));
}

Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    // Scaling the columns applies scale first, then rotation, then translation.
    return {Vec4(axes[0] * scale.x, 0), Vec4(axes[1] * scale.y, 0), Vec4(axes[2] * scale.z, 0), Vec4(position, 1)};
}

bool Bounds::Contains(Vec3 point) const {
    return glm::all(glm::lessThanEqual(glm::abs(point - center), extents));
}

bool Bounds::Intersects(const Bounds& other) const {
    // Touching boxes count as intersecting, unlike Rect::Overlaps.
    return glm::all(glm::lessThanEqual(glm::abs(other.center - center), extents + other.extents));
}

// A default box is the point at the origin, so growing one keeps the origin inside; start from a
// first point instead.
void Bounds::Encapsulate(Vec3 point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

// Absolute values add up each axis's farthest reach: a box with extents of 1, yawed by 45 degrees,
// reaches 0.707 + 0.707 = 1.414 along x.
Bounds Bounds::Transformed(const Mat4& matrix) const {
    const Vec3 reach = glm::abs(Vec3(matrix[0])) * extents.x + glm::abs(Vec3(matrix[1])) * extents.y +
                       glm::abs(Vec3(matrix[2])) * extents.z;
    return {Vec3(matrix * Vec4(center, 1)), reach};
}

}  // namespace engine
