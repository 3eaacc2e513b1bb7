#pragma once

#include "engine/tween/tween.h"

namespace engine {
class UiRect;
}

engine::Tween TweenAnchorMin(engine::UiRect& rect, engine::Vec2 to, float seconds);
engine::Tween TweenAnchorMax(engine::UiRect& rect, engine::Vec2 to, float seconds);
/// Moves both anchors by `offset`, in sizes of the parent.
engine::Tween SlideAnchors(engine::UiRect& rect, engine::Vec2 offset, float seconds,
                           engine::Ease ease = engine::Ease::Linear);
/// Turns an object by `degrees` from wherever it stands when the turn begins.
engine::Tween TurnBy(engine::SceneObject& object, engine::Vec3 degrees, float seconds, engine::Ease ease,
                     engine::RotateMode mode = engine::RotateMode::Full);
