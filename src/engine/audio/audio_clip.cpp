#include "engine/audio/audio_clip.h"

#include "engine/engine.h"

namespace engine {
namespace {

Ref<Object> ImportWav(const ImportRequest& request) {
    return Assets().Create<AudioClip>(request.file);
}

}  // namespace

ENGINE_IMPORTER(".wav", AudioClip, ImportWav);

AudioClip::AudioClip(std::filesystem::path wavFile) : file(std::move(wavFile)), length(ReadSamples().Seconds()) {}

Pcm AudioClip::ReadSamples() const {
    const std::string bytes = ReadFile(file);
    try {
        return DecodeWav(bytes);
    } catch (const std::runtime_error& error) {
        Fail("{}: {}", file.string(), error.what());
    }
}

}  // namespace engine
