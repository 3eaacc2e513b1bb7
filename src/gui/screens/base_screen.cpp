/*
 * Runs a screen's way in and out as a small state machine over two shared flags, active and
 * transitioning. A request passes its guard, the begin step raises its event, the children are
 * told, and the finish step runs at once or when a tween reports its end through FinishAt. While
 * transitioning is set, both directions are refused, so each begin is followed by its own finish
 * before another can start.
 */
#include "gui/screens/base_screen.h"

#include "engine/canvas/canvas.h"
#include "engine/engine.h"
#include "gui/tweens/base_tween.h"

using namespace engine;

namespace Brindlewick::Gui::Runtime {

namespace {

/// One that stands at its start, as after a screen was shown without it, would never report a rewind.
bool HasWayBack(const engine::Tween& tween) {
    return tween.IsPlaying() || tween.IsComplete();
}

}  // namespace

ENGINE_TYPE(SimpleScreen);

void BaseScreen::Describe(TypeBuilder<BaseScreen>& type) {
    type.Field("_setActive", &BaseScreen::_setActive)
        .Field("_onBeginTransitionIn", &BaseScreen::_onBeginTransitionIn)
        .Field("_onFinishTransitionIn", &BaseScreen::_onFinishTransitionIn)
        .Field("_onBeginTransitionOut", &BaseScreen::_onBeginTransitionOut)
        .Field("_onFinishTransitionOut", &BaseScreen::_onFinishTransitionOut)
        .Field("_canvas", &BaseScreen::_canvas)
        .Field("_graphicRaycaster", &BaseScreen::_graphicRaycaster)
        .Field("_reverseTween", &BaseScreen::_reverseTween)
        .Field("_transitionInTween", &BaseScreen::_transitionInTween)
        .Field("_transitionOutTween", &BaseScreen::_transitionOutTween)
        .Field("_childScreens", &BaseScreen::_childScreens)
        .Method("Show", &BaseScreen::Show)
        .Method("Hide", &BaseScreen::Hide)
        .Method("Toggle", &BaseScreen::Toggle)
        .Method("ShowWithOptions", &BaseScreen::ShowWithOptions)
        .Method("HideWithOptions", &BaseScreen::HideWithOptions)
        .Method("ToggleWithOptions", &BaseScreen::ToggleWithOptions);
}

// Runs on each enable, but ShowWithOptions ignores it if the screen is already active.
void BaseScreen::OnEnable() {
    if (_setActive) ShowWithOptions(true);
}

void BaseScreen::ShowWithOptions(bool bypassAnimation) {
    // BeginTransitionIn stands last because it changes state: the flags must refuse first, or a
    // dropped request would still switch the canvas on.
    if (active || transitioning || !BeginTransitionIn()) return;
    for (const Ref<BaseScreen>& child : _childScreens) child->Show();

    if (bypassAnimation || !_transitionInTween) {
        FinishTransitionIn();
    } else {
        FinishAt(_transitionInTween->OnComplete, &BaseScreen::FinishTransitionIn);
    }
}

void BaseScreen::HideWithOptions(bool bypassAnimation) {
    if (!active || transitioning) return;
    BeginTransitionOut();
    for (const Ref<BaseScreen>& child : _childScreens) child->Hide();

    const bool reverses = _reverseTween && _transitionInTween;
    // Asked only after BeginTransitionOut, whose event may have set the tween going backwards. A
    // tween still resting at its start counts as no animation, and the screen then finishes at
    // once instead of waiting for a rewind that never comes.
    const bool animates = reverses ? HasWayBack(_transitionInTween->Tween()) : static_cast<bool>(_transitionOutTween);
    if (bypassAnimation || !animates) {
        FinishTransitionOut();
    } else {
        FinishAt(reverses ? _transitionInTween->OnRewind : _transitionOutTween->OnComplete,
                 &BaseScreen::FinishTransitionOut);
    }
}

// In the middle of a transition active is false both ways, so this picks Show, which is then
// dropped.
void BaseScreen::ToggleWithOptions(bool bypassAnimation) {
    active ? HideWithOptions(bypassAnimation) : ShowWithOptions(bypassAnimation);
}

bool BaseScreen::BeginTransitionIn() {
    transitioning = true;
    SwitchCanvas(true);
    _onBeginTransitionIn.Invoke(*this);
    return true;
}

// The flags change before the event, so a listener may call Hide straight away; with transitioning
// still set it would be ignored.
void BaseScreen::FinishTransitionIn() {
    active = true;
    transitioning = false;
    _onFinishTransitionIn.Invoke(*this);
}

void BaseScreen::BeginTransitionOut() {
    active = false;
    transitioning = true;
    _onBeginTransitionOut.Invoke(*this);
}

// The canvas goes off before the event. If a listener shows the screen again, the canvas it
// switches on stays on.
void BaseScreen::FinishTransitionOut() {
    transitioning = false;
    SwitchCanvas(false);
    _onFinishTransitionOut.Invoke(*this);
}

// Waits for a single end: the listener removes itself, or a later replay of the tween would finish
// the screen again. The member pointer still dispatches virtually, so overrides of the finish
// steps run.
void BaseScreen::FinishAt(Event<>& tweenEnd, void (BaseScreen::*finish)()) {
    tweenEnd.AddListener(*this, [this, &tweenEnd, finish] {
        tweenEnd.RemoveListeners(*this);
        if (transitioning) (this->*finish)();
    });
}

void BaseScreen::SwitchCanvas(bool on) {
    _canvas->SetEnabled(on);
    if (_graphicRaycaster) _graphicRaycaster->SetTakesInput(on);
}

}  // namespace Brindlewick::Gui::Runtime
