/*
 * Turns PNG and JPEG bytes into rows of pixels with the bottom row first, edits them and writes
 * them out as PNG. A bitmap with a `reread` function may have an empty `bytes` while its size and
 * format stay known. Pixel access therefore goes through `OffsetOf`, `Bytes` or `EditBytes`, which
 * call `Restore` to fill `bytes` before it is used. Editing drops `reread`, so changed pixels can
 * no longer be shed.
 */
#include "engine/render/bitmap.h"

#include "engine/base/log.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Bounds each side both for files and for bitmaps made in memory, which also keeps the byte counts
// below within range.
constexpr int kLargestSide = 8192;

int BytesPerPixel(PixelFormat format) {
    return format == PixelFormat::Rgba ? 4 : 1;
}

bool IsPngOrJpeg(std::string_view bytes) {
    return bytes.starts_with("\x89PNG") || bytes.starts_with("\xFF\xD8");
}

/// Whether a PNG's chunks, each a length, a type, data and a check, all fit in the file up to the one that ends it.
bool IsWholePng(std::string_view file) {
    // A chunk's framing is 4 bytes of length, 4 of type and 4 of check. An end chunk with no data,
    // right after the signature, would make the shortest accepted file: 8 + 12 = 20 bytes.
    constexpr std::size_t kSignatureBytes = 8, kFramingBytes = 12;
    for (std::size_t at = kSignatureBytes; at + kFramingBytes <= file.size();) {
        const auto* length = reinterpret_cast<const unsigned char*>(file.data() + at);
        // The length is stored with its highest byte first, so 0, 0, 1, 0 means 256. The bytes are
        // read as unsigned, or values from 128 up would turn negative.
        const std::size_t dataBytes =
            std::size_t{length[0]} << 24 | std::size_t{length[1]} << 16 | std::size_t{length[2]} << 8 | length[3];
        // The loop condition has made sure that this subtraction can't wrap below zero. Comparing
        // this way round also avoids adding a huge length to `at`.
        if (dataBytes > file.size() - at - kFramingBytes) return false;
        if (file.substr(at + 4, 4) == "IEND") return true;
        at += kFramingBytes + dataBytes;
    }
    return false;
}

/// The size that a PNG or JPEG file's header gives, after checks that name `origin`.
glm::ivec2 SizeOf(std::string_view file, std::string_view origin) {
    int width = 0, height = 0, channels = 0;
    if (!IsPngOrJpeg(file) || !stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(file.data()),
                                                     static_cast<int>(file.size()), &width, &height, &channels)) {
        Fail("{}: not a PNG or JPEG image", origin);
    }
    // Only the header has been read so far, so an oversized image is refused before memory is
    // taken for its pixels.
    if (width > kLargestSide || height > kLargestSide) Fail("{}: {} by {} is too large", origin, width, height);
    return {width, height};
}

}  // namespace

Bitmap::Bitmap(int width, int height, PixelFormat format) : width(width), height(height), format(format) {
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
        Fail("A bitmap can't be {} by {} pixels", width, height);
    }
    // Depth formats keep `bytes` empty, and `Restore` leaves them so. For the others, 3 by 2
    // pixels take 24 bytes as Rgba and 6 as Alpha.
    if (!IsDepth(format)) bytes.resize(static_cast<std::size_t>(width) * height * BytesPerPixel(format));
}

Bitmap Bitmap::Decode(std::string_view file, std::string_view origin) {
    // Called for its checks alone; the size is taken again from the decoder below.
    SizeOf(file, origin);
    const auto* data = reinterpret_cast<const stbi_uc*>(file.data());
    int width = 0, height = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, which is what `rowBytes`
    // and the Rgba format rely on.
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data, static_cast<int>(file.size()), &width, &height, &channels, 4), stbi_image_free);
    if (!pixels) Fail("{}: the image is damaged or cut short", origin);

    Bitmap bitmap(width, height);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // The decoder gives the top row first, so rows are flipped: in an image 3 high, row 0 here
        // comes from row 2 there.
        std::memcpy(&bitmap.bytes[y * rowBytes], pixels.get() + (height - 1 - y) * rowBytes, rowBytes);
    }
    return bitmap;
}

Bitmap Bitmap::DecodeLater(std::string_view file, std::string_view origin, std::function<Bitmap()> reread) {
    if (!file.starts_with("\x89PNG")) {
        Bitmap bitmap = Decode(file, origin);
        bitmap.SetReread(std::move(reread), std::string(origin));
        // The pixels were decoded to find any damage now, and are let go at once if `reread` is
        // set.
        bitmap.Shed();
        return bitmap;
    }
    const glm::ivec2 size = SizeOf(file, origin);
    if (size.x < 1 || size.y < 1 || !IsWholePng(file)) Fail("{}: the image is damaged or cut short", origin);
    // Built empty rather than with the sizing constructor, which would allocate the pixels. The
    // empty `bytes` is what makes `Restore` read them later.
    Bitmap bitmap;
    bitmap.width = size.x;
    bitmap.height = size.y;
    bitmap.SetReread(std::move(reread), std::string(origin));
    return bitmap;
}

std::string Bitmap::EncodePng() const {
    const int channels = BytesPerPixel(format);
    const auto append = [](void* file, void* data, int size) {
        static_cast<std::string*>(file)->append(static_cast<const char*>(data), size);
    };
    std::string file;
    Restore();
    // Files start with the top row, so the rows are walked backwards.
    stbi_write_png_to_func(append, &file, width, height, channels, &bytes[OffsetOf(0, height - 1)], -width * channels);
    return file;
}

std::size_t Bitmap::OffsetOf(int x, int y) const {
    Restore();
    // An empty `bytes` after `Restore` means a depth format or a bitmap without pixels, so every
    // place in it is refused.
    if (bytes.empty() || x < 0 || y < 0 || x >= width || y >= height)
        Fail("({}, {}) is outside a {} by {} bitmap", x, y, width, height);
    // In an Rgba bitmap 4 wide, (1, 2) gives (2 * 4 + 1) * 4 = 36.
    return (static_cast<std::size_t>(y) * width + x) * BytesPerPixel(format);
}

Color32 Bitmap::Pixel(int x, int y) const {
    // `OffsetOf` runs before `bytes` is indexed, so pixels that were shed are back by then.
    const std::uint8_t* p = &bytes[OffsetOf(x, y)];
    return format == PixelFormat::Rgba ? Color32(p[0], p[1], p[2], p[3]) : Color32(255, 255, 255, p[0]);
}

void Bitmap::SetPixel(int x, int y, Color32 color) {
    std::uint8_t* p = &EditBytes()[OffsetOf(x, y)];
    if (format == PixelFormat::Rgba) {
        // Copies the colour whole, which relies on `Color32` holding r, g, b, a in the order of
        // the pixel's bytes.
        std::memcpy(p, &color, sizeof color);
    } else {
        *p = color.a;
    }
}

void Bitmap::Fill(Color32 color) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) SetPixel(x, y, color);
    }
}

void Bitmap::Paste(const Bitmap& source, int x, int y) {
    if (source.format != format) Fail("Only a bitmap of the same format can be pasted");
    const int left = std::max(x, 0);
    // Clips the columns to this bitmap. With x = -2, a source 5 wide and a target 10 wide, `left`
    // is 0 and `columns` is 3, and copying starts at the source's column 2.
    const int columns = std::min(x + source.width, width) - left;
    if (columns <= 0) return;
    for (int row = std::max(y, 0); row < std::min(y + source.height, height); ++row) {
        std::memcpy(&EditBytes()[OffsetOf(left, row)], &source.bytes[source.OffsetOf(left - x, row - y)],
                    static_cast<std::size_t>(columns) * BytesPerPixel(format));
    }
}

std::span<const std::uint8_t> Bitmap::Bytes() const {
    Restore();
    return bytes;
}

std::span<std::uint8_t> Bitmap::EditBytes() {
    Restore();
    // Comes after `Restore`, which needs `reread`. Were it kept, `Shed` could drop the edited
    // pixels and the file's old ones would come back.
    reread = nullptr;
    gpu.MarkChanged();
    return bytes;
}

void Bitmap::SetReread(std::function<Bitmap()> rereadPixels, std::string file) {
    reread = std::move(rereadPixels);
    origin = std::move(file);
}

void Bitmap::Shed() const {
    // Swapping with an empty vector frees the memory, which `clear` would not do.
    if (reread) std::vector<std::uint8_t>().swap(bytes);
}

void Bitmap::Restore() const {
    if (!bytes.empty() || !reread || IsDepth(format)) return;
    Bitmap again = reread();
    // Callers may already have used the old size, so a file that now differs is an error rather
    // than a resize.
    if (again.width != width || again.height != height || again.format != format) {
        Fail("{}: a {} by {} image has changed since it was read", origin, width, height);
    }
    // Takes the bytes directly, so `reread` must return a bitmap that already holds its pixels.
    bytes = std::move(again.bytes);
}

}  // namespace engine
