/*
 * Describes a .wav file by its shape and opens a new reader whenever its samples are wanted, so a
 * clip holds no open file.
 */
#include "engine/audio/audio_clip.h"

#include "engine/engine.h"

namespace engine {
namespace {

Ref<Object> ImportWav(const ImportRequest& request) {
    return Assets().Create<AudioClip>(request.file);
}

}  // namespace

ENGINE_IMPORTER(".wav", AudioClip, ImportWav);

// OpenReader uses `file`, so that member must stay declared before `shape`.
AudioClip::AudioClip(std::filesystem::path wavFile) : file(std::move(wavFile)), shape(OpenReader()->Shape()) {}

Pcm AudioClip::ReadSamples() const {
    const std::unique_ptr<WavReader> reader = OpenReader();
    const WavShape& read = reader->Shape();
    Pcm pcm{read.sampleRate, read.channels, std::vector<int16_t>(read.sampleCount)};
    reader->Read(0, pcm.samples);
    return pcm;
}

std::unique_ptr<WavReader> AudioClip::OpenReader() const {
    try {
        return std::make_unique<WavReader>(file);
    } catch (const std::runtime_error& error) {
        Fail("{}: {}", file.string(), error.what());
    }
}

}  // namespace engine
