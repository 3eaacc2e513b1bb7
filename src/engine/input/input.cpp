/*
 * Turns a queue of touch, wheel, key and cancel events into one steady picture of the input for
 * each frame. Queueing only appends, and queries see nothing new until BeginFrame. That first
 * drops what held for the last frame alone, then applies events from the front until one has to
 * wait, and last moves the smoothed axes. A waiting event stays at the front and holds back all
 * behind it, so order is kept across the kinds of event.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/scene/shared.h"

namespace engine {
namespace {

constexpr float kAxisUnitsPerSecond = 3;

bool HasJustBegun(const Touch& touch) {
    return touch.phase == TouchPhase::Began;
}

}  // namespace

const Touch* InputState::FindTouch(int fingerId) const {
    const auto found = std::ranges::find(touches, fingerId, &Touch::fingerId);
    return found == touches.end() ? nullptr : &*found;
}

bool InputState::PointerPressed() const {
    const Touch* touch = FindTouch(kPrimaryFinger);
    return touch && HasJustBegun(*touch);
}

bool InputState::PointerHeld() const {
    const Touch* touch = FindTouch(kPrimaryFinger);
    return touch && touch->IsDown();
}

// True for a canceled touch as well as an ended one. Either stays listed for this one frame, until
// ForgetLastFrame erases it.
bool InputState::PointerReleased() const {
    const Touch* touch = FindTouch(kPrimaryFinger);
    return touch && !touch->IsDown();
}

float InputState::RawAxis(InputAxis axis) const {
    // An arrow and its letter held together still give 1, not 2, and opposite sides cancel out to
    // 0.
    const auto either = [this](Key arrow, Key letter) { return KeyHeld(arrow) || KeyHeld(letter) ? 1.0f : 0.0f; };
    if (axis == InputAxis::Horizontal) return either(Key::Right, Key::D) - either(Key::Left, Key::A);
    return either(Key::Up, Key::W) - either(Key::Down, Key::S);
}

void InputState::QueueTouchDown(Vec2 position, int fingerId) {
    queue.emplace_back(TouchEvent{TouchPhase::Began, fingerId, position});
}

void InputState::QueueTouchMove(Vec2 position, int fingerId) {
    queue.emplace_back(TouchEvent{TouchPhase::Moved, fingerId, position});
}

void InputState::QueueTouchUp(Vec2 position, int fingerId) {
    queue.emplace_back(TouchEvent{TouchPhase::Ended, fingerId, position});
}

void InputState::QueueWheel(Vec2 notches) {
    queue.emplace_back(WheelEvent{notches});
}

void InputState::QueueKeyDown(Key key) {
    queue.emplace_back(KeyEvent{key, true});
}

void InputState::QueueKeyUp(Key key) {
    queue.emplace_back(KeyEvent{key, false});
}

void InputState::QueueCancelAll() {
    queue.emplace_back(CancelEvent{});
}

void InputState::BeginFrame(float realDeltaSeconds) {
    ForgetLastFrame();
    while (!queue.empty() && std::visit([this](const auto& event) { return Apply(event); }, queue.front())) {
        queue.pop_front();
    }
    SmoothAxes(realDeltaSeconds);
}

void InputState::ForgetLastFrame() {
    // Finished touches must go first, or the loop below would make them Stationary and so down
    // again.
    std::erase_if(touches, [](const Touch& touch) { return !touch.IsDown(); });
    for (Touch& touch : touches) {
        touch.phase = TouchPhase::Stationary;
        touch.delta = {};
    }
    wheel = {};
    pressedKeys.reset();
    releasedKeys.reset();
}

void InputState::SmoothAxes(float deltaSeconds) {
    for (const InputAxis axis : {InputAxis::Horizontal, InputAxis::Vertical}) {
        float& value = smoothedAxes[static_cast<std::size_t>(axis)];
        const float target = RawAxis(axis);
        // From -0.5 with Right held, the value jumps to 0 and then climbs by 3 a second. With no
        // key held the product is 0, so the value slides back instead.
        if (value * target < 0) value = 0;
        value = MoveTowards(value, target, kAxisUnitsPerSecond * deltaSeconds);
    }
}

bool InputState::Apply(const TouchEvent& event) {
    const auto touch = std::ranges::find(touches, event.fingerId, &Touch::fingerId);
    if (touch == touches.end()) {
        // A move or release of an unlisted finger adds no touch, but below it still moves the
        // pointer, which is how the mouse hovers.
        if (event.phase == TouchPhase::Began) touches.push_back({event.fingerId, event.position});
    } else if (HasJustBegun(*touch) || !touch->IsDown()) {
        return false;
    } else {
        // Several moves may share a frame, so they add up: x going 10, 14, 11 leaves a delta of 1.
        touch->delta += event.position - touch->position;
        touch->position = event.position;
        if (event.phase == TouchPhase::Ended) {
            touch->phase = TouchPhase::Ended;
        } else if (touch->delta != Vec2{}) {
            touch->phase = TouchPhase::Moved;
        }
    }
    if (event.fingerId == kPrimaryFinger) pointerPosition = event.position;
    return true;
}

bool InputState::Apply(const KeyEvent& event) {
    if (KeyHeld(event.key) == event.down) return true;
    // A key changes once a frame, so down, up, down takes three frames.
    if (KeyPressed(event.key) || KeyReleased(event.key)) return false;
    const auto code = static_cast<std::size_t>(event.key);
    heldKeys.set(code, event.down);
    (event.down ? pressedKeys : releasedKeys).set(code);
    return true;
}

bool InputState::Apply(const WheelEvent& event) {
    wheel += event.notches;
    return true;
}

bool InputState::Apply(const CancelEvent&) {
    // Anything that began in this frame is seen as pressed for a whole frame before it is
    // canceled.
    if (pressedKeys.any() || std::ranges::any_of(touches, HasJustBegun)) return false;
    for (Touch& touch : touches) {
        if (touch.IsDown()) touch.phase = TouchPhase::Canceled;
    }
    releasedKeys |= heldKeys;
    heldKeys.reset();
    return true;
}

InputState& Input() {
    return Shared<InputState>();
}

}  // namespace engine
