// What the road does to the car: blows, mud, and the ramps of trucks.

#include "core/level/level_root.h"
#include "core/time/time_manager.h"
#include "data/config/quorvel_data_loader.h"
#include "data/object_type.h"
#include "engine/engine.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "run/spawning/opponent_kinematics.h"
#include "run/spawning/quorvel_objects_pool.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "run/spawning/road.h"
#include "services/sound/player_sounds.h"
#include "services/sound/quorvel_sounds.h"
#include "vehicles/player/follow_character.h"
#include "vehicles/player/player_draft.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/special/truck_behaviour.h"

using engine::Ref;
using engine::Vec3;

namespace {

constexpr float kSecondsBetweenHits = 0.5f;
// A side hit is one whose normal lies within about 26 degrees of the x axis. The rest count as
// front hits, whichever way they come from.
constexpr float kSideHitNormalX = 0.9f;
constexpr float kCommentChance = 0.3f;
constexpr float kFrontEffectZ = 1.5f;
constexpr float kHitImpulse = 2500;
constexpr float kFlankReach = 1.1f,
                kFlankHeight = 0.4f;  ///< Units from the car's middle to where its side meets a rail.
constexpr float kShotSideImpulse = 600, kShotBackImpulse = 350;
constexpr float kSpeedKeptAfterMine = 0.7f;
constexpr float kFreeRebound = 2;  ///< Units behind the place of the hit.
constexpr float kReboundKeptPerStep = 0.8f;

constexpr float kSpeedKeptInMud = 0.8f;
constexpr FollowCharacter::ShakeData kMudShake{.duration = 10, .noise = 0.3f};
constexpr float kWobbleRisePerStep = 0.065f, kWobbleRollDegrees = 1;
constexpr float kWobbleRiseRate = 55, kWobbleRollRate = 30;  ///< Radians a second.

constexpr float kRampHeight = 3;
constexpr float kSlowestOnRamp = 70, kLeastGainOnTruck = 50;  ///< Units a second.
constexpr float kClimbLength = 10.8f;                         ///< Units driven while the car climbs.
constexpr float kClimbRiseFactor = 1 / 0.94899f;              ///< It tops the ramp a little early.
constexpr float kClimbPitchRate = 10, kFlightPitchRate = -0.5f, kSteepestNose = 0.5f;
constexpr float kTakeOverNose = 45;  ///< Shows for one step, before the limit applies.

// The lengths shape the arc only: the body's own speed carries the car much further.
constexpr float kJumpLength = 7, kBounceLength = 5, kDropLength = 10;
constexpr float kLaunchRadians = 45 * engine::kDegreesToRadians;
constexpr float kGravity = 9.8f, kDescentGravity = kGravity * 3.5f;
constexpr float kLastSecondDropHeight = 3.5f;
constexpr float kLaneReach = 1.5f;
constexpr float kBlastRadius = 10;
/// A landing throws aside the traffic, by the name its pool gives it, and the police with their road blocks.
constexpr std::string_view kBlastedName = "TrafficVehicle";
constexpr engine::Name kBlastedTag = "Police";
constexpr FollowCharacter::ShakeData kLandingShake{.duration = 0.8f, .noise = 0.8f};

void PlaySound(QuorvelSounds::GeneralGameSounds sound) {
    if (const auto sounds = QuorvelSounds::Instance()) sounds->PlayGeneralGameSound(sound);
}

}  // namespace

// Blows

void PlayerKinematics::OnContactBegin(const engine::Contact& contact) {
    const float now = TimeManager::Master().TotalTime();
    if (isJumping || now - avoidFrequentCollisionTime < kSecondsBetweenHits) return;

    draft->PalyerHasCollided();
    const bool front = std::abs(contact.Normal().x) < kSideHitNormalX;
    if (front && shieldOn) {
        contact.collider->Owner().Send("OnPlayerWithShieldCollison", GetComponent<engine::Collider>());
        return;
    }

    ShowHit(front, contact.Normal());
    if (front) {
        collisionPosition = distance;
        GameplayManager()->UpdateRunParameter(QuorvelGameplay::RunParameters::HitsCount, 1);
    }
    // Under a boost the hit has been shown, and a front one counted, but it costs no speed and
    // does not start the half second in which further contacts are ignored.
    if (turboOn || slipstreamOn || shieldOn || isDead) return;
    avoidFrequentCollisionTime = now;
    if (front) SufferFrontHit();
}

void PlayerKinematics::ShowHit(bool front, Vec3 normal) {
    const auto sounds = QuorvelSounds::Instance();
    if (front && engine::Random().Float() < kCommentChance && sounds)
        sounds->PlaySpeech(QuorvelSounds::Speech::Collision);
    if (const auto pool = QuorvelObjectsPool::Instance()) {
        const Vec3 outward = front ? Owner().Forward() * kFrontEffectZ : Owner().Right() * -engine::Sign(normal.x);
        pool->RequestEffect(Owner(), outward + Owner().Up(),
                            front ? ObjectType::FrontCollision : ObjectType::SideCollision, true);
    }
    Owner().Send("PlayPlayerSound", PlayerSounds::PlayerSoundsType::Hit);
}

void PlayerKinematics::SufferFrontHit() {
    // The contact has already changed the body's velocity, so the cut starts from the one before
    // it. KnockIntoNextLane comes last, because setting the velocity afterwards would erase its
    // impulse.
    rb->SetVelocity(prevVel * QuorvelDataLoader::Instance()->GetPlayerSpeedReductionPerHit());
    timeLostForHit = SecondsLostToHit();
    KnockIntoNextLane();
}

float PlayerKinematics::ThrowSide() const {
    if (currentLane == 0) return -1;
    if (currentLane == road::kLastLane) return 1;
    return engine::Random().Int(0, 2) == 0 ? -1 : 1;
}

// The impulse throws the car at once, while the lane change waits as a flag for the next physics
// step, where it overrides the player's input. In lane 0 the throw is to the left and the move to
// the right, into lane 1. A body of mass 100 would gain 25 units a second.
void PlayerKinematics::KnockIntoNextLane() {
    // Thrown one way and steering the other, the car fishtails.
    const float side = ThrowSide();
    rb->AddForce(engine::kRight * (side * kHitImpulse), engine::ForceMode::Impulse);
    (side < 0 ? goOneLaneDx : goOneLaneSx) = true;
    if (currentLane == 0 || currentLane == road::kLastLane) ScrapeRail(side);
}

void PlayerKinematics::ScrapeRail(float side) {
    // From an edge lane the blow throws the car against the rail, and its flank grinds along it.
    if (const auto pool = QuorvelObjectsPool::Instance()) {
        const Vec3 flank = engine::kRight * (side * kFlankReach) + Owner().Up() * kFlankHeight;
        for (const float along : {kFlankReach, 0.0f, -kFlankReach}) {
            pool->RequestEffect(Owner(), flank + Owner().Forward() * along, ObjectType::Sparks, true);
        }
    }
    Owner().Send("PlayPlayerSound", PlayerSounds::PlayerSoundsType::Scrape);
}

// No lane change is asked for, so lane steering brings the car back to the lane it had. At a mass
// of 100, a shot would give 6 units a second sideways and 3.5 backward.
void PlayerKinematics::Jolt(float sideImpulse, float backImpulse) {
    rb->AddForce(engine::kRight * (ThrowSide() * sideImpulse) - Owner().Forward() * backImpulse,
                 engine::ForceMode::Impulse);
}

void PlayerKinematics::OnMineCollision() {
    KnockIntoNextLane();
    // Unlike a front hit, this leaves timeLostForHit alone, so the car does not regain its speed
    // at a tenth of the acceleration. From 100 units a second it drops to 70.
    SetSpeed(Speed() * kSpeedKeptAfterMine);
}

void PlayerKinematics::OnShooterDamage() {
    Jolt(kShotSideImpulse, kShotBackImpulse);
}

void PlayerKinematics::OnHelicopterDamage() {
    Jolt(kHitImpulse, kHitImpulse);
}

// The inputs are wiped so that a held button does not steer straight back. During a change the car
// returns to the lane it came from. A settled car moves one lane toward the middle, or left from
// the middle itself, and so stays on the road.
void PlayerKinematics::OnTruckLateralcollision() {
    inputLeft = inputRight = {};
    if (currentLane != prevLane) {
        currentLane = prevLane;
    } else {
        currentLane += currentLane < road::kMiddleLane ? 1 : -1;
    }
}

void PlayerKinematics::ActivateCollisionSparks(Vec3 point) {
    if (const auto pool = QuorvelObjectsPool::Instance()) pool->RequestEffectInPoint(point, Vec3(), ObjectType::Sparks);
}

void PlayerKinematics::DampRebound() {
    // The value is negative while the car is behind the place of the hit. After a hit at 500, a
    // car now at 497 and a step ago at 497.5 is 3 behind and still going back, so it is slowed.
    const float before = std::exchange(backwardDistance, distance - collisionPosition);
    if (backwardDistance < -kFreeRebound && backwardDistance < before) SetSpeed(Speed() * kReboundKeptPerStep);
}

// Mud

void PlayerKinematics::OnEnterCentralMud() {
    // Zones are counted so that only the first cuts the speed. A top speed of 250 becomes 200; a
    // second cut would give 160 and overwrite the backup with 200.
    if (InSpecialCar() || isOnCentralMud++ > 0) return;
    dirtTimer = 0;
    SendToCamera("StopShakeCamera");
    if (GameplayManager()->GameplayTime() > 0) SendToCamera("StartShakeCamera", kMudShake);
    Owner().Send("ActivateDirtDust", true);
    backupMaxSpeed = maxSpeed;
    maxSpeed *= kSpeedKeptInMud;
}

void PlayerKinematics::OnExitCentralMud() {
    // A car that took over inside a zone may leave one that it never entered.
    if (InSpecialCar() || isOnCentralMud == 0 || --isOnCentralMud > 0) return;
    SendToCamera("StopShakeCamera");
    maxSpeed = backupMaxSpeed;
    Owner().Send("ActivateDirtDust", false);
}

void PlayerKinematics::Wobble(float dt) {
    const Vec3 position = Owner().Position();
    if (isOnCentralMud > 0) {
        dirtTimer += dt;
        const float rise = kWobbleRisePerStep * std::sin(dirtTimer * kWobbleRiseRate);
        const float roll = kWobbleRollDegrees * (std::sin(dirtTimer * kWobbleRollRate) - 0.5f);
        // The rise is added to the height that the last step left, so it builds on itself until
        // leaving the mud puts the height back to 0. The roll runs between -1.5 and 0.5 degrees.
        Owner().SetPose(position + engine::kUp * rise, engine::FromEuler({0, 0, roll}));
    } else if (dirtTimer >= 0) {
        dirtTimer = kOff;
        Owner().SetPose({position.x, 0, position.z}, engine::Quat());
    }
}

// Ramps

void PlayerKinematics::OnTruckEnter(Ref<engine::SceneObject> truck) {
    truckInUse = truck->GetComponent<TruckBehaviour>();
    truckOverType = truckInUse->TypeOfTruck();
    transformInto = truckInUse->CarOverTruckType();
    const auto truckBody = truck->GetComponent<engine::Body>();
    BeginClimb(truckBody ? truckBody->Velocity().z : 0);
}

void PlayerKinematics::StartLifting() {
    BeginClimb(0);
}

void PlayerKinematics::BeginClimb(float truckVelocity) {
    PlaySound(QuorvelSounds::GeneralGameSounds::Ramp);
    isLifting = isFirstBounce = true;
    isJumping = isDescendingParabola = false;
    liftAngle = 0;
    rb->SetVelocity({0, rb->Velocity().y, std::max(Speed(), kSlowestOnRamp)});

    // The climb is timed as if the car gained at least 50 units a second on the truck. At 80
    // behind a truck doing 40, the larger figure is 90, so 10.8 units take 0.12 seconds, Vz is 25
    // and Vy about 26.3.
    const float seconds = kClimbLength / std::max(Speed(), truckVelocity + kLeastGainOnTruck);
    Vz = kRampHeight / seconds;
    Vy = Vz * kClimbRiseFactor;
}

void PlayerKinematics::StepClimb(float dt) {
    // The climb is added by hand to the motion that the body makes by itself. It follows the car's
    // own axes, so it steepens as the nose lifts.
    Owner().SetPosition(Owner().Position() + Owner().DirectionToWorld(Vec3(0, Vy, Vz) * dt));
    Pitch(kClimbPitchRate, dt);
    if (Owner().Position().y >= kRampHeight) StartJump(kJumpLength, true);
}

void PlayerKinematics::Pitch(float rate, float dt) {
    // The slope is shown before it is changed, so a climb starts with a level nose. It is rise
    // over run: the limit of 0.5 is about 27 degrees, reached after 0.05 seconds of climbing.
    rb->SetRotation(engine::LookRotation({0, liftAngle, 1}));
    liftAngle = engine::Clamp(liftAngle + rate * dt, 0.0f, kSteepestNose);
}

// Jumps

void PlayerKinematics::StartJump(float distanceZ, bool deactivateDraft) {
    rb->SetVelocity({0, rb->Velocity().y, Speed()});
    Vec3 toLanding = Owner().Forward() * distanceZ;
    toLanding.y = -Owner().Position().y;
    // This is the range formula for a throw over level ground, fed with the straight line to the
    // landing point. From a height of 3 with a level nose, 7 units ahead make a length of 7.6, a
    // launch speed of 8.6, and 6.1 for both Vy and Vz.
    const float launchSpeed = std::sqrt(glm::length(toLanding) * kGravity / std::sin(2 * kLaunchRadians));
    Vz = launchSpeed * std::cos(kLaunchRadians);
    Vy = launchSpeed * std::sin(kLaunchRadians);
    currentGravity = kGravity;
    elapse_time = 0;
    isLifting = false;
    isJumping = true;

    if (deactivateDraft) draft->ActivateDraftParticles(false);
    // The bounce comes through here too, and so starts the boost afresh.
    if (truckOverType == TruckKind::Turbo && !turboOn) LevelRoot::Broadcast("ActivateTruckTurbo", true);
}

void PlayerKinematics::CompleteJump(float distanceZ) {
    StartJump(distanceZ, true);
    // Taken as a slope, 45 points the nose almost straight up.
    liftAngle = kTakeOverNose;
}

void PlayerKinematics::OnFlyingEnded() {
    forceJumpDescendingParabola = true;
    StartJump(kDropLength, true);

    const auto& lanes = QuorvelEnvironment::lanes;
    const float x = Owner().Position().x;
    const auto below =
        std::ranges::find_if(lanes, [x](float lane) { return std::abs(lane * road::kHalfWidth - x) <= kLaneReach; });
    if (below != lanes.end()) currentLane = static_cast<int>(below - lanes.begin());
}

void PlayerKinematics::StepJump(float dt) {
    const float rise = (Vy - currentGravity * elapse_time) * dt;
    // The descent's gravity counts over the whole time since take-off, so the fall starts
    // abruptly. With Vy at 6.1 the rise turns negative after 0.62 seconds, and the next step
    // already falls at more than 15 units a second.
    if (forceJumpDescendingParabola || (rise < 0 && !isDescendingParabola)) StartDescent();
    Owner().SetPosition(Owner().Position() + Owner().DirectionToWorld({0, rise, Vz * dt}));
    elapse_time += dt;
    Pitch(kFlightPitchRate, dt);

    const Vec3 position = Owner().Position();
    if (position.y > 0) return;
    Owner().SetPosition({position.x, 0, position.z});
    // Cleared before Land, which starts the bounce and sets it again.
    isJumping = false;
    if (isFirstBounce) {
        Land();
    } else {
        EndBounce();
    }
}

void PlayerKinematics::StartDescent() {
    if (std::exchange(forceJumpDescendingParabola, false) && GameplayManager()->GameplayTime() == 0) {
        Owner().SetPosition(Owner().Position() + engine::kUp * kLastSecondDropHeight);
    }
    isDescendingParabola = true;
    currentGravity = kDescentGravity;
}

void PlayerKinematics::Land() {
    using Sound = QuorvelSounds::GeneralGameSounds;
    PlaySound(GameplayManager()->CurrentSpecialCar() == config::CarId::Tank ? Sound::LandingTank : Sound::Landing);
    isFirstBounce = false;
    // The hop starts from the ground. With a level nose, 5 units give a launch speed of 7, so Vy
    // is 4.95 and the car rises about 1.25 units. As isFirstBounce is now false, coming down ends
    // in EndBounce instead of another landing.
    StartJump(kBounceLength, false);
    Owner().Send("OnPlayerLand");
    SendToCamera("StartShakeCamera", kLandingShake);
    BlastTraffic();
}

bool PlayerKinematics::ThrownByBlast(const engine::SceneObject& spawned) {
    if (!spawned.GetComponent<OpponentKinematics>()) return false;
    return spawned.Name().find(kBlastedName) != std::string::npos || spawned.Tag() == kBlastedTag;
}

void PlayerKinematics::BlastTraffic() {
    const auto spawner = GameplayManager()->GetComponent<QuorvelSpawnManager>();
    if (!spawner) return;

    const Vec3 here = Owner().Position();
    const auto spawned = spawner->ActiveOpponents();  // A copy, as a blast may change the list.
    for (const Ref<engine::SceneObject>& object : spawned) {
        if (!object || !ThrownByBlast(*object)) continue;
        const Vec3 there = object->Position();
        if (glm::distance(here, there) >= kBlastRadius) continue;

        // Seen from the world's origin the two are a sliver apart; the second conversion widens that into a scatter.
        const float degrees =
            std::atan2(glm::length(glm::cross(here, there - here)), glm::dot(here, there)) * engine::kRadiansToDegrees;
        // Seen from the origin, a car at z = 1000 and another 3 to its right and 5 ahead are 0.17
        // degrees apart, which is sent as about 9.8. One on the left gets a negative value.
        object->Send("OnPlayerEndJump", degrees * engine::kRadiansToDegrees * engine::Sign(there.x - here.x));
    }
}

void PlayerKinematics::EndBounce() {
    if (const auto tutorial = QuorvelTutorialManager::Instance(); tutorial && tutorial->TutorialActive()) {
        tutorial->SetTutorialStopped(false);
        tutorial->ShowPopup();
    }
    isDescendingParabola = false;
    // Taking the absolute value first keeps the sign right however often this runs: 15 and -15
    // both become -15.
    if (isStopping) forwardAcc = -std::abs(forwardAcc);
}

// Height and velocity stay as they are, and no sound, blast or bounce follows. BeginClimb sets
// isFirstBounce again for the next ramp.
void PlayerKinematics::FastEndJump() {
    isJumping = isFirstBounce = isDescendingParabola = false;
}
