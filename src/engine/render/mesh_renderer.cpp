/*
 * Turns a mesh into draw-list entries, one for each part, with its material, colour and lightmap.
 * OwnMesh swaps the mesh for a private copy that can be changed without touching other users of
 * the first.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

const Bitmap* LightmapAt(int index) {
    // Index 255 stands for none; with 3 textures, index 2 may give one and 3 gives null.
    if (index < 0 || index >= MeshRenderer::kNoLightmap) return nullptr;
    const auto& textures = Shared<Lightmaps>().textures;
    return index < std::ssize(textures) && textures[index] ? &textures[index]->Pixels() : nullptr;
}

}  // namespace

ENGINE_TYPE(MeshRenderer);

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
    type.Base<Visual>()
        .Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Field("lightmapIndex", &MeshRenderer::lightmapIndex);
}

Bounds MeshRenderer::LocalBounds() const {
    const Mesh* drawn = mesh.Get();
    return drawn ? drawn->LocalBounds() : Bounds{};
}

Mesh& MeshRenderer::OwnMesh() {
    // The copy is made anew when `mesh` has been pointed elsewhere since the last call.
    if (!ownMesh || mesh != ownMesh.get()) {
        ownMesh = std::make_shared<Mesh>(mesh ? mesh->Arrays() : Geometry{});
        mesh = *ownMesh;
    }
    return *ownMesh;
}

void MeshRenderer::DrawLocal(DrawList& list) {
    const Mesh* drawn = mesh.Get();
    if (!drawn) return;
    for (int part = 0; part < drawn->PartCount(); ++part) {
        // With 2 materials, parts 0 to 3 take 0, 1, 1, 1.
        const Material* look = SharedMaterial(std::min(part, MaterialCount() - 1)).Get();
        list.AddMesh(*drawn, part, look ? *look : DefaultMaterial(), color, LightmapAt(lightmapIndex));
    }
}

}  // namespace engine
