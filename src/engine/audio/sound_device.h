#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/math.h"

namespace engine {

class AudioClip;

struct VoiceSettings {
    float gain = 1;
    float pitch = 1;
    Vec3 direction;  ///< From the listener, in its own axes; zero for a sound that has no place.
    bool loop = false;
};

/// The mixer and its output: all that the engine asks of OpenAL.
class SoundDevice {
public:
    enum class Output { Speakers, Loopback };
    using Voice = unsigned;

    static constexpr Voice kNoVoice = 0;  ///< Every function takes it, and does nothing.
    static constexpr int kLoopbackRate = 44100;

    /// Throws an `Error` when the output can't be opened.
    explicit SoundDevice(Output output);
    ~SoundDevice();

    /// `kNoVoice` when the mixer has none left.
    Voice Start(const AudioClip& clip, float fromSeconds, const VoiceSettings& settings);
    void Adjust(Voice voice, const VoiceSettings& settings);
    /// Both give the voice back: at once, or when its clip ends.
    void Stop(Voice voice);
    void LetFinish(Voice voice);

    void SetMasterGain(float gain);
    void SetSuspended(bool suspended);
    /// Left and right interleaved, limited as the speakers play it. For the loopback output only.
    std::vector<float> Mix(int frames);

private:
    struct Connection;

    unsigned BufferOf(const AudioClip& clip);
    Voice TakeFreeVoice();

    std::unique_ptr<Connection> connection;
    std::unordered_map<std::uint64_t, unsigned> buffers;  ///< By the clip's instance id.
    std::vector<Voice> voices;
    std::vector<Voice> givenBack;  ///< Some may still be finishing.
};

}  // namespace engine
