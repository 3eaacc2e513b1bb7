#pragma once

#include "engine/scene/component.h"

/// A checkpoint gate: tells the UI root once for each passage of the player's car.
class CheckpointTrigger : public engine::Component {
public:
    void OnEnable() override { entered = false; }
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool entered = false;
};
