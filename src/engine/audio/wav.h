#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

/// Decoded sound.
struct Pcm {
    int sampleRate = 44100;
    int channels = 1;              ///< 1 or 2.
    std::vector<int16_t> samples;  ///< Channels interleaved.

    float Seconds() const { return static_cast<float>(samples.size()) / static_cast<float>(sampleRate * channels); }
};

/// Reads mono or stereo WAV with integer samples of 8 to 32 bits. Throws std::runtime_error on anything else.
Pcm DecodeWav(std::string_view bytes);

}  // namespace engine
