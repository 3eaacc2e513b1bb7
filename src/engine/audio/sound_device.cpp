#include "engine/audio/sound_device.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "engine/audio/audio_clip.h"
#include "engine/audio/limiter.h"
#include "engine/platform/audio_output.h"

namespace engine {
namespace {

constexpr int kSpeakerRate = 48000;
/// While anything fades the mix is made in stretches this short, between which the fades move on; OpenAL glides from
/// one gain to the next over each.
constexpr int kFadeStepFrames = 64;
/// Above 1 for sounds heard together as one.
constexpr float kLoudestGain = 2;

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

/// OpenAL mixes into a loopback device whatever the output, so that the limiter hears all of it and a test hears
/// just what the speakers play.
struct SoundDevice::Connection {
    ~Connection() {
        speakers.reset();  // Its thread renders from the context.
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }

    void Render(float* samples, int frames) {
        for (int done = 0; done < frames;) {
            const int stretch = std::min(frames - done, stepFades(0) ? kFadeStepFrames : frames - done);
            alcRenderSamplesSOFT(device, samples + static_cast<size_t>(done) * 2, stretch);
            stepFades(stretch);
            done += stretch;
        }
        limiter->Process({samples, static_cast<size_t>(frames) * 2});
    }

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::unique_ptr<AudioOutput> speakers;
    std::optional<Limiter> limiter;
    /// Moves the fades on by that many frames; true while any is left.
    std::function<bool(int frames)> stepFades;
};

SoundDevice::SoundDevice(Output output, std::size_t heldSampleBytes)
    : connection(std::make_unique<Connection>()), mostHeldBytes(heldSampleBytes) {
    Connection& line = *connection;
    if (output == Output::Speakers) {
        line.speakers = std::make_unique<AudioOutput>(
            kSpeakerRate, [&line](float* samples, int frames) { line.Render(samples, frames); });
    }
    const int rate = line.speakers ? line.speakers->Rate() : kLoopbackRate;
    line.limiter.emplace(rate);
    line.stepFades = [this](int frames) {
        const std::scoped_lock lock(fading);
        if (frames > 0) StepFades(frames);
        return !fades.empty();
    };
    line.device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!line.device) Fail("no sound device could be opened");
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 rate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    line.context = alcCreateContext(line.device, attributes);
    if (!line.context || !alcMakeContextCurrent(line.context)) Fail("the sound device could not be started");
    alDistanceModel(AL_NONE);
    if (line.speakers) line.speakers->SetPlaying(true);
}

SoundDevice::~SoundDevice() {
    connection->speakers.reset();  // Its thread moves the fades on, which go before the connection.
    for (const Voice voice : voices) alDeleteSources(1, &voice);
    for (const auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer.name);
}

SoundDevice::Voice SoundDevice::Start(const AudioClip& clip, float fromSeconds, const VoiceSettings& settings,
                                      float fadeInSeconds) {
    if (fromSeconds >= clip.Length() && !settings.loop) return kNoVoice;
    const Voice voice = TakeFreeVoice();
    if (voice == kNoVoice) return kNoVoice;
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(BufferOf(clip)));
    alSourcef(voice, AL_SEC_OFFSET, std::fmod(fromSeconds, clip.Length()));
    {
        const std::scoped_lock lock(fading);
        if (fadeInSeconds > 0) {
            fades[voice] = {.level = 0,
                            .perFrame = 1 / (fadeInSeconds * static_cast<float>(connection->limiter->Rate()))};
        } else {
            fades.erase(voice);
        }
    }
    Adjust(voice, settings);
    alSourcePlay(voice);
    ++pending.starts;
    return voice;
}

void SoundDevice::Adjust(Voice voice, const VoiceSettings& settings) {
    if (voice == kNoVoice) return;
    {
        const std::scoped_lock lock(fading);
        gains[voice] = settings.gain;
        ApplyGain(voice);
    }
    alSourcef(voice, AL_PITCH, settings.pitch);
    alSourcei(voice, AL_LOOPING, settings.loop);
    // OpenAL's listener looks down -z.
    alSource3f(voice, AL_POSITION, settings.direction.x, settings.direction.y, -settings.direction.z);
}

bool SoundDevice::Stop(Voice voice, float fadeSeconds) {
    if (voice == kNoVoice) return false;
    const bool sounding = IsSounding(voice);
    if (sounding) {
        const std::scoped_lock lock(fading);
        if (gains[voice] > 0 && fadeSeconds > 0) {
            Fade& fade = fades.try_emplace(voice).first->second;
            fade.perFrame = -1 / (fadeSeconds * static_cast<float>(connection->limiter->Rate()));
            ++pending.stops;
        } else {
            fades.erase(voice);
            alSourceStop(voice);
        }
    }
    LetFinish(voice);
    return sounding;
}

void SoundDevice::LetFinish(Voice voice) {
    if (voice != kNoVoice) givenBack.push_back(voice);
}

void SoundDevice::SetMasterGain(float gain) {
    alListenerf(AL_GAIN, gain);
}

void SoundDevice::SetSuspended(bool suspended) {
    if (connection->speakers) connection->speakers->SetPlaying(!suspended);
}

std::vector<float> SoundDevice::Mix(int frames, MixReport* report) {
    std::vector<float> samples(static_cast<size_t>(frames) * 2);
    if (frames > 0 && !connection->speakers) connection->Render(samples.data(), frames);
    const Limiter::Held held = connection->limiter->TakeHeld();
    if (report) {
        *report = pending;
        report->framesHeldOverTenthDb = held.overTenthDb;
        report->framesHeldOverOneDb = held.overOneDb;
    }
    pending = {};
    return samples;
}

int SoundDevice::Latency() const {
    return connection->limiter->Latency();
}

void SoundDevice::StepFades(int frames) {
    for (auto fade = fades.begin(); fade != fades.end();) {
        const Voice voice = fade->first;
        Fade& state = fade->second;
        state.level = Clamp01(state.level + state.perFrame * static_cast<float>(frames));
        ApplyGain(voice);
        const bool faded = state.perFrame < 0 && state.level <= 0;
        if (faded) alSourceStop(voice);
        fade = faded || state.level >= 1 ? fades.erase(fade) : std::next(fade);
    }
}

void SoundDevice::ApplyGain(Voice voice) {
    const auto fade = fades.find(voice);
    alSourcef(voice, AL_GAIN, gains[voice] * (fade == fades.end() ? 1 : fade->second.level));
}

unsigned SoundDevice::BufferOf(const AudioClip& clip) {
    if (!buffers.contains(clip.InstanceId())) {
        MakeRoom(clip.SampleBytes());
        const Pcm pcm = clip.ReadSamples();
        Buffer made{.bytes = pcm.samples.size() * sizeof(int16_t)};
        alGenBuffers(1, &made.name);
        alBufferData(made.name, pcm.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.samples.data(),
                     static_cast<ALsizei>(made.bytes), pcm.sampleRate);
        buffers[clip.InstanceId()] = made;
        heldBytes += made.bytes;
    }
    Buffer& buffer = buffers[clip.InstanceId()];
    buffer.lastStart = ++starts;
    return buffer.name;
}

void SoundDevice::MakeRoom(std::size_t bytes) {
    while (heldBytes + bytes > mostHeldBytes) {
        auto oldest = buffers.end();
        for (auto entry = buffers.begin(); entry != buffers.end(); ++entry) {
            if ((oldest == buffers.end() || entry->second.lastStart < oldest->second.lastStart) &&
                !IsInUse(entry->second.name)) {
                oldest = entry;
            }
        }
        if (oldest == buffers.end()) return;
        // A voice that has finished still holds its last buffer, which OpenAL won't delete.
        for (const Voice voice : voices) {
            ALint held = 0;
            alGetSourcei(voice, AL_BUFFER, &held);
            if (static_cast<unsigned>(held) == oldest->second.name) alSourcei(voice, AL_BUFFER, 0);
        }
        alDeleteBuffers(1, &oldest->second.name);
        heldBytes -= oldest->second.bytes;
        buffers.erase(oldest);
    }
}

bool SoundDevice::HoldsSamplesOf(const AudioClip& clip) const {
    return buffers.contains(clip.InstanceId());
}

bool SoundDevice::IsInUse(unsigned buffer) const {
    return std::ranges::any_of(voices, [buffer](Voice voice) {
        ALint held = 0, state = AL_STOPPED;
        alGetSourcei(voice, AL_BUFFER, &held);
        alGetSourcei(voice, AL_SOURCE_STATE, &state);
        return static_cast<unsigned>(held) == buffer && (state == AL_PLAYING || state == AL_PAUSED);
    });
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
    alSourcef(voice, AL_MAX_GAIN, kLoudestGain);
    voices.push_back(voice);
    return voice;
}

}  // namespace engine
