/*
 * Starts, stops, mutes and pauses audio sources, treating those that hold `musicClip` as music and
 * the rest as sounds. The stored switches are read on creation and written at each toggle, which
 * also updates the mute flags of the sources it finds. `PlaySource`, `StopSource` and `OnPause`
 * note in `wasPlaying` which sounds are to go on, and `OnResume` plays sounds by those notes.
 * `RandomSound` adds a source to its own object and starts it through the manager, so the manager
 * must exist by then.
 */
#include "services/sound/sounds_manager.h"

#include "core/objects/unique_instance.h"
#include "engine/engine.h"

ENGINE_TYPE(SoundsManager);
ENGINE_TYPE(RandomSound);

namespace {

/// A paused source goes on, and a playing one starts over.
void Start(engine::AudioSource& source) {
    if (source.IsPlaying()) source.Stop();
    source.Play();
}

}  // namespace

void SoundsManager::Describe(engine::TypeBuilder<SoundsManager>& type) {
    using Self = SoundsManager;
    type.Field("musicClip", &Self::musicClip)
        .Field("pauseMusic", &Self::pauseMusic)
        .Field("useLevelRootToFindSources", &Self::useLevelRootToFindSources)
        .Field("useAlternativeBehavior", &Self::useAlternativeBehavior)
        .Field("musicVol", &Self::musicVol)
        .Method("ToggleMusicOnOff", &Self::ToggleMusicOnOff)
        .Method("ToggleSoundsOnOff", &Self::ToggleSoundsOnOff)
        .Method("PlayClick", &Self::PlayClick)
        .Method("PlayMusicSource", &Self::PlayMusicSource)
        .Method("StopMusicSource", &Self::StopMusicSource)
        .Method("OnPause", &Self::OnPause)
        .Method("OnResume", &Self::OnResume);
}

engine::Ref<SoundsManager> SoundsManager::Instance() {
    return Qel::Core::UniqueInstance<SoundsManager>::Get();
}

void SoundsManager::OnCreate() {
    Qel::Core::UniqueInstance<SoundsManager>::Register(*this);
    musicOn = sound::IsStoredOn(sound::Switch::Music);
    soundsOn = sound::IsStoredOn(sound::Switch::Sounds);
}

void SoundsManager::OnApplicationPause(bool /*paused*/) {
    if (!useAlternativeBehavior) return;
    for (const sound::Source& source : engine::FindComponents<engine::AudioSource>()) {
        if (pauseMusic || !IsMusic(*source)) source->Pause();
    }
}

void SoundsManager::SetMusicActive(bool active) {
    // Going through the virtual toggle, and only on a change, keeps storing and muting together
    // and lets an override take part.
    if (active != musicOn) ToggleMusicOnOff();
}

void SoundsManager::SetSoundsActive(bool active) {
    if (active != soundsOn) ToggleSoundsOnOff();
}

void SoundsManager::ToggleMusicOnOff() {
    musicOn = !musicOn;
    sound::Store(sound::Switch::Music, musicOn);
    UpdateMusicOnOff();
}

void SoundsManager::ToggleSoundsOnOff() {
    soundsOn = !soundsOn;
    sound::Store(sound::Switch::Sounds, soundsOn);
    for (const sound::Source& source : sound::FindSources(useLevelRootToFindSources)) {
        // A source without a clip is passed over and keeps its mute flag.
        if (source->Clip() && !IsMusic(*source)) source->mute = !soundsOn;
    }
}

void SoundsManager::UpdateMusicOnOff() {
    for (const sound::Source& source : sound::FindSources(useLevelRootToFindSources)) {
        if (!IsMusic(*source)) continue;
        source->SetVolume(musicVol);
        source->mute = !musicOn;
    }
}

void SoundsManager::PlayMusicSource(engine::Ref<engine::AudioSource> source) {
    Start(*source);
    if (sound::IsGamePaused() && pauseMusic) source->Pause();
    // Mute is only set here; `UpdateMusicOnOff` clears it once music is switched on.
    if (!musicOn) source->mute = true;
}

void SoundsManager::StopMusicSource() {
    for (const sound::Source& source : sound::FindSources(useLevelRootToFindSources)) {
        if (IsMusic(*source)) source->Stop();
    }
    // Without a music clip `IsMusic` is false for every source, so until one is set again, pauses
    // and the sounds switch treat them all as sounds.
    musicClip = nullptr;
}

void SoundsManager::PlaySource(engine::Ref<engine::AudioSource> source, bool forced) {
    const bool paused = sound::IsGamePaused();
    if (!(useAlternativeBehavior && paused)) Start(*source);
    if (paused && !forced) {
        // The note must fall between start and pause: it then reads true, and `OnResume` plays the
        // source. With `useAlternativeBehavior` an idle source was not started above, so the note
        // reads false and it stays silent after the pause.
        Record(*source);
        source->Pause();
    }
    if (!soundsOn) source->mute = true;
}

void SoundsManager::StopSource(engine::Ref<engine::AudioSource> source) {
    source->Stop();
    // Noted after the stop, so that a sound stopped during a pause does not come back on resume.
    if (sound::IsGamePaused()) Record(*source);
}

void SoundsManager::OnPause() {
    for (const sound::Source& source : engine::FindComponents<engine::AudioSource>()) {
        if (!IsMusic(*source)) Record(*source);
        if (pauseMusic || !IsMusic(*source)) source->Pause();
    }
}

void SoundsManager::OnResume() {
    for (const sound::Source& source : engine::FindComponents<engine::AudioSource>()) {
        // Music has no notes and follows `pauseMusic` alone. A sound that was never noted gets a
        // new false entry from the map and stays silent.
        if (IsMusic(*source) ? pauseMusic : wasPlaying[source->InstanceId()]) source->Play();
    }
}

void RandomSound::Describe(engine::TypeBuilder<RandomSound>& type) {
    using Self = RandomSound;
    type.Field("soundClips", &Self::soundClips)
        .Field("playOnAwake", &Self::playOnAwake)
        .Field("volume", &Self::volume)
        .Field("minDistance", &Self::minDistance)
        .Field("maxDistance", &Self::maxDistance);
}

void RandomSound::OnCreate() {
    const sound::Source source = sound::AddSource(Owner(), sound::ClampedClip(soundClips, 0));
    source->SetVolume(volume);
    source->SetRange(engine::Rolloff::Linear, minDistance, maxDistance);
    if (!playOnAwake) return;
    source->SetClip(sound::RandomClip(soundClips));
    SoundsManager::Instance()->PlaySource(source);
}
