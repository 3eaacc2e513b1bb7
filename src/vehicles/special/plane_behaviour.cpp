/*
 * Fires rays from the plane in timed bursts, sways its body up and down, and scales a shadow by
 * height. OnFrame alternates between Burst, while rafficTimer lasts, and a countdown of
 * pauseTimer; StartBurst refills both. The bobbing runs apart from this in OnPhysicsStep, and goes
 * on when onlyVerticalMovement silences the guns. PlaneShadowScaling reads its sibling's height
 * each frame, with no call between the two classes.
 */
#include "vehicles/special/plane_behaviour.h"

#include "core/time/time_manager.h"
#include "core/util/asserts.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "run/spawning/opponent_kinematics.h"
#include "run/spawning/quorvel_objects_pool.h"
#include "vehicles/special/special_support.h"

using namespace engine;

ENGINE_TYPE(PlaneBehaviour);
ENGINE_TYPE(PlaneShadowScaling);

void PlaneBehaviour::Describe(TypeBuilder<PlaneBehaviour>& type) {
    type.Field("fireMuzzles", &PlaneBehaviour::fireMuzzles)
        .Field("fireRate", &PlaneBehaviour::fireRate)
        .Field("shotDistance", &PlaneBehaviour::shotDistance)
        .Field("rafficTime", &PlaneBehaviour::rafficTime)
        .Field("rafficPauseTime", &PlaneBehaviour::rafficPauseTime)
        .Field("ignoreLayers", &PlaneBehaviour::ignoreLayers)
        .Field("yMaxHeightFactor", &PlaneBehaviour::yMaxHeightFactor)
        .Field("yMaxHeightSpeed", &PlaneBehaviour::yMaxHeightSpeed)
        .Field("onlyVerticalMovement", &PlaneBehaviour::onlyVerticalMovement);
}

void PlaneBehaviour::OnFirstFrame() {
    ignoreLayers = ignoreLayers | special::NonTrafficLayers();
    // A negative fireRate stays negative here, and Burst then never gets to a shot.
    fireRateTimer = fireRate;
    StartBurst();
    ActivateMuzzlesFx(false);
    body = special::RequiredChild(Owner(), "PlayerCar");
}

void PlaneBehaviour::OnPhysicsStep() {
    const float dt = Time().PhysicsStep();
    startFlyingTime += dt;
    // Sums a speed, not a height: a factor of 1.2 and a rate of 2 swing the body between about 0
    // and 1.2 above its start.
    if (body) special::Raise(*body, dt * yMaxHeightFactor * std::sin(startFlyingTime * yMaxHeightSpeed));
}

void PlaneBehaviour::OnFrame() {
    if (onlyVerticalMovement) return;
    const float dt = TimeManager::Master().DeltaTime();
    if (rafficTimer >= 0) {
        Burst(dt);
        return;
    }
    pauseTimer -= dt;
    if (pauseTimer < 0) StartBurst();
}

void PlaneBehaviour::StartBurst() {
    rafficTimer = rafficTime;
    pauseTimer = rafficPauseTime;
}

void PlaneBehaviour::Burst(float dt) {
    rafficTimer -= dt;
    // Counts down only within bursts, so time left over at the end of one carries into the next.
    if (fireRateTimer >= 0 && (fireRateTimer -= dt) < 0) {
        fireRateTimer = fireRate;
        ShotRaycast();
        ActivateMuzzlesFx(true);
        special::PlaySound(QuorvelSounds::GeneralGameSounds::PlaneGun);
    }
    if (flash.Swell(fireMuzzles, dt)) ActivateMuzzlesFx(false);
}

void PlaneBehaviour::ActivateMuzzlesFx(bool active) {
    constexpr float kFlashScale = 0.5f;
    flash.Show(fireMuzzles, active, kFlashScale);
}

void PlaneBehaviour::ShotRaycast() {
    const Vec3 position = Owner().Position();
    // The ray starts at bumper height, not at the plane's own, so that it meets cars while the
    // plane is high.
    const Ray shot{{position.x, special::kBumperHeight, position.z}, Owner().Forward()};
    const std::optional<CastHit> hit = Physics().CastRay(shot, shotDistance, ~ignoreLayers);
    if (!hit) {
        // Brings the sparks down to road level: a plane at height 5 gets an offset of -5.
        const Vec3 onTheRoad{0, -position.y, shotDistance};
        QuorvelObjectsPool::Instance()->RequestEffect(Owner(), onTheRoad, ObjectType::SparksPlane, false);
    } else if (hit->object->GetComponent<OpponentKinematics>()) {
        special::PlayBlast(position, ObjectType::Explosion);
        hit->object->Send("OnOpponentDestroyed");  // The car pays, and tells the missions.
    }
}

void PlaneShadowScaling::Describe(TypeBuilder<PlaneShadowScaling>& type) {
    type.Field("shadowScaleWhenPlaneOnGround", &PlaneShadowScaling::shadowScaleWhenPlaneOnGround)
        .Field("shadowScaleWhenPlaneAtReferenceHeight", &PlaneShadowScaling::shadowScaleWhenPlaneAtReferenceHeight)
        .Field("referenceHeight", &PlaneShadowScaling::referenceHeight);
}

void PlaneShadowScaling::OnCreate() {
    planeTransform = Owner().FindChild("../PlayerCar");
    if (!planeTransform) Qel::Core::Asserts::Assert(false, Path() + " has no sibling \"PlayerCar\"");
}

void PlaneShadowScaling::OnFrame() {
    if (!planeTransform) return;
    const float height = planeTransform->Position().y - Owner().Position().y;
    // With the default values the scale is 1.5 at height 0, 1 at 4 and 0.5 at 8, as nothing clamps
    // it. referenceHeight must not be zero.
    Owner().SetLocalScale(Vec3(
        LerpUnclamped(shadowScaleWhenPlaneOnGround, shadowScaleWhenPlaneAtReferenceHeight, height / referenceHeight)));
}
