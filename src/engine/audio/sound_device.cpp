#include "engine/audio/sound_device.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

#include "engine/audio/audio_clip.h"

namespace engine {
namespace {

constexpr ALCint kSpeakerAttributes[] = {ALC_HRTF_SOFT, ALC_FALSE, 0};
constexpr ALCint kLoopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                          ALC_STEREO_SOFT,
                                          ALC_FORMAT_TYPE_SOFT,
                                          ALC_FLOAT_SOFT,
                                          ALC_FREQUENCY,
                                          SoundDevice::kLoopbackRate,
                                          0};

bool IsSounding(SoundDevice::Voice voice) {
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

/// The default resampler is linear, which dulls and roughens clips of a low sample rate. The best is listed last.
void UseBestResampler(SoundDevice::Voice voice) {
    if (!alIsExtensionPresent("AL_SOFT_source_resampler")) return;
    alSourcei(voice, AL_SOURCE_RESAMPLER_SOFT, alGetInteger(AL_NUM_RESAMPLERS_SOFT) - 1);
}

}  // namespace

struct SoundDevice::Connection {
    ~Connection() {
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool toSpeakers = false;
};

SoundDevice::SoundDevice(Output output) : connection(std::make_unique<Connection>()) {
    auto& [device, context, toSpeakers] = *connection;
    toSpeakers = output == Output::Speakers;
    device = toSpeakers ? alcOpenDevice(nullptr) : alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device) Fail("no sound device could be opened");
    context = alcCreateContext(device, toSpeakers ? kSpeakerAttributes : kLoopbackAttributes);
    if (!context || !alcMakeContextCurrent(context)) Fail("the sound device could not be started");
    alDistanceModel(AL_NONE);
}

SoundDevice::~SoundDevice() {
    for (const Voice voice : voices) alDeleteSources(1, &voice);
    for (const auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer);
}

SoundDevice::Voice SoundDevice::Start(const AudioClip& clip, float fromSeconds, const VoiceSettings& settings) {
    if (fromSeconds >= clip.Length() && !settings.loop) return kNoVoice;
    const Voice voice = TakeFreeVoice();
    if (voice == kNoVoice) return kNoVoice;
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(BufferOf(clip)));
    alSourcef(voice, AL_SEC_OFFSET, std::fmod(fromSeconds, clip.Length()));
    Adjust(voice, settings);
    alSourcePlay(voice);
    return voice;
}

void SoundDevice::Adjust(Voice voice, const VoiceSettings& settings) {
    if (voice == kNoVoice) return;
    alSourcef(voice, AL_GAIN, settings.gain);
    alSourcef(voice, AL_PITCH, settings.pitch);
    alSourcei(voice, AL_LOOPING, settings.loop);
    // OpenAL's listener looks down -z.
    alSource3f(voice, AL_POSITION, settings.direction.x, settings.direction.y, -settings.direction.z);
}

void SoundDevice::Stop(Voice voice) {
    if (voice != kNoVoice) alSourceStop(voice);
    LetFinish(voice);
}

void SoundDevice::LetFinish(Voice voice) {
    if (voice != kNoVoice) givenBack.push_back(voice);
}

void SoundDevice::SetMasterGain(float gain) {
    alListenerf(AL_GAIN, gain);
}

void SoundDevice::SetSuspended(bool suspended) {
    if (connection->toSpeakers) (suspended ? alcDevicePauseSOFT : alcDeviceResumeSOFT)(connection->device);
}

std::vector<float> SoundDevice::Mix(int frames) {
    std::vector<float> samples(static_cast<size_t>(frames) * 2);
    if (frames > 0) alcRenderSamplesSOFT(connection->device, samples.data(), frames);
    return samples;
}

unsigned SoundDevice::BufferOf(const AudioClip& clip) {
    const auto [entry, isNew] = buffers.try_emplace(clip.InstanceId());
    if (isNew) {
        const Pcm pcm = clip.ReadSamples();
        alGenBuffers(1, &entry->second);
        alBufferData(entry->second, pcm.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.samples.data(),
                     static_cast<ALsizei>(pcm.samples.size() * sizeof(int16_t)), pcm.sampleRate);
    }
    return entry->second;
}

SoundDevice::Voice SoundDevice::TakeFreeVoice() {
    Voice voice = kNoVoice;
    if (const auto silent = std::ranges::find_if_not(givenBack, IsSounding); silent != givenBack.end()) {
        voice = *silent;
        givenBack.erase(silent);
        return voice;
    }
    alGenSources(1, &voice);
    if (voice == kNoVoice) return kNoVoice;
    UseBestResampler(voice);
    voices.push_back(voice);
    return voice;
}

}  // namespace engine
