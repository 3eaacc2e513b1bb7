#pragma once

#include <cstdint>

#include "engine/base/math.h"

namespace engine {

/// The same seed gives the same draws on every machine.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 0) { Seed(seed); }
    void Seed(std::uint64_t seed);

    std::uint32_t Bits();
    /// From `low` up to but not including `high`; `low` when they are equal. Swapped ends keep `high` excluded.
    int Int(int low, int high);
    /// Both ends included.
    float Float(float low = 0, float high = 1);
    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();

private:
    std::uint64_t state = 0;
};

/// The running application's source, for the game's rules. What only shows or sounds keeps a source of its own, so
/// that drawing never changes the game.
RandomSource& Random();

}  // namespace engine
