/*
 * Small helpers that popups share for writing texts, finding and releasing buttons, placing share
 * icons and starting or stopping effects. They keep no state here: they work on the objects passed
 * in, or on the UI manager, the fireworks and the tween system.
 */
#include "menus/popups/popup_support.h"

#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/tween/tween.h"
#include "menus/popups/quorvel_fireworks.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_popup.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/ui_enter_exit_animations.h"

using engine::Ref;
using engine::SceneObject;

namespace popups {

void WriteAt(const SceneObject& parent, std::string_view path, std::string text) {
    // Inactive objects are searched too, so a text can be written before its part of the popup is
    // shown.
    const auto field = Child(parent, path).GetComponentInChildren<UITextField>(engine::Inactive::Include);
    if (!field) engine::Fail("{}/{} has no text field", parent.Path(), path);
    field->SetText(std::move(text));
}

void ShowChild(const SceneObject& parent, std::string_view path, bool shown) {
    Child(parent, path).SetActive(shown);
}

Ref<UIButton> FindButton(const SceneObject& parent, std::string_view path) {
    const Ref<SceneObject> object = parent.FindChild(path);
    return object ? object->GetComponent<UIButton>() : nullptr;
}

void Release(UIButton& button) {
    button.onReleaseEvent.Invoke(button);
}

bool ReleaseIfEnabled(const SceneObject& parent, std::string_view path) {
    const Ref<UIButton> button = FindButton(parent, path);
    if (!button || button->State() == UIButton::StateType::Disabled) return false;
    Release(*button);
    return true;
}

void PrepareShareButton(UIButton& button, Ref<SceneObject> icon, Ref<SceneObject> ghost) {
    constexpr float kIconInButtonWidths = -0.4f;
    button.SetState(UIButton::StateType::Normal);
    if (!icon) return;
    // Only x is replaced, so the icon keeps its own height and depth. The collider's width is
    // scaled to world units first: a size of 4 at scale 0.5 is 2 wide, which puts the icon 0.8 to
    // the left of the button's position.
    engine::Vec3 place = icon->Position();
    const float width = button.GetComponent<engine::BoxCollider2D>()->size.x * button.Owner().WorldScale().x;
    place.x = button.Owner().Position().x + width * kIconInButtonWidths;
    icon->SetActive(true);
    icon->SetPosition(place);
    if (!ghost) return;
    ghost->SetActive(false);
    ghost->SetPosition(place);
}

void WriteProgress(UITextField& prefix, UITextField& goal, UITextField& postfix, float count, int target) {
    // The count is rounded for display, so 12.6 of 50 reads "[ 13 / 50 ]". The goal has a field to
    // itself so that callers can measure it.
    prefix.SetText(fmt::format("[ {} / ", engine::RoundToInt(count)));
    goal.SetText(std::to_string(target));
    postfix.SetText("]");
}

void StartFireworks(const SceneObject& parent, std::string_view path, int count) {
    if (const auto fireworks = QuorvelFireworks::Instance())
        fireworks->StartFireworksEffect(count, Child(parent, path));
}

void ClearFireworks() {
    if (const auto fireworks = QuorvelFireworks::Instance()) fireworks->ClearFireworks();
}

void StopAllTweens() {
    engine::KillTweens(engine::TweenGroup::Sprites);
    // The counter is reset together with the kill, because the animations it counted have lost
    // their tweens.
    UIEnterExitAnimations::activeAnimationsCounter() = 0;
}

void ResetFadeIn(SceneObject& popup) {
    popup.Broadcast("ResetEnterExitAnimation", UIEnterExitAnimations::AnimationType::FadeInPopup);
}

bool IsInFront(const SceneObject& popup) {
    // Compares addresses, so it asks for this very object; with no popup open the answer is false.
    const Ref<UIPopup> front = UIManager::Instance()->FrontPopup();
    return front && &front->Owner() == &popup;
}

void ClickAndPop() {
    PlayClick();
    UIManager::Instance()->PopPopup();
}

void SetLocalX(SceneObject& object, float x) {
    object.SetLocalPosition({x, object.LocalPosition().y, object.LocalPosition().z});
}

}  // namespace popups
