/*
 * Runs a stage frame by frame, pulls each frame's mix out of the shared audio system and reduces
 * it to loudness, peak and pitch. Samples lie left, right, left, right, so the measuring code
 * walks them in pairs. The other half builds WAV files in memory, for a test to give the game as
 * sounds of known pitch and level.
 */
#include "support/hearing.h"

#include "engine/audio/audio_system.h"

namespace test {
namespace {

constexpr int kFileRate = 22050;
constexpr double kSettleSeconds = 0.06;

// Lowest byte first, as WAV wants it: 22050 is 0x5622, so two bytes give 0x22, 0x56. A negative
// sample wraps on its way into `size_t`, and its low two bytes are still the right 16-bit value.
std::string Bytes(size_t value, int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += static_cast<char>(value >> (8 * i));
    return bytes;
}

}  // namespace

std::vector<float> Record(Stage& stage, double seconds) {
    std::vector<float> samples;
    for (long frame = std::lround(seconds / Stage::kFrameSeconds); frame > 0; --frame) {
        stage.Frames();
        const std::vector<float> mixed = engine::Shared<engine::AudioSystem>().Mix(Stage::kFrameSeconds);
        samples.insert(samples.end(), mixed.begin(), mixed.end());
    }
    return samples;
}

float LargestStep(const std::vector<float>& samples) {
    float largest = 0;
    // Two back is the same side one frame earlier; one back would compare left with right.
    for (size_t i = 2; i < samples.size(); ++i) largest = std::max(largest, std::abs(samples[i] - samples[i - 2]));
    return largest;
}

void UseLoopback(engine::ApplicationSettings& settings) {
    settings.sound = engine::SoundMode::Loopback;
}

Heard Listen(Stage& stage, double seconds) {
    Record(stage, kSettleSeconds);
    const std::vector<float> samples = Record(stage, seconds);
    const float frames = static_cast<float>(samples.size()) / 2;
    float left = 0, right = 0, peak = 0;
    int waves = 0;
    for (size_t i = 0; i < samples.size(); i += 2) {
        peak = std::max({peak, std::abs(samples[i]), std::abs(samples[i + 1])});
        left += samples[i] * samples[i];
        right += samples[i + 1] * samples[i + 1];
        // Counts the left side's upward crossings of zero, one a wave. A 440 Hz tone makes about
        // 88 in 0.2 seconds, and 88 / 0.2 is 440; one crossing more or less shifts the result by 5
        // Hz.
        if (i > 0 && samples[i - 2] < 0 && samples[i] >= 0) ++waves;
    }
    return {std::sqrt(left / frames), std::sqrt(right / frames), peak, static_cast<float>(waves / seconds)};
}

std::string WavFile(std::string_view data, int bits, int channels, int rate) {
    const size_t frameBytes = channels * bits / 8;
    // The 36 is what follows the size field besides the samples: 4 for "WAVE", 24 for the format
    // chunk and 8 for the data chunk's head.
    return "RIFF" + Bytes(36 + data.size(), 4) + "WAVEfmt " + Bytes(16, 4) + Bytes(1, 2) + Bytes(channels, 2) +
           Bytes(rate, 4) + Bytes(rate * frameBytes, 4) + Bytes(frameBytes, 2) + Bytes(bits, 2) + "data" +
           Bytes(data.size(), 4) + std::string(data);
}

std::string ToneFile(float hz, float seconds) {
    std::string data;
    for (int i = 0; i < seconds * kFileRate; ++i) {
        data += Bytes(std::lround(INT16_MAX / 2 * std::sin(2.0 * engine::kPi * hz * i / kFileRate)), 2);
    }
    return WavFile(data, 16, 1, kFileRate);
}

}  // namespace test
