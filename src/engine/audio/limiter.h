#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace engine {

/// Holds the mix under a ceiling, so that sounds that meet at their loudest never clip. It looks a little ahead and
/// lowers the gain smoothly before a peak arrives, for both channels at once, so that the picture of the sound stays
/// where it was; then lets the gain back up slowly.
class Limiter {
public:
    struct Settings {
        float ceiling = 0.79f;            ///< Of full scale: -2 dB, which leaves room for what lies between samples.
        float lookAheadSeconds = 0.002f;  ///< Also how late the sound comes out.
        float releaseSeconds = 0.25f;     ///< For the gain to come most of the way back.
    };

    Limiter(int sampleRate, Settings settings);
    explicit Limiter(int sampleRate) : Limiter(sampleRate, Settings()) {}

    /// The frames that went out held down since the last call, by more than 0.1 dB and by more than 1 dB.
    struct Held {
        std::int64_t overTenthDb = 0;  ///< Wide enough for however long the speakers play without anyone asking.
        std::int64_t overOneDb = 0;
    };

    /// Left and right interleaved, in place.
    void Process(std::span<float> samples);
    Held TakeHeld() { return std::exchange(held, {}); }
    int Rate() const { return rate; }
    /// In frames.
    int Latency() const { return static_cast<int>(delayed.size() / 2); }
    /// The gain that the last frame went out with: 1 when nothing was held down.
    float Gain() const { return gain; }

private:
    float NextGain(float wanted);

    Settings settings;
    int rate;
    float releasePerFrame;
    std::vector<float> delayed;   ///< The frames that have come in and not yet gone out, left and right.
    std::vector<float> released;  ///< The wanted gain of each of those, let up slowly after a peak.
    std::vector<float> least;     ///< The least of `released` over the look-ahead, for each of those.
    size_t nextDelayed = 0;       ///< The oldest frame in `delayed`,
    size_t next = 0;              ///< and the oldest gain in the other two.
    float lastReleased = 1;
    float gain = 1;
    Held held;
};

}  // namespace engine
