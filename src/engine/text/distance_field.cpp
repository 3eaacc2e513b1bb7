#include "engine/text/distance_field.h"

#include <algorithm>
#include <cmath>

#include "engine/base/math.h"

namespace engine {
namespace {

constexpr float kFar = 1e9f;

/// Replaces each cost on a line by the least of (a cost + the squared distance to it), in linear time: the answer is
/// the lower envelope of one parabola for each cell.
class EnvelopeSweep {
public:
    explicit EnvelopeSweep(int longestLine) : parabolas(longestLine) {}

    void Run(float* line, int count, int stride) {
        Parabola* const first = parabolas.data();
        Parabola* last = first;
        *last = {0, line[0], -kInfinity};
        for (int i = 1; i < count; ++i) {
            Parabola next{static_cast<float>(i), line[i * stride], 0};
            if (next.cost >= kFar) continue;
            while ((next.lowestFrom = Crossing(*last, next)) <= last->lowestFrom) --last;
            *++last = next;
        }
        const Parabola* lowest = first;
        for (int i = 0; i < count; ++i) {
            const auto x = static_cast<float>(i);
            while (lowest != last && lowest[1].lowestFrom < x) ++lowest;
            line[i * stride] = lowest->cost + (x - lowest->x) * (x - lowest->x);
        }
    }

private:
    struct Parabola {
        float x, cost, lowestFrom;
    };

    static float Crossing(const Parabola& a, const Parabola& b) {
        return (b.cost - a.cost + b.x * b.x - a.x * a.x) / (2 * (b.x - a.x));
    }

    std::vector<Parabola> parabolas;
};

/// For each pixel, the squared distance to the shape, or to its surroundings when `inverted`.
std::vector<float> SquaredDistances(const GrayImage& coverage, bool inverted) {
    std::vector<float> costs(coverage.pixels.size());
    std::ranges::transform(coverage.pixels, costs.begin(), [inverted](std::uint8_t pixel) {
        const int covered = inverted ? 255 - pixel : pixel;
        if (covered == 0) return kFar;
        // Partial coverage tells where in its pixel the edge runs.
        const float gap = covered < 128 ? 0.5f - static_cast<float>(covered) / 255 : 0;
        return gap * gap;
    });
    EnvelopeSweep sweep(std::max(coverage.width, coverage.height));
    for (int x = 0; x < coverage.width; ++x) sweep.Run(&costs[x], coverage.height, coverage.width);
    for (int y = 0; y < coverage.height; ++y) sweep.Run(&costs[y * coverage.width], coverage.width, 1);
    return costs;
}

}  // namespace

GrayImage MakeDistanceField(const GrayImage& coverage, int shrink, float spread) {
    GrayImage field{coverage.width / shrink, coverage.height / shrink};
    if (field.width == 0 || field.height == 0) return {};
    const std::vector<float> toShape = SquaredDistances(coverage, false);
    const std::vector<float> toSurroundings = SquaredDistances(coverage, true);

    std::vector<float> sums(field.width * field.height);
    for (int y = 0; y < field.height * shrink; ++y) {
        for (int x = 0; x < field.width * shrink; ++x) {
            const int source = y * coverage.width + x;
            sums[y / shrink * field.width + x / shrink] +=
                std::sqrt(toSurroundings[source]) - std::sqrt(toShape[source]);
        }
    }
    const float brightnessPerSum = 1 / (2 * spread * static_cast<float>(shrink * shrink * shrink));
    for (const float sum : sums) {
        field.pixels.push_back(static_cast<std::uint8_t>(RoundToInt(255 * Clamp01(0.5f + sum * brightnessPerSum))));
    }
    return field;
}

}  // namespace engine
