#pragma once

#include "core/collections/intrusive_list.h"
#include "core/objects/signal.h"

/// A button of the sprite UI; it needs a 2D collider on its object. It shows one object for each state, and announces
/// each change with a signal that carries the button. A finger lifted inside gives the release and then the mouse-out.
class UIButton : public IntrusiveListNode<UIButton> {
public:
    enum class StateType { Normal, MouseOver, Pressed, Disabled };

    /// Pixels.
    struct Margins {
        static void Describe(engine::TypeBuilder<Margins>& type);
        int left = 0, right = 0, top = 0, bottom = 0;
    };

    static void Describe(engine::TypeBuilder<UIButton>& type);

    /// The manager turns these off after a frame's first touch, so that two fingers can't set two things off at once.
    static bool& enablePressSignals();
    static bool& enableReleaseSignals();

    StateType State() const { return state; }
    /// The signal's handlers still see the old state. If one of them sets another, that one stands.
    void SetState(StateType value);
    bool Contains(engine::Vec3 worldPoint) const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Ref<engine::SceneObject> normal, onHover, onPressed, disabled;  ///< States may share an object.
    Margins resizeOffset;                                                   ///< Around a text that resizes the button,
    engine::Vec2 minSize;  ///< and the least size in pixels that it gives it.
    int inputLayer = 0;    ///< Of overlapping buttons, the highest gets the touch.

    Qel::Core::Signal onPressedEvent, onReleaseEvent, onReleaseOutsideEvent;
    Qel::Core::Signal onMouseOverEvent, onMouseOutEvent, onEnableEvent, onDisableEvent;

    engine::Vec2 mouseOrTouchPosition;  ///< Pixels, of the last press or release.
    int touchFingerId = -1;
    /// With these cleared, the button signals even when it is not the frame's first.
    bool shouldDisablePressSignal = true, shouldDisableReleaseSignal = true;

private:
    Qel::Core::Signal* SignalFor(StateType to);
    void ShowState();

    StateType state = StateType::Disabled;
    unsigned inStateChange = 0;  ///< Counts the changes begun.
};
