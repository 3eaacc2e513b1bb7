#pragma once

#include <span>

#include "engine/scene/scene_object.h"

/// The flash at a gun's mouth, which swells for a moment and goes out.
class MuzzleFlash {
public:
    using Muzzles = std::span<const engine::Ref<engine::SceneObject>>;

    void Show(Muzzles muzzles, bool lit, float startScale);
    /// True when its time has run out, and it should be put out.
    bool Swell(Muzzles muzzles, float dt);

private:
    float secondsLeft = -1;
    float scale = 0;
};
