#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "framework/bindings/tween_settings.h"

namespace Brindlewick::Tween::Runtime {

/// Lets a scene animate one value without code. The tween is built at first need and then replayed, so it keeps the
/// start value of its first play; with `_autoKill` it plays once for each build.
class BaseTween : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BaseTween>& type);

    void OnEnable() override;
    void OnDestroy() override;

    /// Builds it, at rest, if need be. Empty without a target.
    engine::Tween Tween();

    /// Starts a new tween, and restarts one at rest if the settings say so.
    void PlayTweenForward() { PlayTweenForward(false); }
    /// Always plays from the start.
    void PlayTweenForwardForced() { PlayTweenForward(true); }
    /// Leaves a playing tween alone.
    void PlayTweenBackwards() { PlayTweenBackwards(false); }
    void PlayTweenBackwardsForced() { PlayTweenBackwards(true); }
    /// Plays from where the target is now, with the fields as they are now.
    void RecreateTweenAndPlayForward();
    void TogglePause();
    void PauseTween();

    engine::Event<> OnComplete, OnPlay, OnPause, OnUpdate, OnRewind, OnStepComplete, OnKill;

protected:
    /// An empty handle when there is nothing to animate.
    virtual engine::Tween CreateSpecificTween() = 0;
    virtual void PlayTweenForward(bool force);
    virtual void PlayTweenBackwards(bool force);
    /// Replaces the current tween, if any.
    void CreateTween();

    TweenSettings _tweenSettings;

private:
    void DropTween();

    std::optional<engine::Tween> _tween;  ///< Stays set when the tween dies, so that it is not built again.
};

}  // namespace Brindlewick::Tween::Runtime
