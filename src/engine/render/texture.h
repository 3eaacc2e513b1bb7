#pragma once

#include <optional>

#include "engine/assets/asset.h"
#include "engine/render/bitmap.h"

namespace engine {

/// A picture to draw with: `$sprites/road.png`, or `Assets().Create<Texture>(bitmap)`.
class Texture : public Asset {
public:
    explicit Texture(Bitmap pixels) : pixels(std::move(pixels)) {}
    /// Decodes a file's pixels, and lets them go again.
    void ReadDeferred() const override {
        pixels.Bytes();
        pixels.Shed();
    }

    int Width() const { return pixels.Width(); }
    int Height() const { return pixels.Height(); }
    Vec2 Size() const { return {Width(), Height()}; }
    /// Changes show at the next drawing. `Bitmap::Decode` reads a downloaded image.
    Bitmap& Pixels() { return pixels; }
    const Bitmap& Pixels() const { return pixels; }

private:
    Bitmap pixels;
};

/// A texture that can be drawn into: by a camera, or through `Painter`. What is drawn stays on the device, and only
/// `Painter::ReadPixels` brings it back.
class RenderTarget : public Texture {
public:
    RenderTarget(int width, int height, bool withDepth = false);
    /// With a depth buffer of that format: `PixelFormat::Depth` or `PixelFormat::ShortDepth`.
    RenderTarget(int width, int height, PixelFormat depthFormat);

    /// Null without a depth buffer. A shader turns its red channel into a distance with `EyeDepth`.
    const Texture* DepthTexture() const { return depth ? &*depth : nullptr; }

private:
    std::optional<Texture> depth;
};

/// A rectangle of a texture with a size in the world: `$sprites/coin.png`, or in place
/// `{Sprite: {texture: $sprites/sheet.png, rect: [0, 0, 64, 64]}}`.
class Sprite : public Asset {
public:
    Sprite() = default;
    Sprite(Ref<Texture> texture, Rect rect, Vec2 pivot = Vec2(0.5f), float pixelsPerUnit = 100)
        : texture(texture), rect(rect), pivot(pivot), pixelsPerUnit(pixelsPerUnit) {}
    static void Describe(TypeBuilder<Sprite>& type);
    void OnLoaded() override;

    /// In units.
    Vec2 Size() const { return rect.Size() / pixelsPerUnit; }
    /// In units, around the pivot.
    Rect LocalRect() const;
    Bounds LocalBounds() const;
    /// `rect` in texture coordinates.
    Rect UvRect() const;

    Ref<Texture> texture;
    Rect rect;         ///< Pixels from the texture's bottom left. Content may leave it out for the whole.
    Vec2 pivot{0.5f};  ///< As a share of `rect`.
    float pixelsPerUnit = 100;
    Vec4 border;  ///< Pixels at the left, bottom, right and top that keep their size when it is stretched.
};

}  // namespace engine
