#pragma once

#include <algorithm>
#include <optional>
#include <string>

#include "engine/base/log.h"

namespace Qel::Core {

/// The values from a start up to, but not including, an end. Either bound may be missing.
template <class T>
class Interval {
public:
    static Interval Create(T start, T end) { return CreateInternal(start, true, end, true); }
    static Interval CreateLowerBound(T start) { return CreateInternal(start, true, T(), false); }
    static Interval CreateUpperBound(T end) { return CreateInternal(T(), false, end, true); }
    static Interval CreateNoBounds() { return {}; }

    bool HasStart() const { return start.has_value(); }
    bool HasEnd() const { return end.has_value(); }
    /// A missing bound reads as `T()`.
    T Start() const { return start.value_or(T()); }
    T End() const { return end.value_or(T()); }

    bool IsInRange(const T& item) const { return !(start && item < *start) && (!end || item < *end); }

    /// May give `End()`, although that is not in range.
    T Clamp(const T& value) const {
        if (start && value < *start) return *start;
        return end && *end < value ? *end : value;
    }

    /// Intervals that only touch count, so that they can be merged.
    bool Overlaps(const Interval& other) const {
        return (!start && !other.start) || HoldsBoundOf(other) || other.HoldsBoundOf(*this);
    }

    /// Throws `engine::Error` unless they overlap.
    static Interval Merge(const Interval& a, const Interval& b) {
        if (!a.Overlaps(b)) engine::Fail("Interval ranges do not overlap.");
        return CreateInternal(std::min(a.Start(), b.Start()), a.start && b.start, std::max(a.End(), b.End()),
                              a.end && b.end);
    }

    std::string ToString() const {
        return fmt::format("[{}, {}]", start ? fmt::format("{}", *start) : "-Inf",
                           end ? fmt::format("{}", *end) : "+Inf");
    }

private:
    static Interval CreateInternal(T start, bool hasStart, T end, bool hasEnd) {
        Interval interval;
        if (hasStart) interval.start = start;
        if (hasEnd) interval.end = end;
        return interval;
    }

    bool HoldsBoundOf(const Interval& other) const {
        return (other.start && IsInRange(*other.start)) || (other.end && IsInRange(*other.end));
    }

    std::optional<T> start, end;
};

}  // namespace Qel::Core
