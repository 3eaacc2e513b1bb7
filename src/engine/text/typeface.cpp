/*
 * Reads glyph measures, kerning and distance-field images from a font file through FreeType.
 * Measures are loaded unscaled, in font units, and turned into ems with `emsPerUnit`; images are
 * drawn at one pixel size, set in the constructor. Both kinds of load fill the face's single glyph
 * slot, so what one leaves there must be copied out before the next. Glyphs and pair kernings are
 * cached on first use, rendered images are not.
 */
#include "engine/text/typeface.h"

#include <freetype/freetype.h>
#include <freetype/tttables.h>
#include <freetype/tttags.h>

#include <algorithm>

#include "engine/base/log.h"

namespace engine {
namespace {

constexpr int kFieldPixelsPerEm = 64;
constexpr int kOversampling = 2;
constexpr int kDrawnPixelsPerEm = kFieldPixelsPerEm * kOversampling;
// 10/64 em at 128 pixels an em is 20 pixels a side, or 10 pixels of the finished field.
constexpr int kMarginPixels = static_cast<int>(kGlyphSpread * kDrawnPixelsPerEm);

std::vector<std::uint8_t> ReadPositioningTable(FT_Face face) {
    FT_ULong length = 0;
    // With no buffer the first call only reports the table's length; a font without the table
    // gives an empty vector.
    if (FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, nullptr, &length) != 0) return {};
    std::vector<std::uint8_t> table(length);
    FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, table.data(), &length);
    return table;
}

// Rounds up to a multiple of the oversampling, so that the field has whole pixels: 13 pixels plus
// 40 of margin become 54.
int WithMargins(unsigned pixels) {
    return (static_cast<int>(pixels) + 2 * kMarginPixels + kOversampling - 1) / kOversampling * kOversampling;
}

GrayImage CopyWithMargins(const FT_Bitmap& bitmap) {
    GrayImage image{WithMargins(bitmap.width), WithMargins(bitmap.rows)};
    image.pixels.resize(image.width * image.height);
    for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
        std::copy_n(bitmap.buffer + row * bitmap.pitch, bitmap.width,
                    &image.pixels[(row + kMarginPixels) * image.width + kMarginPixels]);
    }
    return image;
}

}  // namespace

struct Typeface::Face {
    ~Face() { FT_Done_FreeType(library); }

    FT_Library library = nullptr;  ///< Owns the handle.
    FT_Face handle = nullptr;
};

Typeface::Typeface(const std::filesystem::path& file, const Typeface* fallback)
    : face(std::make_unique<Face>()), fallback(fallback) {
    if (FT_Init_FreeType(&face->library) != 0 || FT_New_Face(face->library, file.c_str(), 0, &face->handle) != 0 ||
        !FT_IS_SCALABLE(face->handle) || FT_Set_Pixel_Sizes(face->handle, 0, kDrawnPixelsPerEm) != 0) {
        Fail("{}: not a readable font", file.string());
    }
    emsPerUnit = 1.0f / face->handle->units_per_EM;
    kerning = PairKerning(ReadPositioningTable(face->handle));
    FT_Load_Char(face->handle, 'H', FT_LOAD_NO_SCALE);
    capHeight = static_cast<float>(face->handle->glyph->metrics.horiBearingY) * emsPerUnit;
}

Typeface::~Typeface() = default;

const Glyph& Typeface::Find(char32_t character) const {
    const auto known = glyphs.find(character);
    // A character from the fallback is cached here too, but its `typeface` still names the font
    // that has it.
    return (known != glyphs.end() ? known : glyphs.emplace(character, Load(character)).first)->second;
}

Glyph Typeface::Load(char32_t character) const {
    const unsigned index = FT_Get_Char_Index(face->handle, character);
    if (index == 0 && fallback) return fallback->Find(character);
    if (FT_Load_Glyph(face->handle, index, FT_LOAD_NO_SCALE) != 0) return {this};
    return {this, index, static_cast<float>(face->handle->glyph->metrics.horiAdvance) * emsPerUnit};
}

float Typeface::Kerning(const Glyph& left, const Glyph& right) const {
    if (left.typeface != this || right.typeface != this) return 0;
    // Packs both indices into one key, which relies on their fitting in 16 bits, as they do in
    // TrueType and OpenType fonts.
    const auto [pair, isNew] = kernedPairs.try_emplace(left.index << 16 | right.index);
    if (isNew) pair->second = static_cast<float>(kerning.Between(left.index, right.index)) * emsPerUnit;
    return pair->second;
}

GlyphImage Typeface::Render(unsigned glyphIndex) const {
    if (FT_Load_Glyph(face->handle, glyphIndex, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return {};
    const FT_GlyphSlotRec& drawn = *face->handle->glyph;
    if (drawn.bitmap.width == 0 || drawn.bitmap.rows == 0) return {};
    const GrayImage coverage = CopyWithMargins(drawn.bitmap);
    const auto ems = [](int pixels) { return static_cast<float>(pixels) / kDrawnPixelsPerEm; };
    // The slot gives the top edge, so the bottom is found from the padded height: a top of 90 with
    // 90 rows gives 90 + 20 - 130 = -20 pixels.
    return {MakeDistanceField(coverage, kOversampling, kGlyphSpread * kFieldPixelsPerEm),
            {ems(drawn.bitmap_left - kMarginPixels), ems(drawn.bitmap_top + kMarginPixels - coverage.height),
             ems(coverage.width), ems(coverage.height)}};
}

}  // namespace engine
