/*
 * Composes, takes apart and inverts placements whose rows are the axes and the position. TRS and
 * LookAt assemble theirs from rows, and rotation reads a quaternion back from a copy with unit
 * axes. The determinant, the general inverse and the product go through engine::Mat4, while the
 * fast inverse works on the axes directly.
 */
#include "core/math/qel_matrix4x4.h"

namespace Qel::Math {
namespace {

// Spelled out because a default matrix is the identity.
constexpr QelMatrix4x4 kAllZeros{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

bool IsSingular(float determinant) {
    // The limit is absolute, so small scales count too: a uniform 0.02 has a determinant of
    // 0.000008.
    return QelMath::Abs(determinant) < QelMath::Epsilon;
}

QelMatrix4x4 FromRows(QelVector3 x, QelVector3 y, QelVector3 z, QelVector3 position) {
    return {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, position.x, position.y, position.z, 1};
}

QelVector3 WithLength(QelVector3 axis, float length) {
    return axis.sqrMagnitude() > QelMath::SqrEpsilon ? axis * (length / axis.magnitude()) : axis;
}

/// Near a half turn w vanishes, so the largest of the other three components is solved for first.
QelQuaternion HalfTurnOf(const QelMatrix4x4& m) {
    if (m.m00 > m.m11 && m.m00 > m.m22) {
        // For a rotation the sum under the root is 4x^2, so s is 4|x| and dividing by it yields
        // the other components. Taking x as negative is fine, since q and -q are the same turn. A
        // half turn about x gives s = 4 and x = -1.
        const float s = 2 * QelMath::Sqrt(1 + m.m00 - m.m11 - m.m22);
        return {-s / 4, -(m.m01 + m.m10) / s, -(m.m02 + m.m20) / s, (m.m21 - m.m12) / s};
    }
    if (m.m11 > m.m22) {
        const float s = 2 * QelMath::Sqrt(1 + m.m11 - m.m00 - m.m22);
        return {-(m.m01 + m.m10) / s, -s / 4, -(m.m12 + m.m21) / s, (m.m02 - m.m20) / s};
    }
    const float s = 2 * QelMath::Sqrt(1 + m.m22 - m.m00 - m.m11);
    return {-(m.m02 + m.m20) / s, -(m.m12 + m.m21) / s, -s / 4, (m.m10 - m.m01) / s};
}

}  // namespace

// The engine stores columns where this stores rows, so the same order of elements is the transpose.
QelMatrix4x4::QelMatrix4x4(const engine::Mat4& m)
    : QelMatrix4x4(m[0].x, m[0].y, m[0].z, m[0].w, m[1].x, m[1].y, m[1].z, m[1].w,  //
                   m[2].x, m[2].y, m[2].z, m[2].w, m[3].x, m[3].y, m[3].z, m[3].w) {}

QelMatrix4x4::operator engine::Mat4() const {
    return {m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33};
}

QelMatrix4x4 QelMatrix4x4::TRS(QelVector3 t, QelQuaternion q, QelVector3 s) {
    const auto [x, y, z, w] = q;
    // Each row is an axis turned by q and then scaled. q must have unit length, or its squared
    // length multiplies the scale.
    return FromRows(s.x * QelVector3(w * w + x * x - y * y - z * z, 2 * (x * y + w * z), 2 * (x * z - w * y)),
                    s.y * QelVector3(2 * (x * y - w * z), w * w + y * y - x * x - z * z, 2 * (y * z + w * x)),
                    s.z * QelVector3(2 * (x * z + w * y), 2 * (y * z - w * x), w * w + z * z - x * x - y * y), t);
}

QelMatrix4x4 QelMatrix4x4::TRS(QelVector3 t, const QelAngleAxis& r, QelVector3 s) {
    return TRS(t, QelQuaternion::AngleAxis(r.angle, r.axis), s);
}

QelMatrix4x4 QelMatrix4x4::LookAt(QelVector3 eye, QelVector3 target, QelVector3 up) {
    const QelVector3 forward = (target - eye).normalized();
    // Up may lean, because the y axis is worked out again from the other two. It must not be
    // parallel to forward, where the cross product is zero.
    const QelVector3 right = QelVector3::Cross(up, forward).normalized();
    return FromRows(right, QelVector3::Cross(forward, right), forward, eye);
}

void QelMatrix4x4::SetScale(QelVector3 s) {
    SetXAxis(WithLength(xAxis(), s.x));
    SetYAxis(WithLength(yAxis(), s.y));
    SetZAxis(WithLength(zAxis(), s.z));
}

QelQuaternion QelMatrix4x4::rotation() const {
    QelMatrix4x4 m = *this;
    // Scale would otherwise distort the trace and the differences below.
    m.SetScale(QelVector3::one);
    const float trace = m.m00 + m.m11 + m.m22 + m.m33;
    // With m33 at 1 the trace is 4w^2, which nears 0 at a half turn and is no good as a divisor.
    if (trace <= QelMath::Epsilon) return HalfTurnOf(m).normalized();

    const float s = 2 * QelMath::Sqrt(trace);
    return QelQuaternion((m.m12 - m.m21) / s, (m.m20 - m.m02) / s, (m.m01 - m.m10) / s, s / 4).normalized();
}

QelMatrix4x4 QelMatrix4x4::transposed() const {
    return {m00, m10, m20, m30, m01, m11, m21, m31, m02, m12, m22, m32, m03, m13, m23, m33};
}

float QelMatrix4x4::determinant() const {
    const engine::Mat4 m = *this;
    return glm::determinant(m);
}

QelMatrix4x4 QelMatrix4x4::inverse() const {
    QelMatrix4x4 copy = *this;
    return copy.Invert() ? copy : kAllZeros;
}

QelMatrix4x4 QelMatrix4x4::inverseFast() const {
    QelMatrix4x4 copy = *this;
    return copy.InvertFast() ? copy : kAllZeros;
}

bool QelMatrix4x4::Invert() {
    if (IsSingular(determinant())) return false;
    // Inverting the transpose gives the transpose of the inverse, so converting back yields the
    // right matrix.
    const engine::Mat4 m = *this;
    *this = glm::inverse(m);
    return true;
}

bool QelMatrix4x4::InvertFast() {
    const float d = determinant();
    if (IsSingular(d)) return false;

    // Saved before the position row is cleared. The cross products over d are the columns of the
    // inverse, hence the transposing.
    const QelVector3 translation = position();
    *this = FromRows(QelVector3::Cross(yAxis(), zAxis()) / d, QelVector3::Cross(zAxis(), xAxis()) / d,
                     QelVector3::Cross(xAxis(), yAxis()) / d, QelVector3::zero)
                .transposed();
    // MultiplyVector already uses the inverted axes here: a scale of 2 at x = 6 becomes a scale of
    // 0.5 at x = -3.
    SetPosition(-MultiplyVector(translation));
    return true;
}

QelMatrix4x4 operator*(const QelMatrix4x4& m1, const QelMatrix4x4& m0) {
    // engine::Mat4 also applies its right-hand factor first, so the operands keep their order.
    const engine::Mat4 second = m1, first = m0;
    return second * first;
}

}  // namespace Qel::Math
