/*
 * Brings the sound device into line with the sources once a frame. Follow lists a source when it
 * plays, and EndFrame has Update stop, start or adjust its voice and move its clock on. One-shot
 * sounds and starts from the top without a loop wait in `starts` until StartTogether gives those
 * of one clip a single voice. Without a device the clocks still run, but nothing enters `starts`.
 */
#include "engine/audio/audio_system.h"

#include <unordered_map>

#include "engine/application.h"
#include "engine/scene/frame_time.h"

namespace engine {
namespace {

/// How much louder than the loudest of them sounds that start together are heard: a fourth root of their number,
/// 1.5 dB for two and 3 dB for four.
float Together(size_t count) {
    return std::pow(static_cast<float>(count), 0.25f);
}

}  // namespace

ENGINE_SYSTEM(AudioSystem, 0);

AudioSystem::AudioSystem() {
    const SoundMode mode = App().Settings().sound;
    if (mode == SoundMode::None) return;
    try {
        device = std::make_unique<SoundDevice>(mode == SoundMode::Loopback ? SoundDevice::Output::Loopback
                                                                           : SoundDevice::Output::Speakers);
    } catch (const Error& error) {
        // The device stays null, which the other methods check for, and the game goes on in
        // silence.
        LogWarning("Playing without sound: {}", error.what());
    }
}

void AudioSystem::EndFrame() {
    if (device) device->SetMasterGain(masterVolume);
    for (size_t i = 0; i < playbacks.size(); ++i) {
        // Only marked here: `starts` refers to playbacks by index, so they may not be erased until
        // StartTogether has run.
        if (!Update(i)) playbacks[i].source = nullptr;
    }
    StartTogether();
    std::erase_if(playbacks, [](const Playback& playback) { return !playback.source; });
}

void AudioSystem::OnApplicationPause(bool paused) {
    if (device) device->SetSuspended(paused);
}

std::vector<float> AudioSystem::Mix(double seconds, MixReport* report) {
    if (!device || App().Settings().sound != SoundMode::Loopback) Fail("There is no loopback sound device to mix");
    return device->Mix(static_cast<int>(std::lround(seconds * SoundDevice::kLoopbackRate)), report);
}

int AudioSystem::MixLatency() const {
    return device ? device->Latency() : 0;
}

void AudioSystem::Follow(AudioSource& source) {
    const auto plays = [&source](const Playback& playback) { return playback.source == &source; };
    // A source that stops and plays again within a frame keeps its entry, and with it the old
    // voice that Update has to fade out.
    if (std::ranges::none_of(playbacks, plays)) playbacks.push_back({source});
}

void AudioSystem::PlayOnce(const AudioClip& clip, Vec3 position, float volume) {
    // Keeps `starts` empty without a device, so StartTogether can use the device unchecked.
    if (!device) return;
    const Vec3 offset = FromListener(position);
    // Full volume within a distance of 1, then the inverse of the distance: a quarter at 4.
    const float gain = Clamp01(volume) / std::max(glm::length(offset), 1.0f);
    // Only the address of the clip is kept, so the clip must live until the end of the frame.
    starts.push_back({&clip, {.gain = gain, .direction = Normalized(offset)}, kOnce});
}

bool AudioSystem::Update(size_t index) {
    Playback& playback = playbacks[index];
    AudioSource* source = playback.source.Get();
    if (source && !source->clip) source->Stop();
    // A pause is over at once; a stop, and what takes the place of what sounded, take the source's time.
    const bool pauses = source && !source->playing && source->Position() > 0;
    const float fade = source && !pauses ? source->joinSeconds : SoundDevice::kJoinSeconds;
    if (!source || !source->playing) {
        if (device) device->Stop(playback.voice, fade);
        return false;
    }
    if (std::exchange(source->jumped, false)) {
        // A start returns before Advance, with or without a device, so the clock first moves in
        // the next frame.
        if (!device) return true;
        const bool joins = device->Stop(std::exchange(playback.voice, SoundDevice::kNoVoice), fade);
        if (joins) device->NoteRestart();
        const bool fromTheTop = source->Position() == 0;
        playback.gainFactor = 1;
        // A variation of 0.1 gives a factor from 0.9 to 1.1. A source that goes on from inside its
        // clip keeps the factor it had.
        if (fromTheTop) playback.pitchFactor = 1 + random.Float(-1, 1) * Clamp01(source->pitchVariation);
        if (fromTheTop && !source->loop) {
            starts.push_back({source->clip.Get(), SettingsOf(playback), index});
        } else {
            playback.voice = device->Start(*source->clip, source->Position(), SettingsOf(playback), fade);
        }
        return true;
    }
    source->Advance(Time().UnscaledDelta());
    if (device) {
        device->Adjust(playback.voice, SettingsOf(playback));
        // The device runs a little behind the frames: stopping it here would cut off the end of the clip.
        if (!source->playing) device->LetFinish(playback.voice);
    }
    return source->playing;
}

void AudioSystem::StartTogether() {
    std::unordered_map<const AudioClip*, std::vector<const Start*>> byClip;
    for (const Start& start : starts) byClip[start.clip].push_back(&start);
    for (const auto& [clip, together] : byClip) {
        // Pitch and direction come from the loudest start too. Gains of 0.2 and 0.5 are heard as
        // one voice at 0.5 times 1.19, about 0.59.
        const Start& loudest =
            **std::ranges::max_element(together, {}, [](const Start* start) { return start->settings.gain; });
        VoiceSettings settings = loudest.settings;
        const float factor = Together(together.size());
        settings.gain *= factor;
        const SoundDevice::Voice voice = device->Start(*clip, 0, settings);
        if (loudest.playback == kOnce) {
            // No playback holds this voice, so nothing would end it later.
            device->LetFinish(voice);
            continue;
        }
        // The others go on playing, silent, so that each source keeps its own time.
        playbacks[loudest.playback].voice = voice;
        // SettingsOf multiplies by this in later frames; without it the next Adjust would drop the
        // voice to its plain gain.
        playbacks[loudest.playback].gainFactor = factor;
    }
    starts.clear();
}

VoiceSettings AudioSystem::SettingsOf(const Playback& playback) const {
    const AudioSource& source = *playback.source;
    // A zero offset means distance 0 and no direction, so such a source isn't weakened by where
    // its object stands.
    const Vec3 offset = source.rolloff == Rolloff::None ? Vec3() : FromListener(source.Owner().Position());
    const float groupVolume = source.group ? Clamp01(source.group->volume) : 1;
    const float gain = source.mute ? 0 : source.Volume() * groupVolume * source.GainAt(glm::length(offset));
    return {
        .gain = gain * playback.gainFactor,
        .pitch = Clamp(source.Pitch() * playback.pitchFactor, AudioSource::kLowestPitch, AudioSource::kHighestPitch),
        .direction = Normalized(offset),
        .loop = source.loop};
}

Vec3 AudioSystem::FromListener(Vec3 position) const {
    if (listeners.empty()) return {};
    // Listeners are appended when enabled, so the last is the latest, and disabling it hands
    // hearing back to the one before.
    const SceneObject& ears = listeners.back()->Owner();
    return ears.DirectionToLocal(position - ears.Position());
}

}  // namespace engine
