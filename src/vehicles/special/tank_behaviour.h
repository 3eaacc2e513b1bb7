#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "vehicles/special/muzzle_flash.h"

namespace engine {
class ParticleSystem;
}

class PlayerKinematics;

/// The tank's gun, the child "PlayerCar/tank_turret". A tap swings it to that side, where it fires once and swings
/// back. The shot destroys the traffic of that side within the `TankAreaBehaviour`, and the nearest car in range.
class TankBehaviour : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TankBehaviour>& type);

    void OnFirstFrame() override;
    void OnFrame() override;

    void OnLeftInputDown() { Request(inputLeft); }
    void OnRightInputDown() { Request(inputRight); }
    void OnLeftInputUp() { inputsEnable = true; }
    void OnRightInputUp() { inputsEnable = true; }
    void ActivateMuzzleFx(bool active);

    engine::Ref<engine::SceneObject> TankMuzzle;
    engine::Ref<engine::ParticleSystem> TankMuzzleSmoke;
    float minShotDistance = 0, maxShotDistance = 0;
    float turretSpeed = 25, turretReturnSpeed = 1;  ///< How fast the blend toward the goal grows, out and back.
    float goalRotation = 10;                        ///< Degrees to either side.

private:
    void Request(bool& side);
    void TakeRequest();
    void SwingTurret(float dt);
    void Fire();
    void LandShell(bool rightSide);

    engine::Ref<PlayerKinematics> kinematics;
    engine::Ref<engine::SceneObject> turret;
    bool inputsEnable = true, inputLeft = false, inputRight = false;
    bool readyToMove = true;
    float goalYRotation = 0;
    float startTurretTime = 0;  ///< Seconds since the last swing out began.
    MuzzleFlash flash;
};

/// The trigger within which the tank's shots hit every car of a side. Traffic hears "OnTankShotAreaEnter" and
/// "OnTankShotAreaExit".
class TankAreaBehaviour : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    /// The middle lane counts as right.
    bool SomeoneInside(bool rightSide) const { return !(rightSide ? trafficListRight : trafficListLeft).empty(); }

private:
    void Forget(engine::Ref<engine::SceneObject> car);

    std::vector<engine::Ref<engine::SceneObject>> trafficListRight, trafficListLeft;
};

/// Turns a turret against its vehicle's steering.
class PlayerTurretRotation : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PlayerTurretRotation>& type);

    void OnPhysicsStep() override;

    engine::Ref<engine::SceneObject> playerRef;
};
