#pragma once

#include <vector>

#include "engine/render/geometry.h"
#include "engine/scene/component.h"

namespace engine {
class Mesh;
class MeshRenderer;
}  // namespace engine

/// Blends its object's mesh towards another. The two need the same triangles in texture space, in any order.
class MeshMorpher : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<MeshMorpher>& type);
    void OnCreate() override;

    /// From 0, its own shape, to 1. Other users of the mesh are not touched.
    void SetMorph(float t);

    engine::Ref<engine::Mesh> morphMesh;

private:
    engine::Ref<engine::MeshRenderer> meshFilter;
    engine::Geometry rest;
    std::vector<std::uint32_t> morphMap;  ///< For each vertex, its counterpart in `morphMesh`.
};
