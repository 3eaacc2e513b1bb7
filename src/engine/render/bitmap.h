#pragma once

#include "engine/base/math.h"
#include "engine/render/gpu_slot.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A colour in four bytes, as vertices and bitmaps hold it.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) : r(r), g(g), b(b), a(a) {}
    /// Clamps each channel to 0..1.
    constexpr Color32(Color c) : r(Byte(c.r)), g(Byte(c.g)), b(Byte(c.b)), a(Byte(c.a)) {}
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    bool operator==(const Color32&) const = default;

private:
    static constexpr std::uint8_t Byte(float v) {
        return v > 0 ? (v < 1 ? static_cast<std::uint8_t>(v * 255 + 0.5f) : 255) : 0;
    }
};

enum class PixelFormat {
    Rgba,        ///< Four bytes a pixel, with straight alpha.
    Alpha,       ///< One byte a pixel, drawn as white of that opacity: masks and distance fields.
    Depth,       ///< Kept on the device alone, by a render target.
    ShortDepth,  ///< The same, in 16 bits where that is all the precision wanted.
};

inline bool IsDepth(PixelFormat format) {
    return format == PixelFormat::Depth || format == PixelFormat::ShortDepth;
}

/// How a bitmap is read between and beyond its pixels.
struct Sampling {
    bool smooth = true;
    bool repeat = false;
    bool mipmaps = false;
    /// Lends transparent pixels the colour of their neighbours, or smoothing would draw a dark fringe around shapes.
    bool bleed = false;
    bool compressed = false;  ///< The device keeps four bits of each colour channel, in half the memory.
};

/// Pixels in memory that can be drawn with. Row 0 is the bottom one, as v = 0 is in texture coordinates.
class Bitmap {
public:
    Bitmap() = default;
    /// Starts transparent.
    Bitmap(int width, int height, PixelFormat format = PixelFormat::Rgba);
    /// Reads a PNG or JPEG file's bytes. Throws an `Error` that names `origin` for anything else.
    static Bitmap Decode(std::string_view bytes, std::string_view origin);
    /// Reads only the size of a PNG, and leaves its pixels to `reread` for when they are first asked for. It throws as
    /// `Decode` does for a file that is cut short or is no image; damage within the pixels is found when they are read.
    /// Any other image is decoded at once.
    static Bitmap DecodeLater(std::string_view bytes, std::string_view origin, std::function<Bitmap()> reread);
    std::string EncodePng() const;

    int Width() const { return width; }
    int Height() const { return height; }
    PixelFormat Format() const { return format; }

    /// These throw for a place outside the bitmap.
    Color32 Pixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    void Fill(Color32 color);
    /// Copies `source`, of the same format, with its lower left corner at (x, y). What falls outside is left out.
    void Paste(const Bitmap& source, int x, int y);

    /// Rows follow each other with no padding.
    std::span<const std::uint8_t> Bytes() const;
    /// For writing: ask again for each change, as asking is what has the device renew its copy.
    std::span<std::uint8_t> EditBytes();

    /// For pixels that can be read again, as a file's can: they are let go by `Shed`, and again once the device holds
    /// its copy, and `reread` gives them again when they are next asked for. A change keeps them. `origin` names the
    /// file in the error thrown when it no longer matches.
    void SetReread(std::function<Bitmap()> reread, std::string origin);
    /// Lets go of the pixels, if they can be read again.
    void Shed() const;
    bool HoldsPixels() const { return !bytes.empty(); }

    const Sampling& GetSampling() const { return sampling; }
    void SetSampling(Sampling value) { sampling = value; }

    const GpuSlot& Gpu() const { return gpu; }

private:
    std::size_t OffsetOf(int x, int y) const;
    /// Reads the pixels again if they were let go, or were never read.
    void Restore() const;

    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::Rgba;
    Sampling sampling;
    mutable std::vector<std::uint8_t> bytes;
    std::function<Bitmap()> reread;
    std::string origin;
    GpuSlot gpu;
};

}  // namespace engine
