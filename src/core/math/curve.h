#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/math/qel_vector3.h"

namespace Qel::Math {

/// A curve through control points that can be walked by distance, which it calls space.
///
/// Arc `i` runs from point `i` to point `i + 1` as its local time goes from 0 to 1. The caller closes a curve by
/// repeating its first point at the end. A bad index, or a curve without arcs, throws `engine::Error`.
class Curve {
public:
    enum class Interpolation : std::int32_t { Linear, CatmullRom };

    struct Evaluation {
        QelVector3 f0;   ///< The position.
        QelVector3 f1;   ///< Its derivative by local time: a tangent of any length.
        int index = 0;   ///< The arc.
        float time = 0;  ///< The local time on that arc.
    };

    /// How every curve measures itself.
    struct Tuning {
        float IntegrationDt = 0.125f;  ///< The longest step of local time when integrating a length.
        bool UseNewton = true;         ///< Finds the time of a distance by Newton's method, or else by Runge-Kutta.
        int IntegrationSteps = 8;      ///< The iterations of either.
        float Error = 0.01f;           ///< Newton's method stops within this distance.
        bool LinearSearch = true;      ///< Finds the arc of a distance by a scan, or else by bisection.
    };
    static Tuning& SharedTuning();

    Curve() = default;
    Curve(Interpolation intType, bool isClosed) : isClosed(isClosed), intType(intType) {}
    Curve(Interpolation intType, bool isClosed, std::span<const QelVector3> points);

    /// Neither setter measures the curve again: call them before adding points.
    bool IsClosed() const { return isClosed; }
    void SetIsClosed(bool closed) { isClosed = closed; }
    Interpolation InterpolationType() const { return intType; }
    void SetInterpolationType(Interpolation type) { intType = type; }

    int Count() const { return static_cast<int>(points.size()); }
    int ArcCount() const { return static_cast<int>(arcLenghts.size()); }
    float Length() const { return spaces.back(); }
    float GetArcLenght(int arc) const;
    /// The distance along the curve at which point `index` lies.
    float GetSpaceAt(int index) const;
    QelVector3 operator[](int index) const;

    void BuildFromPointsList(std::span<const QelVector3> list);
    void Clear();
    /// Measures only the last arcs again, so the first arcs of a closed spline keep the lengths that they had.
    void Add(QelVector3 point);
    void Insert(int index, QelVector3 point);
    void SetPoint(int index, QelVector3 point);
    void RemoveAt(int index);

    /// The position and its derivative at a local time, which is not clamped. On the end arcs of an open spline the
    /// derivative behaves as if the curve went on, so that the tangent keeps its length there.
    QelVector3 f0(int arc, float t) const;
    QelVector3 f1(int arc, float t) const;
    float Speed(int arc, float t) const { return f1(arc, t).magnitude(); }
    /// Negative when `tmax` is before `tmin`.
    float ComputeArcLength(int arc, float tmin, float tmax) const;
    /// The local time on `arc` of a distance from the curve's start; 0 on an arc of no length.
    float ComputeTimeFromSpace(int arc, float s) const;
    /// A joint belongs to the arc that ends there. Distances off either end extend the first or the last arc.
    Evaluation EvaluateAtSpace(float s) const;
    /// About where the curve passes closest to `point`.
    float GetClosestSpace(QelVector3 point) const;

private:
    /// The point before an arc, its two ends, and the point after it.
    using Neighbours = std::array<QelVector3, 4>;

    Neighbours NeighboursOf(int arc) const;
    Neighbours ExtendedNeighboursOf(int arc) const;
    float TimeByNewton(int arc, float distance) const;
    float TimeByRungeKutta(int arc, float distance) const;
    void MeasureAll();
    /// Arcs `first` to `last`; indices off either end wrap round.
    void Measure(int first, int last);

    std::vector<QelVector3> points;
    std::vector<float> spaces{0};  ///< The distance to the start of each arc, and then the whole length.
    std::vector<float> arcLenghts;
    bool isClosed = false;
    Interpolation intType = Interpolation::Linear;
};

}  // namespace Qel::Math
