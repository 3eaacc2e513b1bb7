#pragma once

#include "data/object_type.h"
#include "engine/scene/component.h"

namespace engine {
class ParticleSystem;
}

/// A pooled effect. It plays where it is told to, and hands itself back half a second after the `duration` of its
/// object's particle system, or after two seconds when there is none.
class EffectBehaviour : public engine::Component {
public:
    /// Goes with "Spawn".
    class EffectSpawnParameters {
    public:
        EffectSpawnParameters() = default;
        EffectSpawnParameters(engine::Ref<engine::SceneObject> spawnTransform, engine::Vec3 spawnOffset,
                              bool parentToTransform)
            : spawnTransform(spawnTransform), spawnOffset(spawnOffset), shouldParentToTransform(parentToTransform) {}

        engine::Ref<engine::SceneObject> SpawnTransform() const { return spawnTransform; }
        /// Along the world's axes.
        engine::Vec3 SpawnOffset() const { return spawnOffset; }
        engine::Vec3 SpawnPoint() const { return spawnPoint; }
        void SetSpawnPoint(engine::Vec3 point) { spawnPoint = point; }
        bool ParentToTransform() const { return shouldParentToTransform; }

    private:
        engine::Ref<engine::SceneObject> spawnTransform;
        engine::Vec3 spawnOffset, spawnPoint;
        bool shouldParentToTransform = false;
    };

    static void Describe(engine::TypeBuilder<EffectBehaviour>& type);
    void OnCreate() override;

    void Spawn(const EffectSpawnParameters& parameters);
    void SpawnInPoint(engine::Vec3 point);
    void OnGameover();

    ObjectType effectType = ObjectType::None;  ///< The pool that it goes back to.

private:
    void AttachTo(engine::Ref<engine::SceneObject> parent);
    void Play();
    engine::Task Release();

    engine::Ref<engine::ParticleSystem> particleSystem;
};
