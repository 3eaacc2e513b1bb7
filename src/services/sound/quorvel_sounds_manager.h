#pragma once

#include <unordered_map>

#include "engine/audio/audio_source.h"

/// Starts and stops every sound of the game, so that the two switches and the pauses apply to all of them, and owns
/// the music. It belongs under the level root, where "OnPause" and "OnResume" are broadcast.
class QuorvelSoundsManager : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<QuorvelSoundsManager>& type);
    /// Empty while no scene holds one.
    static engine::Ref<QuorvelSoundsManager> Instance();

    void OnCreate() override;
    void OnApplicationPause(bool paused) override;

    /// Plays the source from its start. In a pause the request is dropped, unless `playInPause` has the clip heard
    /// once in its place.
    void PlaySource(engine::Ref<engine::AudioSource> source, bool playInPause = false);
    /// Does not stop it while the tutorial runs.
    void StopSource(engine::Ref<engine::AudioSource> source);

    void PlayMusicSource(engine::Ref<engine::AudioClip> clip);
    /// Stops whatever plays the music and forgets the clip, except while the tutorial runs.
    void StopMusicSource();
    float MusicVolume() const { return musicVol; }
    void SetMusicVolume(float volume);

    /// Each switch is saved at once, and takes effect at the next play.
    void ToggleMusicOnOff();
    void ToggleSoundsOnOff();

    /// The tutorial's own pauses leave the sound running.
    void OnPause();
    void OnResume();
    /// Pauses everything, in the tutorial too.
    void PauseMusicForced();
    void ResumeForced() { OnResume(); }
    /// No platform of ours reports the player's own music.
    void UpdateDeviceMusicPlaying() {}

    engine::Ref<engine::AudioSource> BackgroundMusicSource;
    engine::Ref<engine::AudioClip> musicClip;  ///< A source that holds this clip counts as music.
    bool pauseMusic = true;
    bool useLevelRootToFindSources = true;

private:
    struct PauseRecord {
        engine::Ref<engine::AudioSource> source;
        bool wasPlaying = false;
        float position = 0;
    };

    bool IsMusic(const engine::AudioSource& source) const { return musicClip && source.Clip() == musicClip; }
    void Record(engine::AudioSource& source);
    void RememberMusicTime();
    void PauseSource(engine::AudioSource& source) const;

    float musicVol = 1;
    bool musicOn = true;
    bool soundsOn = true;
    float lastMusicTime = 0;
    std::unordered_map<std::uint64_t, PauseRecord> pauseRecords;  ///< By the source's instance id.
};
