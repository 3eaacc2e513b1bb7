#pragma once

#include "data/object_type.h"
#include "services/sound/sound_tools.h"

/// Explosions, heard from where they happen.
class QuorvelEffectsSounds : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<QuorvelEffectsSounds>& type);
    /// Empty while no scene holds one.
    static engine::Ref<QuorvelEffectsSounds> Instance();

    void OnCreate() override;
    void OnDestroy() override;

    /// Dropped when every source is busy. For a type that is no explosion, the source repeats its last clip.
    void PlayFxSoundInPosition(engine::Vec3 position, ObjectType type);
    void StopAllSources();

    sound::Clips Explosions;
    int fxSourcesNum = 8;

private:
    sound::Sources fxSources;  ///< Each on an object of its own.
};
