#include "engine/text/text_mesh.h"

#include "engine/reflection/describe.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/shared.h"
#include "engine/text/font.h"
#include "engine/text/markup.h"

namespace engine {

ENGINE_TYPE(TextMesh);
ENGINE_ENUM(FontStyle, Normal, Bold, Italic, BoldAndItalic);
ENGINE_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
            LowerCenter, LowerRight);

void TextLook::Describe(TypeBuilder<TextLook>& type) {
    ForEachField([&](Name name, auto member) { type.Field(name, member); });
}

void TextMesh::Describe(TypeBuilder<TextMesh>& type) {
    type.Base<Visual>()
        .Field("text", &TextMesh::text)
        .Field("font", &TextMesh::font)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("lineSpacing", &TextMesh::lineSpacing)
        .Field("letterSpacing", &TextMesh::letterSpacing)
        .Field("anchor", &TextMesh::anchor)
        .Field("richText", &TextMesh::richText)
        .Field("evenDigits", &TextMesh::evenDigits)
        .Field("color", &TextMesh::color)
        .Field("look", &TextMesh::look);
}

Bounds TextMesh::LocalBounds() const {
    const Rect& area = CurrentLayout().bounds;
    return Bounds::FromMinMax({area.Min(), 0}, {area.Max(), 0});
}

Rect TextMesh::LocalInk() const {
    return Shared<TextPainter>().InkBounds(CurrentLayout(), {});
}

Vec2 TextMesh::Measure(std::string_view other) const {
    return LayOutText(FaceOf(font), other, Format()).bounds.Size();
}

std::optional<Vec2> TextMesh::ScreenPlace() const {
    const Ref<Camera> camera = Camera::Showing(Owner().Layer());
    if (!IsActiveAndEnabled() || color.a <= 0 || !camera) return std::nullopt;
    const Vec3 place = camera->WorldToScreen(WorldBounds().center);
    return place.z >= camera->nearClip && camera->PixelRect().Contains(place) ? std::optional<Vec2>(place)
                                                                              : std::nullopt;
}

std::string TextMesh::ShownText() const {
    return richText ? WithoutMarkup(text) : text;
}

void TextMesh::DrawLocal(DrawList& list) {
    const TextLayout& layout = CurrentLayout();
    TextPainter& painter = Shared<TextPainter>();
    if (paintedWith != std::pair(color, look)) {
        paintedWith.emplace(color, look);
        mesh.Clear();
        painter.Add(mesh, layout, {}, color, look);
    }
    DrawStyle style = painter.Style();
    style.material = SharedMaterial().Get();
    if (!mesh.Empty()) list.AddTriangles(style, mesh.vertices, mesh.indices);
}

TextFormat TextMesh::Format() const {
    return {.size = characterSize,
            .lineSpacing = lineSpacing,
            .letterSpacing = letterSpacing,
            .anchor = anchor,
            .markup = richText,
            .evenDigits = evenDigits};
}

const TextLayout& TextMesh::CurrentLayout() const {
    if (setting.text != text || setting.font != font || setting.format != Format()) {
        setting = {text, font, Format(), LayOutText(FaceOf(font), text, Format())};
        paintedWith.reset();
    }
    return setting.layout;
}

}  // namespace engine
