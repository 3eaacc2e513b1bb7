#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace engine {

class Typeface;
struct Glyph;

/// Where something sits in its box. Lines of text line up on the same side.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// The anchor as fractions of a box, from its bottom left.
Vec2 FractionsOf(TextAnchor anchor);

/// The height of a line in ems. Capitals are centred in it, whatever the font's own measures say.
inline constexpr float kLineHeight = 1.2f;

struct TextFormat {
    float size = 1;           ///< The em, in the units of the result.
    float lineSpacing = 1;    ///< A factor on the distance between lines.
    float letterSpacing = 0;  ///< Ems added between characters.
    TextAnchor anchor = TextAnchor::UpperLeft;
    float wrapWidth = kInfinity;  ///< Lines break at spaces and after hyphens; a word wider than this is split.
    bool markup = false;          ///< Obey colour tags.
    bool evenDigits = false;      ///< Gives all digits one width, so that a running number does not jitter.

    bool operator==(const TextFormat&) const = default;
};

struct PlacedGlyph {
    const Glyph* glyph = nullptr;
    Vec2 pen;                    ///< On the baseline.
    std::optional<Color> color;  ///< From a colour tag.
};

/// Text set in lines, with its anchor at the origin and +y up.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    Rect bounds;     ///< Around the lines; of no size for an empty text.
    float size = 0;  ///< The em.
    int lineCount = 0;
    bool splitsWord = false;

    bool FitsIn(Vec2 box) const;
};

TextLayout LayOutText(const Typeface& typeface, std::string_view text, const TextFormat& format);

/// The layout at the largest size, from `smallestSize` up to the format's, that fits the box with its words whole.
/// At the smallest size it may still overflow.
TextLayout FitText(const Typeface& typeface, std::string_view text, TextFormat format, Vec2 box, float smallestSize);

}  // namespace engine
