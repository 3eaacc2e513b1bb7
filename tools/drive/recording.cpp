#include "drive/recording.h"

#include <bit>

#include "drive/driver.h"
#include "drive/registry.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_device.h"
#include "engine/base/log.h"

namespace drive {
namespace {

constexpr std::uint16_t kFloatFormat = 3;
constexpr std::uint16_t kChannels = 2;
constexpr std::uint16_t kBitsPerSample = 32;
constexpr std::uint32_t kFrameBytes = kChannels * kBitsPerSample / 8;
constexpr std::uint32_t kHeaderBytes = 58;
constexpr std::uint32_t kLargestData = 0xFFFF'FFFF - kHeaderBytes;

template <typename T>
void Put(std::ofstream& out, T value) {
    static_assert(std::endian::native == std::endian::little, "WAV files are little-endian");
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

void PutHeader(std::ofstream& out, std::uint32_t dataBytes) {
    out.write("RIFF", 4);
    Put(out, kHeaderBytes - 8 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put<std::uint32_t>(out, 18);
    Put(out, kFloatFormat);
    Put(out, kChannels);
    Put<std::uint32_t>(out, engine::SoundDevice::kLoopbackRate);
    Put<std::uint32_t>(out, engine::SoundDevice::kLoopbackRate * kFrameBytes);
    Put<std::uint16_t>(out, kFrameBytes);
    Put(out, kBitsPerSample);
    Put<std::uint16_t>(out, 0);  // No more to the format: samples that are not whole numbers need the fact chunk.
    out.write("fact", 4);
    Put<std::uint32_t>(out, 4);
    Put(out, dataBytes / kFrameBytes);
    out.write("data", 4);
    Put(out, dataBytes);
}

}  // namespace

Recording::Recording(const std::filesystem::path& file)
    : out(file, std::ios::binary | std::ios::trunc),
      voices(std::filesystem::path(file).replace_extension(".voices"), std::ios::trunc),
      file(file) {
    PutHeader(out, 0);
    if (!out || !voices) engine::Fail("{} and the list of its voices can't be written", file.string());
}

Recording::~Recording() {
    out.seekp(0);
    PutHeader(out, bytes);
    if (!out) engine::LogError("{} could not be finished", file.string());
}

void Recording::Hear(double seconds) {
    engine::AudioSystem& audio = engine::Shared<engine::AudioSystem>();
    engine::MixReport report;
    const std::vector<float> samples = audio.Mix(seconds, &report);
    if (paused) return;
    if (report.starts || report.stops || report.restarts || report.framesHeldOverTenthDb) {
        // What the game asked for between two stretches is heard from the start of the second, as late as the mix is.
        voices << fmt::format("{} {} {} {} {} {}\n", bytes / kFrameBytes + audio.MixLatency(), report.starts,
                              report.stops, report.restarts, report.framesHeldOverTenthDb, report.framesHeldOverOneDb);
    }
    const auto size = static_cast<std::uint32_t>(samples.size() * sizeof(float));
    if (size > kLargestData - bytes) engine::Fail("{} has grown as long as a WAV file can be", file.string());
    out.write(reinterpret_cast<const char*>(samples.data()), size);
    bytes += size;
}

namespace {

void Record(Driver& driver, const Arguments& arguments) {
    if (!driver.recording) engine::Fail("Nothing is being recorded: start quorvel-drive with --record FILE");
    const std::string& state = arguments[0];
    if (state != "on" && state != "off") engine::Fail("\"{}\" is neither on nor off", state);
    driver.recording->paused = state == "off";
}

}  // namespace

DRIVE_VERB("record on|off", "Goes on with or pauses the recording that --record started.", Record);

}  // namespace drive
