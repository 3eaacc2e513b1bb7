/*
 * Creates render targets, whose depth is a second texture of the same size, and derives a sprite's
 * sizes from its pixel rect at each call, so a changed field needs no refresh.
 */
#include "engine/render/texture.h"

#include "engine/reflection/describe.h"

namespace engine {

RenderTarget::RenderTarget(int width, int height, bool withDepth) : Texture(Bitmap(width, height)) {
    if (withDepth) depth.emplace(Bitmap(width, height, PixelFormat::Depth));
}

RenderTarget::RenderTarget(int width, int height, PixelFormat depthFormat) : Texture(Bitmap(width, height)) {
    if (!IsDepth(depthFormat)) Fail("A render target's depth can't be kept as colours");
    depth.emplace(Bitmap(width, height, depthFormat));
}

ENGINE_TYPE(Sprite);

void Sprite::Describe(TypeBuilder<Sprite>& type) {
    type.Field("texture", &Sprite::texture)
        .Field("rect", &Sprite::rect)
        .Field("pivot", &Sprite::pivot)
        .Field("pixelsPerUnit", &Sprite::pixelsPerUnit)
        .Field("border", &Sprite::border);
}

void Sprite::OnLoaded() {
    if (!texture) Fail("{}: a sprite needs a texture", Path());
    // An all-zero rect counts as left out. The texture has to be checked first, because its size
    // is read here.
    if (rect == Rect{}) rect = {0, 0, texture->Size().x, texture->Size().y};
}

Rect Sprite::LocalRect() const {
    const Vec2 size = Size();
    // A rect of 200 by 100 pixels at 100 per unit, with the pivot in the middle, gives {-1, -0.5,
    // 2, 1}.
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Bounds Sprite::LocalBounds() const {
    return {Vec3(LocalRect().Center(), 0), Vec3(Size() / 2.0f, 0)};
}

Rect Sprite::UvRect() const {
    const Vec2 whole = texture->Size();
    return {rect.x / whole.x, rect.y / whole.y, rect.width / whole.x, rect.height / whole.y};
}

}  // namespace engine
