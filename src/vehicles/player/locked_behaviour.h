#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

/// Dresses the model of a special vehicle as locked, or as itself again. A renderer takes the first material; one whose
/// name holds "pl_ufo" takes them all, and the first child of one whose name holds "pl_biplane" takes the second.
class LockedBehaviour : public engine::Component {
public:
    using Materials = std::vector<engine::Ref<engine::Material>>;
    using Renderers = std::vector<engine::Ref<engine::MeshRenderer>>;

    static void Describe(engine::TypeBuilder<LockedBehaviour>& type);

    void OnObjectLocked(const Materials& lockedMaterial, const Renderers& renderers) const {
        Dress(lockedMaterial, renderers);
    }
    void OnObjectUnlocked(const Materials& defaultMaterial, const Renderers& renderers) const {
        Dress(defaultMaterial, renderers);
    }

    std::vector<std::string> unaffectObjects{"baron_propellers"};  ///< By name.

private:
    void Dress(const Materials& materials, const Renderers& renderers) const;
};
