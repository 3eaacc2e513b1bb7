/*
 * Draws a label through a TextMesh on an object of its own, and keeps a second label in step as
 * its outline. ApplyParameters leads to CreateTextMesh, which styles the mesh, wraps and shrinks
 * the text, places it and can then fit the parent's button around it, in that order, because each
 * step reads what the earlier ones left on the mesh. UpdateText repeats parts of this after a
 * frame, depending on the apply type and on whether the field is dynamic. The mesh object doesn't
 * follow the field by itself, so the enable, disable and destroy callbacks show, hide and destroy
 * it. TextStroke works from outside, through the fields' public members and SetText.
 */
#include "ui/core/ui_text_field.h"

#include "engine/base/text.h"
#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/material.h"
#include "engine/text/font.h"
#include "engine/text/text_mesh.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_nine_slice.h"

using engine::Rect;
using engine::Ref;
using engine::Vec2;

ENGINE_TYPE(UITextField);
ENGINE_TYPE(TextStroke);
ENGINE_ENUM(UITextField::ApplyTypes, APPLY_ON_CHANGE, ALWAYS_APPLY);

namespace {

// A word may end after any of these. The character stays with the word before it, so a comma or
// hyphen never begins a line by itself.
constexpr std::u32string_view lineEndingChars = U"\n\t .,;:-";
constexpr float kEmsPerCharacterSize = 2;
constexpr float kLeastScale = 0.001f;
constexpr float kLeastTextSize = 0.00001f;

// Falls back to the default density while there is no manager, so a field can be measured before
// one exists.
float PixelsPerUnit() {
    const Ref<UIManager> manager = UIManager::Instance();
    return manager ? manager->pixelsPerUnit : UIManager::kDefaultPixelsPerUnit;
}

}  // namespace

void UITextField::Describe(engine::TypeBuilder<UITextField>& type) {
    // ApplyParameters is registered twice because a member pointer carries no default argument.
    // The lambda serves calls that pass nothing.
    type.Field("text", &UITextField::text)
        .Field("font", &UITextField::font)
        .Field("material", &UITextField::material)
        .Field("style", &UITextField::style)
        .Field("look", &UITextField::look)
        .Field("size", &UITextField::size)
        .Field("scaling", &UITextField::scaling)
        .Field("lineSpacing", &UITextField::lineSpacing)
        .Field("color", &UITextField::color)
        .Field("alignment", &UITextField::alignment)
        .Field("wordWrap", &UITextField::wordWrap)
        .Field("dynamic", &UITextField::dynamic)
        .Field("scaleToFit", &UITextField::scaleToFit)
        .Field("width", &UITextField::width)
        .Field("height", &UITextField::height)
        .Field("pivot", &UITextField::pivot)
        .Field("resizeButton", &UITextField::resizeButton)
        .Field("sortingLayerID", &UITextField::sortingLayerID)
        .Field("sortingOrder", &UITextField::sortingOrder)
        .Field("ApplyParametersType", &UITextField::ApplyParametersType)
        .Field("onResize", &UITextField::onResize)
        .Method("SetText", &UITextField::SetText)
        .Method("ApplyParameters", [](UITextField& self) { self.ApplyParameters(); })
        .Method("ApplyParameters", &UITextField::ApplyParameters);
}

void UITextField::OnCreate() {
    awakeCalled = true;
    ApplyParameters();
}

// OnCreate may have found no font, so the mesh is tried again here.
void UITextField::OnEnable() {
    if (!textMesh) CreateTextMesh();
    if (textMesh && scaleToFit) FitCharacterSize();
    ShowIfEnabled();
    if (const auto manager = UIManager::Instance()) manager->AddTextField(*this);
}

// The mesh's object is not a child of this one, so it has to be hidden by hand.
void UITextField::OnDisable() {
    if (const auto manager = UIManager::Instance()) manager->RemoveTextField(*this);
    if (textMesh) textMesh->Owner().SetActive(false);
}

void UITextField::OnDestroy() {
    if (textMesh) engine::DestroyNow(textMesh->Owner());
}

// Does nothing before OnCreate, which applies whatever has been set by then. Pass true after
// changing the font: the cached character widths belong to the old one, and wrapping would go on
// using them.
void UITextField::ApplyParameters(bool fontChanged) {
    if (!awakeCalled) return;
    if (fontChanged) charSize.clear();
    CreateTextMesh();
    ShowIfEnabled();
}

void UITextField::SetText(std::string value) {
    text = std::move(value);
    ApplyParameters();
}

void UITextField::UpdateText() {
    // A field that got its font late, by plain assignment, receives its mesh here.
    if (!textMesh) ApplyParameters();
    if (!textMesh) return;
    if (ApplyParametersType == ApplyTypes::ALWAYS_APPLY) {
        FitCharacterSize();
        textMesh->color = color;
        textMesh->lineSpacing = lineSpacing;
    }
    if (!dynamic) return;
    // Wrapping and measuring run again for a changed text alone, while the placing below runs on
    // each call, since the object may have moved.
    if (text != prevText) LayOutText();
    PlaceText();
    if (resizeButton) ResizeButton();
}

void UITextField::CreateTextMesh() {
    if (!font) return;
    if (!textMesh) {
        const Ref<engine::SceneObject> object = engine::CreateObject(Owner().Name() + "_text");
        // The object outlives a change of scene, which is why OnDestroy has to remove it.
        engine::KeepAcrossScenes(*object);
        textMesh = object->AddComponent<engine::TextMesh>();
    }
    // The style goes first, as the font, look and line spacing decide the size that the layout
    // measures. The button comes last, as it reads the mesh's bounds and pose.
    ApplyStyle();
    LayOutText();
    PlaceText();
    if (resizeButton) ResizeButton();
}

void UITextField::ShowIfEnabled() {
    if (textMesh) textMesh->Owner().SetActive(IsActiveAndEnabled());
}

void UITextField::ApplyStyle() {
    engine::TextMesh& mesh = *textMesh;
    mesh.Owner().SetLayer(Owner().Layer());
    mesh.SetMaterial(material);
    mesh.sortingLayer = sortingLayerID;
    mesh.sortingOrder = sortingOrder;
    mesh.anchor = alignment;
    mesh.lineSpacing = lineSpacing;
    mesh.color = color;
    mesh.font = font;
    mesh.look = look;
    // Must follow the copy of the whole look, which would overwrite the style.
    mesh.look.style = style;
    // WrapLine counts the characters of a tag like any others and could break a line inside one,
    // so tags are off for wrapped text.
    mesh.richText = !wordWrap;
}

void UITextField::LayOutText() {
    // FitToWidth works from the unshrunk em, so the line breaks don't depend on what scaleToFit
    // does afterwards.
    textMesh->text = wordWrap ? FitToWidth(width) : text;
    FitCharacterSize();
    prevText = text;
}

// The em in local units before any shrinking. With size 8 and scaling 0.5 it is 2 * 8 * 0.5 = 8
// pixels, divided by the pixels in a unit.
float UITextField::BaseEm() const {
    return kEmsPerCharacterSize * size * scaling / PixelsPerUnit();
}

void UITextField::FitCharacterSize() {
    // Back to full size before measuring. Otherwise a second call would measure text that is
    // already shrunk and could never let it grow back.
    textMesh->characterSize = BaseEm();
    if (!scaleToFit) return;
    const Vec2 natural = textMesh->LocalBounds().Size();
    if (natural.x <= 0 || natural.y <= 0) return;
    // Text of 2 by 0.5 in a box of 1 by 1 gets min(1, 0.5, 2) = 0.5. The 1 keeps small text from
    // being enlarged.
    textMesh->characterSize *= std::min({1.0f, width / natural.x, height / natural.y});
}

// Wrapping

float UITextField::WidthOf(char32_t character) {
    // A new entry starts at 0, which stands for not yet measured. A character whose width really
    // is 0 is therefore measured at each use.
    float& known = charSize[character];
    if (known != 0) return known;
    const auto measure = [&](std::string_view piece) {
        return engine::LayOutText(engine::FaceOf(font), piece, {}).bounds.width;
    };
    // A space has a width only between other characters.
    known = character == U' ' ? measure("a a") - 2 * measure("a") : measure(engine::EncodeUtf8({&character, 1}));
    return known;
}

// Breaks the text into lines no wider than the limit, except where a single word is wider.
// Existing line breaks are kept, but empty lines are dropped: "a\n\nb" becomes "a\nb".
std::string UITextField::FitToWidth(float limit) {
    // Character widths are in ems, so the limit is converted once instead of each width.
    const float limitEms = limit / BaseEm();
    std::string wrapped;
    for (const std::string& line : engine::Split(text, '\n')) {
        if (line.empty()) continue;
        if (!wrapped.empty()) wrapped += '\n';
        WrapLine(line, limitEms, wrapped);
    }
    return wrapped;
}

// Gathers characters into a word and, at its end, puts it on the current line or a new one. With a
// limit of 5 and all characters 1 wide, "ab cde f" gives "ab" and "cde f": "ab " takes 3, "cde"
// would make 6 and so breaks, and then 4 + 1 just fits.
void UITextField::WrapLine(std::string_view line, float limit, std::string& wrapped) {
    std::string word;
    float wordWidth = 0, lineWidth = 0;
    while (!line.empty()) {
        const char32_t character = engine::PopCodePoint(line);
        engine::AppendUtf8(word, character);
        // A space is kept out of the word's width, so a word still fits when only the space after
        // it would stick out.
        const float space = character == U' ' ? WidthOf(character) : 0;
        if (character != U' ') wordWidth += WidthOf(character);
        // The end of the line closes the last word, even without an ending character.
        if (!line.empty() && lineEndingChars.find(character) == std::u32string_view::npos) continue;

        if (lineWidth + wordWidth <= limit) {
            lineWidth += wordWidth + space;
            // The space still counts, so that a narrow word can't close up on this one.
            if (lineWidth > limit) word.pop_back();
        } else {
            // A space left at the break would push centred lines to the left.
            if (wrapped.ends_with(' ')) wrapped.pop_back();
            // FitToWidth has already begun a line for a first word, so a second break here would
            // leave an empty one.
            if (!wrapped.empty() && wrapped.back() != '\n') wrapped += '\n';
            if (word.starts_with(' ')) word.erase(0, 1);
            lineWidth = wordWidth + space;
        }
        wrapped += word;
        word.clear();
        wordWidth = 0;
    }
}

// Placing

void UITextField::PlaceText() {
    // The alignment's point in the box, seen from the pivot. For the upper left of a 4 by 2 box
    // with its pivot at (2, 1), it is (0, 2) - (2, 1) = (-2, 1).
    const Vec2 anchor = engine::FractionsOf(alignment) * Vec2(width, height) - pivot;
    engine::SceneObject& object = textMesh->Owner();
    object.SetPose(Owner().PointToWorld({anchor, 0}), Owner().Rotation());
    object.SetLocalScale(Owner().WorldScale());
}

engine::Bounds UITextField::GetRendererBounds() const {
    return textMesh ? textMesh->WorldBounds() : engine::Bounds{Owner().Position(), {}};
}

// A mesh 3 wide in the world at scale 1.5 is reported as 2 wide. Mirroring counts as its positive
// scale, and an axis scaled to almost nothing gets size 0 instead of a huge quotient.
Rect UITextField::GetTextBounds() const {
    const engine::Bounds bounds = GetRendererBounds();
    const Vec2 scale = textMesh ? glm::abs(Vec2(textMesh->Owner().WorldScale())) : Vec2(1);
    const Vec2 unscaled{scale.x > kLeastScale ? bounds.Size().x / scale.x : 0,
                        scale.y > kLeastScale ? bounds.Size().y / scale.y : 0};
    return {bounds.center.x - unscaled.x / 2, bounds.center.y - unscaled.y / 2, unscaled.x, unscaled.y};
}

void UITextField::ResizeButton() {
    const Ref<UIButton> button = Owner().Parent() ? Owner().Parent()->GetComponent<UIButton>() : nullptr;
    if (!button) return;
    // The panels are looked up again only when the button changes, so one added later under the
    // same button isn't fitted.
    if (button != parentButton) {
        parentButton = button;
        buttonNineSlices = button->Owner().GetComponentsInChildren<UINineSlice>(engine::Inactive::Include);
    }
    const engine::Bounds local = textMesh->LocalBounds();
    // With no visible text the button keeps its last size, and onResize is not raised.
    if (local.Size().x < kLeastTextSize && local.Size().y < kLeastTextSize) return;

    // Worked out in the text's own space, which a turned or scaled button leaves as it is.
    const Rect rect = ButtonRect({local.Min().x, local.Min().y, local.Size().x, local.Size().y});
    const engine::Vec3 center = textMesh->Owner().PointToWorld({rect.Center(), 0});
    if (const auto collider = button->GetComponent<engine::BoxCollider2D>()) {
        collider->offset = button->Owner().PointToLocal(center);
        collider->size = rect.Size();
    }
    for (const Ref<UINineSlice>& panel : buttonNineSlices) {
        if (!panel) continue;
        panel->width = rect.width;
        panel->height = rect.height;
        // Moves the panel's middle onto the rectangle's. For a 4 by 2 rectangle centred at (1, 0)
        // in the panel's space, the pivot is (2, 1) - (1, 0) = (1, 1).
        panel->pivot = rect.Size() / 2.0f - Vec2(panel->Owner().PointToLocal(center));
    }
    onResize.Invoke(*this);
}

// Expects parentButton to be set. The text grows by the widest border among the panels plus the
// button's margins, both in pixels.
Rect UITextField::ButtonRect(const Rect& textRect) const {
    engine::Vec4 border{0};
    for (const Ref<UINineSlice>& panel : buttonNineSlices) {
        if (panel) border = glm::max(border, panel->Border());
    }
    const UIButton::Margins& margins = parentButton->resizeOffset;
    const float pixelsPerUnit = PixelsPerUnit();
    const Vec2 min = textRect.Min() - Vec2(border.x + margins.left, border.y + margins.bottom) / pixelsPerUnit;
    const Vec2 max = textRect.Max() + Vec2(border.z + margins.right, border.w + margins.top) / pixelsPerUnit;
    const Vec2 extent = glm::max(max - min, parentButton->minSize / pixelsPerUnit);
    // Growth up to the least size is shared by both sides: from 0 to 2 with a least extent of 3,
    // the corner is (0 + 2 - 3) / 2 = -0.5.
    const Vec2 corner = (min + max - extent) / 2.0f;
    return {corner.x, corner.y, extent.x, extent.y};
}

// Outline

void TextStroke::Describe(engine::TypeBuilder<TextStroke>& type) {
    type.Field("RealText", &TextStroke::RealText)
        .Field("Stroke", &TextStroke::Stroke)
        .Field("StrokeColor", &TextStroke::StrokeColor)
        .Method("OnLanguageChanged", &TextStroke::OnLanguageChanged);
}

bool TextStroke::CheckReferences() const {
    if (RealText && Stroke) return true;
    engine::LogWarning("TextStroke on object [ {} ] is missing references!", Owner().Name());
    return false;
}

void TextStroke::OnCreate() {
    if (!CheckReferences()) return;
    Stroke->text.clear();
    // Read once, so changing the text's apply type later doesn't change whether the outline
    // follows its colour and size.
    m_bUpdateAlpha = RealText->ApplyParametersType == UITextField::ApplyTypes::ALWAYS_APPLY;
}

void TextStroke::OnLanguageChanged() {
    if (RealText && Stroke) Stroke->SetText(RealText->text);
}

void TextStroke::OnFrame() {
    if (!CheckReferences()) return;
    // An invisible outline skips the cost of a new layout.
    if (StrokeColor.a > 0 && Stroke->text != RealText->text) Stroke->SetText(RealText->text);
    if (m_bUpdateAlpha) FollowStyle();
}

// Takes opacity and size from the text, but the hue from StrokeColor. Returns early when nothing
// differs, because ApplyParameters lays the whole field out again.
void TextStroke::FollowStyle() {
    const bool colorDiffers = Stroke->color != StrokeColor;
    if (!colorDiffers && StrokeColor.a == RealText->color.a && Stroke->size == RealText->size) return;
    StrokeColor.a = RealText->color.a;
    if (colorDiffers) Stroke->color = StrokeColor;
    Stroke->size = RealText->size;
    Stroke->ApplyParameters();
}

void TextStroke::OnDisable() {
    // The emptied text differs from the real one, so OnFrame fills it again once the component
    // runs.
    if (Stroke) Stroke->text.clear();
}
