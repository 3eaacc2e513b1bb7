/*
 * Implements the controls that answer pointer events: buttons, toggles, sliders, scrollbars and a
 * bare trigger. The shared base tracks the press and derives its animation from the time of the
 * last change, so nothing has to be updated each frame. Clicks pass through one common check
 * before a button or toggle acts on them. Track controls turn a finger's position into a fraction
 * of the track, let the subclass make a value of it, constrain that, and show it by moving
 * anchors. Setters named "Quietly" change state without raising the event.
 */
#include "engine/canvas/controls.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/reflection/describe.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/shared.h"

namespace engine {
namespace {

constexpr float kDipSeconds = 0.05f;
// By then the decay has left under 1% of the depth (exp(-11 * 0.45) is about 0.007), so the cut to
// 0 is not seen.
constexpr float kReboundSeconds = 0.45f;
constexpr float kReboundDecayPerSecond = 11;
constexpr float kReboundRadiansPerSecond = 28;
constexpr float kToggleFadeSeconds = 0.1f;

}  // namespace

ENGINE_TYPE(Button);
ENGINE_TYPE(Toggle);
ENGINE_TYPE(Slider);
ENGINE_TYPE(Scrollbar);
ENGINE_TYPE(PointerTrigger);

void Control::Describe(TypeBuilder<Control>& type) {
    type.Field("interactable", &Control::interactable)
        .Field("silent", &Control::silent)
        .Field("touchMargin", &Control::touchMargin)
        .Field("pressedScale", &Control::pressedScale)
        .Field("pressedTint", &Control::pressedTint)
        .Field("disabledTint", &Control::disabledTint)
        .Method("SetInteractable", &Control::SetInteractable);
}

bool Control::IsInteractable() const {
    return interactable && UiGroup::AllowInteraction(Owner());
}

void Control::OnDisable() {
    // Set directly, because SetPressed would start a rebound. An infinitely old change gives a
    // depth of 0, so the control comes back at rest.
    pressed = false;
    changedAt = -kInfinity;
}

void Control::OnPointerDown(const PointerEvent&) {
    // A control that refuses input never dips, as its press is recorded as false.
    SetPressed(IsInteractable());
}

void Control::OnPointerUp(const PointerEvent&) {
    SetPressed(false);
}

bool Control::CatchesTouch(Vec2 localPoint) const {
    // Shrinking by negative insets enlarges: a margin of 10 on the left moves that edge 10
    // outwards.
    const Insets outwards{-touchMargin.left, -touchMargin.right, -touchMargin.top, -touchMargin.bottom};
    return outwards.Shrink(OwnRect().LocalRect()).Contains(localPoint);
}

void Control::Affect(Inherited& inherited) const {
    if (!interactable) inherited.tint = inherited.tint * disabledTint;
    // The dip exists only in drawing; other users of the inherited state get the shape at rest.
    const float depth = inherited.forDrawing ? PressDepth() : 0;
    if (depth == 0) return;
    // Unclamped, because the depth swings below 0: at -0.29 a pressedScale of 0.94 gives about
    // 1.017, a slight overshoot.
    const float scale = LerpUnclamped(1.0f, pressedScale, depth);
    // The offset keeps the centre in place: with the centre at x = 50 and a scale of 0.94 it is 3,
    // and 50 * 0.94 + 3 = 50.
    inherited.toCanvas *= Compose({OwnRect().LocalRect().Center() * (1 - scale), 0}, Quat(), Vec3(scale));
    inherited.tint = inherited.tint * Lerp(kWhite, pressedTint, depth);
}

bool Control::AcceptClick() const {
    // Click can also be called from code, without a touch, so the control's state has to be
    // checked here.
    if (!IsActiveAndEnabled() || !IsInteractable()) return false;
    if (!silent) Shared<ControlEvents>().onAnyClick.Invoke();
    return true;
}

void Control::SetPressed(bool value) {
    // A second finger on a held control must not restart the dip.
    if (value == pressed) return;
    // The quickest tap springs back from the full depth too, or it would go unseen.
    depthAtPress = value ? PressDepth() : 0;
    // Only now, since PressDepth above still needed the old state and time.
    pressed = value;
    // Unscaled time keeps the animation running when the game's time is slowed or stopped.
    changedAt = Time().UnscaledNow();
}

float Control::PressDepth() const {
    const float seconds = Time().UnscaledNow() - changedAt;
    // Starts from the depth at the press, so pressing again during a rebound causes no jump.
    if (pressed) return Lerp(depthAtPress, 1.0f, seconds / kDipSeconds);
    if (seconds >= kReboundSeconds) return 0;
    return std::exp(-kReboundDecayPerSecond * seconds) * std::cos(kReboundRadiansPerSecond * seconds);
}

void Button::Describe(TypeBuilder<Button>& type) {
    type.Base<Control>().Field("onClick", &Button::onClick).Method("Click", &Button::Click);
}

void Button::Click() {
    if (AcceptClick()) onClick.Invoke();
}

void Toggle::Describe(TypeBuilder<Toggle>& type) {
    type.Base<Control>()
        .Field("isOn", &Toggle::isOn, &Toggle::OnEnable)
        .Field("onGraphic", &Toggle::onGraphic)
        .Field("offGraphic", &Toggle::offGraphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetOn", &Toggle::SetOn)
        .Method("SetOnQuietly", &Toggle::SetOnQuietly);
}

void Toggle::SetOn(bool value) {
    if (value == isOn) return;
    // The state changes before the event, so listeners that ask IsOn get the new answer.
    SetOnQuietly(value);
    onValueChanged.Invoke(value);
}

void Toggle::SetOnQuietly(bool value) {
    // Fades only on a real change; repeating the same value leaves a running fade alone.
    if (std::exchange(isOn, value) != value) ShowState(kToggleFadeSeconds);
}

void Toggle::OnClick(const PointerEvent&) {
    if (AcceptClick()) SetOn(!isOn);
}

void Toggle::ShowState(float fadeSeconds) {
    // The two graphics fade in opposite directions. With 0 seconds, as on enabling, they switch at
    // once.
    if (onGraphic) onGraphic->FadeTo(isOn ? 1 : 0, fadeSeconds);
    if (offGraphic) offGraphic->FadeTo(isOn ? 0 : 1, fadeSeconds);
}

TrackControl::TrackControl() {
    // Otherwise the whole track would shrink while held, and the handle would slip from under the
    // finger. The pressed tint still applies.
    pressedScale = 1;
    disabledTint = kWhite;  // One that takes no input serves as a gauge.
}

void TrackControl::Describe(TypeBuilder<TrackControl>& type) {
    type.Base<Control>()
        .Field("value", &TrackControl::value, &TrackControl::OnEnable)
        .Field("direction", &TrackControl::direction)
        .Field("handle", &TrackControl::handle)
        .Field("onValueChanged", &TrackControl::onValueChanged)
        .Method("SetValue", &TrackControl::SetValue)
        .Method("SetValueQuietly", &TrackControl::SetValueQuietly);
}

void TrackControl::SetValue(float newValue) {
    // Compares after constraining, so a finger dragged on past the end of the track raises no
    // further events.
    if (Constrain(newValue) == value) return;
    SetValueQuietly(newValue);
    onValueChanged.Invoke(value);
}

void TrackControl::SetValueQuietly(float newValue) {
    value = Constrain(newValue);
    // Runs even for an unchanged value, which OnEnable relies on to place the parts.
    ShowValue();
}

void TrackControl::OnPointerDown(const PointerEvent& event) {
    Control::OnPointerDown(event);
    Track(event, true);
}

void TrackControl::OnDrag(const PointerEvent& event) {
    Track(event, false);
}

void TrackControl::Track(const PointerEvent& event, bool justPressed) {
    const Ref<UiRect> parent = handle ? handle->OwnRect().ParentRect() : nullptr;
    // The finger is measured against the handle's parent, the same rectangle that the handle's
    // anchors refer to, or against the control itself if there is none.
    const UiRect& track = parent ? *parent : OwnRect();
    const std::optional<Vec2> local = track.ScreenToLocal(event.position);
    const Rect area = track.LocalRect();
    const int axis = AxisOf(direction);
    // The size test also guards the division below.
    if (!IsInteractable() || !local || area.Size()[axis] <= 0) return;
    // On a track from -100 to 100, a finger at 50 gives 0.75, or 0.25 when reversed. Beyond the
    // ends it leaves 0..1, and Constrain later limits the value.
    const float place = (*local - area.Min())[axis] / area.Size()[axis];
    Follow(IsReversed(direction) ? 1 - place : place, justPressed);
}

void TrackControl::AnchorOnTrack(UiRect& part, float from, float to) const {
    Vec2 min = part.AnchorMin();
    Vec2 max = part.AnchorMax();
    // Reversing swaps the ends too, so that min stays below max: 0 to 0.3 becomes 0.7 to 1. The
    // other axis keeps its anchors.
    min[AxisOf(direction)] = IsReversed(direction) ? 1 - to : from;
    max[AxisOf(direction)] = IsReversed(direction) ? 1 - from : to;
    part.SetAnchors(min, max);
}

void Slider::Describe(TypeBuilder<Slider>& type) {
    type.Base<TrackControl>()
        .Field("minValue", &Slider::minValue, &TrackControl::OnEnable)
        .Field("maxValue", &Slider::maxValue, &TrackControl::OnEnable)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("fill", &Slider::fill)
        .Method("SetNormalizedValue", &Slider::SetNormalizedValue);
}

void Slider::SetRange(float min, float max) {
    minValue = min;
    maxValue = max;
    SetValue(Value());
    // Needed even if the value stayed the same, as its fraction may not: 5 is half of 0..10 but a
    // quarter of 0..20.
    ShowValue();
}

float Slider::Constrain(float wanted) const {
    // Clamps last, so the range wins over rounding: in 0..2.5, a wanted 2.5 rounds to 3 and comes
    // back as 2.5.
    return Clamp(wholeNumbers ? std::round(wanted) : wanted, minValue, maxValue);
}

void Slider::ShowValue() {
    const float fraction = NormalizedValue();
    if (fill) AnchorOnTrack(fill->OwnRect(), 0, fraction);
    if (handle) AnchorOnTrack(handle->OwnRect(), fraction, fraction);
}

void Scrollbar::Describe(TypeBuilder<Scrollbar>& type) {
    type.Base<TrackControl>().Field("handleSize", &Scrollbar::handleSize, &TrackControl::OnEnable);
}

void Scrollbar::SetHandleSize(float share) {
    handleSize = Clamp01(share);
    ShowValue();
}

void Scrollbar::ShowValue() {
    // The value spans only the room the handle leaves: with a size of 0.2, a value of 0.5 covers
    // 0.4 to 0.6, and 1 covers 0.8 to 1.
    const float start = Value() * (1 - handleSize);
    if (handle) AnchorOnTrack(handle->OwnRect(), start, start + handleSize);
}

void Scrollbar::Follow(float place, bool justPressed) {
    const float travel = 1 - handleSize;
    // A handle that fills the track has nowhere to go, and the division below would be by zero.
    if (travel <= 0) return;
    if (justPressed) {
        // With value 0.5 and size 0.2, a press at 0.45 grips the handle 0.05 from its start and
        // moves nothing; dragging to 0.53 then gives (0.53 - 0.05) / 0.8 = 0.6. A press at 0.9
        // misses the handle, so its middle jumps there and the value becomes 1.
        grip = place - Value() * travel;
        if (grip >= 0 && grip <= handleSize) return;
        grip = handleSize / 2;
    }
    SetValue((place - grip) / travel);
}

void PointerTrigger::Describe(TypeBuilder<PointerTrigger>& type) {
    type.Field("onDown", &PointerTrigger::onDown)
        .Field("onUp", &PointerTrigger::onUp)
        .Field("onClick", &PointerTrigger::onClick);
}

void PointerTrigger::OnDisable() {
    // The list is emptied before the event, so when these fingers lift later they raise no second
    // onUp.
    if (!std::exchange(fingers, {}).empty()) onUp.Invoke();
}

void PointerTrigger::OnPointerDown(const PointerEvent& event) {
    if (!UiGroup::AllowInteraction(Owner())) return;
    fingers.push_back(event.fingerId);
    if (fingers.size() == 1) onDown.Invoke();
}

void PointerTrigger::OnPointerUp(const PointerEvent& event) {
    // A finger refused at its press is not in the list, so lifting it raises nothing.
    if (std::erase(fingers, event.fingerId) > 0 && fingers.empty()) onUp.Invoke();
}

void PointerTrigger::OnClick(const PointerEvent&) {
    if (UiGroup::AllowInteraction(Owner())) onClick.Invoke();
}

}  // namespace engine
