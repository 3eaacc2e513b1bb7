/*
 * Composes pictures on the GPU by drawing textured rectangles into a render target, then reads the
 * result back as an ordinary texture. `Image` owns the target, while the functions of `ImageUtils`
 * draw on whichever target is active. Drawing through an `Image` is therefore wrapped in a
 * `RenderBlock`, which makes the image's target active and puts the previous one back. The
 * materials for the blit operations are made on demand and shared by all images.
 */
#include "core/imaging/image.h"

#include <array>

#include "engine/assets/asset_library.h"
#include "engine/render/material.h"
#include "engine/render/painter.h"
#include "engine/scene/shared.h"

using engine::Ref;
using engine::Texture;

namespace {

constexpr auto kOperationCount = static_cast<std::size_t>(BlitOpType::Count);

struct BlitPass {
    std::string_view name, blend, colorMask;
};

// Looked up by the value of `BlitOpType`, so the rows must keep the order of that enum. A row left
// out at the end would still compile and give a pass with empty strings.
constexpr std::array<BlitPass, kOperationCount> kBlitPasses{{
    {"Image-Copy", "opaque", "rgba"},
    {"Image-Blend", "alpha", "rgb"},
    {"Image-Multiply", "multiply", "rgb"},
    {"Image-Add", "sum", "rgb"},
    {"Image-CopyAlpha", "opaque", "a"},
}};

// A format string: `GetMaterial` fills the two single pairs of braces with the blend and the mask.
// Braces that belong to the shader are doubled, or formatting would take them for placeholders.
constexpr std::string_view kBlitShader = R"(
#pragma pass blend={} mask={} depth=off cull=off
#pragma fragment
void main() {{ oColor = texture(_MainTex, vUv) * vColor; }}
)";

struct BlitMaterials {
    std::array<Ref<engine::Material>, kOperationCount> byType;
};

engine::Painter& Painter() {
    return engine::Shared<engine::Painter>();
}

// Passes the bitmap through untouched when the format already fits. Otherwise the result is a new
// bitmap that takes over size and pixels but not the sampling settings.
engine::Bitmap Converted(engine::Bitmap source, engine::PixelFormat format) {
    if (source.Format() == format) return source;
    engine::Bitmap result(source.Width(), source.Height(), format);
    for (int y = 0; y < source.Height(); ++y) {
        for (int x = 0; x < source.Width(); ++x) result.SetPixel(x, y, source.Pixel(x, y));
    }
    return result;
}

/// Draws on a target for as long as it lives.
class RenderBlock {
public:
    // Blocks can nest: each remembers the target that was active before it, and scopes end in
    // reverse order. The destructor also restores the target when a blit throws.
    explicit RenderBlock(engine::RenderTarget& target) : previous(ImageUtils::BeginRenderOn(target)) {}
    ~RenderBlock() { ImageUtils::EndRender(previous); }
    RenderBlock(const RenderBlock&) = delete;
    RenderBlock& operator=(const RenderBlock&) = delete;

private:
    Ref<engine::RenderTarget> previous;
};

}  // namespace

Ref<engine::RenderTarget> ImageUtils::BeginRenderOn(engine::RenderTarget& target) {
    const Ref<engine::RenderTarget> previous = Painter().ActiveTarget();
    Painter().SetActiveTarget(target);
    return previous;
}

void ImageUtils::EndRender(Ref<engine::RenderTarget> previous) {
    Painter().SetActiveTarget(previous);
}

const engine::Material& ImageUtils::GetMaterial(BlitOpType type) {
    // A negative value turns into a huge unsigned one, so the single comparison below rejects it
    // along with `Count` and anything above.
    const auto index = static_cast<std::size_t>(type);
    if (index >= kOperationCount) engine::Fail("There is no blit operation {}", static_cast<int>(type));

    // A reference to the shared slot, so that the assignment below is what keeps the material for
    // the next call.
    Ref<engine::Material>& material = engine::Shared<BlitMaterials>().byType[index];
    if (!material) {
        const BlitPass& pass = kBlitPasses[index];
        material = engine::Assets().Create<engine::Material>(engine::Assets().Create<engine::Shader>(
            fmt::format("Hidden/{}", pass.name), fmt::format(kBlitShader, pass.blend, pass.colorMask)));
    }
    return *material;
}

engine::Rect ImageUtils::SourceUv(const engine::Rect& sourceRect, engine::Vec2 textureSize) {
    return {(sourceRect.x - 0.5f) / textureSize.x, 1 - (sourceRect.Max().y - 0.5f) / textureSize.y,
            (sourceRect.width + 1) / textureSize.x, (sourceRect.height - 1) / textureSize.y};
}

void ImageUtils::Blit(const BlitOp& op) {
    Painter().DrawTexture(op.destRect, *op.source, SourceUv(op.sourceRect, op.source->Size()), &GetMaterial(op.type));
}

Ref<Texture> ImageUtils::ReadPixels(engine::PixelFormat format, bool useMipMaps, bool compressed) {
    engine::Bitmap pixels = Converted(Painter().ReadPixels(), format);
    // Set after the conversion, which may have produced a new bitmap, and before the bitmap is
    // moved into the texture.
    pixels.SetSampling({.mipmaps = useMipMaps, .compressed = compressed});
    return engine::Assets().Create<Texture>(std::move(pixels));
}

Image::Image(int width, int height, BlitOps blitOps)
    : rt(std::make_unique<engine::RenderTarget>(width, height)),
      screenRect{0, 0, static_cast<float>(width), static_cast<float>(height)} {
    Blit(blitOps);
}

Image::Image(int width, int height, engine::Color clearColor, BlitOps blitOps) : Image(width, height) {
    ClearAndBlit(clearColor, blitOps);
}

Image::Image(const Texture& source, BlitOps blitOps) : Image(source.Width(), source.Height()) {
    const RenderBlock block(texture());
    Painter().Copy(source, texture());
    // Opens a second block on the same target. When that one ends this target is still active, and
    // the outer block then restores the caller's.
    Blit(blitOps);
}

Ref<Texture> Image::CreateTexture(const Texture& source, BlitOps blitOps, engine::PixelFormat format, bool useMipMaps,
                                  bool compressed) {
    // The temporary image lives until the end of this statement, so its target is still there for
    // the read and is released straight after.
    return Image(source, blitOps).Finalize(format, useMipMaps, compressed);
}

Ref<Texture> Image::CreateTexture(int width, int height, engine::Color clearColor, BlitOps blitOps,
                                  engine::PixelFormat format, bool useMipMaps, bool compressed) {
    return Image(width, height, clearColor, blitOps).Finalize(format, useMipMaps, compressed);
}

engine::RenderTarget& Image::texture() const {
    if (!rt) engine::Fail("The image has been disposed of");
    return *rt;
}

void Image::SetUseMipMap(bool value) {
    // Reads the settings, changes one and writes them all back, so that the others keep their
    // values.
    engine::Sampling sampling = texture().Pixels().GetSampling();
    sampling.mipmaps = value;
    texture().Pixels().SetSampling(sampling);
}

void Image::Blit(BlitOps blitOps) {
    const RenderBlock block(texture());
    // Runs in the order given, so a later operation works on what the earlier ones left.
    for (const BlitOp& op : blitOps) ImageUtils::Blit(op);
}

void Image::ClearAndBlit(engine::Color color, BlitOps blitOps) {
    const RenderBlock block(texture());
    Painter().Clear(color);
    Blit(blitOps);
}

Ref<Texture> Image::Finalize(engine::PixelFormat format, bool useMipMaps, bool compressed) const {
    const RenderBlock block(texture());
    return ImageUtils::ReadPixels(format, useMipMaps, compressed);
}
