#pragma once

#include <vector>

#include "core/collections/tuple.h"
#include "engine/base/math.h"

/// Light probes as second-order spherical harmonics. An index that names no probe is ignored.
namespace Qel::Core::LightProbeUtils {

inline constexpr int kChannels = 3, kHarmonics = 9;
inline constexpr int kCoefficientsPerProbe = kChannels * kHarmonics;

/// The coefficients, at `27 * probe + 3 * harmonic + channel`, and the probes' positions.
using Probes = Tuple<std::vector<float>, std::vector<engine::Vec3>>;

/// The one light and the ambient that best stand for a probe, at `3 * probe + channel`.
struct ExtractedDirLights {
    std::vector<engine::Vec3> Directions;
    std::vector<float> Intensities, Ambients;
};

Probes AllocateProbes(int count);
void ResetProbe(Probes& probes, int index);
void ResetProbes(Probes& probes);

void AddAmbientLight(engine::Color color, Probes& probes, int index);
/// `direction` is a unit vector towards the light.
void AddDirectionalLight(engine::Color color, engine::Vec3 direction, float intensity, Probes& probes, int index);
/// At `range` it has fallen to 1/26.
void AddPointLight(engine::Color color, engine::Vec3 position, float range, float intensity, Probes& probes, int index);

ExtractedDirLights ExtractDirectionalLights(const Probes& probes);

}  // namespace Qel::Core::LightProbeUtils
