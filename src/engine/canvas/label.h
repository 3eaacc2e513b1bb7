#pragma once

#include <string>

#include "engine/canvas/graphic.h"
#include "engine/scene/inspectable.h"
#include "engine/text/text_painter.h"

namespace engine {

class Font;

/// What the two kinds of label share: text in a rectangle, which wraps and then shrinks until it fits. Touches pass
/// through it.
class TextGraphic : public Graphic, public Inspectable, private TextLook {
public:
    static void Describe(TypeBuilder<TextGraphic>& type);

    const std::string& Text() const { return text; }
    void SetText(std::string value);
    Ref<Font> GetFont() const { return font; }
    void SetFont(Ref<Font> value);
    /// The em in canvas units, before any shrinking.
    float FontSize() const { return size; }
    virtual void SetFontSize(float value);
    TextAnchor Alignment() const { return align; }
    void SetAlignment(TextAnchor value);
    const TextLook& Look() const { return *this; }
    void SetLook(const TextLook& value);

    /// The text as it is set now; its `size` is the one that fitted, in canvas units.
    const TextLayout& CurrentLayout() const;
    /// The size that fitted, in pixels of the screen.
    float FittedPixelSize() const;
    /// Whether it is too large for its rectangle even so.
    bool Overflows() const;
    /// Around the letters' faces as they are drawn, in its rectangle's space; outlines and shadows are left out.
    Rect InkRect() const;

    void OnEnable() override { Reflow(); }
    void OnDisable() override { Reflow(); }
    std::optional<float> PreferredLength(int axis) override;
    DrawStyle Style() const override;
    std::optional<Vec2> ScreenPlace() const override { return PlaceOnScreen(); }
    std::string ShownText() const override;

protected:
    explicit TextGraphic(bool markup);
    void BuildMesh(FlatMesh& mesh, Rect area) override;

private:
    Vec2 Box() const { return OwnRect().Size() - padding.Total(); }
    /// Where the layout's anchor falls in `area`.
    Vec2 Origin(Rect area) const;
    TextFormat FormatFor(float width) const;
    void Reflow();

    const bool markup;
    std::string text;
    Ref<Font> font;
    float size = 44;
    float minSize = 12;
    bool fit = true;
    bool wrap = true;
    TextAnchor align = TextAnchor::MiddleCenter;
    Insets padding;
    float lineSpacing = 1;
    float letterSpacing = 0;
    bool evenDigits = false;

    mutable TextLayout layout;
    mutable std::optional<Vec2> laidOutFor;
};

/// Shows its text as it stands, so it is the one for names that players chose. Sizes are whole numbers.
class Label : public TextGraphic {
public:
    Label() : TextGraphic(false) {}
    void SetFontSize(float value) override { TextGraphic::SetFontSize(std::trunc(value)); }
};

/// Obeys `<color=#RRGGBB>`...`</color>` in its text.
class RichLabel : public TextGraphic {
public:
    RichLabel() : TextGraphic(true) {}
};

}  // namespace engine
