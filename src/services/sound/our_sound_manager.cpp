/*
 * Keeps one switch for the music and one for all sound, and takes a change of either through the
 * same steps: remember it, apply it to the audio, save it and raise its event. The saved choices
 * go through the same setters at creation, so audio and switches agree from the start.
 */
#include "services/sound/our_sound_manager.h"

#include "engine/engine.h"
#include "framework/preferences/player_prefs_utils.h"

ENGINE_TYPE(OurSoundManager);

namespace {

constexpr const char* kMusicKey = "music_on";
constexpr const char* kSoundsKey = "sounds_on";

bool Load(const char* key) {
    // Both switches count as on until a choice has been saved.
    return PlayerPrefsUtils::GetBool(key, /*defaultValue=*/true, /*encrypted=*/false);
}

void Save(const char* key, bool isOn) {
    // Written out at once, so that the choice survives if the game is closed right after.
    PlayerPrefsUtils::SetBool(key, isOn, /*saveImmediately=*/true, /*encrypted=*/false);
}

}  // namespace

void OurSoundManager::Describe(engine::TypeBuilder<OurSoundManager>& type) {
    type.Field("MusicOn", &OurSoundManager::MusicOn)
        .Field("MusicOff", &OurSoundManager::MusicOff)
        .Field("MusicStateChanged", &OurSoundManager::MusicStateChanged)
        .Field("SoundStateChanged", &OurSoundManager::SoundStateChanged)
        .Method("SetMusic", &OurSoundManager::SetMusic)
        .Method("SetSound", &OurSoundManager::SetSound)
        .Method("ToggleMusic", &OurSoundManager::ToggleMusic)
        .Method("ToggleSound", &OurSoundManager::ToggleSound)
        .Method("CheckMusicState", &OurSoundManager::CheckMusicState)
        .Method("CheckSoundState", &OurSoundManager::CheckSoundState);
}

void OurSoundManager::OnCreate() {
    SetMusic(Load(kMusicKey));
    SetSound(Load(kSoundsKey));
}

void OurSoundManager::SetMusic(bool isOn) {
    // Stored first, since `CheckMusicState` raises the event from this member.
    _musicOn = isOn;
    (isOn ? MusicOn : MusicOff)->Apply();
    Save(kMusicKey, isOn);
    CheckMusicState();
}

void OurSoundManager::SetSound(bool isOn) {
    _soundsOn = isOn;
    engine::AudioListener::SetMasterVolume(isOn ? 1 : 0);
    Save(kSoundsKey, isOn);
    CheckSoundState();
}

void OurSoundManager::CheckMusicState() {
    MusicStateChanged->RaiseEvent(_musicOn);
}

void OurSoundManager::CheckSoundState() {
    SoundStateChanged->RaiseEvent(_soundsOn);
}
