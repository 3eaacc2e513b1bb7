/*
 * Turns the rows of a table into tweens on a screen's objects and keeps one count, shared by all
 * screens, of the exits still running. Starting an entrance first snaps the objects to where the
 * matching exit ends and then tweens them from there. A counted exit raises the count for each
 * visible object, and the end of each tween lowers it through the component on the object or on
 * its parent. Fades go through the alpha setter of the faded object's own component.
 */
#include "ui/hud/ui_enter_exit_animations.h"

#include <algorithm>
#include <optional>

#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/visual.h"
#include "engine/tween/tween.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_nine_slice.h"

using engine::Ref;
using engine::SceneObject;

ENGINE_TYPE(UIEnterExitAnimations);
ENGINE_TYPE(TweenAnimator);
ENGINE_ENUM(UIEnterExitAnimations::AnimationType, EnterNavBar, ExitNavBar, FadeIn, FadeOut, EnterPage, ExitPage,
            EnterPopup, ExitPopup, FadeInPopup, FadeOutPopup, EnterRewardNavBar, ExitRewardNavBar, NextPageStepEnter,
            NextPageStepExit);

namespace {

using Kind = UIEnterExitAnimations::AnimationType;
using Row = UIEnterExitAnimations::AnimationData;

struct RunningExits {
    int count = 0;
};

bool IsFadeIn(Kind kind) {
    return kind == Kind::FadeIn || kind == Kind::FadeInPopup;
}

bool IsFadeOut(Kind kind) {
    return kind == Kind::FadeOut || kind == Kind::FadeOutPopup;
}

// The exits that page changes wait for. `ExitRewardNavBar` and `NextPageStepExit` are left out, so
// they run without holding anything up.
bool IsCountedExit(Kind kind) {
    return kind == Kind::ExitNavBar || kind == Kind::ExitPage || kind == Kind::ExitPopup || IsFadeOut(kind);
}

// A plain `FadeIn` has no entry, as its tween sets its own start at 0. `FadeInPopup` has one,
// which makes the popup transparent at once, even while a delay is still running.
std::optional<Kind> ExitToStartFrom(Kind kind) {
    switch (kind) {
        case Kind::EnterNavBar: return Kind::ExitNavBar;
        case Kind::EnterPage: return Kind::ExitPage;
        case Kind::EnterPopup: return Kind::ExitPopup;
        case Kind::FadeInPopup: return Kind::FadeOutPopup;
        case Kind::EnterRewardNavBar: return Kind::ExitRewardNavBar;
        case Kind::NextPageStepEnter: return Kind::NextPageStepExit;
        default: return std::nullopt;
    }
}

// Any other text, the empty one included, means that the row moves nothing.
std::optional<engine::Axis> AxisOf(const Row& row) {
    if (row.coordinateToMove == "x") return engine::Axis::X;
    if (row.coordinateToMove == "y") return engine::Axis::Y;
    return std::nullopt;
}

void SetAlphaOf(const SceneObject& object, float alpha) {
    if (const auto animations = object.GetComponent<UIEnterExitAnimations>()) animations->setAlpha(alpha);
}

engine::Tween Animate(SceneObject& object, const Row& row) {
    const auto fade = [&object](float alpha) { SetAlphaOf(object, alpha); };
    // A fade row with "x" and an `endPoint` of 0.6 fades between 0 and 0.6; with no coordinate it
    // uses 1. The coordinate serves only as a switch here, since a fade does not move.
    const float opaque = row.coordinateToMove.empty() ? 1 : row.endPoint;
    if (IsFadeIn(row.type)) return engine::TweenFromTo(object, 0, opaque, row.duration, fade);
    if (IsFadeOut(row.type)) return engine::TweenFromTo(object, opaque, 0, row.duration, fade);
    if (const auto axis = AxisOf(row)) return engine::TweenLocalPosition(object, *axis, row.endPoint, row.duration);
    return engine::TweenFromTo(object, 0, 0, row.duration, [](float) {});  // Nothing to move, but an exit must end.
}

/// Reaches a screen that has been hidden in the meantime too, or the count would never come down.
void ReportExitEnded(const SceneObject& object) {
    // The object's own component comes first. The parent is asked only when there is none, so one
    // end lowers the count once.
    auto listener = object.GetComponent<UIEnterExitAnimations>();
    if (!listener && object.Parent()) listener = object.Parent()->GetComponent<UIEnterExitAnimations>();
    if (listener) listener->OnTweenEnd();
}

}  // namespace

void UIEnterExitAnimations::AnimationData::Describe(engine::TypeBuilder<AnimationData>& type) {
    type.Field("type", &Row::type)
        .Field("endPoint", &Row::endPoint)
        .Field("duration", &Row::duration)
        .Field("coordinateToMove", &Row::coordinateToMove)
        .Field("delay", &Row::delay)
        .Field("easingType", &Row::easingType);
}

void UIEnterExitAnimations::Describe(engine::TypeBuilder<UIEnterExitAnimations>& type) {
    using Self = UIEnterExitAnimations;
    type.Field("objectsToMove", &Self::objectsToMove)
        .Field("animations", &Self::animations)
        .Method("StartEnterExitAnimation", &Self::StartEnterExitAnimation)
        .Method("StartEnterExitAnimationWithParameters", &Self::StartEnterExitAnimationWithParameters)
        .Method("ResetEnterExitAnimation", &Self::ResetEnterExitAnimation)
        .Method("StopRunningAnimations", &Self::StopRunningAnimations)
        .Method("ResetAnimationsCounter", &Self::ResetAnimationsCounter)
        .Method("OnTweenEnd", &Self::OnTweenEnd)
        .Method("setAlpha", &Self::setAlpha)
        .Method("EnablePlayerInput", &Self::EnablePlayerInput);
}

// Returned by reference, because the methods here write the shared count through it.
int& UIEnterExitAnimations::activeAnimationsCounter() {
    return engine::Shared<RunningExits>().count;
}

// The pointer leads into `animations`, so it must not be kept across a change to that list. Null
// when the kind has no row.
const Row* UIEnterExitAnimations::FindRow(AnimationType animType) const {
    const auto row = std::ranges::find(animations, animType, &Row::type);
    return row == animations.end() ? nullptr : &*row;
}

void UIEnterExitAnimations::StartEnterExitAnimation(AnimationType animType) {
    // Must come before the tweens: a slide starts from wherever the object is, so without this an
    // entrance would start from the object's last position. It does nothing when the exit has no
    // row.
    if (const auto exit = ExitToStartFrom(animType)) ResetEnterExitAnimation(*exit);
    const Row* row = FindRow(animType);
    if (!row) return;
    // Taking the extra delay also clears it, so the next plain start does not inherit it.
    const float delay = row->delay + std::exchange(additionalDelay, 0);
    for (const Ref<SceneObject>& object : objectsToMove) {
        if (!object) continue;
        const engine::Tween tween = Animate(*object, *row);
        tween.SetDelay(delay).SetEase(row->easingType).SetRealTime().SetGroup(engine::TweenGroup::Sprites);
        if (!IsCountedExit(animType)) continue;
        // Counted for each object: an exit with three visible parts adds 3 and needs three ends to
        // get back.
        if (object->IsActive()) ++activeAnimationsCounter();
        tween.OnComplete([object] { ReportExitEnded(*object); });
    }
}

void UIEnterExitAnimations::StartEnterExitAnimationWithParameters(AnimationType animType, float _additionalDelay) {
    additionalDelay = _additionalDelay;
    StartEnterExitAnimation(animType);
}

void UIEnterExitAnimations::ResetEnterExitAnimation(AnimationType animType) {
    const Row* row = FindRow(animType);
    if (!row) return;
    for (const Ref<SceneObject>& object : objectsToMove) {
        if (!object) continue;
        // Fades jump to 0 or 1. Slides rewrite only the row's own coordinate and leave the other
        // two as they are.
        if (IsFadeIn(animType) || IsFadeOut(animType)) {
            SetAlphaOf(*object, IsFadeIn(animType) ? 1 : 0);
        } else if (const auto axis = AxisOf(*row)) {
            engine::Vec3 position = object->LocalPosition();
            position[static_cast<int>(*axis)] = row->endPoint;
            object->SetLocalPosition(position);
        }
    }
}

void UIEnterExitAnimations::StopRunningAnimations() {
    for (const Ref<SceneObject>& object : objectsToMove) {
        if (object) engine::KillTweens(*object);
    }
    // The count is shared, so this clears it for all screens, not only for the exits of this one.
    ResetAnimationsCounter();
}

void UIEnterExitAnimations::setAlpha(float newAlpha) {
    // A visual goes before a nine-slice, and all its materials get the same alpha. With neither,
    // the call has no effect.
    if (const auto visual = GetComponent<engine::Visual>()) {
        for (int i = 0; i < visual->MaterialCount(); ++i) visual->OwnMaterial(i).color.a = newAlpha;
    } else if (const auto panel = GetComponent<UINineSlice>()) {
        panel->color.a = newAlpha;
        panel->ApplyParameters();
    }
}

// Only lifts the block on input after the wait. Setting `disableInputs` is up to whoever starts
// this.
engine::Task UIEnterExitAnimations::EnablePlayerInput(float duration) {
    co_await engine::Seconds(duration);
    UIManager::Instance()->disableInputs = false;
}

// The class only exposes these events by name and raises none of them itself.
void TweenAnimator::Describe(engine::TypeBuilder<TweenAnimator>& type) {
    type.Field("onStart", &TweenAnimator::onStart)
        .Field("onUpdate", &TweenAnimator::onUpdate)
        .Field("onComplete", &TweenAnimator::onComplete)
        .Field("onStart2", &TweenAnimator::onStart2)
        .Field("onUpdate2", &TweenAnimator::onUpdate2)
        .Field("onComplete2", &TweenAnimator::onComplete2);
}
