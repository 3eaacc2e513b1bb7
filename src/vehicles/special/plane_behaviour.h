#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "vehicles/special/muzzle_flash.h"

/// Fires the plane's guns in bursts at whatever is on the road ahead, and bobs its child "PlayerCar".
class PlaneBehaviour : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PlaneBehaviour>& type);

    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnFrame() override;

    void ShotRaycast();
    void ActivateMuzzlesFx(bool active);
    /// Silences the guns, for a plane on show.
    void SetOnlyVerticalMovement(bool value) { onlyVerticalMovement = value; }

    std::vector<engine::Ref<engine::SceneObject>> fireMuzzles;
    float fireRate = -1;  ///< Seconds between shots. When negative, it never fires.
    float shotDistance = 30;
    float rafficTime = -1, rafficPauseTime = -1;  ///< Seconds of a burst, and between two.
    engine::LayerMask ignoreLayers;
    float yMaxHeightFactor = 1.2f, yMaxHeightSpeed = 2;  ///< The top speed of the bobbing, and its rate.

private:
    void StartBurst();
    void Burst(float dt);

    engine::Ref<engine::SceneObject> body;
    bool onlyVerticalMovement = false;
    float fireRateTimer = -1, rafficTimer = -1, pauseTimer = -1;
    MuzzleFlash flash;
    float startFlyingTime = 0;
};

/// Shrinks a shadow as its sibling "PlayerCar" climbs.
class PlaneShadowScaling : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PlaneShadowScaling>& type);

    void OnCreate() override;
    void OnFrame() override;

    float shadowScaleWhenPlaneOnGround = 1.5f, shadowScaleWhenPlaneAtReferenceHeight = 1;
    float referenceHeight = 4;

private:
    engine::Ref<engine::SceneObject> planeTransform;
};
