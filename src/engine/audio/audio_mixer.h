#pragma once

#include <vector>

#include "engine/assets/asset.h"

namespace engine {

/// One volume for all the sources that name this as their `group`.
class AudioGroup : public Asset {
public:
    static void Describe(TypeBuilder<AudioGroup>& type);

    float volume = 1;
};

/// A setting of the mixer: `AudioSnapshot: {levels: [{group: $sound/music, volume: 0}]}`.
class AudioSnapshot : public Asset {
public:
    struct Level {
        static void Describe(TypeBuilder<Level>& type);

        Ref<AudioGroup> group;
        float volume = 1;
    };

    static void Describe(TypeBuilder<AudioSnapshot>& type);

    /// Sets the listed groups at once, and leaves the others.
    void Apply() const;

    std::vector<Level> levels;
};

}  // namespace engine
