/*
 * Turns each frame's touches and wheel movement into calls on handlers in the scene. A frame first
 * fits the canvases and updates layouts, so that hit tests see current rectangles. A finger that
 * lands on something gets a gesture, which keeps the handlers found at that moment; later moves
 * and the release go to them wherever the finger has gone. The wheel keeps no such state and goes
 * to whatever lies under the pointer.
 */
#include "engine/canvas/canvas_system.h"

#include <algorithm>

#include "engine/canvas/canvas.h"
#include "engine/canvas/layout.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"

namespace engine {
namespace {

constexpr float kDragThresholdInches = 0.1f;

template <class Handler>
Ref<SceneObject> FindHandler(Ref<SceneObject> object) {
    while (object && EnabledComponents<Handler>(*object).empty()) object = object->Parent();
    return object;
}

template <class Handler, class Event>
void Deliver(Ref<SceneObject> object, void (Handler::*method)(Event&), PointerEvent& event) {
    if (!object) return;
    for (const Ref<Handler>& handler : EnabledComponents<Handler>(*object)) {
        // Tested at its own turn, since a handler called earlier in the loop may have destroyed
        // this one.
        if (handler) Guard(handler.GetObject(), [&] { (*handler.*method)(event); });
    }
}

/// Greater is nearer to the player.
auto DepthOf(const Canvas& canvas) {
    // Tuples compare from left to right: an overlay with order 0 beats a camera's canvas with
    // order 50, and the serial decides only between equals.
    return std::tuple(canvas.IsOverlay() ? kInfinity : canvas.RenderCamera()->depth, canvas.Order(),
                      DrawableSet::SerialOf(canvas));
}

}  // namespace

ENGINE_SYSTEM(CanvasSystem, 100);

Ref<SceneObject> HitTestCanvases(Vec2 screenPoint) {
    return Shared<CanvasSystem>().HitTest(screenPoint);
}

Ref<SceneObject> CanvasSystem::HitTest(Vec2 screenPoint) const {
    Ref<SceneObject> nearest;
    const Canvas* nearestCanvas = nullptr;
    for (const Ref<Canvas>& canvas : canvases) {
        if (!canvas || !canvas->SortsItself()) continue;
        // Spares the hit test for canvases behind the best hit so far. A canvas counts as nearest
        // only once something in it is hit, so an empty spot in front lets touches through.
        if (nearestCanvas && DepthOf(*canvas) < DepthOf(*nearestCanvas)) continue;
        if (const Ref<SceneObject> hit = canvas->HitTest(screenPoint)) {
            nearest = hit;
            nearestCanvas = canvas.Get();
        }
    }
    return nearest;
}

void CanvasSystem::BeginFrame() {
    Layout();
    for (const Touch& touch : Input().Touches()) {
        const auto ofThisFinger = [&](const Gesture& gesture) { return gesture.event.fingerId == touch.fingerId; };
        if (touch.phase == TouchPhase::Began) {
            // A finger id can come back, and the search below takes the first match, so one id
            // must never have two gestures.
            std::erase_if(gestures, ofThisFinger);
            Press(touch);
        } else if (const auto gesture = std::ranges::find_if(gestures, ofThisFinger); gesture != gestures.end()) {
            // The exchange stores the new position and gives the old one: from (100, 50) to (103,
            // 50) the delta is (3, 0).
            gesture->event.delta = touch.position - std::exchange(gesture->event.position, touch.position);
            // Comes before the release, so the last stretch of a drag is delivered too.
            Move(*gesture);
            if (touch.IsDown()) continue;
            Release(*gesture, touch.phase == TouchPhase::Canceled);
            gestures.erase(gesture);
        }
    }
    TurnWheel();
}

void CanvasSystem::Layout() {
    FitCanvases();
    UpdateLayouts();
}

void CanvasSystem::FitCanvases() {
    std::erase(canvases, nullptr);
    // By index, because an answer to a new size may create another canvas.
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        // A copy, because a canvas added during the call can move the vector's elements.
        const Ref<Canvas> canvas = canvases[i];
        if (canvas && canvas->Owner().IsActive()) canvas->FitToScreen();
    }
}

void CanvasSystem::Press(const Touch& touch) {
    const Ref<SceneObject> hit = HitTest(touch.position);
    if (!hit) return;
    // The two may be different objects, such as a button and the scrolling area around it.
    Gesture& gesture = gestures.emplace_back(
        Gesture{.event = {.fingerId = touch.fingerId, .position = touch.position, .pressPosition = touch.position},
                .pressed = FindHandler<PressHandler>(hit),
                .dragged = FindHandler<DragHandler>(hit)});
    Deliver(gesture.pressed, &PressHandler::OnPointerDown, gesture.event);
    // Comes before any movement, so that a handler can still turn the drag threshold off.
    Deliver(gesture.dragged, &DragHandler::OnDragPrepare, gesture.event);
}

void CanvasSystem::Move(Gesture& gesture) {
    PointerEvent& event = gesture.event;
    if (!gesture.dragged || event.delta == Vec2()) return;
    if (!gesture.dragging) {
        // At 160 dots per inch the finger must travel 16 pixels; without a threshold the first
        // movement starts the drag.
        const float threshold = event.useDragThreshold ? kDragThresholdInches * Screen().dotsPerInch : 0;
        if (glm::distance(event.position, event.pressPosition) < threshold) return;
        gesture.dragging = true;
        // A drag that belongs to another object takes the press away: the button comes up, and as
        // `pressed` is now null, no click can follow. An object that handles both keeps its press.
        if (gesture.pressed != gesture.dragged) {
            Deliver(std::exchange(gesture.pressed, nullptr), &PressHandler::OnPointerUp, event);
        }
        Deliver(gesture.dragged, &DragHandler::OnDragBegin, event);
    }
    Deliver(gesture.dragged, &DragHandler::OnDrag, event);
}

void CanvasSystem::Release(Gesture& gesture, bool cancelled) {
    // A click needs the finger to end over the same handler it pressed, though not over the same
    // child. This is tested before OnPointerUp, whose handlers may change what lies there.
    const bool clicked = !cancelled && FindHandler<PressHandler>(HitTest(gesture.event.position)) == gesture.pressed;
    Deliver(gesture.pressed, &PressHandler::OnPointerUp, gesture.event);
    if (clicked) Deliver(gesture.pressed, &PressHandler::OnClick, gesture.event);
    // Sent for a cancelled touch as well, so a drag that began is ended.
    if (gesture.dragging) Deliver(gesture.dragged, &DragHandler::OnDragEnd, gesture.event);
}

void CanvasSystem::TurnWheel() {
    if (Input().Wheel() == Vec2()) return;
    PointerEvent event{.position = Input().PointerPosition(), .wheel = Input().Wheel()};
    Deliver(FindHandler<WheelHandler>(HitTest(event.position)), &WheelHandler::OnWheel, event);
}

}  // namespace engine
