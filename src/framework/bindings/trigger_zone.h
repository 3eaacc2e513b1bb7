#pragma once

#include "engine/scene/component.h"

/// Turns the overlaps of a trigger collider into events that scenes can wire. It filters nothing.
class TriggerZone : public engine::Component {
public:
    using TriggerEventHandler = engine::Event<engine::Ref<TriggerZone>, engine::Ref<engine::Collider>>;
    using TriggerColliderStateEventHandler = engine::Event<engine::Ref<TriggerZone>, bool>;

    static void Describe(engine::TypeBuilder<TriggerZone>& type);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    /// Each announces the switch, if it is one.
    void ResetCollider() { SwitchCollider(true); }
    void DisableCollider() { SwitchCollider(false); }
    /// For tools: takes the object's own collider if none is set, and makes it a trigger. The game never calls it.
    void Validate();

    engine::Ref<engine::Collider> Collider() const { return _collider; }
    TriggerEventHandler& OnTriggerEntered() { return _onTriggerEnter; }
    TriggerEventHandler& OnTriggerStayed() { return _onTriggerStay; }
    TriggerEventHandler& OnTriggerExited() { return _onTriggerExit; }
    TriggerColliderStateEventHandler& OnTriggerColliderStateChanged() { return _onTriggerColliderStateChanged; }

private:
    void SwitchCollider(bool enabled);

    engine::Ref<engine::Collider> _collider;
    TriggerEventHandler _onTriggerEnter, _onTriggerStay, _onTriggerExit;
    TriggerColliderStateEventHandler _onTriggerColliderStateChanged;
};
