/*
 * Keeps the state and the clock of each source, while AudioSystem owns the voices that are heard.
 * Play and SetPosition only set flags and the position; the system reads them at the end of the
 * frame and calls Advance while the source plays. Listeners enter and leave the system's list as
 * they are enabled and disabled, and the master volume is stored there too.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/engine.h"

namespace engine {

ENGINE_ENUM(Rolloff, None, Linear, Logarithmic);
ENGINE_TYPE(AudioGroup);
ENGINE_TYPE(AudioSnapshot);
ENGINE_TYPE(AudioSource);
ENGINE_TYPE(AudioListener);

void AudioGroup::Describe(TypeBuilder<AudioGroup>& type) {
    type.Field("volume", &AudioGroup::volume);
}

void AudioSnapshot::Level::Describe(TypeBuilder<Level>& type) {
    type.Field("group", &Level::group).Field("volume", &Level::volume);
}

void AudioSnapshot::Describe(TypeBuilder<AudioSnapshot>& type) {
    type.Field("levels", &AudioSnapshot::levels).Method("Apply", &AudioSnapshot::Apply);
}

void AudioSnapshot::Apply() const {
    for (const Level& level : levels) level.group->volume = level.volume;
}

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip, &AudioSource::Stop)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("joinSeconds", &AudioSource::joinSeconds)
        .Field("pitchVariation", &AudioSource::pitchVariation)
        .Field("playOnEnable", &AudioSource::playOnEnable)
        .Field("group", &AudioSource::group)
        .Field("rolloff", &AudioSource::rolloff)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Method("Play", &AudioSource::Play)
        .Method("Pause", &AudioSource::Pause)
        .Method("Stop", &AudioSource::Stop);
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::Play() {
    if (playing || !clip || !IsEnabled() || !Owner().IsActive()) return;
    playing = true;
    // Tells the system to start a voice at the present position, not merely adjust the old one.
    jumped = true;
    Shared<AudioSystem>().Follow(*this);
}

void AudioSource::Stop() {
    playing = false;
    // The system tells a stop from a pause by this: a silent source with a position above 0 counts
    // as paused.
    position = 0;
}

void AudioSource::SetPosition(float seconds) {
    position = clip ? Clamp(seconds, 0.0f, clip->Length()) : 0;
    jumped = true;
}

void AudioSource::SetClip(Ref<AudioClip> newClip) {
    if (newClip == clip) return;
    // Comes before the change, since the position belongs to the old clip.
    Stop();
    clip = newClip;
}

void AudioSource::SetRange(Rolloff newRolloff, float fullWithin, float fadedAt) {
    rolloff = newRolloff;
    minDistance = fullWithin;
    maxDistance = fadedAt;
}

// With distances of 2 and 10, a listener 4 away hears 0.5 by the logarithmic roll-off and 0.75 by
// the linear one. The logarithmic gain stays at 0.2 from 10 on.
float AudioSource::GainAt(float distance) const {
    if (rolloff == Rolloff::None || distance <= minDistance) return 1;
    if (rolloff == Rolloff::Logarithmic) return Clamp01(minDistance / std::min(distance, maxDistance));
    // Testing the far limit first also keeps equal distances from reaching the division.
    return distance >= maxDistance ? 0 : InverseLerp(maxDistance, minDistance, distance);
}

// Needs a clip; the system stops a source without one before it gets here.
void AudioSource::Advance(float realSeconds) {
    position += realSeconds * Pitch();
    if (position < clip->Length()) return;
    if (loop) {
        // Keeps the overshoot, so that a loop stays in time: 2.05 seconds into a clip of 2 becomes
        // 0.05.
        position = std::fmod(position, clip->Length());
    } else {
        Stop();
    }
}

void AudioListener::OnEnable() {
    Shared<AudioSystem>().listeners.emplace_back(*this);
}

void AudioListener::OnDisable() {
    std::erase(Shared<AudioSystem>().listeners, this);
}

float AudioListener::MasterVolume() {
    return Shared<AudioSystem>().masterVolume;
}

void AudioListener::SetMasterVolume(float volume) {
    Shared<AudioSystem>().masterVolume = Clamp01(volume);
}

void PlayClipAt(const AudioClip& clip, Vec3 position, float volume) {
    Shared<AudioSystem>().PlayOnce(clip, position, volume);
}

}  // namespace engine
