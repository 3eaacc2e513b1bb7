#pragma once

#include <cstddef>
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

/// What a WAV file holds, read from its headers alone.
struct WavShape {
    int sampleRate = 44100;
    int channels = 1;
    std::size_t sampleCount = 0;  ///< Of all channels together.

    float Seconds() const { return static_cast<float>(sampleCount) / static_cast<float>(sampleRate * channels); }
    /// Once decoded to 16 bits.
    std::size_t DecodedBytes() const { return sampleCount * sizeof(int16_t); }
};

/// Both read mono or stereo WAV with integer samples of 8 to 32 bits, and throw std::runtime_error on anything else.
WavShape InspectWav(std::string_view bytes);
Pcm DecodeWav(std::string_view bytes);

}  // namespace engine
