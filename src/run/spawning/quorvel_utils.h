#pragma once

#include <ranges>
#include <utility>

#include "engine/platform/random.h"

namespace QuorvelUtils {

/// From world units to the metres that the player is shown, and back.
inline constexpr float ToQuorvelMeters = 0.6666667f;
inline constexpr float ToRealMeters = 1.5f;

/// Every order is as likely as any other.
template <std::ranges::random_access_range Items>
void Shuffle(Items& items) {
    const int count = static_cast<int>(std::ranges::size(items));
    for (int i = 0; i < count - 1; ++i) std::swap(items[i], items[engine::Random().Int(i, count)]);
}

}  // namespace QuorvelUtils
