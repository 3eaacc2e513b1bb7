/*
 * Works out the forces on the car for one step and hands them to the body as a single force and
 * torque. ProbeWheel must first have given each wheel its contact, which the later steps read.
 * ApplyForces then follows the drivetrain from the wheel speeds up to the engine and back down as
 * drive torque, and goes on to wings, springs and tyres. Springs come before tyres because a
 * wheel's suspensionForce is the load its tyre works under. Contributions collect in one Load,
 * with arms measured from worldCenterOfMass, so the pose and wheel positions must be current.
 */
#include "vehicles/racing/vehicle/vehicle_physics.h"

using engine::Quat;
using engine::Vec3;
using Qel::Racing::ContactData;
using Qel::Racing::Differential;
using Traction = VehicleUtils::Traction;

namespace {

constexpr int kWheels = VehicleUtils::NUM_WHEELS;
constexpr float kTiny = 0.00001f;
constexpr float kDamagedWaveLength = 30, kDamagedAmplitude = 0.055f;
constexpr float kRestDamping = 0.8f;
constexpr float kDeepestBumpStop = 0.00125f;
/// Only this share of the road's reaction slows a wheel, which keeps its explicit integration stable.
constexpr float kRollingTorqueShare = 0.25f;

/// From -`bumpAmplitude` to 0.
float BumpAt(const ContactData& contact) {
    constexpr float kRoot2 = 1.41421f;
    const float phase = (contact.position.x + contact.position.z) * 2 * engine::kPi / contact.bumpWaveLength;
    const float ripple = std::sin(kRoot2 * phase);
    // The two sines differ in wavelength by the root of 2, so the pattern never quite repeats.
    // With the damaged amplitude of 0.055, sines that cancel out give -0.0275, the middle of the
    // range.
    return contact.bumpAmplitude / 4 * (std::sin(phase + 2 * ripple) + ripple - 2);
}

}  // namespace

void VehiclePhysics::ProbeWheel(int wheel) {
    const float radius = parts.corners[wheel].tyre.radius;
    // The ray starts one radius above the wheel's fully compressed centre, so ground that has
    // risen into the wheel is still hit.
    const engine::Ray ray{pose.ToWorld(wheels[wheel].restPosition) + pose.Up() * radius, DownVector()};
    ContactData contact;
    contact.position = ray.At(contact.wheelHeight);
    contact.normal = pose.Up();
    if (const auto hit = Qel::Racing::ProbeGround(Owner(), ray, ~ignoreLayers)) {
        // The height counts from that centre: a hit at 0.7 with a radius of 0.3 gives 0.4. The
        // default frictionTread can still be read here, because the old contact is replaced only
        // once the new one is built.
        contact = {.wheelHeight = hit->distance - radius,
                   .position = hit->point,
                   .normal = hit->normal,
                   .bumpWaveLength = damaged ? kDamagedWaveLength : 1,
                   .bumpAmplitude = damaged ? kDamagedAmplitude : 0,
                   .frictionNoTread = grip,
                   .frictionTread = grip * contact.frictionTread,
                   .rollingDrag = 1,
                   .surfaceType = ContactData::SurfaceType::Asphalt};
    }
    SetWheelContactProperties(wheel, contact);
}

void VehiclePhysics::ApplyForces(float dt) {
    // Trims the throttle before UpdateDrivetrain updates the engine. The wheel loads it goes by
    // are still those of the step before.
    for (int wheel = kWheels - 1; ASR_enabled && wheel >= 0; --wheel) WheelAntispin(wheel);
    UpdateDrivetrain();

    Load load;
    const bool onGround = wheelsOnGround(), supported = IsOnGround();
    if (onGround) {
        const Vec3 reaction = pose.rotation * engine::kRight * (parts.engine.Torque() * parts.engineTorqueCoeff);
        ApplyTorqueAt(reaction, pose.ToWorld(parts.engine.position), load);
    }
    ApplyWingsForce(load);
    // All displacements are refreshed first, because a wheel's anti-roll force also reads that of
    // its partner.
    for (int wheel = 0; wheel < kWheels; ++wheel) ComputeSuspensionDisplacement(wheel);
    for (int wheel = 0; wheel < kWheels; ++wheel) wheels[wheel].suspensionForce = ApplySuspensionForce(wheel, dt, load);
    rigidBody->SetAngularDrag(supported ? defaultAngularDrag : onAirAngularDrag);
    rigidBody->SetDrag(supported ? defaultLinearDrag : onAirLinearDrag);
    // In the air ComeToRest is not called at all, so a jump at low forward speed does not have its
    // fall damped.
    if (!onGround || !ComeToRest()) {
        for (int wheel = 0; wheel < kWheels; ++wheel) ApplyWheelForces(wheel, dt, load);
    }
    if (rearing) ApplyRearing(load);
    rigidBody->AddForce(load.force);
    rigidBody->AddTorque(load.torque);
}

float VehiclePhysics::CalcDriveshaftSpeed() {
    auto& [front, rear, central] = parts.differentials;
    // Relies on the right wheel's index following the left one's.
    const auto axleSpeed = [&](Differential& axle, int left) {
        return axle.UpdateDriveshaftSpeed(parts.corners[left].wheel.AngularVelocity(),
                                          parts.corners[left + 1].wheel.AngularVelocity());
    };
    if (parts.traction == Traction::FWD) return axleSpeed(front.value(), VehicleUtils::FR_LEFT);
    if (parts.traction == Traction::RWD) return axleSpeed(rear.value(), VehicleUtils::RR_LEFT);
    return central.value().UpdateDriveshaftSpeed(axleSpeed(*front, VehicleUtils::FR_LEFT),
                                                 axleSpeed(*rear, VehicleUtils::RR_LEFT));
}

void VehiclePhysics::UpdateDrivetrain() {
    Qel::Racing::Engine& motor = parts.engine;
    const float clutchTorque =
        parts.friction.GetTorque(motor.AngularVelocity(), parts.gearbox.GetClutchSpeed(CalcDriveshaftSpeed()));
    motor.extraTorque = engineExtraPower + engineNitroPower;
    motor.clutchTorque = parts.gearbox.CurrentGear() == 0 ? 0 : clutchTorque;
    motor.Update();
    // A slipping clutch passes on its own friction torque, and an engaged one the engine's.
    UpdateDriveTorque(parts.friction.engaged ? motor.Torque() : clutchTorque);
}

void VehiclePhysics::UpdateDriveTorque(float frictionTorque) {
    auto& [front, rear, central] = parts.differentials;
    const auto drive = [&](Differential& axle, int left, float torque) {
        axle.UpdateWheelTorques(torque);
        parts.corners[left].wheel.driveTorque = axle.sideLeftTorque;
        parts.corners[left + 1].wheel.driveTorque = axle.sideRightTorque;
    };
    const float torque = parts.gearbox.GetTorque(frictionTorque);
    if (parts.traction == Traction::FWD) return drive(*front, VehicleUtils::FR_LEFT, torque);
    if (parts.traction == Traction::RWD) return drive(*rear, VehicleUtils::RR_LEFT, torque);
    central->UpdateWheelTorques(torque);
    drive(*front, VehicleUtils::FR_LEFT, central->sideLeftTorque);
    drive(*rear, VehicleUtils::RR_LEFT, central->sideRightTorque);
}

void VehiclePhysics::ApplyWingsForce(Load& load) const {
    // Still air as seen from the body: driving forwards at 30 gives a wind of -30 along z.
    const Vec3 wind = glm::conjugate(pose.rotation) * -Velocity();
    // Taken as a copy, so that wingDragCoeff does not multiply into parts again at each step.
    for (Qel::Racing::Wing wing : parts.wings) {
        wing.dragCoeff *= wingDragCoeff;
        load.Add(pose.rotation * wing.GetForce(wind), pose.ToWorld(wing.position) - worldCenterOfMass);
    }
}

void VehiclePhysics::ComputeSuspensionDisplacement(int wheel) {
    auto& corner = parts.corners[wheel];
    const ContactData& contact = *wheels[wheel].contact;
    // With a travel of 0.2, a radius of 0.3 and a wheelHeight of 0.4, the spring is compressed by
    // 0.2 - 0.1 = 0.1. At a wheelHeight of 0.5 this reaches 0, where the wheel leaves the ground.
    // BumpAt is never positive, so it lowers the road.
    corner.suspension.SetDisplacement(corner.suspension.travel -
                                      (contact.wheelHeight - corner.tyre.radius - BumpAt(contact)));
}

Vec3 VehiclePhysics::ApplySuspensionForce(int wheel, float dt, Load& load) {
    Qel::Racing::Suspension& spring = parts.corners[wheel].suspension;
    const Vec3 arm = wheels[wheel].position - worldCenterOfMass;
    // The index with its lowest bit flipped is the other wheel of the axle. With a coefficient of
    // 5000 on both sides, displacements of 0.08 and 0.05 add 150 here and take 150 off there,
    // which resists roll without lifting the body.
    float strength = spring.GetForce(dt) +
                     spring.antirollCoeff * (spring.displacement - parts.corners[wheel ^ 1].suspension.displacement);
    if (spring.overTravel > 0) {
        strength += Qel::Racing::BumpStopForce(*rigidBody, glm::conjugate(pose.rotation) * arm, spring.restitution,
                                               spring.penalty, std::min(kDeepestBumpStop, spring.overTravel), dt);
    }
    load.Add(pose.Up() * strength, arm);
    return pose.Up() * strength;
}

bool VehiclePhysics::ComeToRest() {
    const bool driven = !freezed && throttleFromInput != 0 && parts.gearbox.CurrentGear() != 0;
    if (driven || std::abs(glm::dot(Velocity(), ForwardVector())) >= velocityThreshold) return false;
    if (!rigidBody->IsKinematic()) {
        // The damping is per step, whatever its length: a speed of 1.5 becomes 1.2 and then 0.96.
        rigidBody->SetVelocity(Velocity() * kRestDamping);
        rigidBody->SetAngularVelocity(rigidBody->AngularVelocity() * kRestDamping);
    }
    for (auto& corner : parts.corners) corner.wheel.Stop();
    return true;
}

void VehiclePhysics::ApplyWheelForces(int index, float dt, Load& load) {
    auto& [suspension, wheel, brake, tyre] = parts.corners[index];
    WheelState& state = wheels[index];
    const Quat wheelToWorld = pose.rotation * GetWheelSteerSuspOrientation(index);
    const Vec3 hubVelocity = glm::conjugate(wheelToWorld) * GetWheelVelocity(index);
    const Vec3 tyreForce = state.tyreForce = CalcTyreFrictionForce(index, dt, hubVelocity);
    const float roadTorque = tyreForce.z * tyre.radius;
    tyre.feedbackEffect = tyreForce.y;

    wheel.brakeTorque = -brake.GetTorque(wheel.AngularVelocity());
    if (brake.locked) {
        wheel.rollResistanceTorque = 0;
        wheel.Stop();
    } else {
        const float resistance = tyre.GetRollResistance(wheel.AngularVelocity(),
                                                        wheelOnGround(index) ? state.contact->rollingResistance : 1);
        // A force that pushes the car forwards holds the wheel back, hence the minus. A force of
        // 2000 at a radius of 0.3, without rolling resistance, gives -600 * 0.25 = -150.
        wheel.rollResistanceTorque = -(resistance * tyre.radius + roadTorque) * kRollingTorqueShare;
        wheel.Update();
    }
    wheel.wheelAxle.Integrate2(dt);

    // The body feels no more of the road's torque than the engine and the brake put in.
    const float available = wheel.driveTorque + wheel.brakeTorque;
    // With 400 available, a road torque of 600 is cut to 400. With -500 available, -900 becomes
    // -500.
    const float felt = available > 0   ? std::min(roadTorque, available)
                       : available < 0 ? std::max(roadTorque, available)
                                       : roadTorque;
    ApplyTorqueAt(wheelToWorld * Vec3(felt, tyreForce.y, 0), state.position, load);
    // The y of tyreForce is a moment, already applied with the torque above, so the mask drops it.
    // Vertical load is left to the springs.
    const Vec3 force = (tyreForce - hubVelocity * state.contact->rollingDrag) * Vec3(1, 0, 1);
    load.Add(wheelToWorld * force, state.position - worldCenterOfMass);
}

Vec3 VehiclePhysics::CalcTyreFrictionForce(int wheel, float dt, Vec3 hubVelocity, bool frictionLimiting) {
    Qel::Racing::Tyre& tyre = parts.corners.at(wheel).tyre;
    const ContactData& contact = wheels[wheel].contact.value();
    const Quat wheelToWorld = pose.rotation * GetWheelSteerSuspOrientation(wheel);
    // Dropping z keeps a slope along the wheel's heading from counting as camber. An upright wheel
    // on level ground has a y of 1 and so a camber of 0.
    const Vec3 across = engine::Normalized((glm::conjugate(wheelToWorld) * contact.normal) * Vec3(1, 1, 0));
    // Rounding can push y just past 1, where acos would return NaN.
    const float camber = -std::acos(engine::Clamp(across.y, -1.0f, 1.0f));
    const float friction = engine::LerpUnclamped(contact.frictionNoTread, contact.frictionTread, tyre.tread);
    const float patchSpeed = parts.corners[wheel].wheel.AngularVelocity() * tyre.radius;
    Vec3 force = tyre.GetForces(glm::length(wheels[wheel].suspensionForce), friction, hubVelocity, patchSpeed, camber);
    if (frictionLimiting) {
        // A slip of 0.1 with a mass of 1200 and a step of 0.02 s allows 0.1 * 1200 / 4 / 0.02 =
        // 1500. The range below ends at 0, so a force that would add to the slip is dropped. Here
        // dt must not be zero.
        const float most = (patchSpeed - hubVelocity.z) * Mass() / kWheels / dt;
        force.z = engine::Clamp(force.z, std::min(most, 0.0f), std::max(most, 0.0f));
    }
    return force;
}

void VehiclePhysics::ApplyRearing(Load& load) {
    constexpr float kPush = 8000, kEasingFromDegrees = 8, kHighestDegrees = 10;
    constexpr Vec3 kNose{0, 0, 2};
    Vec3 ground;
    for (const WheelState& wheel : wheels) ground += wheel.contact->normal;
    // Only the direction of the summed normals matters for the angle, so they are not averaged.
    const float degrees = engine::Angle(ground, pose.Up());
    // Halfway through the easing, at 9 degrees, the push is 4000.
    load.Add(pose.Up() * kPush * engine::InverseLerp(kHighestDegrees, kEasingFromDegrees, degrees),
             pose.ToWorld(kNose) - worldCenterOfMass);
    // Decided after the push, so the step that first reaches 8 degrees still lifts the nose once
    // more.
    rearing = degrees < kEasingFromDegrees;
}

/// As a reaction about that point: part of it turns the body, and the rest swings the centre of mass round.
void VehiclePhysics::ApplyTorqueAt(Vec3 torque, Vec3 point, Load& load) const {
    const float strength = glm::length(torque);
    if (strength < kTiny) return;
    const Vec3 axis = -torque / strength, toCentre = worldCenterOfMass - point;
    // The part of the arm at right angles to the axis, since distance along the axis has no effect
    // on turning about it.
    const Vec3 lever = toCentre - axis * glm::dot(toCentre, axis);
    const float leverSquared = glm::dot(lever, lever);
    // The axis runs through the centre of mass, so there is nothing to swing, and dividing by
    // leverSquared would give huge values.
    if (leverSquared < kTiny) {
        load.torque += torque;
        return;
    }
    const float inertia = glm::dot(rigidBody->Inertia() * axis, axis);
    // This is the parallel axis theorem. An inertia of 1500, a lever of 0.5 and a mass of 1200
    // give 1500 / (1500 + 300), about 0.83. A torque of 600 then splits into 500 of turning and a
    // force of 100 / 0.5 = 200.
    const float turningShare = inertia / (inertia + leverSquared * Mass());
    load.force += glm::cross(axis, lever) * (strength * (1 - turningShare) / leverSquared);
    load.torque += axis * (strength * turningShare);
}
