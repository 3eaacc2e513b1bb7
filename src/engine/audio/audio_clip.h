#pragma once

#include <filesystem>

#include "engine/assets/asset.h"
#include "engine/audio/wav.h"

namespace engine {

/// A .wav file: `$sounds/run/coin.wav`. Only the sound device keeps its samples, from when it plays them.
class AudioClip : public Asset {
public:
    /// Both throw an `Error` that names a faulty file.
    explicit AudioClip(std::filesystem::path file);
    Pcm ReadSamples() const;

    /// In seconds, at a pitch of 1.
    float Length() const { return shape.Seconds(); }
    /// What its samples take once read.
    std::size_t SampleBytes() const { return shape.DecodedBytes(); }

private:
    std::filesystem::path file;
    WavShape shape;
};

}  // namespace engine
