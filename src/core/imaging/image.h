#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/render/texture.h"

namespace engine {
class Material;
}

enum class BlitOpType : std::int32_t {
    Copy,   ///< Replaces all four channels.
    Blend,  ///< Mixes the colour by the source's alpha. This and the next two keep the target's alpha.
    Multiply,
    Add,
    CopyAlpha,  ///< Replaces the alpha alone.
    Count,
};

/// One step in composing an image. Both rectangles are in pixels from the top left.
struct BlitOp {
    BlitOpType type = BlitOpType::Copy;
    engine::Ref<const engine::Texture> source;
    engine::Rect sourceRect;
    engine::Rect destRect;
};

/// The drawing steps that images are made of.
namespace ImageUtils {

/// Makes `target` the one that is drawn on, and gives the one that was, for `EndRender`.
engine::Ref<engine::RenderTarget> BeginRenderOn(engine::RenderTarget& target);
void EndRender(engine::Ref<engine::RenderTarget> previous);

/// Made at first use and kept. Throws `engine::Error` for a value that is no operation.
const engine::Material& GetMaterial(BlitOpType type);
/// The texture coordinates that a blit reads, from the bottom left: half a texel wider than `sourceRect` on each side,
/// and half a texel shorter at the top and at the bottom.
engine::Rect SourceUv(const engine::Rect& sourceRect, engine::Vec2 textureSize);

/// These two work on the active target.
void Blit(const BlitOp& op);
/// A new texture, which the caller destroys.
engine::Ref<engine::Texture> ReadPixels(engine::PixelFormat format, bool useMipMaps, bool compressed);

}  // namespace ImageUtils

/// A canvas on the GPU for building textures out of other textures. Every operation leaves the active render target as
/// it found it. The textures that it reads back are the caller's to destroy, and outlive the image.
class Image {
public:
    using BlitOps = std::span<const BlitOp>;

    Image(int width, int height, BlitOps blitOps = {});
    Image(int width, int height, engine::Color clearColor, BlitOps blitOps);
    /// Starts as a copy of `source`.
    explicit Image(const engine::Texture& source, BlitOps blitOps = {});

    /// Composes an image, reads it back and disposes of it.
    static engine::Ref<engine::Texture> CreateTexture(const engine::Texture& source, BlitOps blitOps,
                                                      engine::PixelFormat format, bool useMipMaps = true,
                                                      bool compressed = true);
    static engine::Ref<engine::Texture> CreateTexture(int width, int height, engine::Color clearColor, BlitOps blitOps,
                                                      engine::PixelFormat format, bool useMipMaps = true,
                                                      bool compressed = true);

    const engine::Rect& rect() const { return screenRect; }
    engine::RenderTarget& texture() const;
    bool useMipMap() const { return texture().Pixels().GetSampling().mipmaps; }
    void SetUseMipMap(bool value);

    void Clear(engine::Color color) { ClearAndBlit(color, {}); }
    void Blit(const BlitOp& op) { Blit(BlitOps(&op, 1)); }
    void Blit(BlitOps blitOps);
    void ClearAndBlit(engine::Color color, BlitOps blitOps);
    /// The picture so far, as an ordinary texture.
    engine::Ref<engine::Texture> Finalize(engine::PixelFormat format, bool useMipMaps = true,
                                          bool compressed = true) const;

    /// Gives up the render target now. Any later drawing throws `engine::Error`.
    void Dispose() { rt.reset(); }

private:
    std::unique_ptr<engine::RenderTarget> rt;
    engine::Rect screenRect;
};
