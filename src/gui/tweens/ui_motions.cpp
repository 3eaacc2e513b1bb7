/*
 * Builds tweens for a rectangle's anchors and an object's local rotation, and hands each back so
 * that the caller can chain more settings.
 */
#include "gui/tweens/ui_motions.h"

#include "engine/canvas/ui_rect.h"

using namespace engine;

Tween TweenAnchorMin(UiRect& rect, Vec2 to, float seconds) {
    return TweenProperty(rect, &UiRect::AnchorMin, &UiRect::SetAnchorMin, to, seconds);
}

Tween TweenAnchorMax(UiRect& rect, Vec2 to, float seconds) {
    return TweenProperty(rect, &UiRect::AnchorMax, &UiRect::SetAnchorMax, to, seconds);
}

Tween SlideAnchors(UiRect& rect, Vec2 offset, float seconds, Ease ease) {
    // Both inner tweens are linear because the timeline's ease shapes the whole. Equal offsets
    // keep the gap between the anchors.
    return Timeline(rect)
        .Append(TweenAnchorMin(rect, offset, seconds).SetEase(Ease::Linear))
        .Join(TweenAnchorMax(rect, offset, seconds).SetEase(Ease::Linear))
        .SetEase(ease)
        .SetRelative();
}

Tween TurnBy(SceneObject& object, Vec3 degrees, float seconds, Ease ease, RotateMode mode) {
    return TweenLocalRotation(object, degrees, seconds, mode).SetRelative().SetEase(ease);
}
