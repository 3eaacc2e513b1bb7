/*
 * Places a chase camera behind a vehicle at each step, from the vehicle's pose and velocity and
 * the way of the course. Exec first builds a frame of pivot and axes, then eases lean, roll and
 * distance towards what the velocity asks for, moves the shake, and last sets position and view.
 * The easing projects the velocity on the axes of that frame, so the frame has to come first.
 * Enter raises the flag that makes the next step snap; later steps ease on from values kept in
 * members.
 */
#include "vehicles/player/follow_vehicle_classic.h"

#include "core/time/time_manager.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "vehicles/racing/race/race_track.h"
#include "vehicles/racing/vehicle/simple_vehicle.h"
#include "vehicles/vehicle_utils.h"

using namespace engine;
using Qel::Math::QelVector3;
namespace QelMath = Qel::Math::QelMath;

ENGINE_TYPE(FollowVehicleClassic);

namespace {

/// Shares a second.
constexpr float kLeanRate = 4, kNoiseRate = 3.5f, kCalmRate = 5;
/// How far the pivot moves back for a vehicle that faces the wrong way.
constexpr float kSpunPivotShift = 1.25f;

/// What brings a heading back to within the greatest angle of the course.
struct YawLimit {
    Quat turn;
    float excess = 0;  ///< From 0, at that angle, to 1 and more when it faces backwards.
};

// The signed angle from course to heading, seen from above, decides the turn. With the limit at 54
// degrees, a heading 90 degrees off is turned back by 36 and gets an excess of 36 / 126, about
// 0.29. A zero course gives an angle of 0 and so no turn.
YawLimit LimitYaw(Vec3 heading, Vec3 course) {
    constexpr float kMost = FollowVehicleClassic::MaxAngle;
    const float angle =
        std::atan2(course.x * heading.z - heading.x * course.z, course.x * heading.x + course.z * heading.z);
    if (std::abs(angle) <= kMost) return {};
    // Near the half turn it comes right back to the course, so that nothing jumps as the angle changes sign.
    const float beyond = std::abs(angle) - kMost + std::max(0.0f, kMost - (kPi - std::abs(angle)));
    // At 150 degrees off, the sum is 96 + 24 = 120, which leaves 30. At 180 it is 126 + 54 = 180,
    // which leaves none, and the excess is about 1.43.
    return {glm::angleAxis(Sign(angle) * beyond, kUp), beyond / (kPi - kMost)};
}

}  // namespace

void FollowVehicleClassic::Describe(TypeBuilder<FollowVehicleClassic>& type) {
    using Self = FollowVehicleClassic;
    type.Field("vehicle", &Self::vehicle)
        .Field("trackData", &Self::trackData)
        .Field("pivotOffset", &Self::pivotOffset)
        .Field("sourceOffset", &Self::sourceOffset)
        .Field("targetOffset", &Self::targetOffset)
        .Field("yawMultiplier", &Self::yawMultiplier)
        .Field("latOffsetMult", &Self::latOffsetMult)
        .Field("rollMultiplier", &Self::rollMultiplier)
        .Field("offsetBase", &Self::offsetBase)
        .Field("offsetMultiplier", &Self::offsetMultiplier)
        .Field("offsetMaxSpeed", &Self::offsetMaxSpeed)
        .Field("tokenOrientation", &Self::tokenOrientation)
        .Field("pitchValue", &Self::pitchValue)
        .Field("rollValue", &Self::rollValue)
        .Field("useWheels", &Self::useWheels)
        .Field("rayCheck", &Self::rayCheck)
        .Field("rayCheckRadius", &Self::rayCheckRadius)
        .Field("rayCheckOffset", &Self::rayCheckOffset)
        .Field("rayCheckMask", &Self::rayCheckMask)
        .Field("smoothing", &Self::smoothing)
        .Method("OnFollowVehicleClassicEnter", &Self::OnFollowVehicleClassicEnter)
        .Method("OnFollowVehicleClassicExec", &Self::OnFollowVehicleClassicExec)
        .Method("OnFollowVehicleClassicExit", &Self::OnFollowVehicleClassicExit);
}

// Only the distance starts afresh. Lean, roll and sideways shift ease on from where an earlier
// stay left them.
void FollowVehicleClassic::OnFollowVehicleClassicEnter(float /*time*/) {
    offset = offsetBase;
    firstFrame = true;
    lastRaycheckSourceOffset = sourceOffset;
}

void FollowVehicleClassic::OnFollowVehicleClassicExit(float /*time*/) {
    Log("OnFollowVehicleClassicExit");
}

void FollowVehicleClassic::StartNoise(float now, float duration, float intensity, bool progressive) {
    if (now < noiseTimer && noiseIntensity > intensity) return;
    noiseTimer = now + duration;
    noiseDuration = duration;
    noiseIntensity = intensity;
    noiseProgressive = progressive;
}

void FollowVehicleClassic::OnFollowVehicleClassicExec(float time) {
    const Ref<VehiclesManager> manager = VehiclesManager::Instance();
    // Returning here leaves firstFrame set, so a start during a pause still snaps on the first
    // step that runs.
    if (!vehicle || !manager || !manager->HasVehicle(*vehicle) || TimeManager::Master().IsPaused()) return;
    const float dt = Time().PhysicsStep();
    const Frame frame = FollowFrame(dt);
    EaseToVelocity(frame, manager->GetVehicleInterface(*vehicle)->Velocity(), dt);
    StepNoise(time, dt);

    const Vec3 target = frame.pivot + frame.rotation * (targetOffset * Vec3(1, offset, 1)) + noise;
    // With the yaw on the left, the eye swings about the world's up axis however the frame is
    // tilted.
    const Quat orbit = AngleAxis(yawAngle, kUp) * frame.rotation;
    Vec3 eye = sourceOffset * Vec3(1, 1, offset) + kRight * latOffset;
    if (rayCheck) eye = lastRaycheckSourceOffset = AvoidObstacles(frame.pivot, orbit, eye, target, dt);
    Owner().SetPosition(frame.pivot + orbit * eye);
    Owner().LookAt(target, AngleAxis(rollAngle, frame.forward) * kUp);
    firstFrame = false;
}

FollowVehicleClassic::Frame FollowVehicleClassic::FollowFrame(float dt) {
    Vec3 nose = vehicle->Forward(), side = vehicle->Right(), base = vehicle->Position();
    if (useWheels) {
        const auto wheel = [&](int index) {
            return VehiclesManager::Instance()->GetWheelWorldPosition(*vehicle, index);
        };
        nose = Normalized(wheel(VehicleUtils::FR_LEFT) - wheel(VehicleUtils::RR_LEFT));
        side = Normalized(wheel(VehicleUtils::RR_RIGHT) - wheel(VehicleUtils::RR_LEFT));
        base = (wheel(VehicleUtils::FR_LEFT) + wheel(VehicleUtils::RR_RIGHT)) / 2.0f;
    }
    Vec3 levelSide = Normalized(Vec3(side.x, 0, side.z));
    if (levelSide == Vec3()) levelSide = glm::cross(nose, kUp);
    Vec3 right = QelVector3::Rotate(levelSide, side, rollValue);
    Vec3 levelNose = Normalized(glm::cross(right, kUp));

    Vec3 pivot = pivotOffset;
    if (trackData && tokenOrientation) {
        // A tangent near zero has no direction, so the last usable one stays. The first frame
        // takes it regardless, as the stored one may be from an earlier stay.
        if (firstFrame || QelVector3(trackData->TokenTangent()).sqrMagnitude() > QelMath::SqrEpsilon)
            tokenTangent = trackData->TokenTangent();
        const YawLimit ofNose = LimitYaw(nose, tokenTangent), ofLevel = LimitYaw(levelNose, tokenTangent);
        nose = ofNose.turn * nose;
        levelNose = ofLevel.turn * levelNose;
        right = Slerp(ofNose.turn, ofLevel.turn, 0.5f) * right;
        pivot.z -= kSpunPivotShift * std::max(ofNose.excess, ofLevel.excess);
    }

    const Vec3 forward = QelVector3::Rotate(levelNose, nose, pitchValue), up = glm::cross(forward, right);
    // A share of 1 drops the rotation left by an earlier stay. After that, a smoothing of 6 and a
    // step of 0.02 s cover 0.12 of the remaining turn. The pivot uses the axes before smoothing,
    // so it does not lag with the view.
    prevRotation = Slerp(prevRotation, LookRotation(forward, up), firstFrame ? 1 : dt * smoothing);
    return {base + glm::mat3(right, up, forward) * pivot, right, forward, prevRotation};
}

// With the default factors, sliding right at 10 units a second aims at a yaw of -1.575 degrees, a
// roll of 1.25 and a shift of -0.135. At the top speed of about 56.9, the distance scale aims at
// 0.95 + 0.179 = 1.129. Reversing lengthens it too, and without the cap, as the minimum is taken
// before the sign is dropped.
void FollowVehicleClassic::EaseToVelocity(const Frame& frame, Vec3 velocity, float dt) {
    const float slide = glm::dot(velocity, frame.right),
                speed = std::abs(std::min(glm::dot(velocity, frame.forward), offsetMaxSpeed));
    yawAngle = Lerp(yawAngle, -slide * yawMultiplier, dt * kLeanRate);
    rollAngle = Lerp(rollAngle, slide * rollMultiplier, dt * kLeanRate);
    offset = Lerp(offset, offsetBase + speed * offsetMultiplier, dt * kLeanRate);
    latOffset = Lerp(latOffset, -slide * latOffsetMult, dt * smoothing);
}

void FollowVehicleClassic::StepNoise(float time, float dt) {
    if (time > noiseTimer) {
        noise = Lerp(noise, Vec3(), dt * kCalmRate);
        return;
    }
    // A progressive shake of 2 s with 0.5 s left has a quarter of its strength.
    const float strength = noiseIntensity * (noiseProgressive ? InverseLerp(0, noiseDuration, noiseTimer - time) : 1);
    const Vec3 jolt{random.Float(-1, 1), random.Float(-1, 1), random.Float(-1, 1)};
    noise = Lerp(noise, jolt * strength, dt * kNoiseRate);
}

// Looks from the target back to the eye for a surface that faces the target and lies beyond the
// pivot along that line. The first one found pulls the eye in at once, while a clear view lets it
// ease out from the last result.
Vec3 FollowVehicleClassic::AvoidObstacles(Vec3 pivot, Quat orbit, Vec3 eye, Vec3 target, float dt) const {
    const Vec3 sight = pivot + orbit * eye - target;
    const Ray ray{target, Normalized(sight)};
    const float radius = std::max(rayCheckRadius, 0.0f), length = glm::length(sight);
    const std::vector<CastHit> hits = radius > 0 ? Physics().CastSphereAll(ray, radius, length, rayCheckMask)
                                                 : Physics().CastRayAll(ray, length, rayCheckMask);
    for (const CastHit& hit : hits) {
        const bool inTheWay =
            glm::dot(hit.point - pivot, ray.direction) > 0 && glm::dot(hit.normal, ray.direction) < -QelMath::Epsilon;
        if (inTheWay) return glm::conjugate(orbit) * (ray.At(hit.distance + radius - rayCheckOffset) - pivot);
    }
    return Lerp(lastRaycheckSourceOffset, eye, dt * smoothing);
}
