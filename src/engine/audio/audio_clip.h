#pragma once

#include <filesystem>
#include <memory>

#include "engine/assets/asset.h"
#include "engine/audio/wav.h"

namespace engine {

/// A .wav file: `$sounds/run/coin.wav`. Importing it reads its headers alone. Only the sound device reads its samples:
/// it keeps those of a short clip from when it plays it, and streams a long one from the file as it plays.
class AudioClip : public Asset {
public:
    /// Clips longer than this, the music, are streamed.
    static constexpr float kStreamedFromSeconds = 8;

    /// All three throw an `Error` that names a faulty file.
    explicit AudioClip(std::filesystem::path file);
    Pcm ReadSamples() const;
    std::unique_ptr<WavReader> OpenReader() const;

    /// In seconds, at a pitch of 1.
    float Length() const { return shape.Seconds(); }
    const WavShape& Shape() const { return shape; }
    bool IsStreamed() const { return Length() > kStreamedFromSeconds; }
    /// What its samples take once read.
    std::size_t SampleBytes() const { return shape.DecodedBytes(); }

private:
    std::filesystem::path file;
    WavShape shape;
};

}  // namespace engine
