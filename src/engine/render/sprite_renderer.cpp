/*
 * Draws a sprite as one textured rectangle, or as nine when it has borders and an explicit size.
 * Area gives the signed local rectangle that both the bounds and the drawing start from, so flips
 * and pivot agree between them.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/reflection/describe.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

/// Where the three slices along one axis begin and end. Borders too wide for the length shrink to fit.
std::array<float, 4> Cuts(float start, float length, float lowBorder, float highBorder) {
    const float borders = lowBorder + highBorder;
    // The sign makes borders run inward on flipped sides: start 0, length -10, borders 2 and 3
    // give 0, -2, -7, -10. Length 4 with borders 4 and 4 gives a fit of 0.5 and cuts 0, 2, 2, 4.
    // Zero borders never reach the division.
    const float fit = Sign(length) * (borders > std::abs(length) ? std::abs(length) / borders : 1);
    return {start, start + lowBorder * fit, start + length - highBorder * fit, start + length};
}

void AddSliced(DrawList& list, const DrawStyle& style, const Sprite& sprite, const Rect& area, Color32 color) {
    // Borders are in texture pixels: x and z belong to the low and high side across, y and w to
    // those upwards. They become local units here and fractions of the texture below.
    const Vec4 border = sprite.border / sprite.pixelsPerUnit;
    const Vec4 uvBorder = sprite.border / Vec4(sprite.texture->Size(), sprite.texture->Size());
    const Rect uv = sprite.UvRect();
    const auto x = Cuts(area.x, area.width, border.x, border.z), y = Cuts(area.y, area.height, border.y, border.w);
    const auto u = Cuts(uv.x, uv.width, uvBorder.x, uvBorder.z), v = Cuts(uv.y, uv.height, uvBorder.y, uvBorder.w);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Position and texture cuts share indices, so corners keep their size while the middle
            // cells stretch.
            const auto cell = [&](const auto& across, const auto& up) {
                return Rect{across[column], up[row], across[column + 1] - across[column], up[row + 1] - up[row]};
            };
            list.AddRect(style, cell(x, y), cell(u, v), color);
        }
    }
}

}  // namespace

ENGINE_TYPE(SpriteRenderer);

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& type) {
    type.Base<Visual>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("size", &SpriteRenderer::size)
        .Field("fog", &SpriteRenderer::fog);
}

/// A flipped side has a negative length.
Rect SpriteRenderer::Area() const {
    if (!sprite) return {};
    const Vec2 extent = (size == Vec2(0) ? sprite->Size() : size) * Vec2(flipX ? -1 : 1, flipY ? -1 : 1);
    // Flipping mirrors about the pivot: with pivot 0.25 and width 4, x runs from -1 to 3, or
    // flipped from 1 to -3.
    return {-sprite->pivot.x * extent.x, -sprite->pivot.y * extent.y, extent.x, extent.y};
}

Bounds SpriteRenderer::LocalBounds() const {
    const Rect area = Area();
    // Flipped lengths are negative, and half extents must not be.
    return {Vec3(area.Center(), 0), Vec3(glm::abs(area.Size()) / 2.0f, 0)};
}

std::optional<Vec2> SpriteRenderer::ScreenPlace() const {
    const Ref<Camera> camera = Camera::Showing(Owner().Layer());
    // The camera must be checked before Sees is called on it.
    if (!IsActiveAndEnabled() || !sprite || color.a <= 0 || !camera || !camera->Sees(WorldBounds())) return {};
    return Vec2(camera->WorldToScreen(WorldBounds().center));
}

void SpriteRenderer::DrawLocal(DrawList& list) {
    if (!sprite || !sprite->texture || color.a <= 0) return;
    const DrawStyle style{.bitmap = &sprite->texture->Pixels(), .fog = fog, .material = SharedMaterial().Get()};
    if (size != Vec2(0) && sprite->border != Vec4(0)) {
        AddSliced(list, style, *sprite, Area(), color);
    } else {
        list.AddRect(style, Area(), sprite->UvRect(), color);
    }
}

}  // namespace engine
