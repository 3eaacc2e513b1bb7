/*
 * Steps simple racing vehicles from one registry, in a fixed order within each physics step. For
 * each enabled simple vehicle, VehiclesManager lets the WheelRay springs cast and push, then
 * copies the load and ground contact of each wheel group to the axles, and last has
 * VehiclePhysicsSimple add drive, grip and drag. All of these add to one Load, which goes to the
 * body as a single force and torque. A vehicle has to be added before its wheels are grouped, and
 * both the springs and the vehicle do nothing until their reset methods have found the body.
 * VehicleRestore works apart from this and turns a leaning body upright by its own torque.
 */
#include "vehicles/racing/vehicle/simple_vehicle.h"

#include "core/objects/unique_instance.h"
#include "engine/engine.h"
#include "vehicles/racing/vehicle/vehicle_physics.h"

using engine::kForward;
using engine::kUp;
using engine::Vec3;
using Qel::Racing::BodyPose;
using Qel::Racing::Load;
using Registration = Qel::Core::UniqueInstance<VehiclesManager>;

namespace {

// Serves both as a depth, for the bump stop, and as a squared speed, for grip, where it means
// about 0.003.
constexpr float kTiny = 0.00001f;
// A pedal or steering value below one hundredth counts as released.
constexpr float kDeadZone = 0.01f;

// The result isn't normalised again, so a unit vector pitched up by 60 degrees comes out half as
// long.
Vec3 Level(Vec3 vector) {
    return {vector.x, 0, vector.z};
}

}  // namespace

ENGINE_TYPE(WheelRay);
ENGINE_TYPE(VehiclePhysicsSimple);
ENGINE_TYPE(VehiclesManager);
ENGINE_TYPE(VehicleSimpleTest);
ENGINE_TYPE(VehicleRestore);
ENGINE_ENUM(VehiclePhysicsSimple::Version, v0, v1);

void WheelRay::Describe(engine::TypeBuilder<WheelRay>& type) {
    using Self = WheelRay;
    type.Field("radius", &Self::radius)
        .Field("positions", &Self::positions)
        .Field("nodes", &Self::nodes)
        .Field("springCoeff", &Self::springCoeff)
        .Field("bounce", &Self::bounce)
        .Field("rebound", &Self::rebound)
        .Field("restitution", &Self::restitution)
        .Field("penalty", &Self::penalty)
        .Field("maxOvertravel", &Self::maxOvertravel)
        .Field("travelMin", &Self::travelMin)
        .Field("travelMax", &Self::travelMax)
        .Field("restingPos", &Self::restingPos)
        .Field("layerMask", &Self::layerMask)
        .Method("ResetWheels", &Self::ResetWheels);
}

// Sizes the wheel states from the positions, so it must run again whenever positions are added or
// removed: AccumForces walks the states and looks up a position for each.
void WheelRay::ResetWheels() {
    rb = GetComponent<engine::Body>();
    pose = BodyPose::Of(*rb);
    if (travelMin > travelMax) std::swap(travelMin, travelMax);
    // With the resting point inside the travel, a wheel hanging at travelMax is at or past rest
    // and gets no spring force.
    restingPos = engine::Clamp(restingPos, travelMin, travelMax);
    WheelState fresh;
    fresh.hit.normal = kUp;
    wheels.assign(positions.size(), fresh);
}

// Velocity is the rate at which the wheel drops away from the body, so it is negative while the
// spring is squeezed, and the damping then adds to the push. With the default numbers, a
// displacement of 0.15 closing at 0.1 gives 0.05 * 5000 + 0.1 * 1500 = 400; opening at 0.1 it
// gives 250 - 100 = 150.
float WheelRay::SpringForce(float displacement, float velocity) const {
    return displacement < restingPos
               ? (restingPos - displacement) * springCoeff - velocity * (velocity < 0 ? bounce : rebound)
               : 0;
}

void WheelRay::AccumForces(float dt, Load& load) {
    if (!rb) return;
    pose = BodyPose::Of(*rb);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        WheelState& wheel = wheels[i];
        // Starting above the wheel lets the ray still find ground that the wheel has sunk into.
        // GetGroundDistance takes the extra height off again.
        const auto hit =
            Qel::Racing::ProbeGround(Owner(), {pose.ToWorld(positions.at(i) + kUp * RayOffset), -pose.Up()}, layerMask);
        wheel.onGround = false;
        if (!hit) continue;

        wheel.hit = *hit;
        const float gap = GetGroundDistance(static_cast<int>(i)) - radius;
        // The old displacement is swapped out here because the spring's velocity is the change
        // since the last hit. Only the clamped value is stored; the raw gap is still needed for
        // the contact test and the bump stop.
        const float previous = std::exchange(wheel.displacement, engine::Clamp(gap, travelMin, travelMax));
        wheel.onGround = gap <= travelMax;

        const Vec3 arm = positions[i] - rb->CenterOfMass();
        float strength = SpringForce(wheel.displacement, (wheel.displacement - previous) / dt);
        // The spring stops stiffening at travelMin, so anything deeper goes to the bump stop,
        // capped at maxOvertravel. With travelMin 0, a gap of -0.03 is a depth of 0.03, and the
        // default cap passes on 0.01.
        if (const float depth = travelMin - gap; depth > kTiny) {
            strength += Qel::Racing::BumpStopForce(*rb, arm, restitution, penalty, std::min(maxOvertravel, depth), dt);
        }
        // The wheel keeps its own load apart from the shared sum, since FollowWheels later reads
        // it as the weight on the axle.
        wheel.load = {};
        wheel.load.Add(pose.Up() * strength, pose.rotation * arm);
        load.Add(wheel.load.force, pose.rotation * arm);
    }
}

// Uses the pose from the last ResetWheels or AccumForces. A wheel position that the spin carries
// upwards lets its wheel hang lower, so its displacement grows. The caller's values are changed in
// place and aren't clamped to the travel; if the two lists differ in length, the extra entries are
// left alone.
void WheelRay::AccumForcesNoRays(float dt, std::span<float> displacements, Load& load) const {
    for (std::size_t i = 0; i < std::min(positions.size(), displacements.size()); ++i) {
        const Vec3 arm = pose.rotation * (positions[i] - rb->CenterOfMass());
        const float velocity = glm::dot(glm::cross(rb->AngularVelocity(), arm), pose.Up());
        displacements[i] += velocity * dt;
        load.Add(pose.Up() * SpringForce(displacements[i], velocity), arm);
    }
}

void VehiclePhysicsSimple::Describe(engine::TypeBuilder<VehiclePhysicsSimple>& type) {
    using Self = VehiclePhysicsSimple;
    // The axle points, weights and contacts are listed as well, but SetWheels and FollowWheels
    // overwrite them for a vehicle with front and rear groups.
    type.Field("version", &Self::version)
        .Field("frontTraction", &Self::frontTraction)
        .Field("rearTraction", &Self::rearTraction)
        .Field("gravity", &Self::gravity)
        .Field("traction", &Self::traction)
        .Field("backTraction", &Self::backTraction)
        .Field("drag", &Self::drag)
        .Field("backDrag", &Self::backDrag)
        .Field("friction", &Self::friction)
        .Field("slipAnglePeak", &Self::slipAnglePeak)
        .Field("maxGripFront", &Self::maxGripFront)
        .Field("maxGripRear", &Self::maxGripRear)
        .Field("latForceSpeedMult", &Self::latForceSpeedMult)
        .Field("airTraction", &Self::airTraction)
        .Field("airGrip", &Self::airGrip)
        .Field("linVelRestThreshold", &Self::linVelRestThreshold)
        .Field("angVelRestThreshold", &Self::angVelRestThreshold)
        .Field("steeringAngleHi", &Self::steeringAngleHi)
        .Field("steeringAngleMinSpeed", &Self::steeringAngleMinSpeed)
        .Field("steeringAngleLo", &Self::steeringAngleLo)
        .Field("steeringAngleMaxSpeed", &Self::steeringAngleMaxSpeed)
        .Field("rotateInPlace", &Self::rotateInPlace)
        .Field("rotateInPlaceMaxVelocity", &Self::rotateInPlaceMaxVelocity)
        .Field("rotateInPlaceAcc", &Self::rotateInPlaceAcc)
        .Field("rotateInPlaceDec", &Self::rotateInPlaceDec)
        .Field("isWaterVehicle", &Self::isWaterVehicle)
        .Field("frontPoint", &Self::frontPoint)
        .Field("rearPoint", &Self::rearPoint)
        .Field("frontWeight", &Self::frontWeight)
        .Field("rearWeight", &Self::rearWeight)
        .Field("frontWheelsOnGround", &Self::frontWheelsOnGround)
        .Field("rearWheelsOnGround", &Self::rearWheelsOnGround)
        .Method("ResetPhysics", &Self::ResetPhysics)
        .Method("DisableInputs", &Self::DisableInputs);
}

Qel::Racing::VehicleType VehiclePhysicsSimple::Kind() const {
    return isWaterVehicle ? Qel::Racing::VehicleType::WaterRacing : Qel::Racing::VehicleType::SimpleRacing;
}

// The list of inputs is gathered here only, so one added to the object later isn't polled until
// this runs again.
void VehiclePhysicsSimple::ResetPhysics() {
    rb = GetComponent<engine::Body>();
    pose = BodyPose::Of(*rb);
    inputs = Owner().GetComponents<VehicleInputs>();
}

void VehiclePhysicsSimple::HandleInputs() {
    const VehicleInputs* driver = PollInputs(inputs);
    // With no driver, the last throttle and steering stay in force.
    if (!driver) return;
    SetThrottle(driver->Throttle());
    SetSteering(driver->Steering());
}

// Expects the axle weights and contacts of this same step, which the manager fills in just before.
void VehiclePhysicsSimple::AccumForces(float dt, Load& load) {
    if (!rb) return;
    prevSpeed = Velocity();
    HandleInputs();
    pose = BodyPose::Of(*rb);
    // A boat keeps only its heading, so its pitch and roll don't tilt the thrust or the grip.
    if (isWaterVehicle) pose.rotation = engine::LookRotation(Level(pose.rotation * kForward));
    const Vec3 forward = pose.rotation * kForward;
    currentSpeed = glm::dot(Velocity(), forward);
    // The faster it goes, the less it can steer: with the default numbers, a speed of 75 is
    // halfway from 30 to 120 and gives 22.5 degrees.
    maxSteeringAngle =
        engine::Lerp(steeringAngleHi, steeringAngleLo,
                     engine::InverseLerp(steeringAngleMinSpeed, steeringAngleMaxSpeed, std::abs(currentSpeed)));
    if (Rest(dt)) return;

    const bool backwards = currentSpeed < 0;
    const float steerAngle = (version == Version::v0 ? -steering : steering) * maxSteeringAngle;
    const float drive = throttle * (backwards ? backTraction : traction);
    // Must come before the two pushes, which use the lateral forces it sets.
    UpdateGrip(steerAngle);
    PushAxle(frontPoint, frontWheelsOnGround, engine::AngleAxis(steerAngle, pose.Up()) * forward, drive * frontTraction,
             latForceFront, load);
    PushAxle(rearPoint, rearWheelsOnGround, forward, drive * rearTraction, latForceRear, load);
    // Drag and rolling friction are taken off the force alone, with no arm, so they slow the body
    // without turning it. Drag grows with speed; friction depends on the weight carried and only
    // takes its direction from the speed.
    load.force -= Level(Velocity()) * (backwards ? backDrag : drag);
    load.force -= Level(forward) * friction * (frontWeight + rearWeight) * engine::Sign(currentSpeed);
}

// Applies with the throttle released and the level speed under its threshold. It writes the body's
// velocities directly instead of adding to the load, and the caller then skips traction, grip and
// drag; the spring forces already in the load still act.
bool VehiclePhysicsSimple::Rest(float dt) {
    if (std::abs(throttle) >= kDeadZone || glm::length(Level(Velocity())) >= linVelRestThreshold) return false;
    Vec3 spin = rb->AngularVelocity();
    const float yaw = glm::dot(spin, pose.Up());
    if (std::abs(yaw) < angVelRestThreshold && !(rotateInPlace && std::abs(steering) >= kDeadZone)) {
        spin -= pose.Up() * yaw;
        // Only the level part is cleared, so the body can go on settling on its springs.
        rb->SetVelocity(Velocity() - Level(Velocity()));
    }
    if (rotateInPlace) {
        const Vec3 wanted = pose.Up() * (steering * rotateInPlaceMaxVelocity);
        // Closes a share of the remaining difference at each step: from no spin, with full
        // steering, a step of 0.02 and the default rate of 4, it gains 0.08 of the wanted 1. The
        // whole spin is drawn towards the vertical axis of the vehicle, so pitch and roll are
        // damped too.
        spin += (wanted - spin) * dt * (glm::length(wanted) < glm::length(spin) ? rotateInPlaceDec : rotateInPlaceAcc);
    }
    rb->SetAngularVelocity(spin);
    return true;
}

// Turns the slip angle at each axle into a sideways force. The angle includes the motion from the
// body's spin, so a turning vehicle can have different slip front and rear.
void VehiclePhysicsSimple::UpdateGrip(float steerAngle) {
    const Vec3 up = pose.Up(), forward = pose.rotation * kForward;
    const auto velocityAt = [&](Vec3 point) {
        const Vec3 velocity = Velocity() + glm::cross(rb->AngularVelocity(), ArmTo(point));
        return velocity - up * glm::dot(velocity, up);
    };
    const Vec3 front = velocityAt(frontPoint), rear = velocityAt(rearPoint);
    latForceFront = latForceRear = 0;
    // At almost no speed the direction of travel means nothing, so both axles go without grip.
    if (glm::dot(front, front) <= kTiny || glm::dot(rear, rear) <= kTiny) return;

    const auto grip = [&](Vec3 velocity, float steered, float most) {
        // The sign is opposite to the sideways motion, so the force resists the slide. The
        // absolute value keeps the angle within 90 degrees either way, also when reversing.
        const float slip =
            std::atan2(glm::dot(glm::cross(velocity, forward), up), std::abs(glm::dot(forward, velocity)));
        // Grip rises evenly up to slipAnglePeak, which must not be zero, and then stays level.
        // With the default numbers, a slip of 4.5 degrees gives half of 3, and a speed of 2 halves
        // that again, so the force is 0.75 times the axle's weight.
        const float share = engine::Clamp((slip * engine::kRadiansToDegrees + steered) / slipAnglePeak, -1.0f, 1.0f);
        return share * most * engine::Clamp01(std::abs(currentSpeed) * latForceSpeedMult);
    };
    // In v0 the steering angle already carries a minus, which this one cancels.
    const float steerSign = version == Version::v0 ? -engine::Sign(throttle) : engine::Sign(currentSpeed);
    latForceFront = grip(front, steerAngle * steerSign, maxGripFront) * frontWeight;
    latForceRear = grip(rear, 0, maxGripRear) * rearWeight;
}

void VehiclePhysicsSimple::PushAxle(Vec3 point, bool onGround, Vec3 heading, float drive, float grip,
                                    Load& load) const {
    const Vec3 side = glm::cross(pose.Up(), heading);
    if (onGround || airTraction) load.Add(heading * drive, ArmTo(point));
    // In the air the sideways push is levelled, so a tilted body isn't lifted or pressed down by
    // it.
    if (onGround || airGrip) load.Add((onGround ? side : Level(side)) * grip, ArmTo(point));
}

engine::Ref<VehiclesManager> VehiclesManager::Instance() {
    return Registration::Get();
}

void VehiclesManager::OnCreate() {
    Registration::Register(*this);
}

void VehiclesManager::OnDestroy() {
    Registration::Unregister(*this);
}

// Adding a vehicle again replaces its entry and drops its wheel groups, so SetWheels has to follow
// each time. Without a VehiclePhysicsSimple the entry still answers lookups but isn't stepped.
void VehiclesManager::AddVehicle(engine::SceneObject& vehicle) {
    Entry entry{vehicle.GetComponent<Qel::Racing::IVehiclePhysics>(), vehicle.GetComponent<VehiclePhysicsSimple>(),
                vehicle.GetComponents<WheelRay>()};
    if (entry.simple) entry.physics = entry.simple;
    vehicles[vehicle.InstanceId()] = std::move(entry);
}

engine::Ref<Qel::Racing::IVehiclePhysics> VehiclesManager::GetVehicleInterface(
    const engine::SceneObject& vehicle) const {
    return HasVehicle(vehicle) ? vehicles.at(vehicle.InstanceId()).physics : nullptr;
}

// Throws if the vehicle hasn't been added or the run goes past its wheels. Front and Rear also
// need a simple vehicle. The axle point is the average of the wheel positions as they are now;
// later changes to them don't move it.
void VehiclesManager::SetWheels(const engine::SceneObject& vehicle, WheelsPosition position, WheelsDesc desc) {
    Entry& entry = vehicles.at(vehicle.InstanceId());
    Vec3 middle;
    for (int i = 0; i < desc.count; ++i)
        middle += entry.wheels.at(desc.index)->positions.at(desc.offset + i) / static_cast<float>(desc.count);
    entry.wheelsDesc.at(static_cast<int>(position)) = desc;
    if (position == WheelsPosition::Front) entry.simple->frontPoint = middle;
    if (position == WheelsPosition::Rear) entry.simple->rearPoint = middle;
}

Vec3 VehiclesManager::GetWheelLocalPosition(const engine::SceneObject& vehicle, int wheelIndex) const {
    return WheelPosition(vehicle, wheelIndex, false);
}
Vec3 VehiclesManager::GetWheelWorldPosition(const engine::SceneObject& vehicle, int wheelIndex) const {
    return WheelPosition(vehicle, wheelIndex, true);
}

// For a simple vehicle the local position is the fixed mounting point, while the world position
// includes how far the wheel hangs.
Vec3 VehiclesManager::WheelPosition(const engine::SceneObject& vehicle, int wheelIndex, bool inWorld) const {
    if (!HasVehicle(vehicle) || wheelIndex < 0) return {};
    const Entry& entry = vehicles.at(vehicle.InstanceId());
    if (const auto real = entry.physics.As<VehiclePhysics>(); real && wheelIndex < VehicleUtils::NUM_WHEELS) {
        return inWorld ? real->GetWheelPositionPrecomputed(wheelIndex)
                       : real->WorldToVehicle(real->GetWheelPosition(wheelIndex));
    }
    for (const engine::Ref<WheelRay>& rays : entry.wheels) {
        const int count = static_cast<int>(rays->positions.size());
        if (wheelIndex < count) return inWorld ? rays->GetWorldPosition(wheelIndex) : rays->positions[wheelIndex];
        // Carries the index on into the next WheelRay: with 4 wheels in the first, index 5 becomes
        // 1 in the second.
        wheelIndex -= count;
    }
    return {};
}

void VehiclesManager::OnPhysicsStep() {
    for (const auto& [id, vehicle] : vehicles) {
        if (vehicle.simple && vehicle.simple->IsActiveAndEnabled()) Step(vehicle, engine::Time().PhysicsStep());
    }
}

void VehiclesManager::Step(const Entry& vehicle, float dt) {
    Load load;
    // The springs go first, because the grip further down depends on the weight they find in this
    // step.
    for (const engine::Ref<WheelRay>& rays : vehicle.wheels) rays->AccumForces(dt, load);
    for (int position = 0; position < std::ssize(vehicle.wheelsDesc); ++position)
        FollowWheels(vehicle, static_cast<WheelsPosition>(position), dt);

    engine::Body& body = *vehicle.simple->GetComponent<engine::Body>();
    // A kinematic body takes no forces, but by now its visible wheels have been placed on the
    // ground.
    if (body.IsKinematic()) return;
    vehicle.simple->AccumForces(dt, load);
    body.AddForce(load.force);
    body.AddTorque(load.torque);
}

/// Moves the group's wheels that show, and tells the vehicle what its axle carries.
void VehiclesManager::FollowWheels(const Entry& vehicle, WheelsPosition position, float dt) {
    const std::optional<WheelsDesc>& group = vehicle.wheelsDesc[static_cast<int>(position)];
    if (!group || !vehicle.wheels.at(group->index)->IsReady()) return;
    const WheelRay& rays = *vehicle.wheels[group->index];
    VehiclePhysicsSimple& car = *vehicle.simple;

    float weight = 0;
    bool onGround = false;
    for (int i = group->offset; i < group->offset + group->count; ++i) {
        // Only the vertical part of the spring force counts as weight, so a tilted vehicle presses
        // less on its axles.
        weight += rays.GetLastForce(i).y;
        onGround |= rays.GetWheelOnGround(i);
        // The list of nodes may be shorter than the wheels or have gaps; such wheels still count
        // towards the weight.
        if (i >= std::ssize(rays.nodes) || !rays.nodes[i]) continue;
        rays.nodes[i]->SetPosition(rays.GetWorldPosition(i));
        // Rolls by distance over radius: at a speed of 10, a radius of 0.5 and a step of 0.02 that
        // is 0.4 radians, about 23 degrees. The speed is from the previous step, as this one's
        // isn't worked out yet.
        rays.nodes[i]->Rotate(engine::kRight * (dt * car.CurrentSpeed() / rays.radius * engine::kRadiansToDegrees));
    }
    // Rebound damping can make a spring pull, and a negative weight would turn the grip round, so
    // it stops at zero. The custom groups only have their wheels moved.
    const std::pair carried(std::max(0.0f, weight), onGround);
    if (position == WheelsPosition::Front) std::tie(car.frontWeight, car.frontWheelsOnGround) = carried;
    if (position == WheelsPosition::Rear) std::tie(car.rearWeight, car.rearWheelsOnGround) = carried;
}

void VehicleSimpleTest::Describe(engine::TypeBuilder<VehicleSimpleTest>& type) {
    type.Field("centerOfMass", &VehicleSimpleTest::centerOfMass);
}

void VehicleSimpleTest::OnEnable() {
    engine::Body& body = *GetComponent<engine::Body>();
    // The arms of wheels and axles are measured from the body's current centre of mass at each
    // step, so they follow this shift without a reset.
    Qel::Racing::ShiftCenterOfMass(body, body.CenterOfMass(), body.Inertia(), centerOfMass);
}

void VehicleSimpleTest::OnFirstFrame() {
    const engine::Ref<VehiclesManager> registry = VehiclesManager::Instance();
    if (!registry) {
        engine::LogError("{}: there is no VehiclesManager to step it", Path());
        return;
    }
    VehiclesManager& manager = *registry;
    manager.AddVehicle(Owner());
    // Wheels 0 and 1 are the front pair, 2 and 3 the rear, so the first WheelRay needs at least
    // four positions.
    manager.SetWheels(Owner(), VehiclesManager::WheelsPosition::Front, {0, 0, 2});
    manager.SetWheels(Owner(), VehiclesManager::WheelsPosition::Rear, {0, 2, 2});
    // Both names must match the methods registered in the Describe functions. Until they arrive,
    // the springs and the vehicle have no body and add no force.
    Owner().Send("ResetPhysics");
    Owner().Send("ResetWheels");
}

void VehicleRestore::Describe(engine::TypeBuilder<VehicleRestore>& type) {
    using Self = VehicleRestore;
    type.Field("maxAngle", &Self::maxAngle)
        .Field("restoreStrength", &Self::restoreStrength)
        .Field("restoreDamping", &Self::restoreDamping);
}

void VehicleRestore::OnPhysicsStep() {
    const float lean = engine::Angle(Owner().Up(), kUp);
    const Vec3 axis = engine::Normalized(glm::cross(Owner().Up(), kUp));
    // Upright or exactly upside down, the two directions are parallel and give no axis to turn
    // about, so nothing is done.
    if (lean <= maxAngle || axis == Vec3()) return;
    engine::Body& body = *GetComponent<engine::Body>();
    const float damped =
        glm::dot(body.AngularVelocity(), axis) * std::pow(1 - restoreDamping, engine::Time().PhysicsStep());
    // The torque grows with the angle beyond the limit: with the default numbers, a lean of 40
    // degrees gives 10 * 800 = 8000.
    body.AddTorque(axis * (lean - maxAngle) * restoreStrength);
    body.AddTorque(-axis * damped, engine::ForceMode::VelocityChange);
}
