#pragma once

#include <array>
#include <vector>

#include "engine/scene/scene_object.h"

namespace engine {
class ParticleSystem;
}

/// The particles behind a car in a slipstream, which grow grander with each car in the chain. They hang from the nodes
/// "RearSlipstream_pos_1" and "RearSlipstream_pos_2"; a vehicle without the first has no trail.
class SlipstreamTrail {
public:
    static constexpr int kKinds = 6;
    using Templates = std::array<engine::Ref<engine::SceneObject>, kKinds>;

    /// Makes the effects, once. The two jets of the first kind stand `twinOffset` either side of the middle.
    void Attach(engine::SceneObject& car, const Templates& templates, float twinOffset);
    /// To the next of `levelCount` levels, or the last again.
    void StepUp(int levelCount);
    void Remove();
    /// Colours the jets "fx_1" and "fx_2" of what is playing.
    void Tint(engine::Color color);
    /// -1 while there is no trail.
    int Level() const { return level; }

private:
    struct Effect {
        engine::Ref<engine::SceneObject> object;
        float sizeFactor = 1, speedFactor = 1;  ///< On the template's values, while it plays.
        bool playing = false;
    };

    void Start(int kind, int strength);
    void StopEffects();

    std::array<Effect, kKinds> effects;
    bool attached = false;
    int level = -1;
};
