/*
 * Moves two independent cameras: one circles a target by itself, the other pans with the input
 * axes. Both ease towards a goal by a share of what remains, the first scaled by the frame's time,
 * the second fixed for each frame, so its pace follows the frame rate.
 */
#include "vehicles/player/viewing_cameras.h"

#include "engine/engine.h"
#include "engine/input/input.h"

using namespace engine;

ENGINE_TYPE(CarCamAround);
ENGINE_TYPE(CameraBehaviors);

void CarCamAround::Describe(TypeBuilder<CarCamAround>& type) {
    using Self = CarCamAround;
    type.Field("target", &Self::target)
        .Field("distance", &Self::distance)
        .Field("heightDamping", &Self::heightDamping)
        .Field("rot", &Self::rot);
}

void CarCamAround::OnAfterFrame() {
    constexpr float kStartDegrees = -45, kDegreesPerSecond = -30, kHeight = 1.25f, kFollowRate = 10;
    if (!target) return;
    const float dt = Time().Delta();
    rot += dt;
    Vec3 goal = target->Position() - AngleAxis(kStartDegrees + kDegreesPerSecond * rot, kUp) * kForward * distance;
    // Height is eased here and again with the whole position below: in a frame of 0.02 seconds,
    // with heightDamping 2, the camera covers 0.04 * 0.2 = 0.008 of the gap to 1.25.
    goal.y = Lerp(Owner().Position().y, kHeight, heightDamping * dt);
    Owner().SetPosition(Lerp(Owner().Position(), goal, kFollowRate * dt));
    Owner().LookAt(target->Position());
}

void CameraBehaviors::Describe(TypeBuilder<CameraBehaviors>& type) {
    using Self = CameraBehaviors;
    type.Field("maxSpeed", &Self::maxSpeed)
        .Field("breakSpeed", &Self::breakSpeed)
        .Field("BoundTop", &Self::BoundTop)
        .Field("BoundBottom", &Self::BoundBottom)
        .Field("BoundLeft", &Self::BoundLeft)
        .Field("BoundRight", &Self::BoundRight)
        .Field("InvertX", &Self::InvertX)
        .Field("InvertZ", &Self::InvertZ);
}

void CameraBehaviors::OnFrame() {
    // With an axis held at 1 and the default settings, the speed runs 0.1, 0.19, 0.271.
    speedX = Clamp(Lerp(speedX, Input().Axis(InputAxis::Horizontal), breakSpeed), -maxSpeed, maxSpeed);
    speedZ = Clamp(Lerp(speedZ, Input().Axis(InputAxis::Vertical), breakSpeed), -maxSpeed, maxSpeed);
    Vec3 place = Owner().Position();
    // Inverting flips both the step and the order of the bounds, so BoundLeft must then be the
    // greater.
    place.x = InvertX ? Clamp(place.x - speedX, BoundRight, BoundLeft) : Clamp(place.x + speedX, BoundLeft, BoundRight);
    place.z = InvertZ ? Clamp(place.z - speedZ, BoundBottom, BoundTop) : Clamp(place.z + speedZ, BoundTop, BoundBottom);
    Owner().SetPosition(place);
}
