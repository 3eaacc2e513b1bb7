/*
 * Carries out the plays, stops and pauses that the sound helpers pass on, and plays the music on
 * one source of its own. A source is told apart as music by its clip matching musicClip, so that
 * field has to be right before sources are sorted. A pause notes the music's place in
 * lastMusicTime and the state of other sources in pauseRecords, then pauses them; OnResume reads
 * both to carry on. While the tutorial runs, ordinary stops and pauses leave sources playing,
 * though their state is still recorded.
 */
#include "services/sound/quorvel_sounds_manager.h"

#include "core/objects/unique_instance.h"
#include "engine/engine.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "services/sound/sound_tools.h"

ENGINE_TYPE(QuorvelSoundsManager);

namespace {

bool IsTutorialRunning() {
    const engine::Ref<QuorvelTutorialManager> tutorial = QuorvelTutorialManager::Instance();
    return tutorial && tutorial->TutorialActiveAndIngame();
}

sound::Sources ActiveSources() {
    return engine::FindComponents<engine::AudioSource>();
}

}  // namespace

void QuorvelSoundsManager::Describe(engine::TypeBuilder<QuorvelSoundsManager>& type) {
    using Self = QuorvelSoundsManager;
    type.Field("BackgroundMusicSource", &Self::BackgroundMusicSource)
        .Field("musicClip", &Self::musicClip)
        .Field("pauseMusic", &Self::pauseMusic)
        .Field("useLevelRootToFindSources", &Self::useLevelRootToFindSources)
        .Method("PlayMusicSource", &Self::PlayMusicSource)
        .Method("StopMusicSource", &Self::StopMusicSource)
        .Method("SetMusicVolume", &Self::SetMusicVolume)
        .Method("ToggleMusicOnOff", &Self::ToggleMusicOnOff)
        .Method("ToggleSoundsOnOff", &Self::ToggleSoundsOnOff)
        .Method("OnPause", &Self::OnPause)
        .Method("OnResume", &Self::OnResume)
        .Method("PauseMusicForced", &Self::PauseMusicForced)
        .Method("ResumeForced", &Self::ResumeForced);
}

engine::Ref<QuorvelSoundsManager> QuorvelSoundsManager::Instance() {
    return Qel::Core::UniqueInstance<QuorvelSoundsManager>::Get();
}

void QuorvelSoundsManager::OnCreate() {
    Qel::Core::UniqueInstance<QuorvelSoundsManager>::Register(*this);
    musicOn = sound::IsStoredOn(sound::Switch::Music);
    soundsOn = sound::IsStoredOn(sound::Switch::Sounds);
}

// The time manager hears of the pause first, so "OnPause" has already recorded what was playing.
void QuorvelSoundsManager::OnApplicationPause(bool paused) {
    // On the way back to the foreground there is work only if the game itself is still paused; the
    // sources are then paused again so that they stay quiet until OnResume.
    if (!paused && !sound::IsGamePaused()) return;
    for (const sound::Source& source : ActiveSources()) {
        if (IsMusic(*source)) lastMusicTime = source->Position();
        PauseSource(*source);
    }
}

void QuorvelSoundsManager::PlaySource(engine::Ref<engine::AudioSource> source, bool playInPause) {
    if (!source) return;
    if (!sound::IsGamePaused()) {
        source->SetPosition(0);
        source->Play();
    } else if (playInPause && soundsOn && source->Clip()) {
        // The clip is played at the camera, apart from the source, so the source's mute cannot
        // silence it; hence the test of soundsOn above.
        const engine::Ref<engine::SceneObject> camera = engine::FindWithTag("MainCamera");
        if (camera) engine::PlayClipAt(*source->Clip(), camera->Position());
    }
    source->mute = !soundsOn;
}

void QuorvelSoundsManager::StopSource(engine::Ref<engine::AudioSource> source) {
    if (!source) return;
    if (!IsTutorialRunning()) source->Stop();
    // Recorded after the stop, so wasPlaying is false and OnResume does not bring back a sound
    // that was stopped during the pause.
    if (sound::IsGamePaused()) Record(*source);
}

void QuorvelSoundsManager::PlayMusicSource(engine::Ref<engine::AudioClip> clip) {
    musicClip = clip;
    // A new track starts from 0 on OnResume too, not from the place of the track before it.
    lastMusicTime = 0;
    BackgroundMusicSource->Stop();
    BackgroundMusicSource->SetClip(clip);
    BackgroundMusicSource->mute = !musicOn;
    BackgroundMusicSource->Play();
    // Started and then paused, so music asked for during a pause is loaded and waits for OnResume.
    if (sound::IsGamePaused() && !IsTutorialRunning() && pauseMusic) BackgroundMusicSource->Pause();
}

void QuorvelSoundsManager::StopMusicSource() {
    RememberMusicTime();
    if (!musicClip || IsTutorialRunning()) return;
    for (const sound::Source& source : sound::FindSources(useLevelRootToFindSources)) {
        if (IsMusic(*source)) source->Stop();
    }
    // Cleared after the loop, since IsMusic matches nothing once the clip is gone.
    musicClip = nullptr;
}

void QuorvelSoundsManager::SetMusicVolume(float volume) {
    musicVol = volume;
    BackgroundMusicSource->SetVolume(volume);
}

void QuorvelSoundsManager::ToggleMusicOnOff() {
    musicOn = !musicOn;
    sound::Store(sound::Switch::Music, musicOn);
}

void QuorvelSoundsManager::ToggleSoundsOnOff() {
    soundsOn = !soundsOn;
    sound::Store(sound::Switch::Sounds, soundsOn);
}

void QuorvelSoundsManager::OnPause() {
    // Every run makes a new car, with new sources.
    std::erase_if(pauseRecords, [](const auto& entry) { return !entry.second.source; });
    RememberMusicTime();
    const bool keepPlaying = IsTutorialRunning();
    for (const sound::Source& source : ActiveSources()) {
        // The state is taken before PauseSource changes it, or wasPlaying would not tell which
        // sounds to resume. The music needs no record, its place being in lastMusicTime.
        if (!IsMusic(*source)) Record(*source);
        if (!keepPlaying) PauseSource(*source);
    }
}

void QuorvelSoundsManager::OnResume() {
    for (const sound::Source& source : ActiveSources()) {
        if (IsMusic(*source)) {
            // Music that kept playing, as in a tutorial pause, must not be thrown back to the
            // remembered place.
            if (source->IsPlaying()) continue;
            source->SetPosition(lastMusicTime);
            if (pauseMusic) source->Play();
        } else if (const auto record = pauseRecords.find(source->InstanceId());
                   record != pauseRecords.end() && record->second.wasPlaying) {
            source->SetPosition(record->second.position);
            source->Play();
        }
    }
}

void QuorvelSoundsManager::PauseMusicForced() {
    // Paused directly, as PauseSource would spare the music when pauseMusic is false.
    if (BackgroundMusicSource) BackgroundMusicSource->Pause();
    RememberMusicTime();
    for (const sound::Source& source : ActiveSources()) {
        if (IsMusic(*source)) {
            lastMusicTime = source->Position();
        } else {
            Record(*source);
        }
        PauseSource(*source);
    }
}

// Replaces an earlier record of the same source, so the latest state counts.
void QuorvelSoundsManager::Record(engine::AudioSource& source) {
    pauseRecords[source.InstanceId()] = {source, source.IsPlaying(), source.Position()};
}

void QuorvelSoundsManager::RememberMusicTime() {
    if (BackgroundMusicSource) lastMusicTime = BackgroundMusicSource->Position();
}

void QuorvelSoundsManager::PauseSource(engine::AudioSource& source) const {
    if (pauseMusic || !IsMusic(source)) source.Pause();
}
