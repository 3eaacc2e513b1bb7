#pragma once

#include <optional>

#include "engine/canvas/controls.h"
#include "engine/tween/tween.h"

namespace engine {
class UiGroup;
}

namespace Brindlewick::Gui::Runtime::Utils {

/// An on-screen stick with a value in the unit circle. It stays where the finger left it.
class Joystick : public engine::Control, public engine::DragHandler {
public:
    using JoystickEvent = engine::Event<engine::Vec2>;

    Joystick();
    static void Describe(engine::TypeBuilder<Joystick>& type);

    void OnEnable() override;
    void OnRectResized() override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnDragPrepare(engine::PointerEvent& event) override { event.useDragThreshold = false; }
    void OnDrag(const engine::PointerEvent& event) override;

    engine::Vec2 CurrentValue() const { return _currentValue; }
    void SetCurrentValue(engine::Vec2 value);
    JoystickEvent& OnValueChanged() { return _onValueChanged; }
    void Toggle(bool show);

private:
    engine::Ref<engine::UiRect> _handleRectTransform;
    engine::Vec2 _minValue{-1, -1}, _maxValue{1, 1};
    engine::Vec2 _currentValue;
    engine::Ref<engine::UiGroup> _canvasGroup;
    JoystickEvent _onValueChanged;

    float _radius = 0;
    engine::Ref<engine::UiRect> _handleContainerRectTransform;
};

/// An on/off switch drawn as a slider that glides between its ends.
class SliderToggle : public engine::Component {
public:
    using SliderToggleValueChanged = engine::Event<bool>;

    static void Describe(engine::TypeBuilder<SliderToggle>& type);

    bool IsOn() const { return _isOn; }
    /// Only the first call places the slider, and `Slide` does nothing before it.
    void SetIsOn(bool value);
    /// The value changes when the slider arrives.
    void Slide();
    void OnSlidingAnimationComplete();
    SliderToggleValueChanged& OnValueChanged() { return _onValueChanged; }

private:
    engine::Ref<engine::Slider> _slider;  ///< By default, the one on the same object.
    bool _snapping = false;
    float _duration = 0;
    engine::Ease _ease = engine::Ease::Unset;
    SliderToggleValueChanged _onValueChanged;

    bool _isOn = false;
    std::optional<bool> _startedOn;
    engine::Tween _tween;
};

/// An on/off control whose two graphics cross-fade.
class Switch : public engine::Control {
public:
    enum class SwitchTransition { None, Fade };
    using SwitchEvent = engine::Event<bool>;

    static void Describe(engine::TypeBuilder<Switch>& type);

    void OnEnable() override { PlayEffect(true); }
    void OnFirstFrame() override { PlayEffect(true); }
    void OnClick(const engine::PointerEvent&) override { OnSubmit(); }
    /// Does what a tap does.
    void OnSubmit();

    bool isOn() const { return m_IsOn; }
    void Set(bool value) { Set(value, true); }
    void Set(bool value, bool sendCallback);
    void SetQuietly(bool value) { Set(value, false); }

    SwitchTransition switchTransition = SwitchTransition::Fade;
    engine::Ref<engine::Graphic> onGraphic, offGraphic;
    SwitchEvent onValueChanged;

private:
    void PlayEffect(bool instant);
    void OnAnimated();

    bool m_IsOn = false;
};

}  // namespace Brindlewick::Gui::Runtime::Utils
