/*
 * Draws repeatable numbers from one 64-bit state. `Bits` advances it and the other draws are built
 * on `Bits`, so adding, removing or reordering calls changes what follows.
 */
#include "engine/platform/random.h"

#include <bit>

#include "engine/scene/shared.h"

namespace engine {

namespace {

// A linear congruential state whose output is permuted by its own top bits.
constexpr std::uint64_t kMultiplier = 6364136223846793005;
constexpr std::uint64_t kIncrement = 1442695040888963407;

}  // namespace

void RandomSource::Seed(std::uint64_t seed) {
    state = (seed + kIncrement) * kMultiplier + kIncrement;
}

std::uint32_t RandomSource::Bits() {
    const std::uint64_t old = state;
    state = old * kMultiplier + kIncrement;
    return std::rotr(static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27), static_cast<int>(old >> 59));
}

int RandomSource::Int(int low, int high) {
    const std::int64_t span = std::int64_t{high} - low;
    // Multiply and shift scale 32 bits to the span: from 0 to 10, a draw of 2^31 gives 5 and the
    // largest gives 9. The 64-bit span keeps even the widest ends from overflowing.
    const auto offset = static_cast<std::int64_t>(Bits() * static_cast<std::uint64_t>(std::abs(span)) >> 32);
    return static_cast<int>(span < 0 ? low - offset : low + offset);
}

float RandomSource::Float(float low, float high) {
    constexpr std::uint32_t kLargest = (1u << 24) - 1;
    // A float holds 24-bit whole numbers exactly, so the largest share is exactly 1.
    const float share = static_cast<float>(Bits() >> 8) / kLargest;
    return Clamp(low + (high - low) * share, std::min(low, high), std::max(low, high));
}

Vec2 RandomSource::InsideUnitCircle() {
    // Corners of the square are drawn again, so the number of draws used varies.
    while (true) {
        const Vec2 point{Float(-1, 1), Float(-1, 1)};
        if (glm::dot(point, point) <= 1) return point;
    }
}

Vec3 RandomSource::InsideUnitSphere() {
    while (true) {
        const Vec3 point{Float(-1, 1), Float(-1, 1), Float(-1, 1)};
        if (glm::dot(point, point) <= 1) return point;
    }
}

Vec3 RandomSource::OnUnitSphere() {
    // Equal slices of height have equal area on a sphere, so an even height spreads points evenly.
    const float height = Float(-1, 1), angle = Float(0, 2 * kPi), radius = std::sqrt(1 - height * height);
    return {radius * std::cos(angle), height, radius * std::sin(angle)};
}

RandomSource& Random() {
    return Shared<RandomSource>();
}

}  // namespace engine
