/*
 * Finds the ground under a wheel's ray, works out the force of a bottomed suspension, moves a
 * body's centre of mass and picks the controls that drive a vehicle. The physics helpers keep no
 * state of their own and work on the body passed in. The keyboard controls read the input system
 * anew at each call.
 */
#include "vehicles/racing/vehicle/vehicle_base.h"

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"

using engine::Vec3;

namespace Qel::Racing {

std::optional<engine::CastHit> ProbeGround(const engine::SceneObject& vehicle, const engine::Ray& ray,
                                           engine::LayerMask layers) {
    constexpr float kRayLength = 10, kSteepestGroundDegrees = 75;
    for (const engine::CastHit& hit : engine::Physics().CastRayAll(ray, kRayLength, layers)) {
        if (&hit.collider->Owner() != &vehicle && engine::Angle(hit.normal, engine::kUp) < kSteepestGroundDegrees)
            return hit;
    }
    return std::nullopt;
}

float BumpStopForce(const engine::Body& body, Vec3 arm, float restitution, float penalty, float depth, float dt) {
    const engine::Quat toLocal = glm::conjugate(body.Rotation());
    const Vec3 lever = glm::cross(arm, -engine::kUp);
    // Downward speed of the point at `arm`, in the body's axes: the body's own fall plus what its
    // turning adds there.
    const float sinking = -(toLocal * body.Velocity()).y + glm::dot(lever, toLocal * body.AngularVelocity());
    const float yielding = 1 / body.Mass() + glm::dot(lever, lever / body.Inertia());
    // With no restitution or depth, 1000 kg sinking at 2 with `arm` straight up and a dt of 0.02
    // gives 2 / (0.001 * 0.02) = 100000. The max keeps a rising point from being pulled down.
    return std::max(0.0f, (restitution + 1) * sinking / (yielding * dt)) + penalty * depth * body.Mass();
}

void ShiftCenterOfMass(engine::Body& body, Vec3 from, Vec3 inertiaThere, Vec3 to) {
    const Vec3 shift = to - from;
    body.SetCenterOfMass(to);
    // Parallel axis theorem, axis by axis: 1000 kg moved 0.5 along y adds 250 about x and z, and
    // nothing about y.
    body.SetInertia(inertiaThere + body.Mass() * (glm::dot(shift, shift) - shift * shift));
}

}  // namespace Qel::Racing

ENGINE_TYPE(VehicleInputs);
ENGINE_TYPE(KeyboardInputs);

void VehicleInputs::Describe(engine::TypeBuilder<VehicleInputs>& type) {
    type.Field("Throttle", &VehicleInputs::throttle)
        .Field("Steering", &VehicleInputs::steering)
        .Field("Handbrake", &VehicleInputs::handbrake);
}

void KeyboardInputs::Describe(engine::TypeBuilder<KeyboardInputs>& type) {
    type.Method("SetAIEnabled", &KeyboardInputs::SetAIEnabled).Method("DisableInputs", &KeyboardInputs::DisableInputs);
}

float KeyboardInputs::Throttle() const {
    return engine::Input().Axis(engine::InputAxis::Vertical);
}

float KeyboardInputs::Steering() const {
    constexpr float kResponse = 0.55f;  // Under 1, so that a short press already steers well.
    const float axis = engine::Input().Axis(engine::InputAxis::Horizontal);
    // The sign is handled apart, since std::pow gives NaN for a negative base with a fractional
    // exponent. An axis of -0.25 gives about -0.47.
    return engine::Sign(axis) * std::pow(std::abs(axis), kResponse);
}

bool KeyboardInputs::Handbrake() const {
    return engine::Input().KeyHeld(engine::Key::Space);
}

const VehicleInputs* PollInputs(const std::vector<engine::Ref<VehicleInputs>>& inputs) {
    const VehicleInputs* last = nullptr;
    for (const engine::Ref<VehicleInputs>& source : inputs) {
        if (!source || !source->IsEnabled()) continue;
        // Sources that lose to a later one are updated too.
        source->UpdateInputs();
        last = source.Get();
    }
    return last;
}
