#pragma once

#include "engine/scene/component.h"

class NeverendingPlayer;
class VehicleAIBase;
class VehiclePhysicsSimple;

/// A test rig for a `VehiclePhysicsSimple` on the endless road. It steps the vehicle itself, at half throttle and full
/// lock; the lane and the speeds that it works out from the run's messages are there to be read, and move nothing.
class PlayerDrive : public engine::Component {
public:
    enum class CollisionTypes { obstacleFront, obstacleLeft, obstacleRight, shot, enemyCrash };
    enum class ShotDirections { left, right, center };

    static void Describe(engine::TypeBuilder<PlayerDrive>& type);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnContactBegin(const engine::Contact& contact) override;

    void OnLeftInputDown();
    void OnLeftInputUp() { inputLeft = false; }
    void OnRightInputDown();
    void OnRightInputUp() { inputRight = false; }
    void ChangeLaneRequest(float trasversal) { wantedTrasversal = trasversal; }
    void OnAccelerationStarted() { accelerationStarted = true; }
    void OnExitGame();
    void OnReset() { accelerationStarted = isDead = isReached = false; }
    void OnGameover() { inputLeft = inputRight = false; }
    void OnDead();
    void OnNotifyHit(CollisionTypes collisionType);
    void OnEndHit() { isHit = false; }
    void OnReachedTeleport() { isReached = true; }
    void OnLevelStarted() { isReached = false; }

    engine::Vec3 TokenTangent() const;
    float TokenTrasversal() const;
    bool PlayerIsDead() const { return isDead; }
    float LinearVelocity() const { return linearVelocity; }
    float WantedTrasversal() const { return wantedTrasversal; }
    CollisionTypes LastCollisionType() const { return lastCollisionType; }

    float maxLinearVelocity = 30, maxLateralVelocity = 10;
    int currentLane = 0;
    float lastLeftRequestTime = -1, lastRightRequestTime = -1;  ///< On the master clock.
    bool isHit = false, isReached = false, turnLeft = false;
    ShotDirections shotDirection = ShotDirections::left;
    engine::Vec3 velocity;

private:
    void StepVehicle(float dt) const;
    void UpdateLane(float dt);

    engine::Ref<VehiclePhysicsSimple> controller;
    engine::Ref<VehicleAIBase> aiBase;
    engine::Ref<NeverendingPlayer> playerData;
    bool inputLeft = false, inputRight = false, accelerationStarted = false, isDead = false;
    float wantedTrasversal = 0, latSpeed = 0, linearVelocity = 0;
    float lastCollisionTime = -1;
    CollisionTypes lastCollisionType = CollisionTypes::obstacleFront;
    int prevLane = 0;
};
