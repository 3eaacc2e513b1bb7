#include "engine/text/text_layout.h"

#include <algorithm>

#include "engine/text/markup.h"
#include "engine/text/typeface.h"

namespace engine {
namespace {

constexpr float kSlackEms = 1e-3f;  ///< Lets a text fit a box that was measured from it.
constexpr int kFittingSteps = 8;

/// A character with its measures, in ems.
struct Piece {
    StyledCharacter character;
    const Glyph* glyph = nullptr;
    float gap = 0;  ///< From the piece before it; dropped at the start of a line.
    float width = 0;
};

struct Line {
    std::size_t begin = 0, end = 0;
    float width = 0;  ///< Ems.
};

std::vector<Piece> Measure(const Typeface& typeface, std::string_view text, const TextFormat& format) {
    std::vector<Piece> pieces;
    const Glyph* kernsWith = nullptr;
    for (StyledCharacter& character : ReadCharacters(text, format.markup)) {
        if (character.code == '\r') continue;
        if (character.code == '\t') character.code = ' ';
        const Glyph& glyph = typeface.Find(character.code);
        const bool even = format.evenDigits && character.code >= '0' && character.code <= '9';
        const float kerning = kernsWith && !even ? typeface.Kerning(*kernsWith, glyph) : 0;
        pieces.push_back(
            {character, &glyph, kerning + format.letterSpacing, (even ? typeface.Find('0') : glyph).advance});
        kernsWith = even ? nullptr : &glyph;
    }
    return pieces;
}

class LineBreaker {
public:
    LineBreaker(const std::vector<Piece>& pieces, float widthEms) : pieces(pieces), limit(widthEms + kSlackEms) {}

    std::vector<Line> Run() {
        std::vector<Line> lines;
        while (!pieces.empty() && next <= pieces.size()) lines.push_back(TakeLine());
        return lines;
    }

    bool splitsWord = false;

private:
    char32_t CodeAt(std::size_t i) const { return pieces[i].character.code; }

    bool CanBreakBefore(std::size_t i) const {
        if (CodeAt(i - 1) == ' ') return false;
        return CodeAt(i) == ' ' || (CodeAt(i - 1) == '-' && i >= 2 && CodeAt(i - 2) != ' ');
    }

    Line TakeLine() {
        Line line{next, next};
        std::optional<Line> toLastBreak;
        for (; line.end < pieces.size() && CodeAt(line.end) != '\n'; ++line.end) {
            const bool first = line.end == line.begin;
            if (!first && CanBreakBefore(line.end)) toLastBreak = line;
            const float width = line.width + (first ? 0 : pieces[line.end].gap) + pieces[line.end].width;
            if (width > limit && !first) {
                splitsWord |= !toLastBreak;
                return WrapAfter(toLastBreak.value_or(line));
            }
            line.width = width;
        }
        next = line.end + 1;
        return line;
    }

    Line WrapAfter(Line line) {
        for (next = line.end; next < pieces.size() && CodeAt(next) == ' ';) ++next;
        if (next == pieces.size() || CodeAt(next) == '\n') ++next;
        return line;
    }

    const std::vector<Piece>& pieces;
    const float limit;
    std::size_t next = 0;
};

TextLayout Arrange(const Typeface& typeface, const std::vector<Piece>& pieces, const TextFormat& format) {
    if (pieces.empty() || !(format.size > 0)) return {.size = format.size};
    LineBreaker breaker(pieces, format.wrapWidth / format.size);
    const std::vector<Line> lines = breaker.Run();
    const Vec2 anchor = FractionsOf(format.anchor);
    const float lineStep = kLineHeight * format.lineSpacing;
    const Vec2 block{std::ranges::max(lines, {}, &Line::width).width,
                     kLineHeight + lineStep * static_cast<float>(lines.size() - 1)};

    const Vec2 size = block * format.size;
    TextLayout layout{.bounds = {-anchor.x * size.x, -anchor.y * size.y, size.x, size.y},
                      .size = format.size,
                      .lineCount = static_cast<int>(lines.size()),
                      .splitsWord = breaker.splitsWord};
    layout.glyphs.reserve(pieces.size());
    float baseline = (1 - anchor.y) * block.y - (kLineHeight + typeface.CapHeight()) / 2;
    for (const Line& line : lines) {
        float x = -anchor.x * line.width;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Piece& piece = pieces[i];
            if (i != line.begin) x += piece.gap;
            const Vec2 pen{x + (piece.width - piece.glyph->advance) / 2, baseline};
            if (piece.character.code != ' ')
                layout.glyphs.push_back({piece.glyph, pen * format.size, piece.character.color});
            x += piece.width;
        }
        baseline -= lineStep;
    }
    return layout;
}

}  // namespace

Vec2 FractionsOf(TextAnchor anchor) {
    const int index = static_cast<int>(anchor);
    return Vec2(index % 3, 2 - index / 3) / 2.0f;
}

bool TextLayout::FitsIn(Vec2 box) const {
    // The air above the first line and below the last may hang over the edge.
    const float inkHeight = bounds.height - (kLineHeight - 1) * size;
    const float slack = 2 * kSlackEms * size;
    return !splitsWord && bounds.width <= box.x + slack && inkHeight <= box.y + slack;
}

TextLayout LayOutText(const Typeface& typeface, std::string_view text, const TextFormat& format) {
    return Arrange(typeface, Measure(typeface, text, format), format);
}

TextLayout FitText(const Typeface& typeface, std::string_view text, TextFormat format, Vec2 box, float smallestSize) {
    const std::vector<Piece> pieces = Measure(typeface, text, format);
    if (TextLayout full = Arrange(typeface, pieces, format); full.FitsIn(box) || smallestSize >= format.size)
        return full;
    float fitting = smallestSize;
    float tooLarge = format.size;
    for (int step = 0; step < kFittingSteps; ++step) {
        format.size = (fitting + tooLarge) / 2;
        (Arrange(typeface, pieces, format).FitsIn(box) ? fitting : tooLarge) = format.size;
    }
    format.size = fitting;
    return Arrange(typeface, pieces, format);
}

}  // namespace engine
