/*
 * Turns the arrow keys into messages to the car and keeps the state of input over a run. Messages
 * about the session switch it on or off, and OnFrame looks at that switch before it reads the
 * keys. While a tutorial is on screen the switch is ignored, and the tutorial hears of each arrow
 * that is released. CrossPlatformInput stands apart: it reads keys and pointer afresh for its
 * caller and ignores the switch.
 */
#include "vehicles/player/player_inputs.h"

#include "core/time/time_manager.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "engine/platform/screen.h"
#include "run/control/quorvel_tutorial_manager.h"

using engine::Key;

namespace {

constexpr float kJustResumedSeconds = 0.1f;

// One arrow key, the messages for its press and release, and the action reported to the tutorial.
struct Arrow {
    Key key{};
    engine::Name down, up;
    QuorvelTutorialManager::TutorialActions tap{};
};
constexpr Arrow kArrows[] = {
    {Key::Left, "OnLeftInputDown", "OnLeftInputUp", QuorvelTutorialManager::TutorialActions::TapLeft},
    {Key::Right, "OnRightInputDown", "OnRightInputUp", QuorvelTutorialManager::TutorialActions::TapRight},
};

struct Pointer {
    bool pressed = false, held = false, lifted = false;
    float x = 0;
};

Pointer ReadPointer(const engine::InputState& input) {
    if (engine::Shared<engine::Device>().Kind() == engine::DeviceKind::Desktop) {
        return {input.PointerPressed(), input.PointerHeld(), input.PointerReleased(), input.PointerPosition().x};
    }
    // No finger counts as lifted in every such frame, not just the one where it left. The x of 0
    // does no harm, as it matters only with pressed or held.
    if (input.Touches().empty()) return {.lifted = true};
    // Only the first touch steers; further fingers are ignored.
    const engine::Touch& touch = input.Touches().front();
    return {touch.phase == engine::TouchPhase::Began, touch.IsDown(), !touch.IsDown(), touch.position.x};
}

}  // namespace

ENGINE_TYPE(PlayerInputs);
ENGINE_TYPE(InputHelper);

void PlayerInputs::Describe(engine::TypeBuilder<PlayerInputs>& type) {
    type.Method("OnInitSession", &PlayerInputs::SwitchOn)
        .Method("OnStartGameplay", &PlayerInputs::SwitchOn)
        .Method("OnStartRunning", &PlayerInputs::SwitchOn)
        .Method("OnResume", &PlayerInputs::SwitchOn)
        .Method("OnSlideShow", &PlayerInputs::SwitchOff)
        .Method("OnDead", &PlayerInputs::SwitchOff)
        .Method("OnPause", &PlayerInputs::SwitchOff)
        .Method("OnReset", &PlayerInputs::OnReset)
        .Method("OnFinished", &PlayerInputs::OnFinished)
        .Method("OnTimeout", &PlayerInputs::OnTimeout)
        .Method("ReturnFromPause", &PlayerInputs::ReturnFromPause);
}

void PlayerInputs::OnFrame() {
    const auto tutorial = QuorvelTutorialManager::Instance();
    const engine::InputState& input = engine::Input();
    if (stopInputs && !(tutorial && tutorial->IsTutorialOnScreen())) {
        // Or a key that is let go during a pause would steer on after it.
        for (const Arrow& arrow : kArrows) {
            if (input.KeyReleased(arrow.key)) Owner().Send(arrow.up);
        }
        return;
    }

    for (const Arrow& arrow : kArrows) {
        if (input.KeyPressed(arrow.key)) {
            Owner().Send(arrow.down);
        } else if (input.KeyReleased(arrow.key)) {
            // The tutorial is told on release, not on press, and before the car gets the message.
            if (tutorial) tutorial->OnInputProcessed(arrow.tap);
            Owner().Send(arrow.up);
        }
    }
    newDirection = {input.RawAxis(engine::InputAxis::Horizontal), 0, input.RawAxis(engine::InputAxis::Vertical)};

    // If the pause ended at 12.0 on the master clock, the flag still holds at 12.05 and falls at
    // 12.11. The early return above skips this, so it is cleared only in a frame that handles
    // input.
    if (wasPaused && TimeManager::Master().TotalTime() - pauseTimer > kJustResumedSeconds) wasPaused = false;
}

PlayerInputs::CrossPlatformInputState PlayerInputs::CrossPlatformInput() {
    const engine::InputState& input = engine::Input();
    const Pointer pointer = ReadPointer(input);
    // The exact middle belongs to the left half, so a pointer is always on one side and never on
    // both.
    const bool onLeft = pointer.x <= engine::Screen().Size().x / 2;
    // On a screen 1000 wide, a press at 300 gives LeftDown. Sliding to 700 while held gives
    // LeftUp, but no RightDown, which needs a new press.
    return {
        .LeftDown = input.KeyPressed(Key::Left) || (pointer.pressed && onLeft),
        .LeftUp = input.KeyReleased(Key::Left) || pointer.lifted || (pointer.held && !onLeft),
        .RightDown = input.KeyPressed(Key::Right) || (pointer.pressed && !onLeft),
        .RightUp = input.KeyReleased(Key::Right) || pointer.lifted || (pointer.held && onLeft),
    };
}

void PlayerInputs::OnReset() {
    SwitchOn();
    isTimeout = isFinished = false;
}

void PlayerInputs::OnFinished() {
    engine::Log("PlayerInputs - OnFinished");
    isFinished = true;
    SwitchOff();
}

void PlayerInputs::OnTimeout() {
    isTimeout = true;
    // A timeout is also a finish, so both flags are set and the input goes off.
    OnFinished();
}

void PlayerInputs::ReturnFromPause() {
    wasPaused = true;
    pauseTimer = TimeManager::Master().TotalTime();
}

void InputHelper::Describe(engine::TypeBuilder<InputHelper>& type) {
    type.Method("Send", &InputHelper::Send);
}

void InputHelper::Send(const std::string& message) {
    // The message goes to the whole car, so its other components can answer it as well. Without a
    // PlayerInputs in the scene nothing is sent.
    if (const auto inputs = engine::FindComponent<PlayerInputs>()) inputs->Owner().Send(message);
}
