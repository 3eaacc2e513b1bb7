#include "engine/text/text_painter.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/text/typeface.h"

namespace engine {
namespace {

constexpr int kAtlasPixels = 2048;  ///< Holds about a thousand glyphs.
constexpr float kFieldPerEm = 1 / (2 * kGlyphSpread);
constexpr float kFarthestEdgeEms = 0.95f * kGlyphSpread;  ///< Any farther, and the glyph's whole quad shows.
constexpr float kBoldEms = 0.016f;
constexpr float kItalicSlant = 0.2f;

/// One drawing of the whole text. Shadows and outlines each get their own, or they would cover neighbouring letters.
struct Coat {
    Vec2 offset;
    float growth = 0, blur = 0;  ///< Ems.
    std::optional<Color> color;  ///< None for the letters' faces.
};

std::vector<Coat> CoatsOf(const TextLook& look) {
    const float bold = look.style == FontStyle::Bold || look.style == FontStyle::BoldAndItalic ? kBoldEms : 0;
    const float outer = std::min(bold + (look.outline.a > 0 ? look.outlineWidth : 0), kFarthestEdgeEms);
    const float blur = std::min(look.shadowBlur, 2 * (kFarthestEdgeEms - outer));
    std::vector<Coat> coats;
    if (look.shadow.a > 0) coats.push_back({look.shadowOffset, outer, blur, look.shadow});
    if (look.outline.a > 0) coats.push_back({{}, outer, 0, look.outline});
    coats.push_back({{}, bold});
    return coats;
}

/// Makes the colour run from `bottom` at the baseline to the quad's own at the height of a capital.
void Shade(std::span<FlatVertex> quad, Color bottom, float baseline, float capHeight) {
    for (FlatVertex& corner : quad) {
        corner.color = LerpUnclamped(bottom, corner.color.ToColor(), (corner.position.y - baseline) / capHeight);
    }
}

}  // namespace

TextPainter::TextPainter() : atlas(kAtlasPixels, kAtlasPixels, PixelFormat::Alpha) {}

void TextPainter::Add(FlatMesh& mesh, const TextLayout& layout, Vec2 origin, Color color, const TextLook& look) {
    const auto faded = [&](Color other) { return other.WithAlpha(other.a * color.a); };
    const float slant = look.style == FontStyle::Italic || look.style == FontStyle::BoldAndItalic ? kItalicSlant : 0;
    for (const Coat& coat : CoatsOf(look)) {
        FlatVertex ink{.shape = {coat.growth * kFieldPerEm, 0, 0, 0}, .softness = coat.blur * kFieldPerEm};
        for (const PlacedGlyph& placed : layout.glyphs) {
            const Cell& cell = CellOf(*placed.glyph);
            if (cell.area.width == 0) continue;
            const float capHeight = placed.glyph->typeface->CapHeight();
            const Vec2 lean{slant * (cell.area.Center().y - capHeight / 2), 0};
            const Vec2 corner = origin + placed.pen + (cell.area.Min() + coat.offset + lean) * layout.size;
            const Vec2 size = cell.area.Size() * layout.size;
            const std::optional<Color>& special = coat.color ? coat.color : placed.color;
            ink.color = special ? faded(*special) : color;
            mesh.AddQuad({corner.x, corner.y, size.x, size.y}, cell.uv, ink, slant);
            if (look.gradient && !special) {
                Shade(std::span(mesh.vertices).last(4), faded(*look.gradient), origin.y + placed.pen.y,
                      capHeight * layout.size);
            }
        }
    }
}

Rect TextPainter::InkBounds(const TextLayout& layout, Vec2 origin) {
    std::optional<Rect> ink;
    for (const PlacedGlyph& placed : layout.glyphs) {
        const Cell& cell = CellOf(*placed.glyph);
        if (cell.area.width == 0) continue;
        // The field reaches past the letter's edge by its spread on every side.
        const Vec2 corner = origin + placed.pen + (cell.area.Min() + kGlyphSpread) * layout.size;
        const Vec2 size = glm::max(cell.area.Size() - 2 * kGlyphSpread, Vec2(0)) * layout.size;
        const Rect letter{corner.x, corner.y, size.x, size.y};
        ink = ink ? ink->Union(letter) : letter;
    }
    return ink.value_or(Rect{origin.x, origin.y, 0, 0});
}

const TextPainter::Cell& TextPainter::CellOf(const Glyph& glyph) {
    const auto [entry, isNew] = cells.try_emplace({glyph.typeface, glyph.index});
    if (isNew) entry->second = Store(glyph);
    return entry->second;
}

TextPainter::Cell TextPainter::Store(const Glyph& glyph) {
    const auto [field, area] = glyph.typeface->Render(glyph.index);
    if (field.pixels.empty()) return {};
    if (cursor.x + field.width > kAtlasPixels) cursor = {0, cursor.y + std::exchange(rowHeight, 0)};
    if (cursor.x + field.width > kAtlasPixels || cursor.y + field.height > kAtlasPixels) {
        LogError("The glyph atlas is full: too many fonts or alphabets are in use");
        return {};
    }
    const std::span<std::uint8_t> pixels = atlas.EditBytes();
    for (int row = 0; row < field.height; ++row) {
        std::copy_n(&field.pixels[row * field.width], field.width,
                    &pixels[(cursor.y + field.height - 1 - row) * kAtlasPixels + cursor.x]);
    }
    const Vec4 uv = Vec4(cursor.x, cursor.y, field.width, field.height) / static_cast<float>(kAtlasPixels);
    cursor.x += field.width;
    rowHeight = std::max(rowHeight, field.height);
    return {area, {uv.x, uv.y, uv.z, uv.w}};
}

}  // namespace engine
