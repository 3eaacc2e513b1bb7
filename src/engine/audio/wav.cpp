/*
 * Turns WAV files of integer samples into 16-bit PCM, either whole from bytes in memory or stretch
 * by stretch from a file on disk. Both ways share the checks of header, format and sample count,
 * and the decoding, so a clip comes out alike whether it is held or streamed. In memory, chunks
 * are found as views into the caller's bytes. The reader instead walks the chunk headers on disk
 * once, when constructed, and later seeks straight to the frames asked for.
 */
#include "engine/audio/wav.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace engine {
namespace {

// `RIFF`, a size that nothing here reads, and `WAVE`, four bytes each.
constexpr size_t kFileHeaderBytes = 12;
constexpr size_t kChunkHeaderBytes = 8;
constexpr uint32_t kIntegerEncoding = 1;
constexpr uint32_t kExtendedEncoding = 0xFFFE;
constexpr uint32_t kHighestSampleRate = 384000;

// Goes from the last byte down to the first, so 44 AC 00 00 (hex) gives 0xAC44, 44100. `count` is
// at most 4, or the high bytes would be shifted out.
uint32_t LittleEndian(std::string_view bytes, size_t offset, size_t count) {
    if (offset + count > bytes.size()) throw std::runtime_error("the WAV file is cut short");
    uint32_t value = 0;
    while (count-- > 0) value = value << 8 | static_cast<uint8_t>(bytes[offset + count]);
    return value;
}

// Ends by returning or throwing: once the chunks run out, reading the next size fails. `id` must
// have four characters, since the size is read right after it.
std::string_view FindChunk(std::string_view bytes, std::string_view id) {
    for (size_t offset = kFileHeaderBytes;;) {
        const size_t size = LittleEndian(bytes, offset + id.size(), 4);
        const std::string_view body = bytes.substr(offset + kChunkHeaderBytes, size);
        if (body.size() < size) throw std::runtime_error("the WAV file is cut short");
        if (bytes.substr(offset, id.size()) == id) return body;
        // Chunks start at even offsets, so a body of 5 bytes is followed by one of padding: 8 + 5
        // + 1 = 14 bytes on.
        offset += kChunkHeaderBytes + size + size % 2;
    }
}

// Eight-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
// 32512. Wider ones are signed and keep their top two bytes, which come last: 24-bit 0x123456
// becomes 0x1234.
int16_t ToSixteenBits(std::string_view sample) {
    if (sample.size() == 1) return static_cast<int16_t>((static_cast<uint8_t>(sample[0]) - 128) * 256);
    return static_cast<int16_t>(LittleEndian(sample, sample.size() - 2, 2));
}

/// The format's fields, and the samples as they stand in the file.
struct Layout {
    WavShape shape;
    // Points into the bytes given to `Read`, which must outlive it.
    std::string_view data;
};

void CheckHeader(std::string_view header) {
    if (header.size() < kFileHeaderBytes || !header.starts_with("RIFF") || header.substr(8, 4) != "WAVE") {
        throw std::runtime_error("not a WAV file");
    }
}

/// Fills in all but where the samples are and how many there are.
WavShape ReadFormat(std::string_view format) {
    uint32_t encoding = LittleEndian(format, 0, 2);
    // The extended format keeps the real encoding further on, in the first two bytes of its
    // sub-format.
    if (encoding == kExtendedEncoding) encoding = LittleEndian(format, 24, 2);
    const uint32_t channels = LittleEndian(format, 2, 2);
    const uint32_t sampleRate = LittleEndian(format, 4, 4);
    const uint32_t bits = LittleEndian(format, 14, 2);
    if (encoding != kIntegerEncoding || bits == 0 || bits > 32 || bits % 8 != 0) {
        throw std::runtime_error("the samples must be integers of 8, 16, 24 or 32 bits");
    }
    if (channels != 1 && channels != 2) throw std::runtime_error("the sound must be mono or stereo");
    if (sampleRate == 0 || sampleRate > kHighestSampleRate) throw std::runtime_error("the sample rate is out of range");
    return {
        .sampleRate = static_cast<int>(sampleRate), .channels = static_cast<int>(channels), .sampleBytes = bits / 8};
}

// Needs the channels and sample size already set. Counts whole frames only, and the samples of
// both channels: 20 bytes of 24-bit stereo are 3 frames of 6 bytes, so 6 samples, and the last 2
// bytes are left out.
void CountSamples(WavShape& shape, size_t dataBytes) {
    const size_t frameBytes = shape.sampleBytes * static_cast<size_t>(shape.channels);
    shape.sampleCount = dataBytes / frameBytes * static_cast<size_t>(shape.channels);
    if (shape.sampleCount == 0) throw std::runtime_error("the sound has no samples");
}

Layout Read(std::string_view bytes) {
    CheckHeader(bytes);
    // Each search starts from the first chunk, so the two may stand in either order.
    Layout layout{ReadFormat(FindChunk(bytes, "fmt ")), FindChunk(bytes, "data")};
    layout.shape.dataOffset = static_cast<size_t>(layout.data.data() - bytes.data());
    CountSamples(layout.shape, layout.data.size());
    return layout;
}

// `data` must hold at least `sampleBytes` for each of `samples`; whatever follows is ignored.
void Decode(std::string_view data, size_t sampleBytes, std::span<int16_t> samples) {
    if (sampleBytes == sizeof(int16_t) && std::endian::native == std::endian::little) {
        std::memcpy(samples.data(), data.data(), samples.size() * sampleBytes);
    } else {
        for (size_t i = 0; i < samples.size(); ++i) {
            samples[i] = ToSixteenBits(data.substr(i * sampleBytes, sampleBytes));
        }
    }
}

}  // namespace

WavShape InspectWav(std::string_view bytes) {
    return Read(bytes).shape;
}

Pcm DecodeWav(std::string_view bytes) {
    const Layout layout = Read(bytes);
    Pcm pcm{layout.shape.sampleRate, layout.shape.channels, {}};
    pcm.samples.resize(layout.shape.sampleCount);
    Decode(layout.data, layout.shape.sampleBytes, pcm.samples);
    return pcm;
}

WavReader::WavReader(const std::filesystem::path& file) : in(file, std::ios::binary) {
    if (!in) throw std::runtime_error("the file can't be read");
    const auto readExactly = [this](size_t count) {
        std::string read(count, '\0');
        if (!in.read(read.data(), static_cast<std::streamsize>(count))) {
            throw std::runtime_error("the WAV file is cut short");
        }
        return read;
    };
    in.seekg(0, std::ios::end);
    const auto fileBytes = static_cast<size_t>(in.tellg());
    in.seekg(0);
    // A file too short for the header is passed on as empty, so that it is reported as not a WAV
    // file rather than as cut short.
    CheckHeader(fileBytes < kFileHeaderBytes ? std::string() : readExactly(kFileHeaderBytes));
    bool formatRead = false;
    for (size_t offset = kFileHeaderBytes;;) {
        const std::string header = readExactly(kChunkHeaderBytes);
        const size_t size = LittleEndian(header, 4, 4);
        const size_t body = offset + kChunkHeaderBytes;
        // Checked here because seeking past the end of a file need not fail; it also bounds what
        // is allocated for the format chunk.
        if (body + size > fileBytes) throw std::runtime_error("the WAV file is cut short");
        if (header.starts_with("fmt ")) {
            const WavShape format = ReadFormat(readExactly(size));
            // Copied field by field, to keep the offset and size of a data chunk that came before
            // the format.
            shape.sampleRate = format.sampleRate;
            shape.channels = format.channels;
            shape.sampleBytes = format.sampleBytes;
            formatRead = true;
        } else if (header.starts_with("data")) {
            shape.dataOffset = body;
            shape.sampleCount = size;  // In bytes until the format is known.
        }
        // An offset of zero stands for no data chunk yet; a real one is at least 12 + 8 = 20.
        if (formatRead && shape.dataOffset != 0) break;
        offset = body + size + size % 2;
        in.seekg(static_cast<std::streamoff>(offset));
    }
    CountSamples(shape, shape.sampleCount);
}

size_t WavReader::Read(size_t firstFrame, std::span<int16_t> samples) {
    const auto channels = static_cast<size_t>(shape.channels);
    // The inner minimum keeps the subtraction from wrapping round when `firstFrame` lies past the
    // end; the result is then 0 frames. With room for 4 frames and 2 left, it is 2.
    const size_t frames = std::min(samples.size() / channels, shape.Frames() - std::min(firstFrame, shape.Frames()));
    const size_t frameBytes = shape.sampleBytes * channels;
    bytes.resize(frames * frameBytes);
    // A read that fell short leaves the stream failed, and the seek would then do nothing.
    in.clear();
    in.seekg(static_cast<std::streamoff>(shape.dataOffset + firstFrame * frameBytes));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const auto read = static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0));
    // Frames that the file fails to deliver become silence, 0x80 for unsigned bytes, and still
    // count as read. `SoundDevice::Fill` relies on that progress: it would loop forever on 0
    // frames before the clip's end.
    const char silence = shape.sampleBytes == 1 ? static_cast<char>(0x80) : char{0};
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(read), bytes.end(), silence);
    Decode({bytes.data(), bytes.size()}, shape.sampleBytes, samples.first(frames * channels));
    return frames;
}

}  // namespace engine
