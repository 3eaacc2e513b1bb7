/*
 * Reacts to colliders entering trigger volumes: a checkpoint is reported to the interface, a truck
 * takes over the player's car, and a headlight switch passes on its light setting. The first two
 * ignore everything but the player, while the headlight switch sends its message to whatever
 * enters.
 */
#include "core/level/level_root.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "run/control/car_id.h"
#include "run/control/change_car_behaviour.h"
#include "run/control/checkpoint_trigger.h"
#include "run/control/headlight_switch.h"
#include "ui/hud/ui_root.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/special/truck_behaviour.h"

ENGINE_TYPE(CheckpointTrigger);
ENGINE_TYPE(ChangeCarBehaviour);
ENGINE_TYPE(HeadlightSwitch);

namespace {

bool IsPlayer(const engine::Collider& collider) {
    return collider.Owner().Tag() == "Player";
}

}  // namespace

void CheckpointTrigger::OnTriggerEnter(engine::Collider& other) {
    if (entered || !IsPlayer(other)) return;
    // Repeated enters report a single checkpoint until a player collider leaves.
    entered = true;
    UIRoot::Instance()->OnCheckpointEnter();
}

void CheckpointTrigger::OnTriggerExit(engine::Collider& other) {
    if (IsPlayer(other)) entered = false;
}

void ChangeCarBehaviour::Describe(engine::TypeBuilder<ChangeCarBehaviour>& type) {
    type.Field("triggerActive", &ChangeCarBehaviour::triggerActive);
}

void ChangeCarBehaviour::OnCreate() {
    truckGameObject = Owner().Parent();
}

void ChangeCarBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (!triggerActive || !IsPlayer(other)) return;
    const auto car = other.GetComponent<PlayerKinematics>();
    if (car->carId == CarId::Ufo || car->carId == CarId::Plane) return;
    // Driving into the truck is not enough: the car must be lifting or jumping.
    if (!car->IsLifting() && !car->IsJumping()) return;

    // Cleared before the swap begins, so another contact cannot start it twice.
    triggerActive = false;
    car->OnTruckEnter(truckGameObject);
    LevelRoot::Broadcast("OnChangeCarEvent", truckGameObject->GetComponent<TruckBehaviour>()->FakeCarPosition());
    truckGameObject->Send("RemoveFakeCar");
}

void HeadlightSwitch::Describe(engine::TypeBuilder<HeadlightSwitch>& type) {
    type.Field("lit", &HeadlightSwitch::lit);
}

void HeadlightSwitch::OnTriggerEnter(engine::Collider& other) {
    other.Owner().Send("OnActivateLights", lit);
}
