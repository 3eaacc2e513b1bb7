#pragma once

#include "support/stage.h"

namespace test {

/// For a stage whose sound the test wants to hear: `Stage stage{UseLoopback};`
void UseLoopback(engine::ApplicationSettings& settings);

struct Heard {
    float Level() const { return (left + right) / 2; }
    bool IsSilent() const { return Level() < 1e-4f; }

    float left = 0, right = 0;  ///< RMS.
    float peak = 0;             ///< Of either side.
    float hz = 0;               ///< By counting waves, so true of a single tone only.
};

/// Gives the mixer a moment to settle on the last change, then runs frames for `seconds` and measures the mix.
Heard Listen(Stage& stage, double seconds = 0.2);
/// Runs frames for `seconds` and gives what was mixed, left and right interleaved.
std::vector<float> Record(Stage& stage, double seconds);
/// The largest step of either side from one frame to the next: a click stands out as one far above a sound's own.
float LargestStep(const std::vector<float>& samples);

std::string WavFile(std::string_view data, int bits, int channels, int rate = 22050);
/// A WAV file of a sine wave at half of full scale.
std::string ToneFile(float hz, float seconds);

}  // namespace test
