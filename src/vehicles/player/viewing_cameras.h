#pragma once

#include "engine/scene/component.h"

/// A showroom camera, which circles its target once in twelve seconds.
class CarCamAround : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CarCamAround>& type);

    void OnAfterFrame() override;

    engine::Ref<engine::SceneObject> target;
    float distance = 5;
    float heightDamping = 2;
    float rot = 0;  ///< Seconds of circling so far.
};

/// Pans its object over the ground with the arrow keys, within a rectangle. Its speeds are in units a frame.
class CameraBehaviors : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CameraBehaviors>& type);

    void OnFrame() override;

    float maxSpeed = 1;
    float breakSpeed = 0.1f;  ///< The share by which the speed follows the keys in a frame.
    /// Left and top are the lower bounds, or along an inverted axis the upper ones.
    float BoundTop = 0, BoundBottom = 0, BoundLeft = 0, BoundRight = 0;
    bool InvertX = false, InvertZ = false;

private:
    float speedX = 0, speedZ = 0;
};
