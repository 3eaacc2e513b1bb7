/*
 * Measures a curve and turns distances along it into positions. Edits to the points lead to
 * `Measure`, which integrates the speed over the affected arcs into `arcLenghts` and sums those
 * into `spaces`. `EvaluateAtSpace` goes the other way: it finds the arc in `spaces`, solves for
 * the local time there, and evaluates position and derivative. With n points there are n - 1 arcs
 * and n spaces, and even an empty curve keeps the one space of 0.
 */
#include "core/math/curve.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/shared.h"

namespace Qel::Math {
namespace {

constexpr float kEndExtension = 0.9f;  ///< Of the last step, past the end of an open spline.
constexpr int kClosestSamples = 10;
constexpr float kClosestSampleStep = 0.04f;  ///< In local time.

void RequireIndex(int index, int count, std::string_view what) {
    if (index < 0 || index >= count) engine::Fail("The curve has no {} {}: it has {}", what, index, count);
}

/// One Catmull-Rom arc as a polynomial.
class Cubic {
public:
    // The coefficients are twice those of the polynomial, hence the halving in `At` and `SlopeAt`.
    // The arc runs from p[1] to p[2], and its slope at the start is (p[2] - p[0]) / 2.
    explicit Cubic(const std::array<QelVector3, 4>& p)
        : constant(2 * p[1]),
          linear(p[2] - p[0]),
          square(2 * p[0] - 5 * p[1] + 4 * p[2] - p[3]),
          cube(3 * p[1] - p[0] - 3 * p[2] + p[3]) {}

    QelVector3 At(float t) const { return 0.5f * (constant + linear * t + square * (t * t) + cube * (t * t * t)); }
    QelVector3 SlopeAt(float t) const { return 0.5f * (linear + square * (2 * t) + cube * (3 * t * t)); }

private:
    QelVector3 constant, linear, square, cube;
};

/// The local time that covers `distance` at `speed`; none where the curve stands still.
float TimeToCover(float distance, float speed) {
    return speed > 0 ? distance / speed : 0;
}

}  // namespace

// Shared by all curves. A change affects later measurements, while lengths already stored stay as
// they are.
Curve::Tuning& Curve::SharedTuning() {
    return engine::Shared<Tuning>();
}

Curve::Curve(Interpolation intType, bool isClosed, std::span<const QelVector3> points) : Curve(intType, isClosed) {
    BuildFromPointsList(points);
}

float Curve::GetArcLenght(int arc) const {
    RequireIndex(arc, ArcCount(), "arc");
    return arcLenghts[arc];
}

float Curve::GetSpaceAt(int index) const {
    RequireIndex(index, ArcCount() + 1, "point");
    return spaces[index];
}

QelVector3 Curve::operator[](int index) const {
    RequireIndex(index, Count(), "point");
    return points[index];
}

void Curve::BuildFromPointsList(std::span<const QelVector3> list) {
    points.assign(list.begin(), list.end());
    MeasureAll();
}

void Curve::Clear() {
    BuildFromPointsList({});
}

void Curve::Add(QelVector3 point) {
    points.push_back(point);
    if (Count() < 2) return;

    const int newArc = ArcCount();
    arcLenghts.push_back(0);
    spaces.push_back(0);
    // In a spline the new point also bends the arc before the new one, as the last of its four
    // neighbours, so measuring starts further back. The zeros pushed above are filled in here.
    Measure(intType == Interpolation::CatmullRom ? std::max(0, newArc - 2) : newArc, newArc);
}

void Curve::Insert(int index, QelVector3 point) {
    if (index != Count()) RequireIndex(index, Count(), "point");
    points.insert(points.begin() + index, point);
    MeasureAll();
}

void Curve::SetPoint(int index, QelVector3 point) {
    RequireIndex(index, Count(), "point");
    points[index] = point;
    // A spline arc depends on four points, so moving point 5 changes arcs 3 to 6; a linear curve
    // changes only arcs 4 and 5. The ends of a closed curve are separate entries, and the caller
    // has to move both.
    const int reach = intType == Interpolation::CatmullRom ? 2 : 1;
    Measure(index - reach, index + reach - 1);
}

void Curve::RemoveAt(int index) {
    RequireIndex(index, Count(), "point");
    points.erase(points.begin() + index);
    MeasureAll();
}

void Curve::MeasureAll() {
    arcLenghts.resize(std::max(0, Count() - 1));
    spaces.resize(arcLenghts.size() + 1);
    Measure(0, ArcCount() - 1);
}

void Curve::Measure(int first, int last) {
    const int arcs = ArcCount();
    int lowest = arcs;
    // The second limit keeps an arc from being measured twice on a short curve, and skips the loop
    // when there are no arcs, where the modulo would divide by zero. Of 5 arcs, index -1 wraps to
    // 4.
    for (int i = first; i <= last && i < first + arcs; ++i) {
        const int arc = (i % arcs + arcs) % arcs;
        arcLenghts[arc] = ComputeArcLength(arc, 0, 1);
        lowest = std::min(lowest, arc);
    }
    // A changed length shifts the start of all later arcs, so the sums are redone from the lowest
    // one measured.
    for (int arc = lowest; arc < arcs; ++arc) spaces[arc + 1] = spaces[arc] + arcLenghts[arc];
}

Curve::Neighbours Curve::NeighboursOf(int arc) const {
    RequireIndex(arc, Count(), "arc");
    const int last = Count() - 1;
    // In a closed spline of 5 points, point 4 repeats point 0: before arc 0 comes point 3, and
    // after arc 3 comes point 1. An open curve clamps, which doubles its end point.
    const auto at = [&](int index) {
        // The last point of a closed curve repeats the first, so stepping over the seam skips one.
        if (isClosed && index < 0) index = last - 1;
        if (isClosed && index == last + 1) index = intType == Interpolation::Linear ? 0 : 1;
        if (isClosed && index == last + 2) index = 1;
        return points[std::clamp(index, 0, last)];
    };
    return {at(arc - 1), at(arc), at(arc + 1), at(arc + 2)};
}

Curve::Neighbours Curve::ExtendedNeighboursOf(int arc) const {
    Neighbours p = NeighboursOf(arc);
    if (isClosed) return p;
    // A doubled end point would shorten the tangent. For points at 0, 10 and 20, p[0] becomes -9
    // and the starting slope 9.5, where doubling gives 5. Past the last point p[2] is made up too,
    // and must come before p[3], which builds on it.
    if (arc == 0) p[0] = p[1] + kEndExtension * (p[1] - p[2]);
    if (arc + 1 >= Count()) p[2] = p[1] + kEndExtension * (p[1] - p[0]);
    if (arc + 2 >= Count()) p[3] = p[2] + kEndExtension * (p[2] - p[1]);
    return p;
}

QelVector3 Curve::f0(int arc, float t) const {
    const Neighbours p = NeighboursOf(arc);
    switch (intType) {
        case Interpolation::Linear: return p[1] + (p[2] - p[1]) * t;
        case Interpolation::CatmullRom: return Cubic(p).At(t);
    }
    return QelVector3::zero;
}

QelVector3 Curve::f1(int arc, float t) const {
    switch (intType) {
        case Interpolation::Linear: {
            const Neighbours p = NeighboursOf(arc);
            return p[2] - p[1];
        }
        case Interpolation::CatmullRom: return Cubic(ExtendedNeighboursOf(arc)).SlopeAt(t);
    }
    return QelVector3::zero;
}

float Curve::ComputeArcLength(int arc, float tmin, float tmax) const {
    if (tmax < tmin) return -ComputeArcLength(arc, tmax, tmin);
    if (intType != Interpolation::CatmullRom) return (tmax - tmin) * Speed(arc, 0);

    // The same extended cubic as in `f1`, so that `Speed` is the rate at which this length grows,
    // as Newton's method needs.
    const Cubic cubic(ExtendedNeighboursOf(arc));
    const auto speed = [&](float t) { return cubic.SlopeAt(t).magnitude(); };
    // Far off the end of the arc the steps grow, so that the work stays bounded.
    constexpr float kMostSteps = 4096;
    // With the default step of 0.125, steps grow once the range exceeds 512: a range of 1024 takes
    // steps of 0.25.
    const float longestStep = QelMath::Max(SharedTuning().IntegrationDt, (tmax - tmin) / kMostSteps);
    float sum = 0;
    for (float t = tmin; t < tmax;) {
        const float h = QelMath::Min(tmax - t, longestStep);
        sum += h * (speed(t) + 4 * speed(t + h / 2) + speed(t + h)) / 6;  // Simpson's rule.
        // Where `t` is so large that adding the step rounds away, the loop would not end.
        if (t + h == t) break;
        t += h;
    }
    return sum;
}

float Curve::ComputeTimeFromSpace(int arc, float s) const {
    // Guards the divisions by the arc's length, and throws for a bad arc before `spaces` is read.
    if (GetArcLenght(arc) == 0) return 0;
    const float distance = s - spaces[arc];
    if (intType != Interpolation::CatmullRom) return distance / arcLenghts[arc];
    return SharedTuning().UseNewton ? TimeByNewton(arc, distance) : TimeByRungeKutta(arc, distance);
}

float Curve::TimeByNewton(int arc, float distance) const {
    const Tuning& tuning = SharedTuning();
    // The first guess assumes even speed. The loop may run out of iterations before the error is
    // within the tolerance.
    float t = distance / arcLenghts[arc];
    float low = 0, high = 1;
    for (int i = 0; i < tuning.IntegrationSteps; ++i) {
        const float excess = ComputeArcLength(arc, 0, t) - distance;
        if (QelMath::Abs(excess) < tuning.Error) break;

        // A step that would leave the bracket bisects it instead.
        const float next = t - excess / Speed(arc, t);
        // Too short a length makes `t` the lower bound, too long the upper. If `t` is 0.5, `low` 0
        // and `next` -0.1, the bisection gives 0.25. At zero speed `next` is infinite and bisects
        // as well.
        if (excess <= 0) {
            low = t;
            t = next >= high ? (high + t) / 2 : next;
        } else {
            high = t;
            t = next <= low ? (low + t) / 2 : next;
        }
    }
    return t;
}

float Curve::TimeByRungeKutta(int arc, float distance) const {
    const int steps = SharedTuning().IntegrationSteps;
    // Each slice of the distance adds the time it takes at the local speed, averaged over its
    // start, middle and end. At a steady speed of 10, a distance of 5 in 8 slices adds 0.0625 each
    // time, 0.5 in all.
    const auto stepAt = [&](float t) { return TimeToCover(distance / steps, Speed(arc, t)); };
    float t = 0;
    for (int i = 0; i < steps; ++i) {
        const float k1 = stepAt(t), k2 = stepAt(t + k1 / 2), k3 = stepAt(t + k2 / 2), k4 = stepAt(t + k3);
        t += (k1 + 2 * k2 + 2 * k3 + k4) / 6;
    }
    return t;
}

Curve::Evaluation Curve::EvaluateAtSpace(float s) const {
    RequireIndex(0, ArcCount(), "arc");
    const auto end = SharedTuning().LinearSearch ? std::ranges::find_if(spaces, [s](float at) { return at >= s; })
                                                 : std::ranges::lower_bound(spaces, s);
    // With spaces 0, 10 and 14, a distance of 10 gives arc 0 and 12 gives arc 1. The clamp sends
    // -3 to arc 0 and 20 to arc 1.
    const int arc = std::clamp(static_cast<int>(end - spaces.begin()) - 1, 0, ArcCount() - 1);
    const float t = ComputeTimeFromSpace(arc, s);
    return {f0(arc, t), f1(arc, t), arc, t};
}

float Curve::GetClosestSpace(QelVector3 point) const {
    RequireIndex(0, ArcCount(), "arc");

    // First the nearest straight segment between control points...
    int arc = 0;
    float roughTime = 0, nearest = engine::kInfinity;
    for (int i = 0; i < ArcCount(); ++i) {
        const QelVector3 segment = points[i + 1] - points[i];
        // The projection as a fraction of the segment: 1 along a segment of length 4 gives 4 / 16
        // = 0.25. Coinciding points give 0.
        const float u = TimeToCover(QelVector3::Dot(point - points[i], segment), segment.sqrMagnitude());
        const float sqrDistance = QelVector3::SqrDistance(point, points[i] + segment * engine::Clamp01(u));
        if (sqrDistance < nearest) nearest = sqrDistance, arc = i, roughTime = u;
    }

    // ...then a few samples of the curve itself, onward from there.
    float time = 0;
    nearest = engine::kInfinity;
    for (int i = 0; i < kClosestSamples; ++i) {
        // The samples reach 9 * 0.04 = 0.36 past the rough time, so 0.5 is searched up to 0.86.
        const float t = engine::Clamp01(roughTime + i * kClosestSampleStep);
        const float sqrDistance = QelVector3::SqrDistance(point, f0(arc, t));
        if (sqrDistance < nearest) nearest = sqrDistance, time = t;
    }
    // Takes local time as a share of the arc's length, which is exact on a linear arc and
    // approximate on a spline.
    return spaces[arc] + arcLenghts[arc] * time;
}

}  // namespace Qel::Math
