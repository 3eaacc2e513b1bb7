/*
 * Registers these components and hands the sorting order set in the scene to the particle system.
 */
#include "run/props/markers.h"

#include "engine/engine.h"
#include "engine/render/particle_system.h"

ENGINE_TYPE(AdvRootBehaviour);
ENGINE_TYPE(ChangeParticleSystemSortingOrder);
ENGINE_TYPE(AutoPrefab);
ENGINE_TYPE(AutoPrefabSettings);

void ChangeParticleSystemSortingOrder::Describe(engine::TypeBuilder<ChangeParticleSystemSortingOrder>& type) {
    type.Field("NewSortingOrder", &ChangeParticleSystemSortingOrder::NewSortingOrder);
}

void ChangeParticleSystemSortingOrder::OnFirstFrame() {
    // Read once, in the first frame: a later change of NewSortingOrder has no effect. The particle
    // system must be on the same object.
    GetComponent<engine::ParticleSystem>()->sortingOrder = NewSortingOrder;
}

void AutoPrefabSettings::Describe(engine::TypeBuilder<AutoPrefabSettings>& type) {
    type.Field("destinationPath", &AutoPrefabSettings::destinationPath)
        .Field("exportInactiveObjects", &AutoPrefabSettings::exportInactiveObjects);
}
