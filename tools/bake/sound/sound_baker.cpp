/*
 * Reads a recipe, mixes it and encodes the result as a WAV in memory before touching the output. A
 * recipe that fails therefore leaves an existing output file as it was.
 */
#include "sound/sound_baker.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "sound/mixdown.h"

namespace bake {
namespace {

std::string EncodeWav(const std::vector<sound::Samples>& channels, size_t sampleRate) {
    constexpr size_t kBytesPerSample = 2;
    constexpr size_t kFormatBytes = 16;
    // What follows the RIFF size field, up to the samples: 4 for WAVE, 24 for the format chunk, 8
    // for the head of the data chunk.
    constexpr size_t kHeaderBytes = 36;
    constexpr size_t kIntegerPcm = 1;
    const size_t frameBytes = channels.size() * kBytesPerSample;
    const size_t dataBytes = channels[0].size() * frameBytes;

    std::string wav = "RIFF";
    const auto put = [&wav](size_t value, size_t bytes) {
        // Low byte first, as WAV requires, whatever the machine's byte order.
        for (size_t i = 0; i < bytes; ++i) wav += static_cast<char>(value >> (8 * i));
    };
    put(kHeaderBytes + dataBytes, 4);
    wav += "WAVEfmt ";
    put(kFormatBytes, 4);
    put(kIntegerPcm, 2);
    put(channels.size(), 2);
    put(sampleRate, 4);
    put(sampleRate * frameBytes, 4);
    put(frameBytes, 2);
    put(kBytesPerSample * 8, 2);
    wav += "data";
    put(dataBytes, 4);
    for (size_t frame = 0; frame < channels[0].size(); ++frame) {
        for (const sound::Samples& samples : channels) {
            // The cast wraps negative values into two's complement: -1 becomes 65535. Samples have
            // to stay within -1..1, which the mixdown's ceiling of 0.84 sees to.
            put(static_cast<uint16_t>(std::lround(samples[frame] * INT16_MAX)), kBytesPerSample);
        }
    }
    return wav;
}

std::string Synthesise(const std::filesystem::path& source) {
    try {
        const sound::Recipe recipe = sound::ReadRecipe(source);
        return EncodeWav(sound::MixDown(recipe), static_cast<size_t>(recipe.sampleRate));
    } catch (const std::exception& error) {
        throw std::runtime_error(fmt::format("{}: {}", source.string(), error.what()));
    }
}

}  // namespace

void BakeSound(const std::filesystem::path& source, const std::filesystem::path& output) {
    const std::string wav = Synthesise(source);
    if (output.has_parent_path()) std::filesystem::create_directories(output.parent_path());
    std::ofstream file(output, std::ios::binary);
    // Flushing first brings out errors that buffering would hide until the file closes.
    if (!(file << wav).flush()) throw std::runtime_error(fmt::format("{}: cannot be written", output.string()));
}

}  // namespace bake
