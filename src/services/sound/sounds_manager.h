#pragma once

#include <unordered_map>

#include "services/sound/sound_tools.h"

/// The sound manager of scenes built on the racing kit. It shares its stored switches with `QuorvelSoundsManager`, but
/// applies them at once.
class SoundsManager : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SoundsManager>& type);
    /// Empty while no scene holds one.
    static engine::Ref<SoundsManager> Instance();

    void OnCreate() override;
    void OnApplicationPause(bool paused) override;

    float MusicVolume() const { return musicVol; }
    /// Takes effect when the music switch is next applied.
    void SetMusicVolume(float volume) { musicVol = volume; }
    bool MusicActive() const { return musicOn; }
    void SetMusicActive(bool active);
    bool SoundsActive() const { return soundsOn; }
    void SetSoundsActive(bool active);
    virtual void ToggleMusicOnOff();
    virtual void ToggleSoundsOnOff();
    virtual void PlayClick() {}
    void UpdateMusicOnOff();
    void UpdateDeviceMusicPlaying() {}

    void PlayMusicSource(engine::Ref<engine::AudioSource> source);
    void StopMusicSource();
    /// In a pause, a source that is not `forced` waits for the resume.
    void PlaySource(engine::Ref<engine::AudioSource> source, bool forced = false);
    void StopSource(engine::Ref<engine::AudioSource> source);

    void OnPause();
    void OnResume();

    sound::Clip musicClip;  ///< A source that holds this clip counts as music.
    bool pauseMusic = false;
    bool useLevelRootToFindSources = true;
    bool useAlternativeBehavior = false;  ///< Nothing starts in a pause, and the application's pauses pause it all.

private:
    bool IsMusic(const engine::AudioSource& source) const { return musicClip && source.Clip() == musicClip; }
    void Record(const engine::AudioSource& source) { wasPlaying[source.InstanceId()] = source.IsPlaying(); }

    float musicVol = 1;
    bool musicOn = true;
    bool soundsOn = true;
    std::unordered_map<std::uint64_t, bool> wasPlaying;  ///< By the source's instance id.
};

/// Plays one of its clips when it is created. The scene needs a `SoundsManager`.
class RandomSound : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RandomSound>& type);

    void OnCreate() override;

    sound::Clips soundClips;
    bool playOnAwake = true;
    float volume = 15;  ///< Anything above 1 is full volume.
    float minDistance = 5;
    float maxDistance = 25;
};
