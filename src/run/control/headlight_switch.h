#pragma once

#include "engine/scene/component.h"

/// A trigger that switches the tunnel lights of every vehicle that enters it, or is spawned in it.
class HeadlightSwitch : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<HeadlightSwitch>& type);

    void OnTriggerEnter(engine::Collider& other) override;

    bool lit = true;
};
