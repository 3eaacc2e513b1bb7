#pragma once

#include "engine/render/visual.h"

namespace engine {

/// A soft, round-cornered patch in its object's xz plane, a little above it. All of them cost one draw call.
class BlobShadow : public Visual {
public:
    static constexpr int kSortingOrder = -100;

    BlobShadow() { sortingOrder = kSortingOrder; }
    static void Describe(TypeBuilder<BlobShadow>& type);
    Bounds LocalBounds() const override;

    Vec2 size{2.5f, 4.9f};  ///< Along x and z.
    float cornerRadius = 0.8f;
    float softness = 0.9f;  ///< The width of its edge.
    float lift = 0.04f;
    Color color{0.02f, 0.03f, 0.10f, 0.6f};

protected:
    void DrawLocal(DrawList& list) override;
};

}  // namespace engine
