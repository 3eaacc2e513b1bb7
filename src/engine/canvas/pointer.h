#pragma once

#include "engine/base/math.h"

namespace engine {

/// A finger, or the mouse's main button, on a canvas. Places are pixels from the bottom left;
/// `UiRect::ScreenToLocal` converts them.
struct PointerEvent {
    int fingerId = 0;
    Vec2 position;
    Vec2 delta;  ///< Since the last frame.
    Vec2 pressPosition;
    Vec2 wheel;                    ///< Notches; +y is away from the player.
    bool useDragThreshold = true;  ///< Clear it in `OnDragPrepare` to have the drag begin with the least movement.
};

// Components implement these. Each kind of event goes to the nearest object, from the one touched upwards, that has an
// enabled handler of that kind, and there to all of them. Events come before the frame's callbacks.

class PressHandler {
public:
    virtual void OnPointerDown(const PointerEvent&) {}
    /// Also when another object's drag takes the touch over.
    virtual void OnPointerUp(const PointerEvent&) {}
    /// After `OnPointerUp`, if the finger lifted over this object.
    virtual void OnClick(const PointerEvent&) {}

protected:
    ~PressHandler() = default;
};

class DragHandler {
public:
    /// At the press, which may never become a drag.
    virtual void OnDragPrepare(PointerEvent&) {}
    virtual void OnDragBegin(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnDragEnd(const PointerEvent&) {}

protected:
    ~DragHandler() = default;
};

class WheelHandler {
public:
    virtual void OnWheel(const PointerEvent&) = 0;

protected:
    ~WheelHandler() = default;
};

}  // namespace engine
