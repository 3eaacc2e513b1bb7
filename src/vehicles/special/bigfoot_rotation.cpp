/*
 * On each physics step, rolls its object about the forward axis by 1.1 times the HalfYaw of
 * playerRef, with direction setting the side.
 */
#include "vehicles/special/bigfoot_rotation.h"

#include "engine/engine.h"
#include "vehicles/special/special_support.h"

using namespace engine;

ENGINE_TYPE(BigfootRotation);

void BigfootRotation::Describe(TypeBuilder<BigfootRotation>& type) {
    type.Field("playerRef", &BigfootRotation::playerRef).Field("direction", &BigfootRotation::direction);
}

void BigfootRotation::OnPhysicsStep() {
    constexpr float kRollPerHalfYaw = 1.1f;
    const float roll = static_cast<float>(direction) * special::HalfYaw(*playerRef) * kRollPerHalfYaw;
    // Replaces the local rotation outright, so roll does not build up between steps.
    Owner().SetLocalRotation(AngleAxis(roll, kForward));
}
