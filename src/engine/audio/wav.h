#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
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
    std::size_t sampleBytes = 2;  ///< Of one sample, as it stands in the file.
    std::size_t dataOffset = 0;   ///< Where the samples begin in the file.

    std::size_t Frames() const { return sampleCount / static_cast<std::size_t>(channels); }
    float Seconds() const { return static_cast<float>(sampleCount) / static_cast<float>(sampleRate * channels); }
    /// Once decoded to 16 bits.
    std::size_t DecodedBytes() const { return sampleCount * sizeof(int16_t); }
};

/// All three read mono or stereo WAV with integer samples of 8 to 32 bits, and throw std::runtime_error on anything
/// else.
WavShape InspectWav(std::string_view bytes);
Pcm DecodeWav(std::string_view bytes);

/// Reads a WAV file from the disk a stretch at a time: its headers when it opens, and then only the samples asked
/// for, so that a long sound never needs to be held whole.
class WavReader {
public:
    /// Throws std::runtime_error on a file that can't be read or isn't one of the WAV files above.
    explicit WavReader(const std::filesystem::path& file);

    const WavShape& Shape() const { return shape; }
    /// Decodes to 16 bits the frames from `firstFrame` on that fill `samples`, up to the end of the file, and gives
    /// the number of frames read. A file cut short since it was opened reads as silence, so this never throws.
    std::size_t Read(std::size_t firstFrame, std::span<int16_t> samples);

private:
    std::ifstream in;
    WavShape shape;
    std::vector<char> bytes;  ///< Of the last stretch read.
};

}  // namespace engine
