#pragma once

#include <concepts>
#include <span>

#include "core/math/qel_quaternion.h"
#include "engine/base/log.h"

/// Interpolation, weighted mixing and PID control that generic code can use on any kind of value. Each is a concept,
/// a facade that takes the value type and an implementation, and the implementations for the usual types.
namespace Qel::Math {

template <class L, class T>
concept ILerp = requires(const L l, T value, float t) {
    { l.Lerp(value, value, t) } -> std::same_as<T>;
};

template <class T, ILerp<T> L>
struct QelLerp {
    static T Lerp(T a, T b, float t) { return L().Lerp(a, b, t); }
};

/// An `ILerp` made of a plain function.
template <class T, auto Function>
struct LerpWith {
    T Lerp(T a, T b, float t) const { return Function(a, b, t); }
};

/// All clamp `t` to 0..1, except `QelQuaternionSlerp`.
using Vector2Lerp = LerpWith<engine::Vec2, engine::Lerp<engine::Vec2>>;
using Vector3Lerp = LerpWith<engine::Vec3, engine::Lerp<engine::Vec3>>;
using ColorLerp = LerpWith<engine::Color, engine::Lerp<engine::Color>>;
using QelVector3Lerp = LerpWith<QelVector3, QelVector3::Lerp>;

struct QuaternionSlerp {
    engine::Quat Lerp(engine::Quat a, engine::Quat b, float t) const { return engine::Slerp(a, b, t); }
};

struct QelQuaternionSlerp {
    QelQuaternion Lerp(QelQuaternion a, QelQuaternion b, float t) const { return QelQuaternion::Slerp(a, b, t); }
};

template <class M, class T>
concept IMix = requires(const M m, std::span<const T> values, std::span<const int> at, std::span<const float> ratios) {
    { m.Mix(values, at, ratios) } -> std::same_as<T>;
};

template <class T, IMix<T> M>
struct QelMix {
    static T Mix(std::span<const T> values, std::span<const int> indices, std::span<const float> ratios) {
        return M().Mix(values, indices, ratios);
    }
};

template <class T>
struct WeightedSum {
    /// The sum of `values[indices[i]] * ratios[i]`. Throws `engine::Error` without an index, or for a bad one.
    T Mix(std::span<const T> values, std::span<const int> indices, std::span<const float> ratios) const {
        if (indices.empty() || ratios.size() < indices.size()) {
            engine::Fail("Cannot mix {} values by {} ratios", indices.size(), ratios.size());
        }
        T sum{};
        for (std::size_t i = 0; i < indices.size(); ++i) {
            const int index = indices[i];
            if (index < 0 || index >= std::ssize(values)) engine::Fail("No value {} among {}", index, values.size());
            sum += values[index] * ratios[i];
        }
        return sum;
    }
};

using Vector2Mix = WeightedSum<engine::Vec2>;
using Vector3Mix = WeightedSum<engine::Vec3>;
using QelVector3Mix = WeightedSum<QelVector3>;

template <class C, class T>
concept IPIDController = requires(const C c, T value, float number, T& state) {
    { c.GetForce(value, value, number, number, number, number, state, state) } -> std::same_as<T>;
};

template <class T, IPIDController<T> C>
struct QelPID {
    static T GetForce(T current, T target, float dt, float P, float I, float D, T& prevError, T& errorIntegral) {
        return C().GetForce(current, target, dt, P, I, D, prevError, errorIntegral);
    }
};

template <class T>
struct VectorPID {
    /// One step toward `target`. The caller keeps `prevError` and `errorIntegral` between steps, starting from zero.
    /// A step too short to differentiate over gives zero and changes neither.
    T GetForce(T current, T target, float dt, float P, float I, float D, T& prevError, T& errorIntegral) const {
        if (dt < QelMath::Epsilon) return T{};
        const T error = target - current;
        const T derivative = (error - prevError) * (1 / dt);
        prevError = error;
        errorIntegral += error * dt;
        return P * error + I * errorIntegral + D * derivative;
    }
};

using Vector3PID = VectorPID<engine::Vec3>;
using QelVector3PID = VectorPID<QelVector3>;

}  // namespace Qel::Math
