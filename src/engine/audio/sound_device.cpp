#include "engine/audio/sound_device.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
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
/// While anything streams the mix is made in stretches no longer than this, between which the streams' played
/// buffers are filled again: far shorter than a buffer, even at the highest pitch.
constexpr int kStreamStepFrames = 1024;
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

/// The gain of a fade that has come `level` of the way from silence: a voice fading out and another fading in over
/// the same time sum to the same power throughout, where straight lines would dip by 3 dB half-way.
float EqualPower(float level) {
    return std::sin(Clamp01(level) * kPi / 2);
}

}  // namespace

/// OpenAL mixes into a loopback device whatever the output, so that the limiter hears all of it and a test hears the
/// same voices through the same limiter, at the loopback's own rate.
struct SoundDevice::Connection {
    ~Connection() {
        speakers.reset();  // Its thread renders from the context.
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }

    void Render(float* samples, int frames) {
        for (int done = 0; done < frames;) {
            const bool streams = feedStreams();
            const int most = stepFades(0) ? kFadeStepFrames : streams ? kStreamStepFrames : frames - done;
            const int stretch = std::min(frames - done, most);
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
    /// Fills the streams' played buffers; true while any streams.
    std::function<bool()> feedStreams;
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
    line.feedStreams = [this] { return FeedStreams(); };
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
    for (const auto& [voice, stream] : streams) alDeleteBuffers(kStreamBuffers, stream.buffers.data());
}

SoundDevice::Voice SoundDevice::Start(const AudioClip& clip, float fromSeconds, const VoiceSettings& settings,
                                      float fadeInSeconds) {
    if (fromSeconds >= clip.Length() && !settings.loop) return kNoVoice;
    const Voice voice = TakeFreeVoice();
    if (voice == kNoVoice) return kNoVoice;
    EndStream(voice);
    if (clip.IsStreamed()) {
        StartStream(voice, clip, fromSeconds, settings.loop);
    } else {
        alSourcei(voice, AL_BUFFER, static_cast<ALint>(BufferOf(clip)));
        alSourcef(voice, AL_SEC_OFFSET, std::fmod(fromSeconds, clip.Length()));
    }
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
    {
        const std::scoped_lock lock(streaming);
        // A stream loops by reading its file from the top again; looping its queue would repeat the last second.
        if (const auto stream = streams.find(voice); stream != streams.end()) {
            stream->second.loop = settings.loop;
        } else {
            alSourcei(voice, AL_LOOPING, settings.loop);
        }
    }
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
        // Stopped only once a stretch has glided down to silence, since a stop is sudden.
        const bool faded = state.perFrame < 0 && state.level <= 0;
        if (faded) alSourceStop(voice);
        state.level = Clamp01(state.level + state.perFrame * static_cast<float>(frames));
        ApplyGain(voice);
        fade = faded || state.level >= 1 ? fades.erase(fade) : std::next(fade);
    }
}

void SoundDevice::ApplyGain(Voice voice) {
    const auto fade = fades.find(voice);
    alSourcef(voice, AL_GAIN, gains[voice] * (fade == fades.end() ? 1 : EqualPower(fade->second.level)));
}

void SoundDevice::StartStream(Voice voice, const AudioClip& clip, float fromSeconds, bool loop) {
    const WavShape& shape = clip.Shape();
    Stream stream{.reader = clip.OpenReader(),
                  .format = shape.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                  .rate = shape.sampleRate,
                  .samples = std::vector<std::int16_t>(static_cast<std::size_t>(
                      std::lround(kStreamBufferSeconds * static_cast<float>(shape.sampleRate)) * shape.channels)),
                  .nextFrame = static_cast<std::size_t>(std::fmod(fromSeconds, clip.Length()) *
                                                        static_cast<float>(shape.sampleRate)),
                  .loop = loop};
    alGenBuffers(kStreamBuffers, stream.buffers.data());
    // The sound thread leaves alone a voice that is not among the streams, so that the file is read without holding
    // it up. From stopped to not yet started, so that it isn't taken for a voice that has ended.
    alSourceRewind(voice);
    alSourcei(voice, AL_LOOPING, AL_FALSE);
    alSourcei(voice, AL_BUFFER, 0);
    for (const unsigned buffer : stream.buffers) {
        if (!Fill(voice, stream, buffer)) stream.spare.push_back(buffer);
    }
    const std::scoped_lock lock(streaming);
    streams.emplace(voice, std::move(stream));
}

bool SoundDevice::Fill(Voice voice, Stream& stream, unsigned buffer) {
    const WavShape& shape = stream.reader->Shape();
    const auto channels = static_cast<std::size_t>(shape.channels);
    std::size_t filled = 0;
    while (filled < stream.samples.size()) {
        if (stream.nextFrame >= shape.Frames()) {
            if (!stream.loop) break;
            stream.nextFrame = 0;
        }
        const std::size_t read = stream.reader->Read(stream.nextFrame, std::span(stream.samples).subspan(filled));
        stream.nextFrame += read;
        filled += read * channels;
    }
    if (filled == 0) return false;
    alBufferData(buffer, stream.format, stream.samples.data(), static_cast<ALsizei>(filled * sizeof(std::int16_t)),
                 stream.rate);
    alSourceQueueBuffers(voice, 1, &buffer);
    return true;
}

bool SoundDevice::FeedStreams() {
    const std::scoped_lock lock(streaming);
    for (auto entry = streams.begin(); entry != streams.end();) {
        const Voice voice = entry->first;
        Stream& stream = entry->second;
        ALint state = AL_STOPPED, played = 0;
        alGetSourcei(voice, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            alSourcei(voice, AL_BUFFER, 0);
            alDeleteBuffers(kStreamBuffers, stream.buffers.data());
            entry = streams.erase(entry);
            continue;
        }
        alGetSourcei(voice, AL_BUFFERS_PROCESSED, &played);
        for (; played > 0; --played) {
            unsigned buffer = 0;
            alSourceUnqueueBuffers(voice, 1, &buffer);
            stream.spare.push_back(buffer);
        }
        // A clip that no longer loops leaves its buffers spare at its end; one that loops again takes them back.
        while (!stream.spare.empty() && Fill(voice, stream, stream.spare.back())) stream.spare.pop_back();
        ++entry;
    }
    return !streams.empty();
}

void SoundDevice::EndStream(Voice voice) {
    const std::scoped_lock lock(streaming);
    const auto stream = streams.find(voice);
    if (stream == streams.end()) return;
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, 0);
    alDeleteBuffers(kStreamBuffers, stream->second.buffers.data());
    streams.erase(stream);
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
