#pragma once

#include "engine/scene/component.h"

/// Keeps its object, a child of a car, flat on the ground however the car jumps and tilts.
class PlayerShadow : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PlayerShadow>& type);

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisable() override;
    void ActivateShadow(bool active) { Owner().SetActive(active); }

    engine::Ref<engine::SceneObject> playerRef;
    float shadowVerticalOffset = -0.5f;
    float terrainHeight = 0;

private:
    engine::Vec3 baseOffset;
};
