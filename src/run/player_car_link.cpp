/*
 * Checks the remembered car on each call and searches the scene by tag only when that check fails.
 */
#include "run/player_car_link.h"

#include "vehicles/player/player_kinematics.h"

engine::Ref<PlayerKinematics> PlayerCarLink::Find() {
    if (car && car->Owner().IsActive() && HasPlayerTag(car->Owner())) return car;
    const engine::Ref<engine::SceneObject> tagged = engine::FindWithTag(kTag);
    car = tagged ? tagged->GetComponent<PlayerKinematics>() : nullptr;
    return car;
}
