/*
 * Runs a button's state machine and turns each change of state into at most one signal. SetState
 * asks SignalFor for the signal that fits the old and the new state, invokes it, and only then
 * stores the state, swaps the visible object and sets the collider. The button is registered with
 * UIManager while it is enabled. Two switches shared by all buttons can mute presses and releases,
 * unless a button opts out.
 */
#include "ui/core/ui_button.h"

#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "ui/core/ui_manager.h"

ENGINE_TYPE(UIButton);
ENGINE_ENUM(UIButton::StateType, Normal, MouseOver, Pressed, Disabled);

namespace {

struct SignalSwitches {
    bool press = true, release = true;
};

}  // namespace

void UIButton::Margins::Describe(engine::TypeBuilder<Margins>& type) {
    type.Field("left", &Margins::left)
        .Field("right", &Margins::right)
        .Field("top", &Margins::top)
        .Field("bottom", &Margins::bottom);
}

void UIButton::Describe(engine::TypeBuilder<UIButton>& type) {
    type.Field("normal", &UIButton::normal)
        .Field("onHover", &UIButton::onHover)
        .Field("onPressed", &UIButton::onPressed)
        .Field("disabled", &UIButton::disabled)
        .Field("resizeOffset", &UIButton::resizeOffset)
        .Field("minSize", &UIButton::minSize)
        .Field("inputLayer", &UIButton::inputLayer)
        .Field("onPressedEvent", &UIButton::onPressedEvent)
        .Field("onReleaseEvent", &UIButton::onReleaseEvent)
        .Field("onReleaseOutsideEvent", &UIButton::onReleaseOutsideEvent)
        .Field("onMouseOverEvent", &UIButton::onMouseOverEvent)
        .Field("onMouseOutEvent", &UIButton::onMouseOutEvent)
        .Field("onEnableEvent", &UIButton::onEnableEvent)
        .Field("onDisableEvent", &UIButton::onDisableEvent)
        .Field("shouldDisablePressSignal", &UIButton::shouldDisablePressSignal)
        .Field("shouldDisableReleaseSignal", &UIButton::shouldDisableReleaseSignal)
        .Method("SetState", &UIButton::SetState);
}

bool& UIButton::enablePressSignals() {
    return engine::Shared<SignalSwitches>().press;
}

bool& UIButton::enableReleaseSignals() {
    return engine::Shared<SignalSwitches>().release;
}

void UIButton::OnCreate() {
    // The state starts as Disabled, so this first change raises onEnableEvent.
    SetState(StateType::Normal);
}

void UIButton::OnEnable() {
    // A button whose state is Disabled stays so. Any other starts afresh, and one that was
    // switched off while pressed can raise onReleaseOutsideEvent here.
    if (state != StateType::Disabled) SetState(StateType::Normal);
    if (const auto manager = UIManager::Instance()) manager->AddButton(*this);
}

void UIButton::OnDisable() {
    if (const auto manager = UIManager::Instance()) manager->RemoveButton(*this);
}

bool UIButton::Contains(engine::Vec3 worldPoint) const {
    const auto collider = GetComponent<engine::Collider2D>();
    return collider && collider->Contains(worldPoint);
}

void UIButton::SetState(StateType value) {
    if (value == state) return;
    const unsigned change = ++inStateChange;
    if (Qel::Core::Signal* signal = SignalFor(value)) signal->Invoke(*this);
    // A handler that sets another state runs a whole nested change: if the count was 1, it is now
    // 2, and the outer change gives up rather than overwrite it. Asking for the old state returns
    // early without counting, so the outer change goes on.
    if (inStateChange != change || IsDestroyed()) return;

    state = value;
    ShowState();
    if (const auto collider = GetComponent<engine::Collider2D>()) collider->SetEnabled(state != StateType::Disabled);
}

Qel::Core::Signal* UIButton::SignalFor(StateType to) {
    using enum StateType;
    // The order of the tests matters: leaving Disabled gives onEnableEvent even straight to
    // Pressed, and entering it gives onDisableEvent even from Pressed.
    if (state == Disabled) return &onEnableEvent;
    if (to == Disabled) return &onDisableEvent;
    if (to == Pressed) return enablePressSignals() || !shouldDisablePressSignal ? &onPressedEvent : nullptr;
    if (state != Pressed) return to == MouseOver ? &onMouseOverEvent : &onMouseOutEvent;
    if (!enableReleaseSignals() && shouldDisableReleaseSignal) return nullptr;
    return to == MouseOver ? &onReleaseEvent : &onReleaseOutsideEvent;
}

void UIButton::ShowState() {
    // The order must match StateType, whose value is the index. The loop compares objects and not
    // indices, so an object shared by several states stays visible.
    const std::array looks{normal, onHover, onPressed, disabled};
    const auto& shown = looks[static_cast<std::size_t>(state)];
    for (const auto& look : looks) {
        if (look) look->SetActive(look == shown);
    }
}
