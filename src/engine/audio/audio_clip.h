#pragma once

#include "engine/assets/asset.h"
#include "engine/audio/wav.h"

namespace engine {

/// A .wav file, whole in memory: `$sounds/run/coin.wav`.
class AudioClip : public Asset {
public:
    explicit AudioClip(Pcm pcm) : pcm(std::move(pcm)) {}

    /// In seconds, at a pitch of 1.
    float Length() const { return pcm.Seconds(); }
    const Pcm& Samples() const { return pcm; }

private:
    Pcm pcm;
};

}  // namespace engine
