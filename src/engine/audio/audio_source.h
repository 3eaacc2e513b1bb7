#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/sound_device.h"
#include "engine/scene/component.h"

namespace engine {

/// How a source fades with its distance from the listener.
enum class Rolloff {
    None,         ///< It has no place: music and the interface.
    Linear,       ///< Full up to `minDistance`, silent from `maxDistance`.
    Logarithmic,  ///< Halves with each doubling of `minDistance`, and falls no further beyond `maxDistance`.
};

/// Plays one clip at a time. It runs on real time, whatever the time scale, and behaves the same when it is muted or
/// there is no sound device. Disabling it, or deactivating its object, stops it.
class AudioSource : public Component {
public:
    static constexpr float kLowestPitch = 0.1f;
    static constexpr float kHighestPitch = 3;

    static void Describe(TypeBuilder<AudioSource>& type);

    void OnEnable() override;
    void OnDisable() override { Stop(); }

    /// Goes on from `Position()`, so a source that is playing does not start over. Does nothing without a clip, or
    /// while disabled or inactive.
    void Play();
    /// Keeps the position.
    void Pause() { playing = false; }
    /// Rewinds.
    void Stop();
    /// True from `Play` until it is paused, is stopped or reaches its end.
    bool IsPlaying() const { return playing; }

    /// Seconds into the clip; 0 once it has ended.
    float Position() const { return static_cast<float>(position); }
    void SetPosition(float seconds);

    Ref<AudioClip> Clip() const { return clip; }
    /// A different clip stops the source.
    void SetClip(Ref<AudioClip> newClip);
    /// From 0 to 1, whatever was set.
    float Volume() const { return Clamp01(volume); }
    void SetVolume(float value) { volume = value; }
    /// The speed of playing, within the limits above.
    float Pitch() const { return Clamp(pitch, kLowestPitch, kHighestPitch); }
    void SetPitch(float value) { pitch = value; }

    /// Gives the source a place in the world: its object's.
    void SetRange(Rolloff newRolloff, float fullWithin, float fadedAt);
    /// What the roll-off leaves of the volume at that distance.
    float GainAt(float distance) const;

    bool loop = false;
    bool mute = false;
    /// How long the sound takes to fade out when it stops, to give way when it starts again while it sounds, and to
    /// fade in when it loops or goes on from inside its clip. A pause is always quick. Music takes long enough to be
    /// heard crossing over.
    float joinSeconds = SoundDevice::kJoinSeconds;
    /// Each start from the top plays up to this share faster or slower, so that a sound heard often never repeats.
    float pitchVariation = 0;
    bool playOnEnable = false;
    Ref<AudioGroup> group;
    Rolloff rolloff = Rolloff::None;
    float minDistance = 1;
    float maxDistance = 500;

private:
    friend class AudioSystem;

    void Advance(float realSeconds);

    Ref<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    double position = 0;
    bool playing = false;
    bool jumped = false;  ///< It was started or moved since the system last saw it.
};

/// The ears, usually on the main camera. The one enabled last hears; with none, every source is heard as if close by.
class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    /// Scales everything that is heard, from 0 to 1. It holds whether or not there is a listener.
    static float MasterVolume();
    static void SetMasterVolume(float volume);
};

/// Plays a clip once at a place, with a logarithmic roll-off. It needs no source, and nothing pauses or stops it.
void PlayClipAt(const AudioClip& clip, Vec3 position, float volume = 1);

}  // namespace engine
