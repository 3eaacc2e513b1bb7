#pragma once

#include <map>
#include <utility>

#include "engine/render/flat_mesh.h"
#include "engine/scene/object.h"
#include "engine/text/text_layout.h"

namespace engine {

/// Bold thickens the font's letters and italic leans them; neither changes their spacing.
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

/// How laid-out text is coloured. Lengths are in ems, so that the look holds at any size; the outline and half the
/// shadow's blur together can reach 0.15.
struct TextLook {
    FontStyle style = FontStyle::Normal;
    std::optional<Color> gradient;  ///< The colour at the baseline; the text's own is then at the top of capitals.
    Color outline = kClear;
    float outlineWidth = 0.07f;
    Color shadow = kClear;
    Vec2 shadowOffset{0, -0.07f};
    float shadowBlur = 0.04f;

    bool operator==(const TextLook&) const = default;
    static void Describe(TypeBuilder<TextLook>& type);
    /// For components that offer these fields as their own.
    static void ForEachField(const auto& visit) {
        visit(Name("style"), &TextLook::style);
        visit(Name("gradient"), &TextLook::gradient);
        visit(Name("outline"), &TextLook::outline);
        visit(Name("outlineWidth"), &TextLook::outlineWidth);
        visit(Name("shadow"), &TextLook::shadow);
        visit(Name("shadowOffset"), &TextLook::shadowOffset);
        visit(Name("shadowBlur"), &TextLook::shadowBlur);
    }
};

/// Turns text into triangles. It keeps the glyphs of all fonts in one bitmap, so that any amount of text can be one
/// draw call. The application's is `Shared<TextPainter>()`.
class TextPainter {
public:
    TextPainter();

    /// The alpha of `color` also fades the outline, the shadow and coloured spans.
    void Add(FlatMesh& mesh, const TextLayout& layout, Vec2 origin, Color color, const TextLook& look);
    /// Around the letters' faces as `Add` would draw them from the origin, leaving out outlines and shadows; of no size
    /// for a text with no ink.
    Rect InkBounds(const TextLayout& layout, Vec2 origin);
    /// What to draw the triangles with.
    DrawStyle Style() const { return {.paint = Paint::DistanceField, .bitmap = &atlas}; }

private:
    struct Cell {
        Rect area;  ///< Ems from the pen; of no size for a glyph with no ink.
        Rect uv;
    };

    const Cell& CellOf(const Glyph& glyph);
    Cell Store(const Glyph& glyph);

    Bitmap atlas;
    std::map<std::pair<const Typeface*, unsigned>, Cell> cells;
    glm::ivec2 cursor{0};  ///< Where the next glyph goes: rows fill from the left, upwards.
    int rowHeight = 0;
};

}  // namespace engine
