#pragma once

#include "engine/scene/component.h"

class PlayerKinematics;

/// Rolls its object, a wheel or an axle, about its own x at the speed of the car.
class PlayerWheelsRotation : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PlayerWheelsRotation>& type);

    void OnPhysicsStep() override;

    engine::Ref<PlayerKinematics> playerRef;
    float wheelRadius = 0;
};
