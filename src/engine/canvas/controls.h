#pragma once

#include "engine/canvas/pointer.h"
#include "engine/canvas/ui_rect.h"
#include "engine/scene/inspectable.h"

namespace engine {

class Graphic;

/// `Shared<ControlEvents>()`: where a game hangs the sound of its buttons.
struct ControlEvents {
    /// A button or a toggle that is not `silent` was clicked.
    Event<> onAnyClick;
};

/// Something that answers touches anywhere in its rectangle. While it is held, all that it shows dips and darkens, and
/// then springs back; the objects' own poses and colours are left alone. Overrides of the callbacks call these.
class Control : public UiComponent, public PressHandler, public Inspectable {
public:
    static void Describe(TypeBuilder<Control>& type);

    /// Its own flag, and those of the groups above it.
    bool IsInteractable() const;
    /// While this is off, the control is dimmed.
    void SetInteractable(bool value) { interactable = value; }
    bool IsPressed() const { return pressed; }

    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    bool CatchesTouch(Vec2 localPoint) const override;
    void Affect(Inherited& inherited) const override;
    std::optional<Vec2> ScreenPlace() const override { return PlaceOnScreen(); }

protected:
    /// Whether a click counts; if so, tells `ControlEvents`.
    bool AcceptClick() const;

    float pressedScale = 0.94f;
    Color pressedTint{0.88f, 0.88f, 0.88f};
    Color disabledTint{0.5f, 0.52f, 0.58f};

private:
    void SetPressed(bool value);
    /// 0 at rest and 1 fully pressed; it swings below 0 on the way back.
    float PressDepth() const;

    bool interactable = true;
    bool silent = false;
    Insets touchMargin;  ///< How far beyond the rectangle a touch still counts.
    bool pressed = false;
    float changedAt = -kInfinity;  ///< Real seconds.
    float depthAtPress = 0;
};

class Button : public Control {
public:
    static void Describe(TypeBuilder<Button>& type);

    /// Does what a tap does.
    void Click();
    void OnClick(const PointerEvent&) override { Click(); }

    Event<> onClick;
};

/// Each click switches it over.
class Toggle : public Control {
public:
    static void Describe(TypeBuilder<Toggle>& type);

    bool IsOn() const { return isOn; }
    /// Raises `onValueChanged` if that is a change.
    void SetOn(bool value);
    void SetOnQuietly(bool value);

    void OnEnable() override { ShowState(0); }
    void OnClick(const PointerEvent&) override;

    Event<bool> onValueChanged;

private:
    void ShowState(float fadeSeconds);

    bool isOn = false;
    Ref<Graphic> onGraphic, offGraphic;  ///< Each shows only in its state.
};

/// What sliders and scrollbars share: a value that follows the finger along the parent of a handle.
class TrackControl : public Control, public DragHandler {
public:
    static void Describe(TypeBuilder<TrackControl>& type);

    float Value() const { return value; }
    /// Raises `onValueChanged` if that is a change.
    void SetValue(float newValue);
    void SetValueQuietly(float newValue);

    void OnEnable() override { SetValueQuietly(value); }
    void OnPointerDown(const PointerEvent& event) override;
    void OnDragPrepare(PointerEvent& event) override { event.useDragThreshold = false; }
    void OnDrag(const PointerEvent& event) override;

    Event<float> onValueChanged;

protected:
    TrackControl();
    virtual float Constrain(float wanted) const = 0;
    virtual void ShowValue() = 0;
    /// `place` is the finger's, as a fraction of the track in its direction.
    virtual void Follow(float place, bool justPressed) = 0;
    /// Anchors `part` to that stretch of its parent, counted in the track's direction.
    void AnchorOnTrack(UiRect& part, float from, float to) const;

    Ref<Graphic> handle;

private:
    void Track(const PointerEvent& event, bool justPressed);

    float value = 0;
    Direction direction = Direction::Right;
};

/// A number in a range, shown by a fill that grows in its parent, a handle that moves in its parent, or both.
class Slider : public TrackControl {
public:
    static void Describe(TypeBuilder<Slider>& type);

    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    void SetMinValue(float value) { SetRange(value, maxValue); }
    void SetMaxValue(float value) { SetRange(minValue, value); }
    void SetRange(float min, float max);
    float NormalizedValue() const { return InverseLerp(minValue, maxValue, Value()); }
    void SetNormalizedValue(float fraction) { SetValue(Lerp(minValue, maxValue, fraction)); }

protected:
    float Constrain(float wanted) const override;
    void ShowValue() override;
    void Follow(float place, bool) override { SetNormalizedValue(place); }

private:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    Ref<Graphic> fill;
};

/// A value of 0..1 and a handle that covers a share of its parent.
class Scrollbar : public TrackControl {
public:
    static void Describe(TypeBuilder<Scrollbar>& type);

    float HandleSize() const { return handleSize; }
    void SetHandleSize(float share);

protected:
    float Constrain(float wanted) const override { return Clamp01(wanted); }
    void ShowValue() override;
    void Follow(float place, bool justPressed) override;

private:
    float handleSize = 0.2f;
    float grip = 0;  ///< From the handle's start to the finger, as a fraction of the track.
};

/// Lets content wire the moments of a touch on its rectangle. With several fingers, it is down from the first to the
/// last; disabling it lets go.
class PointerTrigger : public UiComponent, public PressHandler, public Inspectable {
public:
    static void Describe(TypeBuilder<PointerTrigger>& type);

    void OnDisable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnClick(const PointerEvent&) override;
    bool CatchesTouch(Vec2 localPoint) const override { return OwnRect().LocalRect().Contains(localPoint); }
    std::optional<Vec2> ScreenPlace() const override { return PlaceOnScreen(); }

    Event<> onDown, onUp, onClick;

private:
    std::vector<int> fingers;
};

}  // namespace engine
