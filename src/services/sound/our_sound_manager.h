#pragma once

#include "engine/audio/audio_source.h"
#include "framework/events/game_event.h"

/// The music and sound switches of the options screens. They act at once, on the mixer and on the master volume, and
/// are apart from those of `QuorvelSoundsManager`.
class OurSoundManager : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<OurSoundManager>& type);

    void OnCreate() override;

    void SetMusic(bool isOn);
    /// Off silences the music too.
    void SetSound(bool isOn);
    void ToggleMusic() { SetMusic(!_musicOn); }
    void ToggleSound() { SetSound(!_soundsOn); }
    /// Each raises its event with the switch as it stands, for a panel that has just opened.
    void CheckMusicState();
    void CheckSoundState();

    engine::Ref<engine::AudioSnapshot> MusicOn;
    engine::Ref<engine::AudioSnapshot> MusicOff;
    engine::Ref<GameEventBool> MusicStateChanged;
    engine::Ref<GameEventBool> SoundStateChanged;

private:
    bool _musicOn = true;
    bool _soundsOn = true;
};
