#include "drive/recording.h"

#include <algorithm>
#include <bit>

#include "core/time/time_manager.h"
#include "drive/driver.h"
#include "drive/registry.h"
#include "engine/audio/audio_source.h"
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

// The game's music lies in one folder of its clips.
bool IsMusic(const engine::AudioClip& clip) {
    return clip.Path().starts_with("$sounds/music/");
}

}  // namespace

Recording::Recording(const std::filesystem::path& file)
    : out(file, std::ios::binary | std::ios::trunc),
      voices(std::filesystem::path(file).replace_extension(".voices"), std::ios::trunc),
      moments(std::filesystem::path(file).replace_extension(".moments"), std::ios::trunc),
      file(file) {
    PutHeader(out, 0);
    if (!out || !voices || !moments)
        engine::Fail("{} and the lists of its voices and moments can't be written", file.string());
}

Recording::~Recording() {
    out.seekp(0);
    PutHeader(out, bytes);
    if (!out) engine::LogError("{} could not be finished", file.string());
}

void Recording::Hear(double seconds) {
    engine::AudioSystem& audio = engine::Shared<engine::AudioSystem>();
    engine::MixReport report;
    Watch(seconds, !paused);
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

void Recording::Watch(double seconds, bool kept) {
    const auto frame = bytes / kFrameBytes + engine::Shared<engine::AudioSystem>().MixLatency();
    const engine::Ref<TimeManager> time = TimeManager::Instance();
    const bool nowPaused = time && time->MasterSource().IsPaused();
    if (kept && nowPaused != gamePaused) moments << fmt::format("{} {}\n", frame, nowPaused ? "paused" : "playing");
    gamePaused = nowPaused;

    // A clip counts as playing while a source holds it part of the way through, paused or not: how far it stood.
    const auto heldAt = [this](const std::string& clip) {
        float furthest = -1;
        for (const auto& [id, held] : music) {
            if (held.clip == clip && (held.playing || held.seconds > 0)) furthest = std::max(furthest, held.seconds);
        }
        return furthest;
    };
    // A source starts from its top when it has gone no further than this frame could take it, and stood further in
    // before, unless it went round its loop.
    const auto top = static_cast<float>(seconds) * engine::AudioSource::kHighestPitch;
    std::unordered_map<std::uint64_t, Music> now;
    for (const engine::Ref<engine::AudioSource>& source : engine::FindComponents<engine::AudioSource>()) {
        const engine::Ref<engine::AudioClip> clip = source->Clip();
        if (!clip || !IsMusic(*clip)) continue;
        const Music heard{clip->Path(), source->Position(), clip->Length(), source->IsPlaying()};
        now[source->InstanceId()] = heard;
        const float was = heldAt(heard.clip);
        if (!heard.playing || heard.seconds > top || was < 0) continue;
        const auto before = music.find(source->InstanceId());
        if (before != music.end() && before->second.clip == heard.clip && before->second.playing) {
            const bool goneOn = before->second.seconds <= heard.seconds;
            const bool looped = source->loop && before->second.seconds + top >= before->second.length;
            if (goneOn || looped) continue;
        }
        if (kept) moments << fmt::format("{} restart {} {:.2f}\n", frame, heard.clip, was);
    }
    music = std::move(now);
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

// How far into its clip the music that plays stands, in seconds; -1 while none plays. A tune that carries on from one
// screen to the next stands further in than it did; one that starts again from its top does not.
DRIVE_READING("music-seconds", [] {
    float furthest = -1;
    for (const engine::Ref<engine::AudioSource>& source : engine::FindComponents<engine::AudioSource>()) {
        const engine::Ref<engine::AudioClip> clip = source->Clip();
        if (clip && IsMusic(*clip) && source->IsPlaying()) furthest = std::max(furthest, source->Position());
    }
    return engine::Value(furthest);
});

}  // namespace drive
