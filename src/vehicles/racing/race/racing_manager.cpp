/*
 * Runs the race: counts laps, keeps times and places, puts vehicles that fell back on the road
 * again and stops fast bodies from passing through colliders. A crossing reaches `OnCheckline`,
 * goes to the manager's `CheckFinishLine` with the vehicle's own counter, and returns as the
 * message "OnNextLap" when a new lap begins. Ranking and respawning work after the frame, from the
 * track position in `VehicleTrackData`. The vehicles reach the manager through its registered
 * instance, which therefore has to exist before they start.
 */
#include "vehicles/racing/race/racing_manager.h"

#include <algorithm>

#include "core/objects/unique_instance.h"
#include "core/time/time_manager.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "vehicles/racing/race/race_track.h"
#include "vehicles/racing/vehicle/vehicle_physics.h"

using engine::kUp;
using engine::Ref;
using engine::Vec3;
using Registration = Qel::Core::UniqueInstance<RacingManager>;

ENGINE_TYPE(RacingManager);
ENGINE_TYPE(VehicleRaceData);
ENGINE_TYPE(VehicleRespawner);
ENGINE_TYPE(DontGoThroughThings);

namespace {

/// A jump of the track position by this share of a lap is the start line going by.
constexpr float kWrapShare = 0.9f;
// The transversal is a share of half the road's width: on a road 12 wide, 0.25 lies 1.5 off the
// middle.
constexpr float kRespawnTrasversal = 0.25f, kRespawnHeight = 1, kRespawnKmh = 80;
constexpr float kGroundSearchReach = 500;  ///< Up and down.

}  // namespace

void RacingManager::Describe(engine::TypeBuilder<RacingManager>& type) {
    using Self = RacingManager;
    type.Field("laps", &Self::laps)
        .Field("finishChecklines", &Self::finishChecklines)
        .Field("vehicles", &Self::vehicles)
        .Field("track", &Self::track);
}

Ref<RacingManager> RacingManager::Instance() {
    return Registration::Get();
}

Track& RacingManager::Course() {
    if (!Instance() || !Instance()->track) engine::Fail("there is no RacingManager with a track");
    return *Instance()->track;
}

void RacingManager::OnCreate() {
    Registration::Register(*this);
}

void RacingManager::OnDestroy() {
    Registration::Unregister(*this);
}

void RacingManager::BuildCourse() {
    Course().Build();
}

void RacingManager::SendMessageToVehicles(engine::Name methodName, const engine::Value& value,
                                          engine::Receiver options) const {
    for (const Ref<VehicleRaceData>& vehicle : vehicles) {
        if (vehicle) vehicle->Owner().Send(methodName, value, options);
    }
}

// Changes the caller's counter and compares it with the laps begun. A vehicle on lap 2 that backs
// over the line drops from 2 to 1; crossing forward again makes 2, which is not above its lap, so
// the lap is not counted twice.
void RacingManager::CheckFinishLine(VehicleRaceData& vehicle, const ChecklinesManager::Message& msg,
                                    int& finishlineCounter) const {
    if (std::ranges::count(finishChecklines, msg.checkline) == 0) return;
    // Held at 0, so backing over the line before the start leaves no debt and the next forward
    // crossing counts as 1.
    finishlineCounter = std::max(0, finishlineCounter + (msg.front ? 1 : -1));
    if (msg.front && vehicle.Lap() < finishlineCounter) vehicle.Owner().Send("OnNextLap", laps);
}

// `CheckFinishLine` sends "OnNextLap" by name, so the name given here has to match that string.
void VehicleRaceData::Describe(engine::TypeBuilder<VehicleRaceData>& type) {
    using Self = VehicleRaceData;
    type.Method("OnCheckline", &Self::OnCheckline)
        .Method("OnNextLap", &Self::OnNextLap)
        .Method("ResetRace", &Self::ResetRace);
}

void VehicleRaceData::ResetRace() {
    flCounter = lap = 0;
    position = 1;
    beforeRaceStartTime = lastLapTime = currLapTime = totalTime = 0;
    raceStarted = raceEnded = false;
    // The division is in integers: 5 laps give 2 as the base of the draw.
    boxLap = RacingManager::Instance()->laps / 2 + engine::Random().Int(-1, 2);
}

void VehicleRaceData::OnFrame() {
    if (!raceEnded) (raceStarted ? currLapTime : beforeRaceStartTime) += TimeManager::Master().DeltaTime();
}

void VehicleRaceData::OnCheckline(const ChecklinesManager::Message& msg) {
    RacingManager::Instance()->CheckFinishLine(*this, msg, flCounter);
}

void VehicleRaceData::OnNextLap(int numLaps) {
    if (raceEnded) return;
    if (lap == 0) raceStarted = true;
    // At the first crossing `currLapTime` is still 0, because `OnFrame` has charged the wait to
    // `beforeRaceStartTime`. The total therefore starts at 0.
    lastLapTime = std::exchange(currLapTime, 0);
    totalTime += lastLapTime;
    // The first crossing opens lap 1, so a race of 3 laps ends at the fourth, when `lap` becomes
    // 4.
    raceEnded = ++lap > numLaps;
    Owner().Send("OnRaceLapChanged", Ref<VehicleRaceData>(this));
}

// On a lap of 1000, a vehicle waiting at 980 has a count of 0 and gets -20; just past the line it
// gets 5, and at 30 on its second lap 1030. This runs on without a jump only if the finish line
// lies at track position 0.
float VehicleRaceData::RaceTrackPosition() const {
    return static_cast<float>(flCounter - 1) * RacingManager::Course().Length() +
           GetComponent<VehicleTrackData>()->TrackPosition();
}

// A vehicle still racing ranks by distance. A finished one ranks by time against other finished
// ones, so those still racing cannot push it down.
bool VehicleRaceData::IsBehind(const VehicleRaceData& other) const {
    if (!raceEnded) return other.RaceTrackPosition() >= RaceTrackPosition();
    // Each clock starts at its own crossing, so the wait before it is added: 2 + 100 s beats 5 +
    // 98 s.
    return other.raceEnded && other.beforeRaceStartTime + other.RaceTime() < beforeRaceStartTime + RaceTime();
}

void VehicleRaceData::OnAfterFrame() {
    int place = 1;
    for (const Ref<VehicleRaceData>& other : RacingManager::Instance()->vehicles) {
        if (other && other.Get() != this && IsBehind(*other)) ++place;
    }
    if (std::exchange(position, place) != place) Owner().Send("OnRacePosChanged", Ref<VehicleRaceData>(this));
}

void VehicleRaceData::ForceRaceEnd(const VehicleRaceData& reference) {
    if (raceEnded) return;
    // `RaceTime` adds the current lap to the total, so the lap must be 0 for the estimate to stand
    // alone.
    lastLapTime = currLapTime = 0;
    const float distance = RacingManager::Course().Length() * static_cast<float>(RacingManager::Instance()->laps);
    // At 2400 of 3000 with a reference of 300 s, a fifth of the way is left, which gives 300 * 1.2
    // = 360 s. Laps and course length must be above 0.
    totalTime = reference.RaceTime() * (1 + (distance - RaceTrackPosition()) / distance);
    raceEnded = true;
}

void VehicleRespawner::Describe(engine::TypeBuilder<VehicleRespawner>& type) {
    using Self = VehicleRespawner;
    type.Field("maxDeltaTrackPos", &Self::maxDeltaTrackPos)
        .Method("OnEnabled", &Self::OnEnabled)
        .Method("StartRespawn", &Self::StartRespawn)
        .Method("OnFadeCompleted", &Self::OnFadeCompleted)
        .Method("EndRespawn", &Self::EndRespawn);
}

void VehicleRespawner::OnCreate() {
    trackData = GetComponent<VehicleTrackData>();
}

void VehicleRespawner::OnEnabled() {
    if (trackData) maxTrackPos = trackData->TrackPosition();
}

void VehicleRespawner::OnAfterFrame() {
    if (!trackData || inRespawn) return;
    const float trackPos = trackData->TrackPosition();
    // Going from 995 to 3 on a lap of 1000 is a jump of 992, over the 900 that count as wrapping.
    // The furthest point then restarts at 3; left at 995, it would look like a huge fall-back and
    // set off a respawn.
    const bool wrapped =
        std::abs(trackPos - std::exchange(prevTrackPos, trackPos)) >= kWrapShare * RacingManager::Course().Length();
    maxTrackPos = wrapped ? trackPos : std::max(maxTrackPos, trackPos);
    // `StartRespawn` hears this and sets `inRespawn`, which stops the message from going out again
    // on the next frames.
    if (maxTrackPos - trackPos >= maxDeltaTrackPos || engine::Input().KeyPressed(engine::Key::R))
        Owner().Send("StartRespawn");
}

// `Relaunch` comes first because it needs the furthest point, which `EndRespawn` overwrites. The
// respawn ends even if the vehicle could not be moved.
void VehicleRespawner::OnFadeCompleted() {
    if (!inRespawn) return;
    Relaunch();
    EndRespawn();
}

void VehicleRespawner::Relaunch() const {
    const Ref<VehiclePhysics> vehicle = GetComponent<VehiclePhysics>();
    if (!vehicle || !trackData) return;
    const TokensManager::TokenHit place = trackData->CourseAt(maxTrackPos, kRespawnTrasversal);
    if (!place.token) return;
    // The ray starts 500 above the road point and runs 1000 down, so it finds ground on either
    // side of that point.
    const engine::Ray down{Vec3(place.position) + kUp * kGroundSearchReach, -kUp};
    const auto ground =
        engine::Physics().CastRay(down, 2 * kGroundSearchReach, ~engine::LayerMask::Named({"Ignore Raycast"}));
    if (!ground) return;
    Owner().SetPose(ground->point + kUp * kRespawnHeight, engine::LookRotation(place.tangent));
    vehicle->dynamicStart = kRespawnKmh;
}

void VehicleRespawner::EndRespawn() {
    OnEnabled();
    inRespawn = false;
}

void DontGoThroughThings::Describe(engine::TypeBuilder<DontGoThroughThings>& type) {
    using Self = DontGoThroughThings;
    type.Field("layerMask", &Self::layerMask)
        .Field("skinWidth", &Self::skinWidth)
        .Method("OnBallRespawn", &Self::OnBallRespawn);
}

void DontGoThroughThings::OnCreate() {
    previousPosition = Owner().Position();
    const Vec3 extents = GetComponent<engine::Collider>()->WorldBounds().extents;
    minimumExtent = std::min({extents.x, extents.y, extents.z});
}

// Checks only steps longer than the body's smallest extent, by a ray from the last position to the
// present one.
void DontGoThroughThings::OnPhysicsStep() {
    const Vec3 move = Owner().Position() - previousPosition;
    if (const float distance = glm::length(move); distance > minimumExtent) {
        for (const engine::CastHit& hit : engine::Physics().CastRayAll({previousPosition, move}, distance, layerMask)) {
            if (hit.object->IsWithin(Owner())) continue;  // The ray ends inside the body itself.
            // With a smallest extent of 0.5 and a `skinWidth` of 0.1, the body is set 0.45 before
            // the hit point.
            Owner().SetPosition(hit.point - move / distance * minimumExtent * (1 - skinWidth));
            break;
        }
    }
    // Read afresh, since the body may just have been moved back; the next step has to start from
    // there.
    previousPosition = Owner().Position();
}
