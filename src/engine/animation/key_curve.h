#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace engine {

class Loader;
class Node;

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;   ///< The slope with which the curve arrives.
    float outTangent = 0;  ///< The slope with which it leaves. An infinite tangent makes the span a step.
};

/// A cubic through keys, level before the first and after the last.
/// Content writes a list of `[time, value]`, which is smoothed, or of `[time, value, inTangent, outTangent]`.
class KeyCurve {
public:
    KeyCurve() = default;
    /// The keys may come in any order.
    explicit KeyCurve(std::vector<CurveKey> keys);

    /// 0 when there are no keys.
    float Evaluate(float time) const;

    std::span<const CurveKey> Keys() const { return keys; }
    bool Empty() const { return keys.empty(); }
    /// The time of the last key.
    float EndTime() const { return keys.empty() ? 0 : keys.back().time; }

    /// Gives a key one slope on both sides, between those of the lines to its neighbours. `bias` runs from -1 (the
    /// line from the previous key) through 0 (their mean) to 1 (the line to the next).
    void SmoothTangents(std::size_t index, float bias = 0);

private:
    std::vector<CurveKey> keys;
};

void ReadContent(const Node& node, Loader& loader, KeyCurve& curve);

}  // namespace engine
