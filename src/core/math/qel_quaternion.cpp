/*
 * Converts rotations between quaternions and angle-axis pairs, and steps and blends them over
 * time. Degrees at the interface become half angles in radians inside. The formulas count on unit
 * quaternions, so sums that drift off unit length go through `normalized()`.
 */
#include "core/math/qel_quaternion.h"

#include <fmt/core.h>

#include "core/math/qel_matrix4x4.h"
#include "engine/base/text.h"

namespace Qel::Math {
namespace {

float Dot(QelQuaternion a, QelQuaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

std::string FourNumbers(float a, float b, float c, float d) {
    using engine::FormatNumber;
    return fmt::format("({}, {}, {}, {})", FormatNumber(a), FormatNumber(b), FormatNumber(c), FormatNumber(d));
}

}  // namespace

std::string QelAngleAxis::ToString() const {
    return FourNumbers(axis.x, axis.y, axis.z, angle);
}

std::string QelQuaternion::ToString() const {
    return FourNumbers(x, y, z, w);
}

QelQuaternion QelQuaternion::AngleAxis(float angle, QelVector3 axis) {
    const float half = angle * QelMath::ToRadians * 0.5f;
    const QelVector3 v = axis.normalized() * QelMath::Sin(half);
    return {v.x, v.y, v.z, QelMath::Cos(half)};
}

// Undoes `AngleAxis`: w is the cosine of the half angle, and the vector part is the axis times its
// sine. (0, 0.707, 0, 0.707) gives 2 * 45 = 90 degrees about (0, 1, 0).
QelAngleAxis QelQuaternion::angleAxis() const {
    const QelQuaternion q = QelMath::Abs(w) > 1 ? normalized() : *this;
    const float cosine = engine::Clamp(q.w, -1.0f, 1.0f);
    const float sine = QelMath::Sqrt(1 - cosine * cosine);
    const QelVector3 axis(q.x, q.y, q.z);
    // Near a zero turn the sine vanishes, so the axis stays undivided rather than blowing up.
    return {2 * QelMath::Acos(cosine) * QelMath::ToDegrees, sine >= QelMath::Epsilon ? axis / sine : axis};
}

QelQuaternion QelQuaternion::LookRotation(QelVector3 forward, QelVector3 up) {
    return QelMatrix4x4::LookAt(QelVector3::zero, forward, up.normalized()).rotation().inverse();
}

QelQuaternion QelQuaternion::Integrate(QelQuaternion rotation, QelVector3 angularVelocity, float dt) {
    const QelQuaternion spin = QelQuaternion(angularVelocity.x, angularVelocity.y, angularVelocity.z, 0) * rotation;
    // A first-order step, which lengthens the quaternion. From the identity, 2 rad/s about y for
    // 0.1 s gives (0, 0.1, 0, 1) before normalising, a turn of about 0.199 rad instead of 0.2.
    return (rotation + 0.5f * dt * spin).normalized();
}

QelQuaternion QelQuaternion::Slerp(QelQuaternion q0, QelQuaternion q1, float t) {
    constexpr float kNearlyAlignedCosine = 0.95f;
    float cosine = Dot(q0, q1);
    // q and -q are the same rotation, so flipping one end picks the shorter arc.
    if (cosine < 0) {
        q1.Negate();
        cosine = -cosine;
    }
    // A small angle would make the division by its sine below imprecise, or a division by zero
    // when the ends coincide.
    if (cosine >= kNearlyAlignedCosine) return (q0 + (q1 - q0) * t).normalized();

    const float angle = QelMath::Acos(cosine);
    const float sine = QelMath::Sin(angle);
    return q0 * (QelMath::Sin((1 - t) * angle) / sine) + q1 * (QelMath::Sin(t * angle) / sine);
}

QelQuaternion QelQuaternion::normalized() const {
    const float sqrNorm = Dot(*this, *this);
    return sqrNorm >= QelMath::SqrEpsilon ? *this / QelMath::Sqrt(sqrNorm) : identity;
}

}  // namespace Qel::Math
