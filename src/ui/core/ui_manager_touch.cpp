/*
 * Turns each frame's touches into button presses and scroller movement. A touch's finger id picks
 * a Finger record, which remembers the button and the scroller taken at Began, so that later
 * phases act on those and not on whatever lies under the finger by then. The two are chosen
 * separately, and one finger can hold both until a drag takes the button away from it. Input
 * layers settle overlaps in both searches. Scrollers are stepped before the frame's touches are
 * read, so an offset set by a finger reaches the content at the next step.
 */
#include <algorithm>

#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_scroller.h"

using engine::Ref;
using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;
using State = UIButton::StateType;

namespace {

constexpr float kDragThresholdPixels = 10;

// The two switches are shared by all buttons, so whoever turns them off has to turn them on again.
void AllowButtonSignals(bool allowed) {
    UIButton::enablePressSignals() = UIButton::enableReleaseSignals() = allowed;
}

}  // namespace

UIManager::Finger* UIManager::FingerOf(const Touch& touch) {
    return touch.fingerId >= 0 && touch.fingerId < std::ssize(fingers) ? &fingers[touch.fingerId] : nullptr;
}

Vec2 UIManager::AlongCamera(engine::Vec3 world) const {
    return uiCamera->Owner().DirectionToLocal(world);
}

// Both points must be in the camera's axes before they are subtracted: `localPosition` is a result
// of AlongCamera, not a world point.
bool UIManager::IsInView(const UIScroller& scroller, Vec2 localPosition) const {
    return scroller.ScrollArea().Contains(localPosition - AlongCamera(scroller.Owner().Position()));
}

// Buttons

Ref<UIButton> UIManager::GetButton(Vec2 screenPosition) {
    const engine::Vec3 point = ScreenToWorld({screenPosition, 0});
    const int hits = engine::Physics2D().OverlapPoint(point, buttonsBuffer, uiLayers);
    Ref<UIButton> best;
    for (const Ref<engine::Collider2D>& collider : std::span(buttonsBuffer).first(hits)) {
        const Ref<UIButton> button = collider->GetComponent<UIButton>();
        if (!button) continue;
        const Ref<UIScroller> scroller = button->Owner().GetComponentInParent<UIScroller>();
        // A collider scrolled out of its scroller's view can still be hit, so the point must also
        // lie within that view.
        if (scroller && !IsInView(*scroller, AlongCamera(point))) continue;
        // On equal layers the first hit stays.
        if (!best || button->inputLayer > best->inputLayer) best = button;
    }
    return best;
}

bool UIManager::IsButtonUnder(Vec2 screenPosition) {
    return static_cast<bool>(GetButton(screenPosition));
}

void UIManager::UpdateButtons() {
    if (disableInputs) return;
    for (const Touch& touch : engine::Input().Touches()) {
        Finger* finger = FingerOf(touch);
        if (!finger || !uiCamera) continue;
        // A button hidden or disabled while held is dropped without a change of state, and the
        // finger's release then does nothing to it.
        if (finger->button && (!finger->button->Owner().IsActive() || finger->button->State() == State::Disabled)) {
            finger->button = nullptr;
        }
        if (touch.phase == TouchPhase::Began) {
            PressButton(*finger, touch);
        } else if (!touch.IsDown()) {
            ReleaseButton(*finger, touch);
        } else {
            continue;  // A finger that slides off a button keeps it pressed.
        }
        // Once one touch has begun or ended, the others in this frame still change button states,
        // but with signals off.
        AllowButtonSignals(false);
    }
    AllowButtonSignals(true);
}

void UIManager::PressButton(Finger& finger, const Touch& touch) {
    const Ref<UIButton> button = GetButton(touch.position);
    if (!button) return;
    const Ref<UIScroller> scroller = finger.scroller;
    // SetIsDragging lowers the layers of a scroller's own buttons, so this turns away a press on
    // moving content while buttons on higher layers still work.
    if (scroller && scroller->IsDragging() && button->inputLayer < scroller->InputLayer()) return;
    button->mouseOrTouchPosition = touch.position;
    button->touchFingerId = touch.fingerId;
    button->SetState(State::Pressed);
    finger.button = button;
}

void UIManager::ReleaseButton(Finger& finger, const Touch& touch) {
    // The finger lets go before any state changes, so handlers find it already free.
    const Ref<UIButton> button = std::exchange(finger.button, nullptr);
    if (!button) return;
    button->mouseOrTouchPosition = touch.position;
    // Only a touch that ends on the button passes through MouseOver. One that is cancelled or ends
    // elsewhere goes straight to Normal.
    if (touch.phase == TouchPhase::Ended && button->Contains(ScreenToWorld({touch.position, 0}))) {
        button->SetState(State::MouseOver);
    }
    // Checked again because the change to MouseOver may have destroyed or disabled the button.
    if (button && button->State() != State::Disabled) button->SetState(State::Normal);
}

// Scrollers

Ref<UIScroller> UIManager::GetScroller(Vec2 localPosition, Vec2 screenPosition) {
    const Ref<UIButton> button = GetButton(screenPosition);
    const Ref<UIScroller> buttonsScroller = button ? button->Owner().GetComponentInParent<UIScroller>() : nullptr;
    Ref<UIScroller> best;
    for (UIScroller& scroller : scrollers) {
        if (!(scroller.ScrollX() || scroller.ScrollY()) || !IsInView(scroller, localPosition)) continue;
        // A button blocks scrollers on its own layer or below, except the one it sits in. With a
        // button on layer 5, another scroller needs layer 6 to be taken.
        if (button && buttonsScroller != &scroller && scroller.InputLayer() <= button->inputLayer) continue;
        if (!best || scroller.InputLayer() > best->InputLayer()) best = scroller;
    }
    return best;
}

void UIManager::UpdateScrollers() {
    for (UIScroller& scroller : scrollers) {
        const auto holds = [&](const Finger& finger) { return finger.scroller == &scroller; };
        // The flag holds the springs back while a finger drags, so they do not pull against it.
        scroller.UpdateScroller(uiTimeSource.DeltaTime(), scroller.IsDragging() && std::ranges::any_of(fingers, holds));
    }
    for (const Touch& touch : engine::Input().Touches()) {
        Finger* finger = FingerOf(touch);
        if (!finger) continue;
        if (finger->scroller && !finger->scroller->Owner().IsActive()) finger->scroller = nullptr;
        if (touch.phase == TouchPhase::Began) {
            GrabScroller(*finger, touch);
        } else if (!finger->scroller) {
            continue;
        } else if (touch.phase == TouchPhase::Moved) {
            DragScroller(*finger, touch);
        } else if (touch.phase == TouchPhase::Stationary) {
            finger->scroller->SetOffsetVelocity({});
        } else {
            ReleaseScroller(*finger, touch);
        }
    }
}

void UIManager::GrabScroller(Finger& finger, const Touch& touch) {
    const Ref<UIScroller> scroller = GetScroller(AlongCamera(ScreenToWorld({touch.position, 0})), touch.position);
    if (!scroller) return;
    // Touching content that is still coasting stops it. The drag itself starts only in
    // DragScroller, past the threshold.
    scroller->SetOffsetVelocity({});
    finger.scroller = scroller;
    finger.lastDelta = finger.totalDelta = {};
    finger.previousPosition = touch.position;
}

void UIManager::DragScroller(Finger& finger, const Touch& touch) {
    const Vec2 pixels = touch.position - std::exchange(finger.previousPosition, touch.position);
    // ScreenToWorld takes a point, not a distance, so the world position of the viewport's origin
    // is subtracted to leave the movement alone.
    finger.lastDelta = AlongCamera(ScreenToWorld({pixels, 0}) - uiCamera->ViewportToWorld({}));
    finger.totalDelta += finger.lastDelta;
    // The total is the net movement, so going out and back cancels. At 100 pixels per unit the
    // threshold is 0.1 units.
    const bool pastThreshold = glm::length(finger.totalDelta) > kDragThresholdPixels / pixelsPerUnit;

    UIScroller& scroller = *finger.scroller;
    if (!scroller.IsDragging()) {
        // The movement that crosses the threshold is not applied, so the content starts from rest
        // under the finger.
        scroller.SetIsDragging(pastThreshold);
        return;
    }
    scroller.SetOffset(scroller.Offset() + finger.lastDelta);
    // Going to Normal without MouseOver lets the button go as if the finger had left it.
    if (pastThreshold && finger.button) std::exchange(finger.button, nullptr)->SetState(State::Normal);
}

void UIManager::ReleaseScroller(Finger& finger, const Touch& touch) {
    UIScroller& scroller = *std::exchange(finger.scroller, nullptr);
    // The last movement becomes a speed: 0.1 units in 0.02 seconds gives 5 units a second, times
    // `inputVelMult`. The check avoids dividing by zero while the time source stands still.
    if (const float dt = uiTimeSource.DeltaTime(); dt > 0) {
        scroller.SetOffsetVelocity(scroller.OffsetVelocity() + finger.lastDelta / dt * scroller.inputVelMult);
    }
    // Has to be asked before the flag is cleared, since a touch that never became a drag counts as
    // a click.
    if (!scroller.IsDragging()) scroller.onClickEvent.Invoke(touch.position);
    scroller.SetIsDragging(false);
}
