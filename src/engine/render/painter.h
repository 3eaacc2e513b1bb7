#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/scene/object.h"

namespace engine {

class Pipeline;
class RenderTarget;
class Texture;

/// `Shared<Painter>()`: draws into render targets at once, for composed images and camera effects. It needs no window.
/// All but `Copy` work on the active target, and throw when there is none. With no material, a texture replaces what
/// was there.
class Painter {
public:
    Painter();
    ~Painter();

    Ref<RenderTarget> ActiveTarget() const { return active; }
    void SetActiveTarget(Ref<RenderTarget> target) { active = target; }

    void Clear(Color color);
    /// `area` is in pixels from the target's top left. `uv` is the part of the texture, whose `y` edge goes to the
    /// bottom of the area; its height may be negative. The shader gets `color` as `vColor`.
    void DrawTexture(const Rect& area, const Texture& texture, const Rect& uv = {0, 0, 1, 1},
                     const Material* material = nullptr, int pass = 0, Color color = kWhite);
    /// The corners are in clip space: (-1, -1) to (1, 1) fills the target. The shader gets their `uv` as `vUv` and
    /// their `shape` as `vShape`.
    void DrawQuad(std::span<const FlatVertex, 4> corners, const Material& material, int pass = 0);
    /// Draws all of `source`, as "_MainTex", over all of `destination`, which it leaves active. The shader gets `color`
    /// as `vColor`.
    void Copy(const Texture& source, RenderTarget& destination, const Material* material = nullptr, int pass = 0,
              Color color = kWhite);
    Bitmap ReadPixels();

    /// A target for passing use, from a pool. It holds whatever was last drawn into it.
    RenderTarget& Borrow(int width, int height, bool withDepth = false);
    void GiveBack(RenderTarget& target);

private:
    Pipeline& BindActive();
    void Draw(std::span<const FlatVertex, 4> corners, const Texture* texture, const Material* material, int pass);

    Ref<RenderTarget> active;
    std::vector<std::unique_ptr<RenderTarget>> lent, spare;
};

}  // namespace engine
