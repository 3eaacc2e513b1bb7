#pragma once

#include <string>

#include "engine/render/visual.h"
#include "engine/scene/inspectable.h"
#include "engine/text/text_painter.h"

namespace engine {

class Font;

/// Text in the world, on its object's xy plane with the anchor at the origin. Write the fields freely: the bounds
/// follow at once. They reach from pen to pen and over whole lines, so the widths of pieces add up but for kerning.
class TextMesh : public Visual, public Inspectable {
public:
    static void Describe(TypeBuilder<TextMesh>& type);

    Bounds LocalBounds() const override;
    /// Around the letters' faces alone, on the object's xy plane.
    Rect LocalInk() const;
    /// The local size that another text would have with these settings.
    Vec2 Measure(std::string_view other) const;

    std::optional<Vec2> ScreenPlace() const override;
    std::string ShownText() const override;

    std::string text;
    Ref<Font> font;
    float characterSize = 1;  ///< The em, in local units.
    float lineSpacing = 1;
    float letterSpacing = 0;  ///< Ems.
    TextAnchor anchor = TextAnchor::UpperLeft;
    bool richText = true;     ///< Obey colour tags.
    bool evenDigits = false;  ///< Keeps a running number from jittering.
    Color color;
    TextLook look;

protected:
    void DrawLocal(DrawList& list) override;

private:
    TextFormat Format() const;
    const TextLayout& CurrentLayout() const;

    struct Setting {
        std::string text;
        Ref<Font> font;
        TextFormat format;
        TextLayout layout;
    };
    mutable Setting setting;
    mutable std::optional<std::pair<Color, TextLook>> paintedWith;
    FlatMesh mesh;
};

}  // namespace engine
