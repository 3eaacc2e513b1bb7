#pragma once

#include "engine/scene/component.h"

/// Lifts a vehicle to its flying height, holds it there, and lands it.
class FlyingBehaviour : public engine::Component {
public:
    enum class FlyingStates { None, TakeOff, Flying, Landing };

    static void Describe(engine::TypeBuilder<FlyingBehaviour>& type);

    void OnPhysicsStep() override;

    void StartFlying() { state = FlyingStates::TakeOff; }
    void EndFlying() { state = FlyingStates::Landing; }
    /// Takes off from the ground, or lands from full height.
    void TestFlying();
    bool IsFLying() const { return state != FlyingStates::None; }

    float flyingHeight = 5;
    float verticalSpeed = 2;  ///< Units a second.

private:
    FlyingStates state = FlyingStates::None;
};
