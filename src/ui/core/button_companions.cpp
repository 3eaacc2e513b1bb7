/*
 * Small components that react to the events of a `UIButton`. In `OnCreate` or `OnFirstFrame` they
 * register handlers by name on the button's signals, and those names must match the ones given in
 * `Describe`. The handlers then recolour texts, keep one button of a group chosen, stop and resume
 * animations, or swap an arrow. Apart from the radio group, which sets the state of its buttons,
 * they follow the button and leave its state alone.
 */
#include "ui/core/button_companions.h"

#include <algorithm>

#include "engine/animation/clip_player.h"
#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_text_field.h"

using engine::Ref;

ENGINE_TYPE(UIButtonTextColor);
ENGINE_TYPE(UIButtonsColorModified);
ENGINE_TYPE(UIToggleButton);
ENGINE_TYPE(StopAnimOnButtonDisable);
ENGINE_TYPE(UIAnims);
ENGINE_TYPE(UITessalineBtn);

// Text colours

void UIButtonTextColor::Describe(engine::TypeBuilder<UIButtonTextColor>& type) {
    using Self = UIButtonTextColor;
    // Release goes through the virtual `ReleaseColor`, since a release over the button normally
    // leaves the pointer there and calls for the hover colour, while `UIButtonsColorModified` must
    // show a button that has become disabled. A release outside goes straight back to normal.
    type.Field("normal", &Self::normal)
        .Field("onHover", &Self::onHover)
        .Field("onPressed", &Self::onPressed)
        .Field("disabled", &Self::disabled)
        .Method("RefreshTextFields", &Self::RefreshTextFields)
        .Method("UIButtonTextColor_OnPressed", [](Self& self) { self.Apply(self.onPressed); })
        .Method("UIButtonTextColor_OnRelease", [](Self& self) { self.Apply(self.ReleaseColor()); })
        .Method("UIButtonTextColor_OnReleaseOutside", [](Self& self) { self.Apply(self.normal); })
        .Method("UIButtonTextColor_OnMouseOver", [](Self& self) { self.Apply(self.onHover); })
        .Method("UIButtonTextColor_OnMouseOut", [](Self& self) { self.Apply(self.normal); })
        .Method("UIButtonTextColor_OnEnable", [](Self& self) { self.Apply(self.normal); })
        .Method("UIButtonTextColor_OnDisable", [](Self& self) { self.Apply(self.disabled); });
}

void UIButtonTextColor::OnCreate() {
    // The component needs a `UIButton` on its own object; there is no check for a missing one.
    UIButton& button = *GetComponent<UIButton>();
    button.onPressedEvent.AddTarget(Owner(), "UIButtonTextColor_OnPressed");
    button.onReleaseEvent.AddTarget(Owner(), "UIButtonTextColor_OnRelease");
    button.onReleaseOutsideEvent.AddTarget(Owner(), "UIButtonTextColor_OnReleaseOutside");
    button.onMouseOverEvent.AddTarget(Owner(), "UIButtonTextColor_OnMouseOver");
    button.onMouseOutEvent.AddTarget(Owner(), "UIButtonTextColor_OnMouseOut");
    button.onEnableEvent.AddTarget(Owner(), "UIButtonTextColor_OnEnable");
    button.onDisableEvent.AddTarget(Owner(), "UIButtonTextColor_OnDisable");

    // The texts must be collected before `Apply`, which goes through this list.
    textFields = Owner().GetComponentsInChildren<UITextField>();
    if (textFields.empty()) SetEnabled(false);
    Apply(normal);
}

// To be called when texts below the button are added or replaced, as the list is otherwise filled
// only on creation. This class does not colour the new ones here; they wait for the next button
// event.
void UIButtonTextColor::RefreshTextFields() {
    textFields = Owner().GetComponentsInChildren<UITextField>();
    SetEnabled(!textFields.empty());
}

void UIButtonTextColor::Apply(engine::Color color) const {
    for (const Ref<UITextField>& field : textFields) {
        // A text may have been destroyed since it was collected, so the reference is tested before
        // `Colours` looks at it.
        if (!field || !Colours(*field)) continue;
        field->color = color;
        field->ApplyParameters();
    }
}

bool UIButtonsColorModified::Colours(const UITextField& field) const {
    // The name test is case-sensitive and matches anywhere: "title_stroke" is spared, "Stroke" is
    // not. A hidden text keeps its old colour, which is why `OnEnable` applies the colour again.
    return field.Owner().IsActive() && field.Owner().Name().find("stroke") == std::string::npos;
}

bool UIButtonsColorModified::IsButtonDisabled() const {
    return GetComponent<UIButton>()->State() == UIButton::StateType::Disabled;
}

// Radio group

void UIToggleButton::Describe(engine::TypeBuilder<UIToggleButton>& type) {
    type.Field("firstActive", &UIToggleButton::firstActive)
        .Field("onChange", &UIToggleButton::onChange)
        .Method("SetActiveButton", &UIToggleButton::SetActiveButton)
        .Method("UIToggleButton_OnRelease", &UIToggleButton::UIToggleButton_OnRelease);
}

void UIToggleButton::OnCreate() {
    buttons = Owner().GetComponentsInChildren<UIButton>();
    lastActive = nullptr;
    // If `firstActive` is empty or not below this object, nothing is chosen: `ShowChoice` sets
    // every button to normal and the index stays 0. The states themselves are set later, by
    // `ShowChoice`.
    if (const auto first = std::find(buttons.begin(), buttons.end(), firstActive); first != buttons.end()) {
        lastActive = firstActive;
        currentActiveIdx = static_cast<int>(first - buttons.begin());
    }
    for (const Ref<UIButton>& button : buttons) button->onReleaseEvent.AddTarget(Owner(), "UIToggleButton_OnRelease");
}

void UIToggleButton::UIToggleButton_OnRelease(Ref<UIButton> button) {
    SetActiveButton(button);
    // Set after `SetActiveButton`, so listeners of `onChange` still read the previous index. Going
    // from button 0 to button 2, they get 0 from `CurrentActiveIndex`, while `IsActiveButton`
    // already answers for button 2.
    currentActiveIdx = static_cast<int>(std::find(buttons.begin(), buttons.end(), button) - buttons.begin());
}

void UIToggleButton::SetActiveButton(Ref<UIButton> button) {
    // Lets the choice be made from code before `OnCreate` has collected the buttons.
    if (buttons.empty()) buttons = Owner().GetComponentsInChildren<UIButton>();
    lastActive = button;
    ShowChoice();
    // Comes last, so that listeners find the buttons already in their new states.
    onChange.Invoke(button);
}

void UIToggleButton::ShowChoice() const {
    using enum UIButton::StateType;
    for (const Ref<UIButton>& button : buttons) {
        // The test skips buttons that no longer exist. It also means that an empty `lastActive`
        // matches no button, and all become normal.
        if (button) button->SetState(button == lastActive ? Disabled : Normal);
    }
}

// Animations

void StopAnimOnButtonDisable::Describe(engine::TypeBuilder<StopAnimOnButtonDisable>& type) {
    using Self = StopAnimOnButtonDisable;
    type.Field("Button", &Self::Button)
        .Field("Animations", &Self::Animations)
        .Field("ResumeOnEnable", &Self::ResumeOnEnable)
        .Field("RewindOnStop", &Self::RewindOnStop)
        .Field("RewindOnEnable", &Self::RewindOnEnable)
        .Method("StopAnim", &Self::StopAnim)
        .Method("ResumeAnim", &Self::ResumeAnim);
}

void StopAnimOnButtonDisable::OnFirstFrame() {
    if (!Button) engine::LogError("Missing button reference!");
    // Only reported: the handlers are still registered, and animations added later are then
    // covered. A missing button ends the setup.
    if (Animations.empty()) engine::LogError("No Animations found!");
    if (!Button) return;
    Button->onDisableEvent.AddTarget(Owner(), "StopAnim");
    Button->onEnableEvent.AddTarget(Owner(), "ResumeAnim");
}

// Every entry of `Animations` must be set, here and in `ResumeAnim`, as the players are used
// without a check.
void StopAnimOnButtonDisable::StopAnim() {
    for (const Ref<engine::ClipPlayer>& player : Animations) {
        player->Stop();
        if (RewindOnStop) player->Sample();
    }
}

void StopAnimOnButtonDisable::ResumeAnim() {
    for (const Ref<engine::ClipPlayer>& player : Animations) {
        player->Play();
        if (!RewindOnEnable) continue;
        player->Rewind();
        // Sampling after the rewind shows the starting pose at once, without waiting for the
        // player's next update.
        player->Sample();
    }
}

void UIAnims::Describe(engine::TypeBuilder<UIAnims>& type) {
    type.Method("OnDeactivateMe", &UIAnims::OnDeactivateMe);
}

// Arrow button

void UITessalineBtn::Describe(engine::TypeBuilder<UITessalineBtn>& type) {
    type.Field("arrow", &UITessalineBtn::arrow)
        .Field("arrowOver", &UITessalineBtn::arrowOver)
        .Field("textColorOver", &UITessalineBtn::textColorOver)
        .Method("TessalineMouseOver", &UITessalineBtn::TessalineMouseOver)
        .Method("TessalineMouseOut", &UITessalineBtn::TessalineMouseOut);
}

void UITessalineBtn::OnCreate() {
    button = GetComponent<UIButton>();
    button->onMouseOverEvent.AddTarget(Owner(), "TessalineMouseOver");
    button->onMouseOutEvent.AddTarget(Owner(), "TessalineMouseOut");
    // A press that is let go elsewhere must also end the hover look.
    button->onReleaseOutsideEvent.AddTarget(Owner(), "TessalineMouseOut");

    textField = Owner().GetComponentInChildren<UITextField>();
    // Remembered before any hover, as this is the colour `ShowHover` goes back to.
    if (textField) textColor = textField->color;
    // Without an arrow sprite or a text no arrow objects are made, and hovering changes only the
    // colour of the text, if there is one.
    if (!arrow || !textField) return;
    // Rounded to whole units: a width of 23.6 adds 24. `OnCreate` must not run twice, or the
    // offset would grow again.
    button->resizeOffset.right += engine::RoundToInt(arrow->rect.width);
    arrowGO = CreateArrow("arrow", arrow);
    arrowOverGO = CreateArrow("arrowOver", arrowOver);
    arrowOverGO->SetActive(false);
}

Ref<engine::SceneObject> UITessalineBtn::CreateArrow(std::string name, Ref<engine::Sprite> sprite) const {
    const Ref<engine::SceneObject> object = engine::CreateObject(std::move(name), Owner());
    object->SetLayer(Owner().Layer());
    const auto renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = sprite;
    // Takes the text's order, so `textField` must be found before this is called.
    renderer->sortingOrder = textField->sortingOrder;
    return object;
}

void UITessalineBtn::ShowHover(bool over) {
    if (textField) {
        textField->color = over ? textColorOver : textColor;
        textField->ApplyParameters();
    }
    // Both arrows are made together, so testing one covers the other. From here on exactly one of
    // them is active.
    if (!arrowGO) return;
    arrowGO->SetActive(!over);
    arrowOverGO->SetActive(over);
}

// Placed anew each frame, because the text's bounds can change with its content or position.
void UITessalineBtn::OnFrame() {
    if (!arrowGO) return;
    const engine::Rect text = textField->GetTextBounds();
    const float z = (button->normal ? *button->normal : Owner()).Position().z;
    // Sprite pixels become world units: at 100 pixels per unit, 30 pixels put the arrow 0.3 to the
    // right of the text's edge.
    const engine::Vec3 place{text.Max().x + kArrowDistance / arrow->pixelsPerUnit, text.Center().y, z};
    arrowGO->SetPosition(place);
    // The hidden arrow is moved as well, so a change of hover needs no placing.
    arrowOverGO->SetPosition(place);
}
