#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Canvas;
}
namespace Brindlewick::Tween::Runtime {
class BaseTween;
}

namespace Brindlewick::Gui::Runtime {

class BaseScreen;
using NavigationEventHandler = engine::Event<engine::Ref<BaseScreen>>;

/// A canvas that comes and goes with a transition. The scene starts the tweens from the begin events; the screen only
/// waits for their end, and drops every request until then. One that starts hidden has its canvas disabled.
class BaseScreen : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BaseScreen>& type);

    void OnEnable() override;

    /// Fully shown.
    bool IsActive() const { return active; }
    bool IsTransitioning() const { return transitioning; }
    virtual bool IsPersistent() const { return false; }

    void Show() { ShowWithOptions(false); }
    void Hide() { HideWithOptions(false); }
    void Toggle() { ToggleWithOptions(false); }
    /// Child screens animate either way.
    void ShowWithOptions(bool bypassAnimation);
    void HideWithOptions(bool bypassAnimation);
    void ToggleWithOptions(bool bypassAnimation);

    NavigationEventHandler& OnBeginTransitionIn() { return _onBeginTransitionIn; }
    NavigationEventHandler& OnFinishTransitionIn() { return _onFinishTransitionIn; }
    NavigationEventHandler& OnBeginTransitionOut() { return _onBeginTransitionOut; }
    NavigationEventHandler& OnFinishTransitionOut() { return _onFinishTransitionOut; }

protected:
    /// False refuses to show.
    virtual bool BeginTransitionIn();
    virtual void FinishTransitionIn();
    virtual void BeginTransitionOut();
    virtual void FinishTransitionOut();

    bool active = false;
    bool transitioning = false;

private:
    void FinishAt(engine::Event<>& tweenEnd, void (BaseScreen::*finish)());
    void SwitchCanvas(bool on);

    bool _setActive = false;  ///< Shows at once whenever it is enabled.
    NavigationEventHandler _onBeginTransitionIn, _onFinishTransitionIn, _onBeginTransitionOut, _onFinishTransitionOut;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::Canvas> _graphicRaycaster;  ///< Optional: a canvas that takes input only while this shows.
    bool _reverseTween = false;                     ///< It leaves by the in-tween played backwards.
    engine::Ref<Tween::Runtime::BaseTween> _transitionInTween, _transitionOutTween;
    std::vector<engine::Ref<BaseScreen>> _childScreens;
};

class SimpleScreen : public BaseScreen {};

}  // namespace Brindlewick::Gui::Runtime
