#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_device.h"
#include "engine/scene/system.h"

namespace engine {

/// Moves the playing sources on at the end of each frame, and makes the sound device, if there is one, follow them.
class AudioSystem : public System {
public:
    AudioSystem();

    void EndFrame() override;
    void OnApplicationPause(bool paused) override;

    /// What is heard next, left and right interleaved at `SoundDevice::kLoopbackRate`. Throws unless the application
    /// runs with `SoundMode::Loopback`.
    std::vector<float> Mix(double seconds);

private:
    friend class AudioListener;
    friend class AudioSource;
    friend void PlayClipAt(const AudioClip&, Vec3, float);

    struct Playback {
        Ref<AudioSource> source;
        SoundDevice::Voice voice = SoundDevice::kNoVoice;
    };

    void Follow(AudioSource& source);
    void PlayOnce(const AudioClip& clip, Vec3 position, float volume);
    /// False once the source has fallen silent.
    bool Update(Playback& playback);
    VoiceSettings SettingsOf(const AudioSource& source) const;
    /// In the listener's own axes; zero when there is none.
    Vec3 FromListener(Vec3 position) const;

    std::unique_ptr<SoundDevice> device;
    std::vector<Playback> playbacks;
    std::vector<Ref<AudioListener>> listeners;
    float masterVolume = 1;
};

}  // namespace engine
