#include "engine/audio/audio_system.h"

#include "engine/application.h"
#include "engine/scene/frame_time.h"

namespace engine {

ENGINE_SYSTEM(AudioSystem, 0);

AudioSystem::AudioSystem() {
    const SoundMode mode = App().Settings().sound;
    if (mode == SoundMode::None) return;
    try {
        device = std::make_unique<SoundDevice>(mode == SoundMode::Loopback ? SoundDevice::Output::Loopback
                                                                           : SoundDevice::Output::Speakers);
    } catch (const Error& error) {
        LogWarning("Playing without sound: {}", error.what());
    }
}

void AudioSystem::EndFrame() {
    if (device) device->SetMasterGain(masterVolume);
    for (Playback& playback : playbacks) {
        if (!Update(playback)) playback.source = nullptr;
    }
    std::erase_if(playbacks, [](const Playback& playback) { return !playback.source; });
}

void AudioSystem::OnApplicationPause(bool paused) {
    if (device) device->SetSuspended(paused);
}

std::vector<float> AudioSystem::Mix(double seconds) {
    if (!device || App().Settings().sound != SoundMode::Loopback) Fail("There is no loopback sound device to mix");
    return device->Mix(static_cast<int>(std::lround(seconds * SoundDevice::kLoopbackRate)));
}

void AudioSystem::Follow(AudioSource& source) {
    const auto plays = [&source](const Playback& playback) { return playback.source == &source; };
    if (std::ranges::none_of(playbacks, plays)) playbacks.push_back({source});
}

void AudioSystem::PlayOnce(const AudioClip& clip, Vec3 position, float volume) {
    if (!device) return;
    const Vec3 offset = FromListener(position);
    const float gain = Clamp01(volume) / std::max(glm::length(offset), 1.0f);
    device->LetFinish(device->Start(clip, 0, {.gain = gain, .direction = Normalized(offset)}));
}

bool AudioSystem::Update(Playback& playback) {
    AudioSource* source = playback.source.Get();
    if (source && !source->clip) source->Stop();
    if (!source || !source->playing) {
        if (device) device->Stop(playback.voice);
        return false;
    }
    if (std::exchange(source->jumped, false)) {
        if (!device) return true;
        device->Stop(playback.voice);
        playback.voice = device->Start(*source->clip, source->Position(), SettingsOf(*source));
        return true;
    }
    source->Advance(Time().UnscaledDelta());
    if (device) {
        device->Adjust(playback.voice, SettingsOf(*source));
        // The device runs a little behind the frames: stopping it here would cut off the end of the clip.
        if (!source->playing) device->LetFinish(playback.voice);
    }
    return source->playing;
}

VoiceSettings AudioSystem::SettingsOf(const AudioSource& source) const {
    const Vec3 offset = source.rolloff == Rolloff::None ? Vec3() : FromListener(source.Owner().Position());
    const float groupVolume = source.group ? Clamp01(source.group->volume) : 1;
    return {.gain = source.mute ? 0 : source.Volume() * groupVolume * source.GainAt(glm::length(offset)),
            .pitch = source.Pitch(),
            .direction = Normalized(offset),
            .loop = source.loop};
}

Vec3 AudioSystem::FromListener(Vec3 position) const {
    if (listeners.empty()) return {};
    const SceneObject& ears = listeners.back()->Owner();
    return ears.DirectionToLocal(position - ears.Position());
}

}  // namespace engine
