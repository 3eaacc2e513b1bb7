/*
 * Opens SDL's default output paused and passes each request of the sound thread to the feed. The
 * state that needs cleaning up sits in `Stream`, so a constructor that fails halfway still undoes
 * just what it had done.
 */
#include "engine/platform/audio_output.h"

#include <SDL.h>

#include "engine/base/log.h"

namespace engine {
namespace {

constexpr int kChannels = 2;
constexpr Uint16 kFramesAFeed = 1024;  // About 20 ms: short enough to answer a tap, long enough not to stutter.

}  // namespace

struct AudioOutput::Stream {
    // The device closes before the subsystem quits. Closing waits for a running callback, and as
    // `stream` is declared after `feed` it is destroyed first, so the feed outlives its last call.
    ~Stream() {
        if (device != 0) SDL_CloseAudioDevice(device);
        if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool started = false;
    SDL_AudioDeviceID device = 0;
};

AudioOutput::AudioOutput(int wantedRate, Feed feed) : feed(std::move(feed)), stream(std::make_unique<Stream>()) {
    stream->started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!stream->started) Fail("there is no sound output: {}", SDL_GetError());
    const SDL_AudioSpec wanted{.freq = wantedRate,
                               .format = AUDIO_F32SYS,
                               .channels = kChannels,
                               .samples = kFramesAFeed,
                               .callback =
                                   [](void* self, Uint8* bytes, int length) {
                                       // A frame is two floats, 8 bytes: 8192 bytes are 1024
                                       // frames.
                                       const auto frames = length / static_cast<int>(sizeof(float) * kChannels);
                                       static_cast<AudioOutput*>(self)->feed(reinterpret_cast<float*>(bytes), frames);
                                   },
                               .userdata = this};
    SDL_AudioSpec given;
    // Only the rate may differ from what was asked; SDL converts the rest, so the feed can rely on
    // stereo floats.
    stream->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &given, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (stream->device == 0) Fail("the speakers could not be opened: {}", SDL_GetError());
    rate = given.freq;
}

AudioOutput::~AudioOutput() = default;

void AudioOutput::SetPlaying(bool playing) {
    SDL_PauseAudioDevice(stream->device, playing ? 0 : 1);
}

}  // namespace engine
