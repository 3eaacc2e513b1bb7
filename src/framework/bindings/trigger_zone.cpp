/*
 * Passes a collider's overlap callbacks on as events, with the zone itself as the first argument
 * so that one listener can serve several zones. Switching the collider on or off goes through one
 * private method, which raises its own event.
 */
#include "framework/bindings/trigger_zone.h"

#include "engine/physics/collider.h"
#include "engine/reflection/describe.h"

ENGINE_TYPE(TriggerZone);

void TriggerZone::Describe(engine::TypeBuilder<TriggerZone>& type) {
    type.Field("_collider", &TriggerZone::_collider)
        .Field("_onTriggerEnter", &TriggerZone::_onTriggerEnter)
        .Field("_onTriggerStay", &TriggerZone::_onTriggerStay)
        .Field("_onTriggerExit", &TriggerZone::_onTriggerExit)
        .Field("_onTriggerColliderStateChanged", &TriggerZone::_onTriggerColliderStateChanged)
        .Method("ResetCollider", &TriggerZone::ResetCollider)
        .Method("DisableCollider", &TriggerZone::DisableCollider);
}

void TriggerZone::OnTriggerEnter(engine::Collider& other) {
    _onTriggerEnter.Invoke(this, other);
}

void TriggerZone::OnTriggerStay(engine::Collider& other) {
    _onTriggerStay.Invoke(this, other);
}

void TriggerZone::OnTriggerExit(engine::Collider& other) {
    _onTriggerExit.Invoke(this, other);
}

void TriggerZone::SwitchCollider(bool enabled) {
    // A repeated ResetCollider or DisableCollider stops here, so listeners hear of real changes
    // only. The event comes after SetEnabled, so they already see the new state.
    if (!_collider || _collider->IsEnabled() == enabled) return;
    _collider->SetEnabled(enabled);
    _onTriggerColliderStateChanged.Invoke(this, enabled);
}

void TriggerZone::Validate() {
    if (!_collider) _collider = GetComponent<engine::Collider>();
    if (_collider) _collider->SetTrigger(true);
}
