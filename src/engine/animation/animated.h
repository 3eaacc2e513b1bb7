#pragma once

#include "engine/scene/component.h"

namespace engine {

/// A component that takes a turn in the animation phase of every frame while it is enabled.
class Animated : public Component {
public:
    static void Describe(TypeBuilder<Animated>& type);

    void OnEnable() override;

    bool realTime = false;  ///< Ignores the time scale.

private:
    friend class AnimationRunner;

    virtual void Animate(float seconds) = 0;

    bool listed = false;
};

}  // namespace engine
