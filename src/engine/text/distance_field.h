#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// One byte a pixel, rows from the top.
struct GrayImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

/// Turns the coverage of a shape into its signed distance field, `shrink` times smaller on each side. The edge lies
/// at half brightness; white is `spread` pixels of the result inside it and black as far outside.
GrayImage MakeDistanceField(const GrayImage& coverage, int shrink, float spread);

}  // namespace engine
