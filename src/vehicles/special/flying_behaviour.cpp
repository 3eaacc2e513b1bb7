/*
 * Moves the vehicle's height one physics step at a time through take-off, flight and landing; the
 * public methods only change the state that OnPhysicsStep acts on.
 */
#include "vehicles/special/flying_behaviour.h"

#include "engine/engine.h"

using namespace engine;

ENGINE_TYPE(FlyingBehaviour);

void FlyingBehaviour::Describe(TypeBuilder<FlyingBehaviour>& type) {
    type.Field("flyingHeight", &FlyingBehaviour::flyingHeight)
        .Field("verticalSpeed", &FlyingBehaviour::verticalSpeed)
        .Method("StartFlying", &FlyingBehaviour::StartFlying)
        .Method("EndFlying", &FlyingBehaviour::EndFlying)
        .Method("TestFlying", &FlyingBehaviour::TestFlying);
}

// Does nothing during take-off or landing.
void FlyingBehaviour::TestFlying() {
    if (state == FlyingStates::Flying) {
        EndFlying();
    } else if (state == FlyingStates::None) {
        StartFlying();
    }
}

void FlyingBehaviour::OnPhysicsStep() {
    if (state == FlyingStates::None) return;
    const float climb = verticalSpeed * Time().PhysicsStep();
    Vec3 position = Owner().Position();
    if (state == FlyingStates::Landing) {
        // At 2 units a second and a 0.02 s step, climb is 0.04, so from 0.03 it ends at 0 and the
        // state returns to None.
        if (position.y < climb) state = FlyingStates::None;
        position.y = std::max(position.y - climb, 0.0f);
    } else {
        if (position.y + climb > flyingHeight) state = FlyingStates::Flying;
        position.y = state == FlyingStates::Flying ? flyingHeight : position.y + climb;
    }
    Owner().SetPosition(position);
}
