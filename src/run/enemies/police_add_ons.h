#pragma once

#include "run/enemies/police_behaviour.h"

/// Something more that a police car does during its turn.
class PoliceAddOn : public engine::Component {
public:
    void OnCreate() override;

protected:
    /// False too while there is no player's car.
    bool IsKeepingDistance();
    bool IsInPlayerLane();

    PlayerCarLink playerKin;
    engine::Ref<OpponentKinematics> opponentK;
    engine::Ref<PoliceBehaviour> police;
};

/// Follows the player from lane to lane, after a delay.
class SeekForPlayerBehaviour : public PoliceAddOn {
public:
    static void Describe(engine::TypeBuilder<SeekForPlayerBehaviour>& type);
    void OnPhysicsStep() override;

    /// Keeps its lane for that many seconds.
    void SetDeactivateTime(float seconds) { deactivateTimer = seconds; }

    float minChangeLaneTimer = 0.6f, maxChangeLaneTimer = 1.2f;  ///< Seconds.

private:
    float changeLaneTimer = -1, deactivateTimer = -1;
};

/// A gun with a muzzle flash.
class PoliceGun : public PoliceAddOn {
public:
    static void Describe(engine::TypeBuilder<PoliceGun>& type);
    void OnFirstFrame() override { ActivateMuzzleFx(false); }

    void ActivateMuzzleFx(bool on);

    float fireRate = 0.5f;  ///< Seconds between shots.
    engine::Ref<engine::SceneObject> shooterMuzzle;

protected:
    struct Flash {
        float startScale = 1, growthPerSecond = 0;
    };

    explicit PoliceGun(Flash flash) : flash(flash) {}
    void Fire();
    void UpdateMuzzle();

    float nextShotTime = -1;

private:
    Flash flash;
    float shooterMuzzleTimer = -1, shooterMuzzleScale = -1;
};

/// Seeks the player's lane, and there sends the player's car "OnShooterDamage".
class ShooterBehaviour : public PoliceGun {
public:
    ShooterBehaviour();
    void OnPhysicsStep() override;

private:
    void HuntPlayer();

    float changeLaneTimer = -1;
};

/// Destroys the traffic straight behind it, twice a second whatever `fireRate` says.
class ShooterModifiedBehaviour : public PoliceGun {
public:
    ShooterModifiedBehaviour();
    void OnPhysicsStep() override;

private:
    void ShootBehind();
};
