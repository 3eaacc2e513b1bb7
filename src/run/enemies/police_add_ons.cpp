/*
 * Gives police cars extra behaviour while their `PoliceBehaviour` is in the `KeepDistance` state:
 * following the player's lane, shooting at the player, or shooting at traffic behind. Each physics
 * step first asks `IsKeepingDistance`, which also finds the player's car, and then runs its
 * timers. The two guns share `Fire` and the muzzle flash, which `UpdateMuzzle` grows and ends a
 * few steps later.
 */
#include "run/enemies/police_add_ons.h"

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "run/spawning/opponent_kinematics.h"
#include "services/sound/quorvel_effects_sounds.h"
#include "vehicles/player/player_kinematics.h"

ENGINE_TYPE(SeekForPlayerBehaviour);
ENGINE_TYPE(ShooterBehaviour);
ENGINE_TYPE(ShooterModifiedBehaviour);

namespace {

constexpr float kFlashSeconds = 0.1f;
constexpr float kLeastHuntDelaySeconds = 0.6f, kMostHuntDelaySeconds = 1.2f;
constexpr float kTailGunSeconds = 0.5f;
constexpr engine::Vec3 kTailGunOffset{0, 1, -4};

/// True once the timer has run out.
bool CountDown(float& seconds) {
    // The timer isn't restarted here: it goes on returning true until the caller sets it again.
    seconds -= engine::Time().Delta();
    return seconds < 0;
}

}  // namespace

void PoliceAddOn::OnCreate() {
    opponentK = GetComponent<OpponentKinematics>();
    police = GetComponent<PoliceBehaviour>();
}

bool PoliceAddOn::IsKeepingDistance() {
    // `IsInPlayerLane` and the lane changes use `playerKin` without a test, so they must come
    // after this has returned true.
    return police->State() == PoliceBehaviour::EnemyState::KeepDistance && playerKin.Find();
}

bool PoliceAddOn::IsInPlayerLane() {
    return opponentK->CurrentLane() == playerKin->CurrentLane();
}

void SeekForPlayerBehaviour::Describe(engine::TypeBuilder<SeekForPlayerBehaviour>& type) {
    type.Field("minChangeLaneTimer", &SeekForPlayerBehaviour::minChangeLaneTimer)
        .Field("maxChangeLaneTimer", &SeekForPlayerBehaviour::maxChangeLaneTimer);
}

void SeekForPlayerBehaviour::OnPhysicsStep() {
    // A negative timer means no pause. On the step where the pause runs out, the rest of the
    // method already runs.
    if (deactivateTimer >= 0 && !CountDown(deactivateTimer)) return;
    if (!IsKeepingDistance()) return;
    if (IsInPlayerLane()) {
        // Drawing a new delay on every step in the same lane means that the countdown starts when
        // the player leaves it.
        changeLaneTimer = engine::Random().Float(minChangeLaneTimer, maxChangeLaneTimer);
    } else if (CountDown(changeLaneTimer)) {
        // The previous lane has to be saved before the next line replaces the current one.
        opponentK->SetPreviousLane(opponentK->CurrentLane());
        opponentK->SetCurrentLane(playerKin->CurrentLane());
    }
}

void PoliceGun::Describe(engine::TypeBuilder<PoliceGun>& type) {
    type.Field("fireRate", &PoliceGun::fireRate).Field("shooterMuzzle", &PoliceGun::shooterMuzzle);
}

void PoliceGun::ActivateMuzzleFx(bool on) {
    shooterMuzzleScale = flash.startScale;
    shooterMuzzleTimer = on ? kFlashSeconds : -1;
    if (shooterMuzzle) shooterMuzzle->SetActive(on);
}

void PoliceGun::Fire() {
    if (const auto sounds = QuorvelEffectsSounds::Instance()) {
        sounds->PlayFxSoundInPosition(Owner().Position(), ObjectType::Explosion);
    }
    ActivateMuzzleFx(true);
}

void PoliceGun::UpdateMuzzle() {
    if (shooterMuzzleTimer < 0) return;
    // Over the 0.1 s of a flash, `ShooterBehaviour` grows from 1.5 to about 6 (1.5 + 45 * 0.1) and
    // `ShooterModifiedBehaviour` from 2 to about 3.5.
    shooterMuzzleScale += flash.growthPerSecond * engine::Time().Delta();
    if (shooterMuzzle) shooterMuzzle->SetLocalScale(engine::Vec3(shooterMuzzleScale));
    if (CountDown(shooterMuzzleTimer)) ActivateMuzzleFx(false);
}

ShooterBehaviour::ShooterBehaviour() : PoliceGun({.startScale = 1.5f, .growthPerSecond = 45}) {}

void ShooterBehaviour::OnPhysicsStep() {
    if (IsKeepingDistance()) {
        HuntPlayer();
    } else {
        ActivateMuzzleFx(false);
        // Holding the timer at its full value makes the first shot wait a whole `fireRate` once
        // the turn begins.
        nextShotTime = fireRate;
    }
    UpdateMuzzle();
}

void ShooterBehaviour::HuntPlayer() {
    if (!IsInPlayerLane()) {
        // Leaving the lane cancels the shot being prepared: with a `fireRate` of 0.5, a player who
        // swerves after 0.4 s gets the full 0.5 s again. No ray is cast for a hit; being in the
        // same lane when the timer ends is enough.
        nextShotTime = fireRate;
        if (CountDown(changeLaneTimer)) opponentK->SetCurrentLane(playerKin->CurrentLane());
        return;
    }
    changeLaneTimer = engine::Random().Float(kLeastHuntDelaySeconds, kMostHuntDelaySeconds);
    if (!CountDown(nextShotTime)) return;
    nextShotTime = fireRate;
    Fire();
    playerKin->Owner().Send("OnShooterDamage");
}

ShooterModifiedBehaviour::ShooterModifiedBehaviour() : PoliceGun({.startScale = 2, .growthPerSecond = 15}) {}

void ShooterModifiedBehaviour::OnPhysicsStep() {
    if (!IsKeepingDistance()) {
        ActivateMuzzleFx(false);
    } else if (CountDown(nextShotTime)) {
        // Restarted before the ray is cast, so a try that finds no target also costs half a
        // second.
        nextShotTime = kTailGunSeconds;
        ShootBehind();
    }
    UpdateMuzzle();
}

void ShooterModifiedBehaviour::ShootBehind() {
    const auto hit = engine::Physics().CastRay({Owner().Position() + kTailGunOffset, -engine::kForward});
    // The ray may meet the car itself or something that isn't traffic. Neither is shot at, and
    // without a target there is no flash or sound.
    if (!hit || hit->object == &Owner() || !hit->object->GetComponent<OpponentKinematics>()) return;
    Fire();
    hit->object->Send("OnOpponentDestroyed");
}
