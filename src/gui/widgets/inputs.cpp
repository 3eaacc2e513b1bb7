/*
 * Turns touches, taps and calls into values, and raises an event when a value is set or reached.
 * The stick maps a touch to a point in the unit circle and moves its handle there. The slider
 * toggle plays one stored tween forwards or backwards and changes its value on arrival, while the
 * switch changes its value first and fades its graphics afterwards.
 */
#include "gui/widgets/inputs.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/engine.h"

using namespace engine;

namespace Brindlewick::Gui::Runtime::Utils {
namespace {

constexpr float kSwitchFadeSeconds = 0.1f;

}  // namespace

ENGINE_TYPE(Joystick);
ENGINE_TYPE(SliderToggle);
ENGINE_TYPE(Switch);
ENGINE_ENUM(Switch::SwitchTransition, None, Fade);

Joystick::Joystick() {
    pressedScale = 1;
}

void Joystick::Describe(TypeBuilder<Joystick>& type) {
    type.Base<Control>()
        .Field("_handleRectTransform", &Joystick::_handleRectTransform)
        .Field("_minValue", &Joystick::_minValue)
        .Field("_maxValue", &Joystick::_maxValue)
        .Field("_currentValue", &Joystick::_currentValue)
        .Field("_canvasGroup", &Joystick::_canvasGroup)
        .Field("_onValueChanged", &Joystick::_onValueChanged)
        .Method("SetCurrentValue", &Joystick::SetCurrentValue)
        .Method("Toggle", &Joystick::Toggle);
}

void Joystick::OnEnable() {
    if (!_canvasGroup) _canvasGroup = Owner().GetOrAddComponent<UiGroup>();
    _handleContainerRectTransform = _handleRectTransform ? _handleRectTransform->ParentRect() : nullptr;
    // The radius must be known before the first drag, since a radius of 0 makes `OnDrag` return.
    OnRectResized();
}

void Joystick::OnRectResized() {
    const Vec2 size = OwnRect().Size();
    // Half the shorter side: a 200 by 120 rectangle gives 60.
    _radius = std::abs(std::min(size.x, size.y) / 2);
}

void Joystick::OnPointerDown(const PointerEvent& event) {
    Control::OnPointerDown(event);
    OnDrag(event);
}

void Joystick::OnDrag(const PointerEvent& event) {
    if (!IsInteractable() || !_handleContainerRectTransform || _radius == 0) return;
    if (const auto point = _handleContainerRectTransform->ScreenToLocal(event.position)) {
        // The limits apply to each axis, and the circle comes afterwards. With radius 60, a touch
        // at (90, 30) gives (1.5, 0.5), is clamped to (1, 0.5) and ends near (0.89, 0.45).
        SetCurrentValue(glm::clamp(*point / _radius, _minValue, _maxValue));
    }
}

// Direct callers bypass `_minValue` and `_maxValue`; only the unit circle limits them. The event
// is raised on each call, even for an unchanged value.
void Joystick::SetCurrentValue(Vec2 value) {
    _currentValue = glm::length(value) > 1 ? Normalized(value) : value;
    _handleRectTransform->Owner().SetLocalPosition({_currentValue * _radius, 0});
    _onValueChanged.Invoke(_currentValue);
}

void Joystick::Toggle(bool show) {
    _canvasGroup->SetShown(show);
}

void SliderToggle::Describe(TypeBuilder<SliderToggle>& type) {
    type.Field("_slider", &SliderToggle::_slider)
        .Field("_snapping", &SliderToggle::_snapping)
        .Field("_duration", &SliderToggle::_duration)
        .Field("_ease", &SliderToggle::_ease)
        .Field("_onValueChanged", &SliderToggle::_onValueChanged)
        .Method("SetIsOn", &SliderToggle::SetIsOn)
        .Method("Slide", &SliderToggle::Slide)
        .Method("OnSlidingAnimationComplete", &SliderToggle::OnSlidingAnimationComplete);
}

void SliderToggle::SetIsOn(bool value) {
    _isOn = value;
    // Later calls change only the flag, without an event, because the tween's two ends were fixed
    // by the first.
    if (_startedOn.has_value()) return;
    _startedOn = value;
    if (!_slider) _slider = GetComponent<Slider>();
    _slider->SetValue(value ? 1 : 0);

    // The tween may finish after the component is gone, so the callback tests its reference first.
    const auto arrive = [self = Ref(*this)] {
        if (self) self->OnSlidingAnimationComplete();
    };
    // The tween runs from the starting end to the opposite one. It must survive completion to be
    // played back, so auto-kill is off, and it waits paused for `Slide`.
    _tween = TweenProperty(*_slider, &Slider::Value, &Slider::SetValue, value ? 0.0f : 1.0f, _duration)
                 .SetSnapping(_snapping)
                 .SetEase(_ease)
                 .OnComplete(arrive)
                 .OnRewind(arrive)
                 .SetAutoKill(false)
                 .Pause();
}

void SliderToggle::Slide() {
    // Forward leaves the starting state and backward returns to it. Started on, the first slide
    // runs from 1 to 0 and turns the value off; the next rewinds to 1 and turns it on.
    _startedOn == _isOn ? _tween.PlayForward() : _tween.PlayBackwards();
}

void SliderToggle::OnSlidingAnimationComplete() {
    // The value is flipped, not read from the slider, so this must run once per arrival.
    _isOn = !_isOn;
    _onValueChanged.Invoke(_isOn);
}

void Switch::Describe(TypeBuilder<Switch>& type) {
    type.Base<Control>()
        .Field("switchTransition", &Switch::switchTransition)
        .Field("onGraphic", &Switch::onGraphic)
        .Field("offGraphic", &Switch::offGraphic)
        .Field("onValueChanged", &Switch::onValueChanged)
        .Field("m_IsOn", &Switch::m_IsOn, &Switch::OnAnimated)
        .Method("Set", Overload<bool>(&Switch::Set))
        .Method("SetQuietly", &Switch::SetQuietly)
        .Method("OnSubmit", &Switch::OnSubmit);
}

void Switch::OnSubmit() {
    if (AcceptClick()) Set(!m_IsOn);
}

void Switch::Set(bool value, bool sendCallback) {
    // An equal value ends here, with no fade and no event.
    if (value == m_IsOn) return;
    m_IsOn = value;
    PlayEffect(switchTransition == SwitchTransition::None);
    if (sendCallback) onValueChanged.Invoke(value);
}

void Switch::PlayEffect(bool instant) {
    const float seconds = instant ? 0 : kSwitchFadeSeconds;
    if (onGraphic) onGraphic->FadeTo(m_IsOn ? 1 : 0, seconds);
    if (offGraphic) offGraphic->FadeTo(m_IsOn ? 0 : 1, seconds);
}

/// A clip writes the field itself: where the graphic disagrees with it, the change is made again the proper way.
void Switch::OnAnimated() {
    if (!onGraphic) return;
    const bool looksOff = Approximately(onGraphic->FadeAlpha(), 0);
    // Both true means the field says on while the graphic is still transparent; both false is the
    // reverse. Unequal values mean that they agree.
    if (looksOff != m_IsOn) return;
    // The old value is put back first, or `Set` would see no change and return without fading or
    // raising the event.
    m_IsOn = !looksOff;
    Set(looksOff);
}

}  // namespace Brindlewick::Gui::Runtime::Utils
