/*
 * Drives vehicles round the course without a player. The sensor sorts nearby vehicles into regions
 * around its own, and `VehicleRaceAI` uses them each frame to pick a line. It writes a point to
 * steer for, a speed to keep to and a brake flag into the `VehicleAIBase` on the same object.
 * `UpdateInputs` turns these into throttle and steering, slows down for the road ahead and backs
 * out when stuck. The three values stay as they were while the vehicle is off the road.
 */
#include "vehicles/racing/race/vehicle_ai.h"

#include <algorithm>

#include "engine/engine.h"
#include "vehicles/racing/race/race_track.h"
#include "vehicles/racing/vehicle/vehicle_physics.h"

using engine::Ref;
using engine::SceneObject;
using engine::Vec3;
using Qel::Racing::IVehiclePhysics;
using Region = VehicleAISensor::Region;

ENGINE_TYPE(VehicleAISensor);
ENGINE_TYPE(VehicleAIBase);
ENGINE_TYPE(VehicleRaceAI);

namespace {

// A straight is treated as a very wide curve, so one formula serves both.
constexpr float kStraightRadius = 10000, kNoLimit = 1000;
constexpr float kProbeSpacing = 40;
constexpr float kCrawlingSpeed = 2;
constexpr float kReversingThrottle = -0.9f;
// At a physics step of 0.02 s the pedal moves 0.1 per step, so it takes ten steps from 0 to full.
constexpr float kPedalTravelPerSecond = 5;

constexpr float kInsideLine = 0.4f, kOutermostLine = 0.9f;
constexpr float kCarWidth = 2;
constexpr float kPassingLookAheadShare = 0.33f;
constexpr float kFollowingDistance = 15, kFollowingSpeedMargin = 1;

/// Of a vehicle with both kinds, the simulated one.
Ref<IVehiclePhysics> PhysicsOf(const SceneObject& vehicle) {
    if (const auto simulated = vehicle.GetComponent<VehiclePhysics>()) return simulated;
    return vehicle.GetComponent<IVehiclePhysics>();
}

}  // namespace

void VehicleAISensor::Describe(engine::TypeBuilder<VehicleAISensor>& type) {
    using Self = VehicleAISensor;
    type.Field("trackData", &Self::trackData)
        .Field("latTreshold", &Self::latTreshold)
        .Field("longTreshold", &Self::longTreshold)
        .Method("Reset", &Self::Reset);
}

Region VehicleAISensor::FindRegion(Ref<VehicleTrackData> other) const {
    if (!trackData || !trackData->IsOnToken() || !other) return Region::Unknown;
    // Turns the difference in shares into a distance: 0.5 on a road 12 wide is 3. The road's width
    // is taken at this vehicle, not at the other.
    const float across = (other->Trasversal() - trackData->Trasversal()) * trackData->Token()->width / 2;
    const float along = other->TrackPosition() - trackData->TrackPosition();
    const bool inLine = std::abs(across) <= latTreshold, left = across < 0;
    // Alongside there is no centre region, so a vehicle with no sideways offset counts as right.
    if (std::abs(along) < longTreshold) return left ? Region::Left : Region::Right;
    if (along >= 0) return inLine ? Region::FrontCenter : left ? Region::FrontLeft : Region::FrontRight;
    return inLine ? Region::RearCenter : left ? Region::RearLeft : Region::RearRight;
}

// A vehicle gets one entry for each of its colliders. As each exit removes one, it stays a
// neighbour until the last collider has left.
void VehicleAISensor::OnTriggerEnter(engine::Collider& other) {
    if (!trackData || other.IsTrigger() || &other.Owner() == &trackData->Owner()) return;
    if (const auto vehicle = other.GetComponent<VehicleTrackData>()) neighbours.push_back(vehicle);
}

void VehicleAISensor::OnTriggerExit(engine::Collider& other) {
    if (!other.IsTrigger()) RemoveObject(other.Owner());
}

void VehicleAISensor::RemoveObject(const SceneObject& vehicle) {
    // Only one entry: a vehicle has one for each of its colliders within the trigger.
    const auto entry =
        std::ranges::find_if(neighbours, [&](const auto& other) { return other && &other->Owner() == &vehicle; });
    if (entry == neighbours.end()) return;
    neighbours.erase(entry);
    // The slot is cleared at once, even if the vehicle has other entries left; in that case the
    // next physics step can fill it again.
    for (Ref<SceneObject>& slot : nearest) {
        if (slot.Get() == &vehicle) slot = nullptr;
    }
}

// A vehicle with several colliders inside the trigger appears several times.
std::vector<Ref<SceneObject>> VehicleAISensor::GetNeighbours() const {
    std::vector<Ref<SceneObject>> vehicles;
    for (const Ref<VehicleTrackData>& other : neighbours) {
        if (other) vehicles.emplace_back(other->Owner());
    }
    return vehicles;
}

void VehicleAISensor::OnPhysicsStep() {
    // Drops vehicles that are gone or inactive without relying on an exit event for them.
    std::erase_if(neighbours, [](const Ref<VehicleTrackData>& other) { return !other || !other->Owner().IsActive(); });
    nearest = {};
    const auto distanceTo = [&](const SceneObject& vehicle) {
        return glm::distance(vehicle.Position(), trackData->Owner().Position());
    };
    for (const Ref<VehicleTrackData>& other : neighbours) {
        const Region region = FindRegion(other);
        // Comes before the region is used as an index. A missing `trackData` also gives `Unknown`,
        // so `distanceTo` is not reached without it.
        if (region == Region::Unknown) continue;
        Ref<SceneObject>& best = nearest[static_cast<int>(region)];
        if (!best || distanceTo(other->Owner()) <= distanceTo(*best)) best = other->Owner();
    }
}

void VehicleAIBase::Describe(engine::TypeBuilder<VehicleAIBase>& type) {
    using Self = VehicleAIBase;
    type.Base<VehicleInputs>()
        .Field("enableAtStart", &Self::enableAtStart)
        .Field("sensor", &Self::sensor)
        .Field("skill", &Self::skill)
        .Field("targetPosition", &Self::targetPosition)
        .Field("targetSpeed", &Self::targetSpeed)
        .Field("minSpeedDelta", &Self::minSpeedDelta)
        .Field("maxSpeedDelta", &Self::maxSpeedDelta)
        .Field("brakeDistanceThreshold", &Self::brakeDistanceThreshold)
        .Field("forceBrake", &Self::forceBrake)
        .Field("timeInRearAfterStuck", &Self::timeInRearAfterStuck)
        .Field("timeToStartStuck", &Self::timeToStartStuck)
        .Method("SetAIEnabled", &Self::SetAIEnabled)
        .Method("DisableInputs", &Self::DisableInputs)
        .Method("Reset", &Self::Reset)
        .Method("ResetStuck", &Self::ResetStuck)
        .Method("ForceStuck", &Self::ForceStuck);
}

void VehicleAIBase::OnCreate() {
    vehiclePhysics = PhysicsOf(Owner());
    trackData = GetComponent<VehicleTrackData>();
    SetEnabled(enableAtStart);
    // `VehicleRaceAI` registers the same name, so the message is meant for it too and not only for
    // this component.
    Owner().Send("SetAIEnabled", enableAtStart);
}

void VehicleAIBase::Reset() {
    ResetStuck();
    SetThrottle(0);
    SetSteering(0);
}

void VehicleAIBase::ResetStuck() {
    isStuck = false;
    isStuckTimer = rearTime = 0;
}

void VehicleAIBase::ForceStuck() {
    isStuck = true;
    rearTime = 0;
}

// The highest speed at which the grip holds the curve, where grip comes from weight and from
// downforce that grows with the square of the speed. Solved for that square, the downforce moves
// into the divisor as `1 - aeroShare`.
float VehicleAIBase::GetLimitSpeed(Ref<Token> token, float latFriction) const {
    constexpr float kMostAeroShare = 1.01f;  // From 1, the wings alone hold it at any speed.
    // `lengthOrRadius` is a radius only on a curve. Other tokens, and a missing one, count as
    // straight.
    const float radius = token && token->type == Token::TokenType::Curve ? token->lengthOrRadius : kStraightRadius;
    const float aeroShare = std::min(
        kMostAeroShare, -radius * vehiclePhysics->AerodynamicDownforceCoeff() * latFriction / vehiclePhysics->Mass());
    // Radius 50, gravity 9.81 and friction 1 give about 22.1 without downforce. An `aeroShare` of
    // 0.5 doubles the square, giving about 31.3.
    const float squared = radius * std::abs(vehiclePhysics->Gravity()) * latFriction / (1 - aeroShare);
    // An `aeroShare` above 1 makes the square negative, which stands for no limit.
    return squared > 0 ? std::sqrt(squared) : kNoLimit;
}

// Distance to slow from one speed to another when the braking is a constant part, `tyres`, plus a
// part that grows with the square of the speed, `air`.
float VehicleAIBase::GetBrakeDistance(float vehicleSpeed, float limitSpeed, float longFriction) const {
    const float resistance =
        (vehiclePhysics->AerodynamicDragCoeff() - vehiclePhysics->AerodynamicDownforceCoeff() * longFriction) /
        vehiclePhysics->Mass();
    // Taken for the air's, a simple vehicle's rolling friction would seem to stop it within a metre from any speed.
    const bool isRolling = vehiclePhysics->Kind() != Qel::Racing::VehicleType::RealRacing;
    const float tyres = std::abs(vehiclePhysics->Gravity()) * longFriction + (isRolling ? resistance : 0);
    const float air = isRolling ? 0 : resistance;
    const float from = vehicleSpeed * vehicleSpeed, to = limitSpeed * limitSpeed;
    // The formula below would divide 0 by 0 here. Slowing from 30 to 20 with `tyres` at 10 takes
    // (900 - 400) / 20 = 25.
    if (air == 0) return (from - to) / (2 * tyres);
    // With `air` at 0.01 the same braking takes about 15.3. Below the limit already, the result is
    // negative, which `LookAhead` reads as no need to brake.
    return std::log((tyres + air * from) / (tyres + air * to)) / (2 * air);
}

float VehicleAIBase::ComputeThrottle(float prevThrottle, float brake, float gain) const {
    const float eagerness = 0.7f + skill / 2;
    // The brake wins over the gain and is a negative throttle. When stuck, the factor flips both:
    // the gain drives backwards, and the brake pushes forwards against that.
    const float wanted = (brake > 0 ? -brake : gain * eagerness) * (isStuck ? kReversingThrottle : 1);
    return engine::MoveTowards(prevThrottle, wanted, kPedalTravelPerSecond * engine::Time().PhysicsStep());
}

float VehicleAIBase::ComputeSteering(Vec3 targetPos) const {
    // A simple vehicle has no steering angle until its first step is over.
    const float fullLock = vehiclePhysics->MaxSteeringAngle(), best = vehiclePhysics->BestSteeringAngle();
    if (isStuck || fullLock <= 0) return 0;
    constexpr Vec3 kFlatten{1, 0, 1};
    const engine::Mat4 pose = vehiclePhysics->Transform();
    const Vec3 forward = Vec3(pose[2]) * kFlatten, toTarget = (targetPos - Vec3(pose[3])) * kFlatten;
    const float degrees = engine::Angle(forward, toTarget) * engine::Sign(glm::cross(forward, toTarget).y);
    // Limits the angle to the best one, then expresses it as a share of full lock. A target 30
    // degrees off, with a best angle of 20 and a lock of 40, gives 0.5.
    return engine::Clamp(engine::Clamp(degrees, -best, best) / fullLock, -1.0f, 1.0f);
}

void VehicleAIBase::UpdateInputs() {
    const float dt = engine::Time().PhysicsStep();
    const Vec3 velocity = vehiclePhysics->Velocity();
    const float speed = glm::length(velocity);
    float limit =
        GetLimitSpeed(trackData ? trackData->Token() : nullptr, vehiclePhysics->LateralFrictionCoeff()) * skill;
    // A negative `targetSpeed` means that there is none. Otherwise it can lower the limit but not
    // raise it.
    if (targetSpeed >= 0) limit = std::min(targetSpeed, limit);
    // Has to run before the throttle and steering are computed, as both read `isStuck`.
    WatchForStuck(speed, dt);

    Pedals pedals = LookAhead(PedalsFor(limit - speed), speed);
    if (speed > limit && glm::dot(velocity, Owner().Forward()) < 0) {
        // Going backwards, the throttle is the brake.
        SetThrottle(1);
        // With the throttle just set to 1, `ComputeThrottle` goes on from full instead of climbing
        // there step by step.
        pedals = {.gain = 1};
    }
    SetThrottle(ComputeThrottle(Throttle(), pedals.brake, pedals.gain));
    SetSteering(ComputeSteering(targetPosition));

    if (isStuck) rearTime += dt;
    // Ends the reversing after its time and clears both timers, so the vehicle has to stand for
    // the whole waiting time before it counts as stuck again.
    if (rearTime > timeInRearAfterStuck) ResetStuck();
}

// The timer grows only while the vehicle crawls on the ground; one step of faster driving or in
// the air sets it back to 0.
void VehicleAIBase::WatchForStuck(float speed, float dt) {
    if (isStuck) return;
    isStuckTimer = speed < kCrawlingSpeed && vehiclePhysics->IsOnGround() ? isStuckTimer + dt : 0;
    if (isStuckTimer > timeToStartStuck) ForceStuck();
}

VehicleAIBase::Pedals VehicleAIBase::PedalsFor(float speedToGain) const {
    const float pressure = std::min(1.0f, std::abs(speedToGain) / maxSpeedDelta);
    if (!(speedToGain < 0)) return {.gain = pressure};
    return {.brake = -speedToGain >= minSpeedDelta || forceBrake ? pressure : 0};
}

/// The first point ahead that it is too fast for puts the brake on. If it can still make the point after that one, it
/// only lifts off.
VehicleAIBase::Pedals VehicleAIBase::LookAhead(Pedals pedals, float speed) const {
    const float longFriction = vehiclePhysics->LongitudinalFrictionCoeff(),
                latFriction = vehiclePhysics->LateralFrictionCoeff();
    const float reach = GetBrakeDistance(speed, 0, longFriction) + brakeDistanceThreshold;
    // An infinite reach, as when nothing slows the vehicle, would keep the loop below from ending.
    if (!std::isfinite(reach)) return pedals;
    const auto tooFastFor = [&](float distance) {
        const Ref<Token> token =
            trackData ? trackData->CourseAt(trackData->TrackPosition() + distance, 0).token : nullptr;
        // Too fast means that braking to that point's limit takes more road than there is. From 60
        // to 20 with `tyres` at 10 and no `air` takes 160, too much for a point 80 ahead.
        return GetBrakeDistance(speed, GetLimitSpeed(token, latFriction) * skill, longFriction) > distance;
    };
    // Probes at 40, 80 and so on, going on to the first point at or past the reach. A reach of 200
    // is probed up to 200, one of 210 up to 240.
    for (float distance = kProbeSpacing; distance - kProbeSpacing < reach; distance += kProbeSpacing) {
        if (!tooFastFor(distance)) continue;
        const bool liftsOff =
            distance < reach && !tooFastFor(distance + kProbeSpacing) && pedals.brake <= 0 && !forceBrake;
        return {.brake = liftsOff ? 0.0f : 1.0f};
    }
    return pedals;
}

void VehicleRaceAI::Describe(engine::TypeBuilder<VehicleRaceAI>& type) {
    using Self = VehicleRaceAI;
    type.Field("lookAheadCoeff", &Self::lookAheadCoeff)
        .Field("lookAheddCoeffSpeed", &Self::lookAheddCoeffSpeed)
        .Field("evadeWidth", &Self::evadeWidth)
        .Method("SetAIEnabled", &Self::SetAIEnabled)
        .Method("DisableInputs", &Self::DisableInputs);
}

void VehicleRaceAI::OnCreate() {
    vehiclePhysics = PhysicsOf(Owner());
    aiBase = GetComponent<VehicleAIBase>();
    trackData = GetComponent<VehicleTrackData>();
}

Ref<VehicleTrackData> VehicleRaceAI::Nearest(Region region) const {
    const Ref<SceneObject> vehicle = aiBase->sensor ? aiBase->sensor->GetNearestNeighbour(region) : nullptr;
    return vehicle ? vehicle->GetComponent<VehicleTrackData>() : nullptr;
}

void VehicleRaceAI::OnFrame() {
    if (!trackData->IsOnTrack() || !trackData->IsOnToken()) return;
    const Ref<VehicleTrackData> ahead = Nearest(Region::FrontCenter);
    // Frees the choice of side once nobody is in front, so that `PassingLine` picks anew for the
    // next vehicle.
    if (!ahead) evadeDir = EvadeDir::None;
    const float lookAhead =
        trackData->Token()->width * lookAheadCoeff + vehiclePhysics->CurrentSpeed() * lookAheddCoeffSpeed;
    // With a vehicle in front the aim point comes nearer, so the same sideways offset turns the
    // car more sharply out of line.
    const float targetTrackPos = trackData->TrackPosition() + lookAhead * (ahead ? kPassingLookAheadShare : 1);
    aiBase->targetPosition = trackData->CourseAt(targetTrackPos, ahead ? PassingLine(*ahead) : FreeLine()).position;

    const bool close = ahead && ahead->TrackPosition() - trackData->TrackPosition() < kFollowingDistance;
    const Ref<IVehiclePhysics> followed = close ? PhysicsOf(ahead->Owner()) : nullptr;
    // Within 15 of the vehicle in front it aims for a speed 1 below that one's, to keep from
    // running into it; -1 lifts the cap.
    aiBase->targetSpeed = followed ? followed->CurrentSpeed() - kFollowingSpeedMargin : -1;
    aiBase->forceBrake = bool(followed);
}

// Keeps to the middle on straights, and in curves as long as a vehicle is ahead on either side.
float VehicleRaceAI::FreeLine() const {
    const Token& token = *trackData->Token();
    if (token.type != Token::TokenType::Curve || Nearest(Region::FrontLeft) || Nearest(Region::FrontRight)) return 0;
    return token.curveDir == -1 ? kInsideLine : -kInsideLine;
}

float VehicleRaceAI::PassingLine(const VehicleTrackData& ahead) {
    // The side is chosen once and kept while a vehicle is in front. Chosen anew each frame, it
    // could swing from side to side as the two drift across.
    if (evadeDir == EvadeDir::None)
        evadeDir = trackData->Trasversal() >= ahead.Trasversal() ? EvadeDir::Right : EvadeDir::Left;
    const bool right = evadeDir == EvadeDir::Right;
    const float step = right ? evadeWidth : -evadeWidth;
    float line = ahead.Trasversal() + step;
    const Ref<VehicleTrackData> beside = Nearest(right ? Region::FrontRight : Region::FrontLeft);
    // If a second vehicle blocks the gap, the line moves out beyond that one. On a road 12 wide, a
    // line of 0.5 and a vehicle at 0.7 are 1.2 apart, less than a car's width; with an
    // `evadeWidth` of 0.5 the line becomes 1.2 and is then held to 0.9.
    if (beside && std::abs(line - beside->Trasversal()) * trackData->Token()->width / 2 < kCarWidth)
        line = beside->Trasversal() + step;
    return engine::Clamp(line, -kOutermostLine, kOutermostLine);
}
