#include "engine/audio/wav.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace engine {
namespace {

constexpr size_t kFileHeaderBytes = 12;
constexpr size_t kChunkHeaderBytes = 8;
constexpr uint32_t kIntegerEncoding = 1;
constexpr uint32_t kExtendedEncoding = 0xFFFE;
constexpr uint32_t kHighestSampleRate = 384000;

uint32_t LittleEndian(std::string_view bytes, size_t offset, size_t count) {
    if (offset + count > bytes.size()) throw std::runtime_error("the WAV file is cut short");
    uint32_t value = 0;
    while (count-- > 0) value = value << 8 | static_cast<uint8_t>(bytes[offset + count]);
    return value;
}

std::string_view FindChunk(std::string_view bytes, std::string_view id) {
    for (size_t offset = kFileHeaderBytes;;) {
        const size_t size = LittleEndian(bytes, offset + id.size(), 4);
        const std::string_view body = bytes.substr(offset + kChunkHeaderBytes, size);
        if (body.size() < size) throw std::runtime_error("the WAV file is cut short");
        if (bytes.substr(offset, id.size()) == id) return body;
        offset += kChunkHeaderBytes + size + size % 2;
    }
}

int16_t ToSixteenBits(std::string_view sample) {
    if (sample.size() == 1) return static_cast<int16_t>((static_cast<uint8_t>(sample[0]) - 128) * 256);
    return static_cast<int16_t>(LittleEndian(sample, sample.size() - 2, 2));
}

/// The format's fields, and the samples as they stand in the file.
struct Layout {
    WavShape shape;
    size_t sampleBytes = 0;
    std::string_view data;
};

Layout Read(std::string_view bytes) {
    if (bytes.size() < kFileHeaderBytes || !bytes.starts_with("RIFF") || bytes.substr(8, 4) != "WAVE") {
        throw std::runtime_error("not a WAV file");
    }
    const std::string_view format = FindChunk(bytes, "fmt ");
    uint32_t encoding = LittleEndian(format, 0, 2);
    if (encoding == kExtendedEncoding) encoding = LittleEndian(format, 24, 2);
    const uint32_t channels = LittleEndian(format, 2, 2);
    const uint32_t sampleRate = LittleEndian(format, 4, 4);
    const uint32_t bits = LittleEndian(format, 14, 2);
    if (encoding != kIntegerEncoding || bits == 0 || bits > 32 || bits % 8 != 0) {
        throw std::runtime_error("the samples must be integers of 8, 16, 24 or 32 bits");
    }
    if (channels != 1 && channels != 2) throw std::runtime_error("the sound must be mono or stereo");
    if (sampleRate == 0 || sampleRate > kHighestSampleRate) throw std::runtime_error("the sample rate is out of range");

    Layout layout{{static_cast<int>(sampleRate), static_cast<int>(channels), 0}, bits / 8, FindChunk(bytes, "data")};
    layout.shape.sampleCount = layout.data.size() / (layout.sampleBytes * channels) * channels;
    if (layout.shape.sampleCount == 0) throw std::runtime_error("the sound has no samples");
    return layout;
}

}  // namespace

WavShape InspectWav(std::string_view bytes) {
    return Read(bytes).shape;
}

Pcm DecodeWav(std::string_view bytes) {
    const Layout layout = Read(bytes);
    Pcm pcm{layout.shape.sampleRate, layout.shape.channels, {}};
    pcm.samples.resize(layout.shape.sampleCount);
    if (layout.sampleBytes == sizeof(int16_t) && std::endian::native == std::endian::little) {
        std::memcpy(pcm.samples.data(), layout.data.data(), pcm.samples.size() * layout.sampleBytes);
    } else {
        for (size_t i = 0; i < pcm.samples.size(); ++i) {
            pcm.samples[i] = ToSixteenBits(layout.data.substr(i * layout.sampleBytes, layout.sampleBytes));
        }
    }
    return pcm;
}

}  // namespace engine
