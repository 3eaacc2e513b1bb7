#pragma once

#include <string>
#include <unordered_map>

#include "core/collections/intrusive_list.h"
#include "core/objects/signal.h"
#include "engine/text/text_layout.h"
#include "engine/text/text_painter.h"

namespace engine {
class Font;
class Material;
class TextMesh;
}  // namespace engine

class UIButton;
class UINineSlice;

/// A label of the sprite UI, laid out in a box of `width` by `height` local units. It draws through an object of its
/// own outside the hierarchy, so unless it is `dynamic`, neither a move nor a new text shows before `ApplyParameters`.
class UITextField : public IntrusiveListNode<UITextField> {
public:
    enum class ApplyTypes {
        APPLY_ON_CHANGE,
        ALWAYS_APPLY,  ///< Size, colour and line spacing are applied after every frame.
    };

    static void Describe(engine::TypeBuilder<UITextField>& type);

    void ApplyParameters(bool fontChanged = false);
    /// Sets `text` and applies it.
    void SetText(std::string value);
    /// For the manager, after each frame.
    void UpdateText();

    /// The text's centre in the world, with its size before any scale.
    engine::Rect GetTextBounds() const;
    engine::Vec2 GetTextSize() const { return GetRendererBounds().Size(); }
    engine::Bounds GetRendererBounds() const;
    /// What draws the text. Empty without a font.
    engine::Ref<engine::TextMesh> Mesh() const { return textMesh; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    std::string text;
    engine::Ref<engine::Font> font;
    engine::Ref<engine::Material> material;
    engine::FontStyle style = engine::FontStyle::Normal;
    engine::TextLook look;  ///< Outline, shadow and gradient.
    int size = 8;           ///< At the default `scaling`, the em in design pixels.
    float scaling = 0.5f;
    float lineSpacing = 1;
    engine::Color color;
    engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;
    bool wordWrap = false;    ///< Colour tags work only without it.
    bool dynamic = false;     ///< Follows its object and `text` after every frame.
    bool scaleToFit = false;  ///< Shrinks into the box, and never grows.
    float width = 1, height = 1;
    engine::Vec2 pivot;         ///< The object's origin, from the box's lower left corner.
    bool resizeButton = false;  ///< Fits the button on the parent object, and its panels, around the text.
    int sortingLayerID = 0, sortingOrder = 0;
    ApplyTypes ApplyParametersType = ApplyTypes::APPLY_ON_CHANGE;
    Qel::Core::Signal onResize;

private:
    void CreateTextMesh();
    void ShowIfEnabled();
    void ApplyStyle();
    void LayOutText();
    void FitCharacterSize();
    float BaseEm() const;
    float WidthOf(char32_t character);
    std::string FitToWidth(float limit);
    void WrapLine(std::string_view line, float limit, std::string& wrapped);
    void PlaceText();
    void ResizeButton();
    engine::Rect ButtonRect(const engine::Rect& textRect) const;

    engine::Ref<engine::TextMesh> textMesh;
    std::unordered_map<char32_t, float> charSize;  ///< Widths in ems.
    engine::Ref<UIButton> parentButton;
    std::vector<engine::Ref<UINineSlice>> buttonNineSlices;
    bool awakeCalled = false;
    std::string prevText;
};

/// Keeps a second field, drawn behind a text as its outline, in step with that text.
class TextStroke : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TextStroke>& type);

    void OnLanguageChanged();

    void OnCreate() override;
    void OnFirstFrame() override { OnLanguageChanged(); }
    void OnFrame() override;
    void OnDisable() override;

    engine::Ref<UITextField> RealText, Stroke;
    engine::Color StrokeColor = engine::kBlack;

private:
    bool CheckReferences() const;
    void FollowStyle();

    bool m_bUpdateAlpha = false;
};
