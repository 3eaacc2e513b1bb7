#pragma once

#include <vector>

#include "engine/base/math.h"

namespace engine {

/// The value at `t` of steps that are spread evenly from 0 to 1, or `fallback` when there are none.
template <class T>
T SampleRamp(const std::vector<T>& steps, float t, const T& fallback) {
    if (steps.size() < 2) return steps.empty() ? fallback : steps[0];
    const float place = Clamp01(t) * static_cast<float>(steps.size() - 1);
    const std::size_t below = std::min<std::size_t>(TruncateToInt(place), steps.size() - 2);
    return Lerp(steps[below], steps[below + 1], place - static_cast<float>(below));
}

}  // namespace engine
