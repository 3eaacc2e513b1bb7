#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/base/math.h"

namespace engine {

class AudioClip;
class WavReader;

struct VoiceSettings {
    float gain = 1;
    float pitch = 1;
    Vec3 direction;  ///< From the listener, in its own axes; zero for a sound that has no place.
    bool loop = false;
};

/// What a stretch of the mix held, for measuring it: the voices that began and ended in it, and how long the limiter
/// held it down.
struct MixReport {
    int starts = 0;
    int stops = 0;     ///< Of voices that were sounding.
    int restarts = 0;  ///< Voices that started over while they sounded.
    std::int64_t framesHeldOverTenthDb = 0;
    std::int64_t framesHeldOverOneDb = 0;
};

/// The mixer and its output: all that the engine asks of OpenAL. A voice that sounds never stops or starts dead: it
/// fades out, and a voice that joins another or begins inside its clip fades in, each along a quarter of a sine, so
/// that two voices that cross over keep their power between them. A long clip is streamed from its file, a few
/// fractions of a second ahead of what is heard; the others are held whole.
class SoundDevice {
public:
    enum class Output { Speakers, Loopback };
    using Voice = unsigned;

    static constexpr Voice kNoVoice = 0;  ///< Every function takes it, and does nothing.
    static constexpr int kLoopbackRate = 44100;
    /// Long enough that no step is heard, short enough that nothing is heard to fade.
    static constexpr float kJoinSeconds = 0.008f;
    /// The samples kept for clips that have played and are not streamed: every effect. Past it, the clips that have
    /// gone longest unplayed and that nothing sounds are let go, and read again when next played.
    static constexpr std::size_t kHeldSampleBytes = std::size_t{6} << 20;
    /// A streamed voice plays each of its buffers in turn, and each is filled again once played.
    static constexpr int kStreamBuffers = 4;
    static constexpr float kStreamBufferSeconds = 0.25f;

    /// Throws an `Error` when the output can't be opened.
    explicit SoundDevice(Output output, std::size_t heldSampleBytes = kHeldSampleBytes);
    ~SoundDevice();

    /// `kNoVoice` when the mixer has none left. From silence to `settings.gain` over `fadeInSeconds`.
    Voice Start(const AudioClip& clip, float fromSeconds, const VoiceSettings& settings, float fadeInSeconds = 0);
    void Adjust(Voice voice, const VoiceSettings& settings);
    /// Both give the voice back: once it has faded out over `fadeSeconds`, or when its clip ends. True when the voice
    /// was sounding.
    bool Stop(Voice voice, float fadeSeconds = kJoinSeconds);
    void LetFinish(Voice voice);
    /// Counted in the next report: the voice that a restart fades out.
    void NoteRestart() { ++pending.restarts; }

    void SetMasterGain(float gain);
    void SetSuspended(bool suspended);
    /// Left and right interleaved, limited as the speakers play it. For the loopback output only.
    std::vector<float> Mix(int frames, MixReport* report = nullptr);
    /// The frames by which the limiter delays the mix.
    int Latency() const;
    /// Of the clips' samples that it keeps.
    std::size_t HeldSampleBytes() const { return heldBytes; }
    bool HoldsSamplesOf(const AudioClip& clip) const;

private:
    struct Connection;
    /// The part of a voice's gain that fades, moved on by the sound thread.
    struct Fade {
        float level = 1;
        float perFrame = 0;  ///< Up when positive, down to silence and a stop when negative.
    };

    struct Buffer {
        unsigned name = 0;
        std::size_t bytes = 0;
        std::uint64_t lastStart = 0;  ///< In the order of starts.
    };

    /// A long clip's voice, and the part of its file that it has read.
    struct Stream {
        std::unique_ptr<WavReader> reader;
        int format = 0;
        int rate = 0;
        std::array<unsigned, kStreamBuffers> buffers{};
        std::vector<unsigned> spare;  ///< Played, and not filled again since the clip had ended.
        std::vector<std::int16_t> samples;
        std::size_t nextFrame = 0;  ///< Of the file, the first not yet read.
        bool loop = false;
    };

    unsigned BufferOf(const AudioClip& clip);
    /// Begins to stream the clip on a voice that is not sounding.
    void StartStream(Voice voice, const AudioClip& clip, float fromSeconds, bool loop);
    /// Reads the next stretch of the file into the buffer and queues it; false once a clip that does not loop has
    /// ended.
    bool Fill(Voice voice, Stream& stream, unsigned buffer);
    /// Runs on the sound thread before each stretch it mixes: fills again the buffers that have been played, and lets
    /// go of the streams of voices that have stopped. True while any is left.
    bool FeedStreams();
    void EndStream(Voice voice);
    /// Lets go of the samples of clips that nothing sounds, the longest unplayed first, until `bytes` more fit.
    void MakeRoom(std::size_t bytes);
    bool IsInUse(unsigned buffer) const;
    Voice TakeFreeVoice();
    /// Runs on the sound thread between the short stretches in which it mixes while anything fades.
    void StepFades(int frames);
    void ApplyGain(Voice voice);

    std::unique_ptr<Connection> connection;
    std::unordered_map<std::uint64_t, Buffer> buffers;  ///< By the clip's instance id.
    std::size_t mostHeldBytes;
    std::size_t heldBytes = 0;
    std::uint64_t starts = 0;
    std::vector<Voice> voices;
    std::vector<Voice> givenBack;  ///< Some may still be finishing.
    std::mutex fading;             ///< Guards the two below, which the sound thread reads.
    std::unordered_map<Voice, float> gains;
    std::unordered_map<Voice, Fade> fades;
    MixReport pending;     ///< What the game has asked since the last mix.
    std::mutex streaming;  ///< Guards the streams, which the sound thread feeds.
    std::unordered_map<Voice, Stream> streams;
};

}  // namespace engine
