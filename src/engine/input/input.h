#pragma once

#include <array>
#include <bitset>
#include <deque>
#include <span>
#include <variant>
#include <vector>

#include "engine/base/math.h"
#include "engine/input/key.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen, or the mouse while its button is down. It is listed from the frame in which it begins to
/// the frame in which it ends, which is never the same one.
struct Touch {
    int fingerId = 0;
    Vec2 position;  ///< Pixels from the bottom left.
    Vec2 delta;     ///< Pixels moved since the last frame.
    TouchPhase phase = TouchPhase::Began;

    /// False in the touch's last frame.
    bool IsDown() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

/// The finger that the mouse plays, and that the first finger on a touch screen gets.
inline constexpr int kPrimaryFinger = 0;

enum class InputAxis {
    Horizontal,  ///< Left and A give -1, Right and D give +1.
    Vertical,    ///< Down and S give -1, Up and W give +1.
};

/// What the player is doing in this frame. The window, scripts and tests all feed it the same way: they queue events,
/// and these take effect in order as the next frames begin. A press and its release never share a frame.
class InputState {
public:
    /// In the order in which they began.
    std::span<const Touch> Touches() const { return touches; }
    const Touch* FindTouch(int fingerId) const;

    /// Where the mouse hovers, or where the primary finger last was.
    Vec2 PointerPosition() const { return pointerPosition; }
    bool PointerPressed() const;
    bool PointerHeld() const;
    bool PointerReleased() const;
    /// Notches turned in this frame; +y is away from the player.
    Vec2 Wheel() const { return wheel; }

    bool KeyPressed(Key key) const { return IsSet(pressedKeys, key); }
    bool KeyHeld(Key key) const { return IsSet(heldKeys, key); }
    bool KeyReleased(Key key) const { return IsSet(releasedKeys, key); }

    /// -1, 0 or +1.
    float RawAxis(InputAxis axis) const;
    /// Follows the raw axis in a third of a second, and starts from 0 when that changes sides.
    float Axis(InputAxis axis) const { return smoothedAxes[static_cast<std::size_t>(axis)]; }

    void QueueTouchDown(Vec2 position, int fingerId = kPrimaryFinger);
    /// With the primary finger up, this is the mouse hovering.
    void QueueTouchMove(Vec2 position, int fingerId = kPrimaryFinger);
    void QueueTouchUp(Vec2 position, int fingerId = kPrimaryFinger);
    void QueueWheel(Vec2 notches);
    void QueueKeyDown(Key key);
    void QueueKeyUp(Key key);
    /// Cancels every touch and releases every key: their real releases will go to another window.
    void QueueCancelAll();
    bool HasQueuedEvents() const { return !queue.empty(); }

    /// Applies as many queued events as fit into one frame. The application calls it before anything else in a frame.
    void BeginFrame(float realDeltaSeconds);

private:
    using KeySet = std::bitset<kKeyCodeCount>;

    struct TouchEvent {
        TouchPhase phase;
        int fingerId;
        Vec2 position;
    };
    struct KeyEvent {
        Key key;
        bool down;
    };
    struct WheelEvent {
        Vec2 notches;
    };
    struct CancelEvent {};

    static bool IsSet(const KeySet& keys, Key key) { return keys.test(static_cast<std::size_t>(key)); }

    void ForgetLastFrame();
    void SmoothAxes(float deltaSeconds);
    /// Each gives false, and changes nothing, when the event has to wait for the next frame.
    bool Apply(const TouchEvent& event);
    bool Apply(const KeyEvent& event);
    bool Apply(const WheelEvent& event);
    bool Apply(const CancelEvent& event);

    std::deque<std::variant<TouchEvent, KeyEvent, WheelEvent, CancelEvent>> queue;
    std::vector<Touch> touches;
    Vec2 pointerPosition;
    Vec2 wheel;
    KeySet pressedKeys, heldKeys, releasedKeys;
    std::array<float, 2> smoothedAxes{};
};

/// The running application's input.
InputState& Input();

}  // namespace engine
