/*
 * Runs a racing vehicle from its parsed description. Init must come first: it fills `parts`,
 * prepares the body and sets the first pose. A physics step then copies the body's pose, takes the
 * inputs, probes the wheels, applies forces, advances the engine and places the visible parts, in
 * that order. Wheel positions and orientations are worked out from that copied pose and from
 * `parts`. Other methods turn the same state into figures such as speed, grip and tyre slide.
 */
#include "vehicles/racing/vehicle/vehicle_physics.h"

#include "core/objects/finite_state_machine.h"
#include "core/time/time_manager.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "services/sound/vehicle_sounds.h"
#include "vehicles/racing/vehicle/simple_vehicle.h"
#include "vehicles/racing/vehicle/vehicle_graphics.h"

using engine::AngleAxis;
using engine::kUp;
using engine::Quat;
using engine::Vec3;
using Traction = VehicleUtils::Traction;

namespace {

constexpr int kWheels = VehicleUtils::NUM_WHEELS;
/// The shares of the tyres' peak grip that a computer driver counts on.
constexpr float kLongitudinalMargin = 0.24f, kLateralMargin = 0.65f;

// This test and IsLeft rest on the order FR_LEFT, FR_RIGHT, RR_LEFT, RR_RIGHT, counted from 0;
// reordering the wheels would break both.
bool IsFront(int wheel) {
    return wheel < VehicleUtils::RR_LEFT;
}
bool IsLeft(int wheel) {
    return wheel % 2 == 0;
}

template <class Parts, class Measure>
float Sum(const Parts& parts, Measure measure) {
    float sum = 0;
    for (const auto& part : parts) sum += std::invoke(measure, part);
    return sum;
}

}  // namespace

ENGINE_TYPE(VehiclePhysics);

void VehiclePhysics::Describe(engine::TypeBuilder<VehiclePhysics>& type) {
    using Self = VehiclePhysics;
    type.Field("xml", &Self::xml)
        .Field("ASR_enabled", &Self::ASR_enabled)
        .Field("ASR_engageCoeff", &Self::ASR_engageCoeff)
        .Field("ASR_disengageCoeff", &Self::ASR_disengageCoeff)
        .Field("inputGearChange", &Self::inputGearChange)
        .Field("gearDownOnCollision", &Self::gearDownOnCollision)
        .Field("immediateGearDown", &Self::immediateGearDown)
        .Field("limitSpeed", &Self::limitSpeed)
        .Field("onAirAngularDrag", &Self::onAirAngularDrag)
        .Field("onAirLinearDrag", &Self::onAirLinearDrag)
        .Field("velocityThreshold", &Self::velocityThreshold)
        .Field("enablePhysics", &Self::enablePhysics)
        .Field("ignoreLayers", &Self::ignoreLayers)
        .Field("cameraFSM", &Self::cameraFSM)
        .Method("SetAIEnabled", &Self::SetAIEnabled)
        .Method("Freeze", &Self::Freeze)
        .Method("Unfreeze", &Self::Unfreeze)
        .Method("OnCollision", &Self::OnCollision)
        .Method("ResetInputs", &Self::ResetInputs);
}

void VehiclePhysics::Init() {
    if (initialized) return;
    if (!xml) engine::Fail("{} has no vehicle description", Path());
    try {
        parts = Qel::Racing::VehicleDescription::Parse(xml->text);
    } catch (const engine::Error& error) {
        engine::Fail("{}: {}", xml->Path(), error.what());
    }
    for (int wheel = 0; wheel < kWheels; ++wheel) {
        // Added on top of the parsed value, so it must happen once for each Parse; the guard at
        // the start of Init sees to that.
        parts.corners[wheel].tyre.slideBias += IsFront(wheel) ? frontTyreSlideBiasOffs : rearTyreSlideBiasOffs;
    }
    gravity = engine::Physics().Gravity().y;
    ignoreLayers = ignoreLayers | engine::LayerMask::Named({"Ignore Raycast"});
    RefreshInputs();

    rigidBody = GetComponent<engine::Body>();
    defaultAngularDrag = rigidBody->AngularDrag();
    defaultLinearDrag = rigidBody->Drag();
    rigidBody->SetMass(parts.mass);
    // Kept before the centre moves, since RefreshCenterOfMass takes it as the inertia about
    // parts.centerOfMass.
    originalInertiaTensor = rigidBody->Inertia();
    RefreshCenterOfMass(parts.centerOfMass);
    SetInitialConditions(rigidBody->Position(), rigidBody->Rotation());
    // Needs the pose that SetInitialConditions has just refreshed. The rest position is that of
    // the wheel at full displacement.
    for (int wheel = 0; wheel < kWheels; ++wheel)
        wheels[wheel].restPosition = WorldToVehicle(GetWheelPositionAtDisplacement(wheel, 1));

    if (const auto sounds = GetComponent<VehicleSounds>()) sounds->Init();
    if (const auto manager = VehiclesManager::Instance()) manager->AddVehicle(Owner());
    initialized = true;
}

void VehiclePhysics::OnDestroy() {
    if (const auto manager = VehiclesManager::Instance()) manager->RemoveVehicle(Owner());
}

void VehiclePhysics::RefreshCenterOfMass(Vec3 centre) {
    // Starts from the stored inertia and the described centre, not the body's present ones, so
    // moves do not add up: going to one place and then another ends the same as going straight to
    // the second.
    Qel::Racing::ShiftCenterOfMass(*rigidBody, parts.centerOfMass, originalInertiaTensor, centre);
}

void VehiclePhysics::SetInitialConditions(Vec3 position, Quat rotation) {
    Owner().SetPose(position, rotation);
    RefreshPose();
    parts.engine.StartEngine();
    for (int wheel = 0; wheel < kWheels; ++wheel) {
        WheelState& state = wheels[wheel];
        // Clears the wheel's state except its rest position, which Init measures, and its link to
        // the graphics. The new position needs the pose refreshed above.
        state = {.restPosition = state.restPosition, .position = GetWheelPosition(wheel), .graphics = state.graphics};
    }
}

void VehiclePhysics::RefreshPose() {
    pose = Qel::Racing::BodyPose::Of(*rigidBody);
    worldCenterOfMass = pose.ToWorld(rigidBody->CenterOfMass());
}

void VehiclePhysics::OnPhysicsStep() {
    if (!initialized) return;
    prevSpeed = Velocity();
    RefreshPose();
    // -1 means that no start is pending; the exchange clears the request, so that it acts in a
    // single step.
    if (dynamicStart != -1) InititializeDynamicStart(std::exchange(dynamicStart, -1));
    HandleInputs(engine::Time().PhysicsStep());
    UpdatePhysics(engine::Time().PhysicsStep());
    PlaceGraphics();
    if (cameraFSM) cameraFSM->ForceUpdate();
}

void VehiclePhysics::UpdatePhysics(float dt) {
    remainingShiftTime = std::max(0.0f, remainingShiftTime - dt);
    for (int wheel = 0; wheel < kWheels; ++wheel) {
        ProbeWheel(wheel);
        wheels[wheel].position = GetWheelPosition(wheel);
    }
    // Switching physics off leaves out the forces alone: the wheels are still probed and the
    // engine is still integrated.
    if (enablePhysics) ApplyForces(dt);
    parts.engine.Integrate2(dt);
}

void VehiclePhysics::InititializeDynamicStart(float speedKmh) {
    // 108 km/h is a speed of 30, and a radius of 0.3 makes that a spin of 100 radians a second.
    // The first wheel's radius stands for all the wheels.
    const float speed = speedKmh * VehicleUtils::ToMetersPerSecs, spin = speed / parts.corners[0].tyre.radius;
    rigidBody->SetVelocity(ForwardVector() * speed);

    const float finalDrive = FinalDifferential().finalDrive;
    const auto rpmIn = [&](int gear) {
        return finalDrive * spin * parts.gearbox.GetGearRatio(gear) * VehicleUtils::ToRPM;
    };
    // Takes the lowest gear that keeps the engine below its limit, or the top one if none does.
    // With a spin of 100, a final drive of 4 and a limit of 8000, a ratio of 3 gives about 11459
    // rpm and is passed over; a ratio of 2 gives about 7639 and is taken.
    int gear = 1;
    while (gear < parts.gearbox.ForwardGears() && rpmIn(gear) >= parts.engine.rpmLimit) ++gear;
    engine::Log("linVelocity: {} finalDrive: {} gear[{}] = {} ws: {} engineRPM: {}", speed, finalDrive, gear,
                parts.gearbox.GetGearRatio(gear), spin, rpmIn(gear));
    parts.engine.SetRPM(rpmIn(gear));
    parts.gearbox.ChangeGear(gear);
    for (int wheel = 0; wheel < kWheels; ++wheel) {
        parts.corners[wheel].wheel.SetAngularVelocity(spin);
        engine::Log("wheel vel[{}]: {}", wheel, spin);
    }
}

bool VehiclePhysics::ContactIsOnGround(const engine::ContactPoint& contact) const {
    constexpr float kFlattest = 0.75f;
    // Accepts a normal up to about 41 degrees from the vertical, pointing up or down.
    return std::abs(contact.normal.y) > kFlattest;
}

void VehiclePhysics::OnContactBegin(const engine::Contact& contact) {
    const bool isGround =
        std::ranges::any_of(contact.points, [&](const auto& point) { return ContactIsOnGround(point); });
    if (isGround && !std::ranges::count(groundColliders, contact.collider)) groundColliders.push_back(contact.collider);
}

void VehiclePhysics::OnCollision() {
    lastCollisionTime = TimeManager::Master().TotalTime();
}

void VehiclePhysics::StartRearing(float time) {
    constexpr float kRestSeconds = 2;
    // The rest runs from the start of the last rearing, not its end: after one at 10, a call at 12
    // is still refused.
    if (rearing || (lastRearingTime && time - *lastRearingTime <= kRestSeconds)) return;
    lastRearingTime = time;
    rearing = true;
}

bool VehiclePhysics::wheelsOnGround() const {
    return std::ranges::any_of(parts.corners, [](const auto& corner) { return corner.suspension.displacement > 0; });
}

bool VehiclePhysics::IsDriveWheel(int wheel) const {
    // Without AWD the two sides must agree: under RWD the left one is false, so wheel 2, not a
    // front one, is driven and wheel 0 is not.
    return parts.traction == Traction::AWD || (parts.traction == Traction::FWD) == IsFront(wheel);
}

const Qel::Racing::Differential& VehiclePhysics::FinalDifferential() const {
    const auto& [front, rear, central] = parts.differentials;
    // The description must hold the differential that its traction calls for, since value() throws
    // on an empty one.
    return (parts.traction == Traction::AWD ? central : parts.traction == Traction::RWD ? rear : front).value();
}

float VehiclePhysics::GetDriveshaftRPM() const {
    return parts.gearbox.GetClutchSpeed(FinalDifferential().DriveshaftSpeed()) * VehicleUtils::ToRPM;
}

// Mean rim speed of the driven wheels, not the speed of the body: wheelspin raises it, and locked
// wheels bring it to zero.
float VehiclePhysics::CurrentSpeed() const {
    float sum = 0;
    for (int wheel = 0; wheel < kWheels; ++wheel) {
        if (IsDriveWheel(wheel)) sum += parts.corners[wheel].wheel.AngularVelocity() * parts.corners[wheel].tyre.radius;
    }
    return sum / (parts.traction == Traction::AWD ? 4 : 2);
}

float VehiclePhysics::AerodynamicDragCoeff() const {
    return Sum(parts.wings, &Qel::Racing::Wing::GetAerodynamicDragCoeff);
}
float VehiclePhysics::AerodynamicDownforceCoeff() const {
    return Sum(parts.wings, &Qel::Racing::Wing::GetAerodynamicDownforceCoeff);
}

float VehiclePhysics::LongitudinalFrictionCoeff() const {
    const float force = Sum(
        parts.corners, [&](const auto& corner) { return corner.tyre.GetMaximumLongitudinalForce(WheelLoadAtRest()); });
    // Grip as a share of the weight. Peak forces of 15000 in total, with 1000 kg and a gravity of
    // 10 in size, give 15000 * 0.24 / 10000 = 0.36 in size.
    return force * kLongitudinalMargin / (gravity * Mass());
}

float VehiclePhysics::LateralFrictionCoeff() const {
    const float force = Sum(
        parts.corners, [&](const auto& corner) { return corner.tyre.GetMaximumLateralForce(WheelLoadAtRest(), 0); });
    return force * kLateralMargin / (gravity * Mass());
}

Vec3 VehiclePhysics::GetWheelPositionAtDisplacement(int wheel, float displacementPerc) const {
    const auto& corner = parts.corners.at(wheel);
    const Vec3 arm = corner.wheel.relaxPosition - corner.suspension.hinge;
    // The displacement is a length along the arc that the wheel swings through about its hinge: a
    // full travel of 0.2 on an arm of 0.5 makes 0.4 radians, about 23 degrees.
    const float degrees = -corner.suspension.travel * displacementPerc / glm::length(arm) * engine::kRadiansToDegrees;
    return pose.ToWorld(corner.suspension.hinge + AngleAxis(degrees, glm::cross(pose.Up(), arm)) * arm);
}

Vec3 VehiclePhysics::GetWheelPosition(int wheel) const {
    return GetWheelPositionAtDisplacement(wheel, parts.corners.at(wheel).suspension.DisplacementPerc());
}

Quat VehiclePhysics::GetWheelSteerSuspOrientation(int wheel) const {
    const auto& corner = parts.corners.at(wheel);
    const float side = IsLeft(wheel) ? -1 : 1;
    // Camber and toe are mirrored between the sides, while steering turns both the same way. The
    // right-hand factor acts first, so the wheel is turned about the vertical and then tilted.
    return AngleAxis(side * corner.suspension.camber, -engine::kForward) *
           AngleAxis(side * corner.suspension.toe - corner.wheel.steerAngle, kUp);
}

Quat VehiclePhysics::GetWheelOrientation(int wheel, Quat parentOrientation) const {
    // Read from the right: a right-hand wheel is turned half round before the axle's rotation is
    // applied, so that both sides still roll the same way.
    return pose.rotation * GetWheelSteerSuspOrientation(wheel) * parentOrientation *
           parts.corners[wheel].wheel.wheelAxle.Orientation() * AngleAxis(IsLeft(wheel) ? 0 : 180, kUp);
}

float VehiclePhysics::GetTyreSlide(int wheel) const {
    constexpr float kSilentSpeed = 3, kSlidePerSpeed = 0.2f;
    const auto& corner = parts.corners.at(wheel);
    const Vec3 hub = glm::conjugate(pose.rotation * GetWheelSteerSuspOrientation(wheel)) * GetWheelVelocity(wheel);
    const float scrub = std::hypot(2 * hub.x, hub.z - corner.wheel.AngularVelocity() * corner.tyre.radius);
    const float slip = std::max(std::abs(corner.tyre.slideRatio), std::abs(corner.tyre.slipRatio));
    // Zero until scrub passes 3 and the biased slip passes 1. Sliding sideways at 4 with the rim
    // matching the forward speed gives a scrub of 8; with a biased slip of 2 that is 5 * 0.2 * 1 =
    // 1, the full slide.
    return engine::Clamp01((scrub - kSilentSpeed) * kSlidePerSpeed * std::max(0.0f, slip * corner.tyre.slideBias - 1));
}

void VehiclePhysics::SetChassisGraphics(engine::Ref<engine::SceneObject> chassis, float heightOffset) {
    chassisGraphics = chassis;
    chassisHeightOffset = heightOffset;
}

void VehiclePhysics::PlaceGraphics() const {
    // The offset runs along the body's own up axis, so the shell stays in place on the body when
    // it rolls or pitches.
    if (chassisGraphics) chassisGraphics->SetPose(pose.ToWorld(kUp * chassisHeightOffset), pose.rotation);
    for (int wheel = 0; wheel < kWheels; ++wheel) {
        if (wheels[wheel].graphics) wheels[wheel].graphics->SetPose(wheels[wheel].position, GetWheelOrientation(wheel));
    }
}

void VehiclePhysics::ForceUpdateGraphics() {
    Init();
    // The pose is read again from the body, so that the visible parts can be placed without
    // waiting for a physics step.
    RefreshPose();
    if (const auto chassis = chassisGraphics ? chassisGraphics->GetComponent<ChassisGraphics>() : nullptr)
        chassis->Init();
    PlaceGraphics();
}

void VehiclePhysics::UpdateLocalBoundingBox() {
    localBBox = {};
    const engine::Mat4 toLocal = glm::inverse(Owner().WorldMatrix());
    for (const auto& graphics :
         {chassisGraphics, wheels[0].graphics, wheels[1].graphics, wheels[2].graphics, wheels[3].graphics}) {
        if (!graphics) continue;
        for (const auto& mesh : graphics->GetComponentsInChildren<engine::MeshRenderer>(engine::Inactive::Include)) {
            // Read from the right, this goes from the mesh to the world and then to the vehicle's
            // axes. Inactive meshes count too, and wheels are measured where they now stand.
            localBBox.Encapsulate(mesh->LocalBounds().Transformed(toLocal * mesh->Owner().WorldMatrix()));
        }
    }
    engine::Log("### localBBox: {} to {}", engine::Value(localBBox.Min()).ToString(),
                engine::Value(localBBox.Max()).ToString());
}
