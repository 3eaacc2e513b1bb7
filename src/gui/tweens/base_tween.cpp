/*
 * Keeps one tween per component, built through CreateSpecificTween when first needed and passed on
 * to the component's events. The play methods reuse that handle; to pick up changed fields it must
 * be dropped and built anew.
 */
#include "gui/tweens/base_tween.h"

#include "engine/engine.h"

namespace Brindlewick::Tween::Runtime {

void BaseTween::Describe(engine::TypeBuilder<BaseTween>& type) {
    type.Field("OnComplete", &BaseTween::OnComplete)
        .Field("OnPlay", &BaseTween::OnPlay)
        .Field("OnPause", &BaseTween::OnPause)
        .Field("OnUpdate", &BaseTween::OnUpdate)
        .Field("OnRewind", &BaseTween::OnRewind)
        .Field("OnStepComplete", &BaseTween::OnStepComplete)
        .Field("OnKill", &BaseTween::OnKill)
        .Field("_tweenSettings", &BaseTween::_tweenSettings)
        .Method("PlayTweenForward", engine::Overload<>(&BaseTween::PlayTweenForward))
        .Method("PlayTweenForwardForced", &BaseTween::PlayTweenForwardForced)
        .Method("PlayTweenBackwards", engine::Overload<>(&BaseTween::PlayTweenBackwards))
        .Method("PlayTweenBackwardsForced", &BaseTween::PlayTweenBackwardsForced)
        .Method("RecreateTweenAndPlayForward", &BaseTween::RecreateTweenAndPlayForward)
        .Method("TogglePause", &BaseTween::TogglePause)
        .Method("PauseTween", &BaseTween::PauseTween);
}

void BaseTween::OnEnable() {
    // Forced, so enabling restarts the tween even when AutoRestart is off.
    if (_tweenSettings.PlayOnEnable()) PlayTweenForward(true);
}

void BaseTween::OnDestroy() {
    DropTween();
}

engine::Tween BaseTween::Tween() {
    if (!_tween) CreateTween();
    // With nothing to animate _tween stays unset, so the next call tries to build again.
    return _tween.value_or(engine::Tween());
}

void BaseTween::RecreateTweenAndPlayForward() {
    DropTween();
    PlayTweenForward(true);
}

void BaseTween::TogglePause() {
    if (_tween) _tween->TogglePause();
}

void BaseTween::PauseTween() {
    if (_tween) _tween->Pause();
}

// Unforced, a playing tween is left alone, and one at rest restarts only with AutoRestart. One
// paused halfway then starts over instead of resuming.
void BaseTween::PlayTweenForward(bool force) {
    if (!_tween) {
        Tween().PlayForward();
    } else if (force || (_tweenSettings.AutoRestart() && !_tween->IsPlaying())) {
        _tween->Restart();
    }
}

void BaseTween::PlayTweenBackwards(bool force) {
    if (force || !Tween().IsPlaying()) Tween().PlayBackwards();
}

void BaseTween::CreateTween() {
    DropTween();
    // Paused before the callbacks are attached, so this first pause raises no OnPause.
    const engine::Tween tween = CreateSpecificTween().Pause();
    if (!tween.IsAlive()) return;

    // The tween belongs to its target, and a component that was never active goes without an `OnDestroy`.
    const auto raise = [self = engine::Ref(*this)](engine::Event<> BaseTween::*event) {
        return [self, event] {
            if (self) (*self.*event).Invoke();
        };
    };
    _tween = tween.OnComplete(raise(&BaseTween::OnComplete))
                 .OnKill(raise(&BaseTween::OnKill))
                 .OnPause(raise(&BaseTween::OnPause))
                 .OnPlay(raise(&BaseTween::OnPlay))
                 .OnRewind(raise(&BaseTween::OnRewind))
                 .OnStepComplete(raise(&BaseTween::OnStepComplete))
                 .OnUpdate(raise(&BaseTween::OnUpdate));
}

// The handle is emptied before the kill, so an OnKill listener that plays again builds a new tween
// instead of reaching for the dying one.
void BaseTween::DropTween() {
    if (const auto dropped = std::exchange(_tween, std::nullopt)) dropped->Kill();
}

}  // namespace Brindlewick::Tween::Runtime
