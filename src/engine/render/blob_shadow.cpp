/*
 * Draws a flat, soft-edged rounded rectangle as one quad in the object's xz plane, and reports
 * bounds that include the soft edge.
 */
#include "engine/render/blob_shadow.h"

#include "engine/reflection/describe.h"
#include "engine/render/draw_list.h"

namespace engine {

ENGINE_TYPE(BlobShadow);

void BlobShadow::Describe(TypeBuilder<BlobShadow>& type) {
    type.Base<Visual>()
        .Field("size", &BlobShadow::size)
        .Field("cornerRadius", &BlobShadow::cornerRadius)
        .Field("softness", &BlobShadow::softness)
        .Field("lift", &BlobShadow::lift)
        .Field("color", &BlobShadow::color);
}

Bounds BlobShadow::LocalBounds() const {
    // Half of the softness lies outside `size` on each side: by default (2.5 + 0.9) / 2 = 1.7
    // along x.
    const Vec2 reach = (size + softness) / 2.0f;
    return {{0, lift, 0}, {reach.x, 0, reach.y}};
}

void BlobShadow::DrawLocal(DrawList& list) {
    const Vec2 half = size / 2.0f, reach = half + softness / 2;
    const Rect area{-reach.x, -reach.y, reach.x * 2, reach.y * 2};
    // The area is passed as uv too, so each corner's uv holds its distance from the centre in the
    // object's units.
    auto corners = RectCorners(area, area, color);
    for (FlatVertex& corner : corners) {
        corner.position = {corner.uv.x, lift, corner.uv.y};
        // A radius above half the shorter side is cut to that half: a patch 1 wide gets at most
        // 0.5.
        corner.shape = {half, std::min({cornerRadius, half.x, half.y}), 0};
        corner.softness = softness;
    }
    list.AddQuads({.paint = Paint::RoundedRect, .fog = true}, corners);
}

}  // namespace engine
