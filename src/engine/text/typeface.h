#pragma once

#include <filesystem>
#include <memory>
#include <unordered_map>

#include "engine/base/math.h"
#include "engine/text/distance_field.h"
#include "engine/text/pair_kerning.h"

namespace engine {

class Typeface;

/// One character of a typeface. Lengths are in ems: fractions of the font size.
struct Glyph {
    const Typeface* typeface = nullptr;
    unsigned index = 0;  ///< 0 is the box that stands for a missing character.
    float advance = 0;
};

/// How far a glyph's distance field reaches to either side of its edge, in ems. Outlines and blurs end there.
inline constexpr float kGlyphSpread = 10.0f / 64;

struct GlyphImage {
    GrayImage field;  ///< Empty for a glyph with no ink.
    Rect area;        ///< What the field covers, in ems from the pen's place on the baseline.
};

/// The outlines and measures in one font file.
class Typeface {
public:
    /// Characters that the file lacks are taken from `fallback`, which must outlive this.
    /// Throws an `Error` that names the file if it is not a scalable font.
    explicit Typeface(const std::filesystem::path& file, const Typeface* fallback = nullptr);
    ~Typeface();

    /// The result lives as long as the typeface.
    const Glyph& Find(char32_t character) const;
    /// What to add to the pen between the two, in ems.
    float Kerning(const Glyph& left, const Glyph& right) const;
    /// The height of a capital letter, in ems.
    float CapHeight() const { return capHeight; }
    /// Takes about a millisecond: keep the result.
    GlyphImage Render(unsigned glyphIndex) const;

private:
    struct Face;

    Glyph Load(char32_t character) const;

    std::unique_ptr<Face> face;
    const Typeface* fallback;
    PairKerning kerning;
    float emsPerUnit = 0;
    float capHeight = 0;
    mutable std::unordered_map<char32_t, Glyph> glyphs;
    mutable std::unordered_map<unsigned, float> kernedPairs;
};

}  // namespace engine
