#pragma once

#include "framework/events/game_event.h"
#include "framework/events/payloads.h"
#include "run/player_car_link.h"

namespace engine {
class Material;
class Visual;
}  // namespace engine

class Wallet;

/// The helicopter's searchlight, and the target that it throws on the road beside the car. The target keeps moving to
/// another lane, and pays coins for as long as the car is in it.
class HelicopterAreaBehaviour : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<HelicopterAreaBehaviour>& type);

    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnAfterFrame() override;
    void OnDisable() override { StopShooting(); }
    void OnDestroy() override { engine::Destroy(target); }

    void StartShooting();
    void StopShooting();
    /// Aims at a lane that the car is not in.
    void InitializeTarget();
    void OnTargetEntered();
    void OnTargetExit() { SetInside(false); }

    engine::Ref<engine::SceneObject> Target() const { return target; }

    engine::Ref<Wallet> _coinsEarnedInGameWallet;
    engine::Ref<GameEventCollisionCoinData> gameEventCollisionCoinData;
    float lightIdleDuration = 1;                            ///< Seconds between two choices of a lane.
    engine::Ref<engine::SceneObject> bullseyeTargetPrefab;  ///< With a `HelicopterTargetBehaviour`.
    engine::Ref<engine::SceneObject> coneRef;               ///< The beam, which points along its -z.
    engine::Ref<engine::Material> highlightMaterial, normalMaterial;
    float targetScale = 2;

private:
    void SetInside(bool inside);
    void MoveTarget(float dt);
    void PayCoins(float dt);

    PlayerCarLink car;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::Visual> targetVisual;
    bool aiming = false, isInsideArea = false;
    float aimX = 0;
    float timer = 0;
    int coinsForTimeStep = 0;
    float timeSingleCoins = 0.15f, timerForCoins = -1;
};

/// The trigger of that target: it sends the helicopter "OnTargetEntered" and "OnTargetExit" for the player's car.
class HelicopterTargetBehaviour : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override { Report(other, "OnTargetEntered"); }
    void OnTriggerExit(engine::Collider& other) override { Report(other, "OnTargetExit"); }

    engine::Ref<engine::SceneObject> helicopterRef;

private:
    void Report(const engine::Collider& other, engine::Name message) const;
};
