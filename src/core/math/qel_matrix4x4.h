#pragma once

#include "core/math/qel_quaternion.h"

namespace Qel::Math {

/// A placement. Points are row vectors on its left: rows 0 to 2 are the x, y and z axes and row 3 is the position,
/// which makes it the transpose of `engine::Mat4`. It starts as the identity.
struct QelMatrix4x4 {
    float m00 = 1, m01 = 0, m02 = 0, m03 = 0;
    float m10 = 0, m11 = 1, m12 = 0, m13 = 0;
    float m20 = 0, m21 = 0, m22 = 1, m23 = 0;
    float m30 = 0, m31 = 0, m32 = 0, m33 = 1;

    static const QelMatrix4x4 identity;

    constexpr QelMatrix4x4() = default;
    // clang-format off
    constexpr QelMatrix4x4(float m00, float m01, float m02, float m03,
                           float m10, float m11, float m12, float m13,
                           float m20, float m21, float m22, float m23,
                           float m30, float m31, float m32, float m33)
        : m00(m00), m01(m01), m02(m02), m03(m03),
          m10(m10), m11(m11), m12(m12), m13(m13),
          m20(m20), m21(m21), m22(m22), m23(m23),
          m30(m30), m31(m31), m32(m32), m33(m33) {}
    // clang-format on
    QelMatrix4x4(const engine::Mat4& m);
    operator engine::Mat4() const;
    bool operator==(const QelMatrix4x4&) const = default;

    /// Scales, then rotates, then translates.
    static QelMatrix4x4 TRS(QelVector3 t, QelQuaternion q, QelVector3 s);
    static QelMatrix4x4 TRS(QelVector3 t, const QelAngleAxis& r, QelVector3 s);
    void SetTRS(QelVector3 t, QelQuaternion q, QelVector3 s) { *this = TRS(t, q, s); }
    void SetTRS(QelVector3 t, const QelAngleAxis& r, QelVector3 s) { *this = TRS(t, r, s); }
    /// The placement of an object that stands at `eye` and faces `target`; not a view matrix.
    static QelMatrix4x4 LookAt(QelVector3 eye, QelVector3 target, QelVector3 up);

    QelVector3 xAxis() const { return {m00, m01, m02}; }
    QelVector3 yAxis() const { return {m10, m11, m12}; }
    QelVector3 zAxis() const { return {m20, m21, m22}; }
    QelVector3 position() const { return {m30, m31, m32}; }
    /// Each of these also gives its row's last element the affine value.
    void SetXAxis(QelVector3 v) { m00 = v.x, m01 = v.y, m02 = v.z, m03 = 0; }
    void SetYAxis(QelVector3 v) { m10 = v.x, m11 = v.y, m12 = v.z, m13 = 0; }
    void SetZAxis(QelVector3 v) { m20 = v.x, m21 = v.y, m22 = v.z, m23 = 0; }
    void SetPosition(QelVector3 v) { m30 = v.x, m31 = v.y, m32 = v.z, m33 = 1; }

    QelVector3 scale() const { return {xAxis().magnitude(), yAxis().magnitude(), zAxis().magnitude()}; }
    /// An axis too short to have a direction stays as it is.
    void SetScale(QelVector3 s);
    QelQuaternion rotation() const;
    void SetRotation(QelQuaternion q) { SetTRS(position(), q, scale()); }
    QelAngleAxis angleAxis() const { return rotation().angleAxis(); }
    void SetAngleAxis(const QelAngleAxis& value) { SetTRS(position(), value, scale()); }

    QelMatrix4x4 transposed() const;
    void Transpose() { *this = transposed(); }
    float determinant() const;
    /// All zeros for a singular matrix. The fast form is for affine matrices only.
    QelMatrix4x4 inverse() const;
    QelMatrix4x4 inverseFast() const;
    /// False, with nothing changed, for a singular matrix.
    bool Invert();
    bool InvertFast();

    /// `m0` first, then `m1`.
    friend QelMatrix4x4 operator*(const QelMatrix4x4& m1, const QelMatrix4x4& m0);
    /// `m0` is applied before this transform.
    void Append(const QelMatrix4x4& m0) { *this = *this * m0; }
    /// `m1` is applied after this transform.
    void Prepend(const QelMatrix4x4& m1) { *this = m1 * *this; }

    /// A direction: no translation.
    QelVector3 MultiplyVector(QelVector3 v) const { return xAxis() * v.x + yAxis() * v.y + zAxis() * v.z; }
    QelVector3 MultiplyVector(float x, float y, float z) const { return MultiplyVector({x, y, z}); }
    void MultiplyVector(QelVector3 v, QelVector3& result) const { result = MultiplyVector(v); }
    /// A point, through an affine matrix.
    QelVector3 MultiplyPoint3x4(QelVector3 p) const { return MultiplyVector(p) + position(); }
    QelVector3 MultiplyPoint3x4(float x, float y, float z) const { return MultiplyPoint3x4({x, y, z}); }
    void MultiplyPoint3x4(QelVector3 p, QelVector3& result) const { result = MultiplyPoint3x4(p); }
    friend QelVector3 operator*(const QelMatrix4x4& m, QelVector3 p) { return m.MultiplyPoint3x4(p); }
    /// A point, through a projective matrix.
    QelVector3 MultiplyPoint(QelVector3 p) const {
        return MultiplyPoint3x4(p) / (p.x * m03 + p.y * m13 + p.z * m23 + m33);
    }
    QelVector3 MultiplyPoint(float x, float y, float z) const { return MultiplyPoint({x, y, z}); }
    void MultiplyPoint(QelVector3 p, QelVector3& result) const { result = MultiplyPoint(p); }
};

inline constexpr QelMatrix4x4 QelMatrix4x4::identity{};

}  // namespace Qel::Math
