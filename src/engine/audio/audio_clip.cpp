#include "engine/audio/audio_clip.h"

#include "engine/engine.h"

namespace engine {
namespace {

Ref<Object> ImportWav(const ImportRequest& request) {
    return Assets().Create<AudioClip>(request.file);
}

/// Reads a WAV file one way or the other, and names the file in an error.
template <class Result>
Result ReadWav(const std::filesystem::path& file, Result (*read)(std::string_view bytes)) {
    const std::string bytes = ReadFile(file);
    try {
        return read(bytes);
    } catch (const std::runtime_error& error) {
        Fail("{}: {}", file.string(), error.what());
    }
}

}  // namespace

ENGINE_IMPORTER(".wav", AudioClip, ImportWav);

AudioClip::AudioClip(std::filesystem::path wavFile) : file(std::move(wavFile)), shape(ReadWav(file, InspectWav)) {}

Pcm AudioClip::ReadSamples() const {
    return ReadWav(file, DecodeWav);
}

}  // namespace engine
