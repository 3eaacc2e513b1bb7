#pragma once

#include "engine/scene/component.h"

/// The trigger on a transform truck, as its child: a car that comes up the ramp becomes the vehicle that it carries.
class ChangeCarBehaviour : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ChangeCarBehaviour>& type);

    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// It fires once, until it is armed again.
    void SetTriggerActive(bool active) { triggerActive = active; }

private:
    engine::Ref<engine::SceneObject> truckGameObject;
    bool triggerActive = true;
};
