#pragma once

#include "engine/render/visual.h"

namespace engine {

class Mesh;
class Texture;

/// Draws a mesh. Parts beyond the last material take the last.
class MeshRenderer : public Visual {
public:
    static void Describe(TypeBuilder<MeshRenderer>& type);
    Bounds LocalBounds() const override;

    /// Replaces `mesh` with a copy that only this renderer uses, at the first call, and gives that.
    Mesh& OwnMesh();

    Ref<Mesh> mesh;
    /// Multiplies the material's colour, and unlike a material of its own costs no draw call: the way to paint a car.
    Color color;
    int lightmapIndex = kNoLightmap;

    static constexpr int kNoLightmap = 255;

protected:
    void DrawLocal(DrawList& list) override;

private:
    std::shared_ptr<Mesh> ownMesh;
};

/// `Shared<Lightmaps>()`: baked light, by `lightmapIndex`. One multiplies a lit mesh through its texture coordinates.
struct Lightmaps {
    std::vector<Ref<Texture>> textures;
};

}  // namespace engine
