// What happens to a car that is hit, and what that pays.

#include "core/level/level_root.h"
#include "core/time/time_manager.h"
#include "engine/engine.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "framework/events/payloads.h"
#include "progression/economy/wallet.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "run/control/quorvel_gameplay.h"
#include "run/enemies/police_add_ons.h"
#include "run/enemies/police_behaviour.h"
#include "run/pickups/bonus_behaviour.h"
#include "run/spawning/opponent_kinematics.h"
#include "run/spawning/quorvel_objects_pool.h"
#include "run/spawning/road.h"
#include "services/sound/quorvel_effects_sounds.h"
#include "vehicles/player/player_kinematics.h"

using engine::ForceMode;
using engine::kForward;
using engine::kRight;
using engine::kUp;
using engine::Ref;
using engine::SceneObject;
using engine::Vec3;
using missions::MissionType;

namespace {

/// A contact whose normal has at least this x is a side hit.
constexpr float kSideHitNormal = 0.9f;
constexpr float kPushImpulse = 4000, kSwerveImpulse = 2500;
constexpr float kSwerveSeconds = 1.5f, kSwerveSideAcc = 20;
/// A swerve with more than this left has only just begun, and a side hit is taken for the same blow.
constexpr float kFreshSwerveSeconds = 1.3f;
constexpr float kSameBlowSeconds = 0.1f, kRepeatedHitSeconds = 2, kHitEffectsPauseSeconds = 0.5f;
constexpr float kBlastStrength = 30, kBlastRadius = 2, kBlastLift = 3;
/// Thrown forward by this, a wreck stays in view of the speeding player.
constexpr float kThrowSpeed = 60;

float Now() {
    return TimeManager::Master().TotalTime();
}

bool IsEdge(int lane) {
    return lane == road::kFirstLane || lane == road::kLastLane;
}

Vec3 EitherSide() {
    return engine::Random().Int(0, 100) <= 50 ? kRight : -kRight;
}

void Report(MissionType event) {
    LevelRoot::Broadcast("OnGenericMissionEvent", event);
}

void PlayExplosion(Vec3 position) {
    if (const auto sounds = QuorvelEffectsSounds::Instance())
        sounds->PlayFxSoundInPosition(position, ObjectType::Explosion);
}

}  // namespace

// Solid contacts

void OpponentKinematics::OnContactBegin(const engine::Contact& contact) {
    // A normal of length 1 with an x of 0.9 lies about 26 degrees off straight sideways; anything
    // steeper counts as a hit on the nose or tail.
    const bool sideHit = std::abs(contact.Normal().x) >= kSideHitNormal;
    if (exploded || SettleOutright(contact, sideHit)) return;

    const bool byPlayer = PlayerCarLink::HasPlayerTag(*contact.object);
    const auto otherCar = contact.object->GetComponent<OpponentKinematics>();
    if (byPlayer) CountPlayerHit(sideHit);

    // A truck is neither pushed nor wrecked by a bump. A side hit only tells the player's car, and
    // a hit at either end shows nothing.
    if (isTruck) {
        if (!sideHit) return;
        if (const auto player = contact.object->GetComponent<PlayerKinematics>()) player->OnTruckLateralcollision();
    } else if (!IsBadGuy()) {
        // A police car wrecks the traffic it touches, and nothing is paid or reported for that.
        if (otherCar && otherCar->IsBadGuy()) return Explode();
        if (sideHit) {
            // A normal pointing right pushes the car right, away from what hit it.
            TakeSideHit(contact.Normal().x > 0 ? 1 : -1, byPlayer);
        } else {
            TakeEndHit(byPlayer);
        }
    }
    // Police cars come straight here: a bump costs them sparks but no lane. A car wrecked just
    // above shows nothing more, as ShowHit leaves exploded cars alone.
    ShowHit(contact, sideHit);
}

/// Deals with the contacts that are no ordinary bump, and is true for those.
bool OpponentKinematics::SettleOutright(const engine::Contact& contact, bool sideHit) {
    SceneObject& other = *contact.object;
    const auto otherCar = other.GetComponent<OpponentKinematics>();
    // The truck's own contact makes the police car give way, and the truck takes no part
    // otherwise.
    if (isTruck && sideHit && other.GetComponent<::PoliceBehaviour>()) {
        if (otherCar) otherCar->OnTruckLateralcollision();
        return true;
    }
    // A car adrift after the fire truck blows up at the next touch of anything, as does a car that
    // meets a truck end on.
    if (wandering || (!isTruck && !sideHit && otherCar && otherCar->IsTruck())) {
        Explode();
        return true;
    }
    // Matches any name that contains these letters, in lower case only.
    if (other.Name().find("mine") != std::string::npos) return true;
    if (!PlayerCarLink::HasPlayerTag(other)) {
        // While the time of an earlier hit stands, further bumps from anything but the player are
        // ignored.
        if (lastCollisionTime != kOff) return true;
    } else if (!isTruck && other.GetComponent<PlayerKinematics>()->IsJumping()) {
        // As a trigger it no longer holds up the player who is landing on it.
        collider->SetTrigger(true);
        OnPlayerEndJump(0);
        return true;
    }
    // The push moves currentLane at once, so a car sent to the edge already counts as being there.
    // A second contact within a tenth of a second, during a swerve, is thus kept from counting as
    // a new hit at the edge.
    return Now() - lastLateralCollisionTime < kSameBlowSeconds && IsEdge(currentLane) && backCollisionTime > 0;
}

void OpponentKinematics::CountPlayerHit(bool sideHit) const {
    if (sideHit) return Report(MissionType::MoveAwayTraffic);
    Report(MissionType::BumpOnTraffic);
    // TakeEndHit wrecks ordinary traffic in a lane against the player without reporting it, so
    // that kill is counted here, unless the player died of it.
    if (gameplayManager->IsInWrongDirection(currentLane) && !playerRef->PlayerIsDead())
        Report(MissionType::DestroyTraffic);
}

void OpponentKinematics::TakeSideHit(int side, bool byPlayer) {
    // A swerve starts at 1.5 seconds, so side hits are ignored for its first 0.2.
    if (backCollisionTime >= kFreshSwerveSeconds) return;
    backCollisionTime = kOff;
    lastCollisionTime = Now();
    // A later side hit cuts the swerve short, so the normal steering has to come back here; the
    // timer that would have restored it is off now.
    sideAcc = backupSideAcc;
    if (isChangingLaneCollision) return;

    // In the outermost lanes a side hit wrecks the car whichever way it pushes. The coins come
    // even when another car did the pushing, but the kill is reported only for the player.
    if (IsEdge(currentLane)) {
        if (byPlayer) ReportDestroyed();
        Pay(coinsForCrashNormal);
        return Explode();
    }
    // Compared before the next line overwrites the time. The earlier hit may have come from any
    // car; only the later one has to be the player's.
    if (byPlayer && Now() - lastLateralCollisionTime <= kRepeatedHitSeconds) lateralCollisionTime() = Now();
    lastLateralCollisionTime = Now();
    lastCollisionTime = kOff;  // So that it can pass the push on to the next car.
    // The impulse gives the visible shove, and the new lane then keeps Drive from steering the car
    // straight back.
    rb->AddForce(kRight * (static_cast<float>(side) * kPushImpulse), ForceMode::Impulse);
    OnChangeLane(side > 0);
}

void OpponentKinematics::TakeEndHit(bool byPlayer) {
    // During a swerve, further hits at either end are ignored, so the timer is not started over.
    if (backCollisionTime >= 0) return;
    if (byPlayer && gameplayManager->IsInWrongDirection(currentLane)) {
        Pay(coinsForCrashNormal);
        // The car was coming towards the player; without this its speed would eat into the forward
        // throw that Explode adds.
        rb->SetVelocity({});
        return Explode();
    }
    backCollisionTime = kSwerveSeconds;
    // Weak steering lets the impulse carry the car off its line: against a grip of 16 it returns
    // at 20 / 16 = 1.25 units a second at most. UpdateTimers restores the strength after the 1.5
    // seconds.
    sideAcc = kSwerveSideAcc;
    rb->AddForce(EitherSide() * kSwerveImpulse, ForceMode::Impulse);
}

void OpponentKinematics::ShowHit(const engine::Contact& contact, bool sideHit) {
    constexpr float kTailShare = 0.6f;  // Of the car's length, from its middle.
    const auto box = GetComponent<engine::BoxCollider>();
    if (!box || exploded || Now() - lastFxCollisionTime <= kHitEffectsPauseSeconds) return;
    // Of the end hits only those behind the car's middle are shown, since the effect below is
    // placed at the tail.
    if (!sideHit && contact.Point().z >= Position().z) return;

    lastFxCollisionTime = Now();
    // A normal pointing left means the blow came from the right, so the effect goes to the right
    // flank, half the width out. For a tail hit on a box 4 long it sits 2.4 behind the middle,
    // just clear of the bodywork.
    const Vec3 offset = sideHit ? (contact.Normal().x < 0 ? kRight : -kRight) * (box->size.x / 2)
                                : -kForward * (kTailShare * box->size.z);
    ShowDamage(contact.Point(), offset, !IsBadGuy());
}

void OpponentKinematics::ShowDamage(Vec3 sparksPoint, Vec3 explosionOffset, bool smokes) {
    const Ref<QuorvelObjectsPool> pool = QuorvelObjectsPool::Instance();
    if (!pool) return;
    pool->RequestEffectInPoint(sparksPoint, {}, ObjectType::Sparks);
    pool->RequestEffect(Owner(), explosionOffset, ObjectType::Explosion, true);
    PlayExplosion(Position());
    if (smokes) pool->RequestEffect(Owner(), {}, ObjectType::Smoke, true);
}

// Gets a car out of a truck's way by undoing its last lane change. The police car's seeker also
// rests for a second, or it could steer straight back into the truck.
void OpponentKinematics::OnTruckLateralcollision() {
    constexpr float kSeekerPauseSeconds = 1;
    if (vehicleId == OpponentId::TrafficPolice) {
        currentLane = prevLane;
        if (const auto seeker = GetComponent<SeekForPlayerBehaviour>()) seeker->SetDeactivateTime(kSeekerPauseSeconds);
    } else if (currentLane != prevLane) {
        currentLane = prevLane;
    } else {
        // With no change to undo, lanes left of the middle go right, and the middle and those
        // beyond it go left. That stays on the road from any lane.
        ShiftLane(currentLane < road::kMiddleLane ? 1 : -1);
    }
}

// The player passing through

void OpponentKinematics::OnTriggerEnter(engine::Collider& other) {
    constexpr float kOutOfSight = 300;
    if (GetComponent<BonusBehaviour>() || !PlayerCarLink::HasPlayerTag(other.Owner())) return;

    // The plane only counts the kill and leaves the car driving. The UFO pays and puts the car 300
    // units back. Any other special vehicle goes on to the ordinary crash below, where CrashCoins
    // picks the special rate.
    if (gameplayManager->IsSpecialCarActive()) {
        const CarId vehicle = gameplayManager->CurrentSpecialCar();
        ReportSpecialKill(vehicle);
        if (vehicle == CarId::Plane) return;
        if (vehicle == CarId::Ufo) {
            Pay(coinsForCrashSpecial);
            rb->SetPosition(Position() - kForward * kOutOfSight);
            other.Owner().Broadcast("OnExitFromUfo", Ref<SceneObject>(Owner()));
            return;
        }
    }
    if (gameplayManager->IsTurboActive()) ReportTurboKill();
    Pay(CrashCoins());

    const PlayerKinematics& player = *playerRef;
    // The coins are paid by now; a truck just stays whole while the player is lifting or jumping.
    if (isTruck && (player.IsLifting() || player.IsJumping())) return;
    // RunDown sets this time, so touching the car again does not wreck it twice.
    if (lastCollisionTime == kOff) RunDown(player);
}

void OpponentKinematics::RunDown(const PlayerKinematics& player) {
    constexpr float kLeastSideSpeed = 12, kMostSideSpeed = 25, kShareOfPlayerSpeed = 0.94f;
    const Vec3 playerPosition = player.Owner().Position();
    const float sideSpeed = engine::Random().Float(kLeastSideSpeed, kMostSideSpeed);
    lastCollisionTime = Now();
    // Set before CarExplode, which adds to the velocity. With the player at 50 the car starts at
    // 47 and gains 60 more, so it flies ahead of the player, and copysign sends it to the side it
    // was already on.
    rb->SetVelocity({std::copysign(sideSpeed, Position().x - playerPosition.x), 0,
                     player.PlayerRigidbody()->Velocity().z * kShareOfPlayerSpeed});
    ReportDestroyed();
    // Halfway between the two, the blast pushes the car away from the player.
    CarExplode(kBlastStrength, (Position() + playerPosition) / 2.0f);
}

void OpponentKinematics::OnTriggerExit(engine::Collider& other) {
    if (!PlayerCarLink::HasPlayerTag(other.Owner()) || gameplayManager->IsSpecialCarActive()) return;
    // The shield goes out on leaving the car, not on entering it, so it lasts for the whole
    // passage.
    if (playerRef->ShieldOn()) other.Owner().Send("OnShieldActive", false);
}

void OpponentKinematics::OnPlayerWithShieldCollison(Ref<engine::Collider> playerCollider) {
    // Stands in for the trigger: it runs the same crash directly, then puts the shield out at once
    // instead of waiting for an exit.
    OnTriggerEnter(*playerCollider);
    if (!gameplayManager->IsSpecialCarActive()) playerCollider->Owner().Send("OnShieldActive", false);
}

// Attacks

void OpponentKinematics::OnPlayerEndJump(float angle) {
    constexpr Vec3 kThrowVelocity{0, 60, 90};
    Pay(CrashCoins());
    // Comes before the throw, because the frozen height would swallow its upward part.
    MarkWrecked();
    // The angle turns only the forward 90; the upward 60 lies along the axis and stays as it is.
    rb->AddForceAtPosition(engine::AngleAxis(angle, kUp) * kThrowVelocity, Position(), ForceMode::VelocityChange);
    ShowDamage(Position(), {}, true);
    ReportDestroyed();
}

void OpponentKinematics::OnOpponentDestroyed() {
    const CarId vehicle = gameplayManager->CurrentSpecialCar();
    Pay(coinsForCrashSpecial);
    Explode();
    if (vehicle == CarId::Tank) CrackAsphalt();
    ReportSpecialKill(vehicle);
    Report(MissionType::DestroyTraffic);
}

void OpponentKinematics::OnTankShot(bool rightDirection) {
    // The shot reaches only cars that entered the area, on the side it was fired at.
    if (exploded || !insideTankShotArea || !road::IsOnSide(currentLane, rightDirection)) return;
    Pay(coinsForCrashSpecial);
    CrackAsphalt();
    Explode();
}

void OpponentKinematics::OnFiretruckHit() {
    constexpr float kSpinImpulse = 20, kDriftSpeed = 20;
    if (wandering) return;
    // From here MyFixedUpdate stops driving the car, so the drift given below is not steered away.
    // The coins wait until it crosses the edge.
    wandering = true;
    // The car goes off on the side it is nearer to; from the middle lane it is left 51 times in
    // 100.
    const Vec3 side = currentLane == road::kMiddleLane    ? -EitherSide()
                      : road::IsOnSide(currentLane, true) ? kRight
                                                          : -kRight;
    // Turning about the upright axis is set free, so the car can spin while it stays flat on the
    // road.
    rb->SetFrozen(engine::Freeze::PositionY | engine::Freeze::RotationX | engine::Freeze::RotationZ);
    rb->SetVelocity({});
    rb->AddForceAtPosition(side * kSpinImpulse, {}, ForceMode::Impulse);  // From so far off, it only spins the car.
    // At 20 units a second sideways, 8 units take 0.4 seconds.
    rb->AddForce(kForward * kThrowSpeed + side * kDriftSpeed, ForceMode::VelocityChange);
    ReportSpecialKill(CarId::Firetruck);
    Report(MissionType::DestroyTraffic);
}

void OpponentKinematics::OnTrappedByUfo() {
    // Here the flag only ends the driving and the bumps. There is no blast, and the shadow stays
    // on.
    exploded = true;
    collider->SetTrigger(true);
    rb->SetRotation(engine::LookRotation(kForward));
    rb->SetVelocity({});
    // All axes are freed and gravity is off, so the car can be raised without falling back.
    rb->SetFrozen(engine::Freeze::None);
    rb->SetUseGravity(false);
}

// Wrecks and their rewards

void OpponentKinematics::Explode() {
    // One unit ahead of the middle, the centre is well within the blast's radius of 2.
    CarExplode(kBlastStrength, Position() + kForward);
}

void OpponentKinematics::CarExplode(float /*explosionForce*/, Vec3 explosionPosition) {
    // Must come first: a car still frozen in height and rotation would neither rise nor tumble in
    // the blast.
    MarkWrecked();
    rb->AddExplosionForce(kBlastStrength, explosionPosition, kBlastRadius, kBlastLift, ForceMode::VelocityChange);
    // Added on top of the blast, and independent of the car's mass.
    rb->AddForce(kForward * kThrowSpeed, ForceMode::VelocityChange);
    if (const auto pool = QuorvelObjectsPool::Instance()) {
        PlayExplosion(Position());
        pool->RequestEffect(Owner(), kUp, ObjectType::CarExplosion, true);
    }
    // Switched off after the blast, so the wreck flies through the traffic without hitting it.
    // OnReset switches it on again.
    if (collider) collider->SetEnabled(false);
}

void OpponentKinematics::MarkWrecked() {
    // This flag is what stops driving, contacts and further tank shots; it holds until OnReset.
    exploded = true;
    rb->SetFrozen(engine::Freeze::None);
    Owner().Broadcast("ActivateShadow", false);
}

void OpponentKinematics::CrackAsphalt() {
    constexpr Vec3 kJustAboveTheRoad{0, 0.1f, 0};
    if (const auto pool = QuorvelObjectsPool::Instance())
        pool->RequestEffect(Owner(), kJustAboveTheRoad, ObjectType::AsphaltCrack, false);
}

int OpponentKinematics::CrashCoins() const {
    // Read when the crash happens, so the rate follows the vehicle that the player is in at that
    // moment.
    return gameplayManager->IsSpecialCarActive() ? coinsForCrashSpecial : coinsForCrashNormal;
}

void OpponentKinematics::Pay(int coins) {
    // The wallet has to be set, while the event is optional and carries the place where the coins
    // were won.
    _coinsEarnedInGameWallet->Add(coins);
    if (gameEventCollisionCoinData) gameEventCollisionCoinData->RaiseEvent({Position(), coins, false});
}

void OpponentKinematics::ReportDestroyed() const {
    // The first message names the model, for missions about one kind of car; the second counts any
    // car.
    LevelRoot::Broadcast("OnDestroyspecificCar", vehicleId);
    Report(MissionType::DestroyTraffic);
}

void OpponentKinematics::ReportSpecialKill(CarId vehicle) const {
    const auto missions = QuorvelSingleRunMissions::Instance();
    if (!missions) return;
    // The lane goes along so that the missions can judge for themselves whether it ran the wrong
    // way. Without a missions object the kill goes uncounted.
    missions->OnDestroyCarsSpecialWrongLane(vehicle, currentLane);
    missions->OnDestroyCarsSpecialVehicle(vehicle);
}

void OpponentKinematics::ReportTurboKill() const {
    // The general turbo kill is broadcast even when there is no missions object to take the one
    // that depends on the lane.
    Report(MissionType::DestroyCarsInTurbo);
    if (const auto missions = QuorvelSingleRunMissions::Instance()) {
        missions->OnDestroyCarsTurboWrongLane(MissionType::DestroyCarsInTurboWrongLane, currentLane);
    }
}
