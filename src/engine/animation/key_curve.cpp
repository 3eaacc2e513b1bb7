/*
 * Evaluates a cubic Hermite curve through keys and reads such curves from content. The constructor
 * sorts the keys by time, which the binary search in Evaluate depends on. SmoothTangents needs a
 * key's neighbours, so the reader calls it only once the whole curve is built.
 */
#include "engine/animation/key_curve.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/node.h"
#include "engine/base/math.h"

namespace engine {
namespace {

float Slope(const CurveKey& from, const CurveKey& to) {
    // Keys at the same time have no slope between them; 0 avoids dividing by zero.
    return to.time > from.time ? (to.value - from.value) / (to.time - from.time) : 0;
}

}  // namespace

KeyCurve::KeyCurve(std::vector<CurveKey> unsorted) : keys(std::move(unsorted)) {
    std::ranges::stable_sort(keys, {}, &CurveKey::time);
}

float KeyCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    const auto next = std::ranges::upper_bound(keys, time, {}, &CurveKey::time);
    if (next == keys.begin()) return keys.front().value;
    if (next == keys.end()) return keys.back().value;

    const CurveKey& from = next[-1];
    const CurveKey& to = *next;
    // An infinite tangent would turn the sum below into infinity or NaN.
    if (std::isinf(from.outTangent) || std::isinf(to.inTangent)) return from.value;
    const float span = to.time - from.time;
    const float t = (time - from.time) / span;
    const float rest = 1 - t;
    // The first part eases between the values with level ends, and the second bends it to the
    // tangents. From (0, 0) to (2, 4) with both tangents 2, time 0.5 gives 0.625 + 0.375 = 1,
    // which is on the straight line.
    return LerpUnclamped(from.value, to.value, t * t * (3 - 2 * t)) +
           span * t * rest * (from.outTangent * rest - to.inTangent * t);
}

void KeyCurve::SmoothTangents(std::size_t index, float bias) {
    if (index >= keys.size()) Fail("A curve of {} keys has no key {}", keys.size(), index);
    if (keys.size() < 2) return;
    // `before` and `after` are the keys that start the spans on either side. The first and last
    // key have only one span, so both name it, and `bias` makes no difference there.
    const std::size_t before = index == 0 ? 0 : index - 1;
    const std::size_t after = std::min(index, keys.size() - 2);
    keys[index].inTangent = keys[index].outTangent =
        Lerp(Slope(keys[before], keys[before + 1]), Slope(keys[after], keys[after + 1]), (bias + 1) / 2);
}

void ReadContent(const Node& node, Loader&, KeyCurve& curve) {
    std::vector<CurveKey> keys;
    std::vector<std::size_t> withoutTangents;
    for (const Node& key : node.Items()) {
        const auto numbers = key.Items();
        if (numbers.size() != 2 && numbers.size() != 4) key.Fail("a key is [time, value] or [time, value, in, out]");
        CurveKey read{numbers[0].AsFloat(), numbers[1].AsFloat()};
        if (!keys.empty() && read.time < keys.back().time) key.Fail("keys go in the order of their times");
        if (numbers.size() == 2) {
            // The index still holds after the constructor's sort, which is stable and finds the
            // times in order already.
            withoutTangents.push_back(keys.size());
        } else {
            read.inTangent = numbers[2].AsFloat();
            read.outTangent = numbers[3].AsFloat();
        }
        keys.push_back(read);
    }
    curve = KeyCurve(std::move(keys));
    for (const std::size_t index : withoutTangents) curve.SmoothTangents(index);
}

}  // namespace engine
