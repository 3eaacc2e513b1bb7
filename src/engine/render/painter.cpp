/*
 * Draws quads straight into the active render target, and keeps a pool of targets to lend.
 * DrawTexture, DrawQuad and Copy build on Draw, which, like Clear and ReadPixels, goes through
 * BindActive first. Lent targets sit in `lent` until GiveBack moves them to `spare`, where Borrow
 * looks before it makes a new one.
 */
#include "engine/render/painter.h"

#include "engine/render/material.h"
#include "engine/render/pipeline.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

/// Beyond this the oldest spare goes, or resizing the window would leave targets of every size that it passed.
constexpr std::size_t kMostSpares = 8;

}  // namespace

Painter::Painter() = default;
Painter::~Painter() = default;

// Binds at each operation, so that none depends on what was bound before. The scissor is reset
// because a leftover one would cut off a clear.
Pipeline& Painter::BindActive() {
    if (!active) Fail("There is no active render target");
    Pipeline& pipeline = Shared<Renderer>().Open();
    pipeline.Device().CollectGarbage();
    pipeline.Bind(active.Get());
    pipeline.Device().SetScissor({});
    return pipeline;
}

void Painter::Clear(Color color) {
    BindActive().Device().Clear(color, false);
}

void Painter::Draw(std::span<const FlatVertex, 4> corners, const Texture* texture, const Material* material, int pass) {
    Pipeline& pipeline = BindActive();
    const Rect whole{0, 0, active->Size().x, active->Size().y};
    pipeline.DrawQuad(corners, whole, texture, material ? *material : DefaultMaterial(), pass);
}

void Painter::DrawTexture(const Rect& area, const Texture& texture, const Rect& uv, const Material* material, int pass,
                          Color color) {
    // Pixels run down from the top and clip space runs up, hence the flip in y. On a 200 by 100
    // target, the area {50, 20, 100, 40} becomes {-0.5, -0.2, 1, 0.8}.
    const Vec2 pixel = 2.0f / active->Size();
    const Rect clip{area.x * pixel.x - 1, 1 - area.Max().y * pixel.y, area.width * pixel.x, area.height * pixel.y};
    Draw(RectCorners(clip, uv, color), &texture, material, pass);
}

void Painter::DrawQuad(std::span<const FlatVertex, 4> corners, const Material& material, int pass) {
    Draw(corners, nullptr, &material, pass);
}

void Painter::Copy(const Texture& source, RenderTarget& destination, const Material* material, int pass, Color color) {
    active = destination;
    Draw(RectCorners({-1, -1, 2, 2}, {0, 0, 1, 1}, color), &source, material, pass);
}

Bitmap Painter::ReadPixels() {
    gl::Device& device = BindActive().Device();
    return device.ReadPixels(active->Width(), active->Height());
}

RenderTarget& Painter::Borrow(int width, int height, bool withDepth) {
    const auto fitting = std::ranges::find_if(spare, [&](const auto& target) {
        return target->Width() == width && target->Height() == height &&
               (target->DepthTexture() != nullptr) == withDepth;
    });
    if (fitting == spare.end()) return *lent.emplace_back(std::make_unique<RenderTarget>(width, height, withDepth));
    // Moving the owning pointer leaves the target itself where it is, so the reference stays good;
    // the emptied slot must then go from `spare`.
    lent.push_back(std::move(*fitting));
    spare.erase(fitting);
    return *lent.back();
}

void Painter::GiveBack(RenderTarget& target) {
    const auto found = std::ranges::find(lent, &target, &std::unique_ptr<RenderTarget>::get);
    if (found == lent.end()) Fail("That render target was not borrowed");
    spare.push_back(std::move(*found));
    lent.erase(found);
    // The one just returned is last, so a ninth spare pushes out the first.
    if (spare.size() > kMostSpares) spare.erase(spare.begin());
}

}  // namespace engine
