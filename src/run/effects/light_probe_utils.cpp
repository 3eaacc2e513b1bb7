/*
 * Adds lights to probes held as one flat array of harmonic coefficients, and reduces each probe to
 * a single light and an ambient per colour channel. The adding functions build nine harmonics for
 * white light, and `Add` tints them and sums them into the probe, so lights pile up until a reset.
 * Extraction goes the other way, one channel at a time.
 */
#include "run/effects/light_probe_utils.h"

#include <algorithm>
#include <array>
#include <span>

namespace Qel::Core::LightProbeUtils {
namespace {

using engine::Vec3;
using Harmonics = std::array<float, kHarmonics>;

constexpr float kRootPi = 1.772454f;
constexpr float kLobeShare = 16.0f / 17;
constexpr float kPointFalloff = 25;
constexpr float kTestIntensity = 0.125f, kFitScale = 0.873338f;

/// A white light from that direction.
Harmonics Project(Vec3 d, float intensity) {
    // The order is one constant, three linear terms in y, z, x, and five quadratic ones. `Extract`
    // relies on this order and on the signs.
    Harmonics basis{0.282095f,
                    -0.488603f * d.y,
                    0.488603f * d.z,
                    -0.488603f * d.x,
                    1.092548f * d.x * d.y,
                    -1.092548f * d.y * d.z,
                    0.946175f * (d.z * d.z - 1.0f / 3),
                    -1.092548f * d.x * d.z,
                    0.546274f * (d.x * d.x - d.y * d.y)};
    for (float& value : basis) value *= 2 * intensity * engine::kPi * kLobeShare;
    return basis;
}

int CountOf(const Probes& probes) {
    return static_cast<int>(probes.First.size()) / kCoefficientsPerProbe;
}

/// Empty for an index that names no probe.
std::span<float> CoefficientsOf(Probes& probes, int index) {
    // The empty span makes `Add` and `ResetProbe` do nothing, with no test of their own.
    if (index < 0 || index >= CountOf(probes)) return {};
    return std::span(probes.First).subspan(index * kCoefficientsPerProbe, kCoefficientsPerProbe);
}

void Add(engine::Color color, const Harmonics& light, std::span<float> probe) {
    const std::array channels{color.r, color.g, color.b};
    // Channels vary fastest: coefficient 7 is channel 1 (green) of harmonic 2.
    for (std::size_t i = 0; i < probe.size(); ++i) probe[i] += channels[i % kChannels] * light[i / kChannels];
}

void Extract(const Harmonics& channel, ExtractedDirLights& lights) {
    // The linear terms are proportional to the light's direction, so undoing their order and signs
    // gives it back.
    const Vec3 direction = engine::Normalized(Vec3(-channel[3], -channel[1], channel[2]));
    const Harmonics test = Project(direction, kTestIntensity);
    float likeness = 0;
    // Starts at 1, because the constant term is the same from every direction and says nothing
    // about the light.
    for (int k = 1; k < kHarmonics; ++k) likeness += test[k] * channel[k];
    const float intensity = kFitScale * likeness;

    lights.Directions.push_back(direction);
    lights.Intensities.push_back(intensity);
    // What the constant term holds beyond the light's share; nothing keeps it from going below
    // zero.
    lights.Ambients.push_back((channel[0] - intensity * kLobeShare * kRootPi / 2) * kRootPi / 2);
}

}  // namespace

Probes AllocateProbes(int count) {
    // A negative count gives no probes. The positions are for the caller to fill in before adding
    // point lights.
    const auto size = static_cast<std::size_t>(std::max(count, 0));
    return {std::vector<float>(size * kCoefficientsPerProbe), std::vector<Vec3>(size)};
}

void ResetProbe(Probes& probes, int index) {
    std::ranges::fill(CoefficientsOf(probes, index), 0.0f);
}

void ResetProbes(Probes& probes) {
    // The positions stay, so the same probes can be lit anew.
    std::ranges::fill(probes.First, 0.0f);
}

void AddAmbientLight(engine::Color color, Probes& probes, int index) {
    // Only the constant harmonic is given; the other eight are zero, so the light has no
    // direction.
    Add(color, {2 * kRootPi}, CoefficientsOf(probes, index));
}

void AddDirectionalLight(engine::Color color, Vec3 direction, float intensity, Probes& probes, int index) {
    Add(color, Project(direction, intensity), CoefficientsOf(probes, index));
}

void AddPointLight(engine::Color color, Vec3 position, float range, float intensity, Probes& probes, int index) {
    // The position is read before `CoefficientsOf` can reject the index, so it is tested here, and
    // a range of 0 would divide by zero.
    if (index < 0 || index >= std::ssize(probes.Second) || range == 0) return;
    const Vec3 toLight = position - probes.Second[index];
    // At half the range this is 1 + 25 / 4 = 7.25. Light beyond the range grows weaker but is not
    // cut off.
    const float falloff = 1 + kPointFalloff * glm::dot(toLight, toLight) / (range * range);
    AddDirectionalLight(color, engine::Normalized(toLight), intensity / falloff, probes, index);
}

ExtractedDirLights ExtractDirectionalLights(const Probes& probes) {
    ExtractedDirLights lights;
    for (int probe = 0; probe < CountOf(probes); ++probe) {
        for (int channel = 0; channel < kChannels; ++channel) {
            Harmonics values;
            for (int k = 0; k < kHarmonics; ++k) {
                // Gathers every third value into one channel's nine harmonics.
                values[k] = probes.First[probe * kCoefficientsPerProbe + k * kChannels + channel];
            }
            Extract(values, lights);
        }
    }
    return lights;
}

}  // namespace Qel::Core::LightProbeUtils
