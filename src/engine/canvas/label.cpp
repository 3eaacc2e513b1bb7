/*
 * Keeps text laid out for its rectangle, and does so lazily. The setters for text, font, size and
 * alignment call Reflow when the value differs, which drops the cached layout and asks for a
 * redraw and a layout pass. The next call of CurrentLayout fits the text anew, and the mesh, the
 * ink rectangle and the overflow test read that one result.
 */
#include "engine/canvas/label.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/layout.h"
#include "engine/reflection/describe.h"
#include "engine/scene/shared.h"
#include "engine/text/font.h"
#include "engine/text/markup.h"

namespace engine {

ENGINE_TYPE(Label);
ENGINE_TYPE(RichLabel);

TextGraphic::TextGraphic(bool markup) : markup(markup) {
    SetTouchable(false);
}

void TextGraphic::Describe(TypeBuilder<TextGraphic>& type) {
    type.Base<Graphic>().Method("SetText", &TextGraphic::SetText);
    // Takes the member's class as a parameter because TextLook::ForEachField passes members of
    // that base. The cast makes them members of TextGraphic, so that Reflow can be registered with
    // them too.
    const auto field = [&]<class Member, class Class>(Name name, Member Class::*member) {
        type.Field(name, static_cast<Member TextGraphic::*>(member), &TextGraphic::Reflow);
    };
    field("text", &TextGraphic::text);
    field("font", &TextGraphic::font);
    field("size", &TextGraphic::size);
    field("minSize", &TextGraphic::minSize);
    field("fit", &TextGraphic::fit);
    field("wrap", &TextGraphic::wrap);
    field("align", &TextGraphic::align);
    field("padding", &TextGraphic::padding);
    field("lineSpacing", &TextGraphic::lineSpacing);
    field("letterSpacing", &TextGraphic::letterSpacing);
    field("evenDigits", &TextGraphic::evenDigits);
    TextLook::ForEachField(field);
}

void TextGraphic::SetText(std::string value) {
    if (value == text) return;
    text = std::move(value);
    Reflow();
}

void TextGraphic::SetFont(Ref<Font> value) {
    if (std::exchange(font, value) != value) Reflow();
}

void TextGraphic::SetFontSize(float value) {
    if (std::exchange(size, value) != value) Reflow();
}

void TextGraphic::SetAlignment(TextAnchor value) {
    if (std::exchange(align, value) != value) Reflow();
}

void TextGraphic::SetLook(const TextLook& value) {
    Change<TextLook>(*this, value);
}

const TextLayout& TextGraphic::CurrentLayout() const {
    // The box is the cache's key, so a resized rectangle is noticed without a Reflow, and an empty
    // key matches no box. With `fit` off the least size equals the full one, which leaves nothing
    // to shrink.
    if (const Vec2 box = Box(); laidOutFor != box) {
        layout = FitText(FaceOf(font), text, FormatFor(box.x), box, fit ? minSize : size);
        laidOutFor = box;
    }
    return layout;
}

float TextGraphic::FittedPixelSize() const {
    const Ref<Canvas> canvas = Canvas::Of(Owner());
    return CurrentLayout().size * (canvas ? canvas->ScaleFactor() : 1);
}

bool TextGraphic::Overflows() const {
    return !text.empty() && !CurrentLayout().FitsIn(Box());
}

std::optional<float> TextGraphic::PreferredLength(int axis) {
    // A width is measured without a wrap limit but a height at the present width, so widths have
    // to be settled first. Both use the full font size, not the fitted one.
    const TextFormat format = FormatFor(axis == 0 ? kInfinity : Box().x);
    return (LayOutText(FaceOf(font), text, format).bounds.Size() + padding.Total())[axis];
}

DrawStyle TextGraphic::Style() const {
    return Shared<TextPainter>().Style();
}

std::string TextGraphic::ShownText() const {
    return markup ? WithoutMarkup(text) : text;
}

Vec2 TextGraphic::Origin(Rect area) const {
    area = padding.Shrink(area);
    return area.Min() + area.Size() * FractionsOf(align);
}

Rect TextGraphic::InkRect() const {
    return Shared<TextPainter>().InkBounds(CurrentLayout(), Origin(OwnRect().LocalRect()));
}

void TextGraphic::BuildMesh(FlatMesh& mesh, Rect area) {
    Shared<TextPainter>().Add(mesh, CurrentLayout(), Origin(area), GetColor(), Look());
}

TextFormat TextGraphic::FormatFor(float width) const {
    return {.size = size,
            .lineSpacing = lineSpacing,
            .letterSpacing = letterSpacing,
            .anchor = align,
            .wrapWidth = wrap ? width : kInfinity,
            .markup = markup,
            .evenDigits = evenDigits};
}

void TextGraphic::Reflow() {
    // The key holds just the box, so a change of text or format has to clear it here.
    laidOutFor.reset();
    Invalidate();
    RequestLayout(Owner());
}

}  // namespace engine
