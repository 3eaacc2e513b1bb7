#include "engine/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kRoundingRoom = 0.9999f;  ///< An average of gains can round up past the least of them.
constexpr float kTenthDb = 0.988553f, kOneDb = 0.891251f;

}  // namespace

Limiter::Limiter(int sampleRate, Settings settings)
    : settings(settings),
      rate(sampleRate),
      releasePerFrame(1 - std::exp(-1 / (settings.releaseSeconds * static_cast<float>(sampleRate)))) {
    const auto frames = std::max<size_t>(std::lround(settings.lookAheadSeconds * static_cast<float>(sampleRate)), 1);
    delayed.assign(frames * 2, 0);
    // A frame goes out as many frames late as the look-ahead; the gain is settled over one frame more, so that every
    // gain averaged for it has seen it come in.
    released.assign(frames + 1, 1);
    least.assign(frames + 1, 1);
}

void Limiter::Process(std::span<float> samples) {
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        const float loudest = std::max(std::abs(samples[i]), std::abs(samples[i + 1]));
        const float wanted = loudest > settings.ceiling ? settings.ceiling * kRoundingRoom / loudest : 1;
        const float outLeft = delayed[nextDelayed * 2], outRight = delayed[nextDelayed * 2 + 1];
        delayed[nextDelayed * 2] = samples[i];
        delayed[nextDelayed * 2 + 1] = samples[i + 1];
        nextDelayed = (nextDelayed + 1) % (delayed.size() / 2);
        gain = NextGain(wanted);
        next = (next + 1) % released.size();
        held.overTenthDb += gain < kTenthDb;
        held.overOneDb += gain < kOneDb;
        samples[i] = outLeft * gain;
        samples[i + 1] = outRight * gain;
    }
}

/// The least gain over the look-ahead goes down at once and up slowly; its average over the look-ahead then comes
/// down smoothly, and every value averaged is at most the gain that the frame going out needs.
float Limiter::NextGain(float wanted) {
    lastReleased = std::min(wanted, lastReleased + (1 - lastReleased) * releasePerFrame);
    released[next] = lastReleased;
    least[next] = *std::ranges::min_element(released);
    float sum = 0;
    for (const float value : least) sum += value;
    return sum / static_cast<float>(least.size());
}

}  // namespace engine
