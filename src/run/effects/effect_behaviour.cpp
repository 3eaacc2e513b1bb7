/*
 * Places a pooled effect, plays it and hands it back to `QuorvelObjectsPool`. `Spawn` and
 * `SpawnInPoint` set the place and the parent, then share `Play`, which also starts the timed
 * `Release`. `OnGameover` hands the effect back at once, without that wait.
 */
#include "run/effects/effect_behaviour.h"

#include "engine/engine.h"
#include "engine/render/particle_system.h"
#include "run/spawning/quorvel_objects_pool.h"

ENGINE_TYPE(EffectBehaviour);

namespace {

constexpr float kFadeOutSeconds = 0.5f;
constexpr float kSecondsWithoutParticles = 2;

}  // namespace

void EffectBehaviour::Describe(engine::TypeBuilder<EffectBehaviour>& type) {
    type.Field("effectType", &EffectBehaviour::effectType)
        .Method("Spawn", &EffectBehaviour::Spawn)
        .Method("SpawnInPoint", &EffectBehaviour::SpawnInPoint)
        .Method("OnGameover", &EffectBehaviour::OnGameover);
}

void EffectBehaviour::OnCreate() {
    particleSystem = GetComponent<engine::ParticleSystem>();
    if (particleSystem) particleSystem->Stop();
}

void EffectBehaviour::Spawn(const EffectSpawnParameters& parameters) {
    const engine::SceneObject& anchor = *parameters.SpawnTransform();
    Owner().SetPose(anchor.Position() + parameters.SpawnOffset(), anchor.Rotation());
    AttachTo(parameters.ParentToTransform() ? parameters.SpawnTransform() : nullptr);
    // Tested after the attachment: an inactive effect gets its pose and parent, but neither plays
    // nor starts the timed return.
    if (!Owner().IsActive()) return;
    // Particles left from an earlier use would otherwise show up at the new place.
    if (particleSystem) particleSystem->Clear();
    Play();
}

void EffectBehaviour::SpawnInPoint(engine::Vec3 point) {
    AttachTo(nullptr);
    Owner().SetPosition(point);
    Play();
}

void EffectBehaviour::OnGameover() {
    engine::Log("FREEING EFFECTS");
    QuorvelObjectsPool::Instance()->EffectFinshed(Owner());
}

void EffectBehaviour::AttachTo(engine::Ref<engine::SceneObject> parent) {
    if (Owner().Parent() == parent) return;
    Owner().SetParent(parent);
    // Reached only when a parent has just been removed, as an unchanged parent returns above.
    if (!parent) engine::KeepAcrossScenes(Owner());
}

void EffectBehaviour::Play() {
    if (particleSystem) particleSystem->Play();
    StartTask(Release());
}

engine::Task EffectBehaviour::Release() {
    // The wait is worked out once, here: a `duration` of 2 gives 2.5 seconds.
    co_await engine::Seconds(particleSystem ? particleSystem->duration + kFadeOutSeconds : kSecondsWithoutParticles);
    if (particleSystem) particleSystem->Stop();
    QuorvelObjectsPool::Instance()->EffectFinshed(Owner());
}
