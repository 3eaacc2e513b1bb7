#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_device.h"
#include "engine/platform/random.h"
#include "engine/scene/system.h"

namespace engine {

/// Moves the playing sources on at the end of each frame, and makes the sound device, if there is one, follow them.
/// Sounds that start from the top of the same clip in one frame are heard as one, a little louder than the loudest,
/// so that a pile-up of identical sounds neither stacks up in the mix nor uses up the voices.
class AudioSystem : public System {
public:
    AudioSystem();

    void EndFrame() override;
    void OnApplicationPause(bool paused) override;

    /// What is heard next, left and right interleaved at `SoundDevice::kLoopbackRate`, and what that stretch held.
    /// Throws unless the application runs with `SoundMode::Loopback`.
    std::vector<float> Mix(double seconds, MixReport* report = nullptr);
    /// The frames by which what the game does is late in the mix; 0 without a device.
    int MixLatency() const;

private:
    friend class AudioListener;
    friend class AudioSource;
    friend void PlayClipAt(const AudioClip&, Vec3, float);

    struct Playback {
        Ref<AudioSource> source;
        SoundDevice::Voice voice = SoundDevice::kNoVoice;
        float gainFactor = 1;   ///< Above 1 for the one voice of sounds that started together.
        float pitchFactor = 1;  ///< The source's variation, drawn at its start.
    };
    /// A start from the top of a clip that does not loop, held to the end of the frame to meet its like.
    struct Start {
        const AudioClip* clip = nullptr;
        VoiceSettings settings;
        size_t playback = 0;  ///< Or `kOnce`, for a sound that has no source.
    };
    static constexpr size_t kOnce = SIZE_MAX;

    void Follow(AudioSource& source);
    void PlayOnce(const AudioClip& clip, Vec3 position, float volume);
    /// False once the source has fallen silent.
    bool Update(size_t index);
    void StartTogether();
    VoiceSettings SettingsOf(const Playback& playback) const;
    /// In the listener's own axes; zero when there is none.
    Vec3 FromListener(Vec3 position) const;

    std::unique_ptr<SoundDevice> device;
    std::vector<Playback> playbacks;
    std::vector<Start> starts;
    std::vector<Ref<AudioListener>> listeners;
    float masterVolume = 1;
    RandomSource random;
};

}  // namespace engine
