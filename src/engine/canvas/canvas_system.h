#pragma once

#include <vector>

#include "engine/canvas/pointer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/system.h"

namespace engine {

class Canvas;
struct Touch;

/// Keeps the canvases on the screen, turns touches into pointer events and has requested layouts done.
class CanvasSystem : public System {
public:
    void Add(Canvas& canvas) { canvases.emplace_back(canvas); }
    Ref<SceneObject> HitTest(Vec2 screenPoint) const;

    void BeginFrame() override;
    void Layout() override;

private:
    /// One finger, from its press to its release.
    struct Gesture {
        PointerEvent event;
        Ref<SceneObject> pressed, dragged;
        bool dragging = false;
    };

    void FitCanvases();
    void Press(const Touch& touch);
    void Move(Gesture& gesture);
    void Release(Gesture& gesture, bool cancelled);
    void TurnWheel();

    std::vector<Ref<Canvas>> canvases;  ///< In order of creation.
    std::vector<Gesture> gestures;
};

}  // namespace engine
