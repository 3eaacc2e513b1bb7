/*
 * Turns a scroll view into a menu in which the item at the selection area is the chosen one.
 * `OnFrame` gives the items a progress from their distance to that area, and the items pass it on
 * to their effects. When a drag ends, the layout predicts where the strip would coast to and picks
 * the nearest selectable item, and later frames glide there through the scroll view's own
 * velocity. Distances between items are in world units but the content's position is in canvas
 * units, so `_canvasScaleFactor` has to be measured before one is turned into the other. A
 * separate effect makes an object seen by another camera follow its item.
 */
#include "gui/layouts/scrolling_menu.h"

#include "engine/canvas/canvas.h"
#include "engine/engine.h"
#include "engine/render/camera.h"

using namespace engine;

namespace Brindlewick::Gui::Runtime::Layouts::ScrollingMenu {
namespace {

constexpr float kArrivalWorldUnits = 1;
// The speed at which the prediction takes the strip to have stopped.
constexpr float kRestingSpeed = 1;  // Units a second.
constexpr float kStillSpeed = 1e-5f;
// Bounds the prediction when the speed hardly decays.
constexpr int kMostPredictionSteps = 600;
constexpr float kFallbackDecayPerStep = 0.9f;
constexpr Vec2 kMiddle{0.5f, 0.5f};

}  // namespace

ENGINE_TYPE(ScrollingMenuScaleEffect);
ENGINE_TYPE(ScrollingMenuItem);
ENGINE_TYPE(ScrollingMenuLayoutHorizontal);
ENGINE_TYPE(ScrollingMenuLayoutVertical);

void ScrollingMenuScaleEffect::Describe(TypeBuilder<ScrollingMenuScaleEffect>& type) {
    type.Field("_backgroundScale", &ScrollingMenuScaleEffect::_backgroundScale)
        .Field("_foregroundScale", &ScrollingMenuScaleEffect::_foregroundScale);
}

// Keeps the signs of x and y, so a mirrored item stays mirrored: with scales 0.8 and 1 and a
// progress of 0.5, an x of -0.8 becomes -0.9.
void ScrollingMenuScaleEffect::ApplyEffect(float selectionProgress) {
    const float scale = Lerp(_backgroundScale, _foregroundScale, selectionProgress);
    const Vec3 current = Owner().LocalScale();
    Owner().SetLocalScale({Sign(current.x) * scale, Sign(current.y) * scale, 1});
}

void ScrollingMenuItem::Describe(TypeBuilder<ScrollingMenuItem>& type) {
    type.Field("_isSelectable", &ScrollingMenuItem::_isSelectable)
        .Field("_rectTransform", &ScrollingMenuItem::_rectTransform)
        .Field("_canvasGroup", &ScrollingMenuItem::_canvasGroup)
        .Field("_onSelected", &ScrollingMenuItem::_onSelected)
        .Field("_effects", &ScrollingMenuItem::_effects);
}

// The event is raised only on the step up to 1, while the effects run on every call. An item that
// stays selected thus keeps its looks up to date without being announced again, and it is already
// interactable when its listeners hear of it.
void ScrollingMenuItem::SetSelectionProgress(float progress) {
    if (!_isSelectable) return;
    const bool wasSelected = std::exchange(_selected, progress >= 1);
    if (_canvasGroup) _canvasGroup->SetInteractable(_selected);
    if (_selected && !wasSelected) _onSelected.Invoke();
    for (const Ref<BaseScrollingMenuEffect>& effect : _effects) effect->ApplyEffect(progress);
}

void ScrollingMenuLayout::Describe(TypeBuilder<ScrollingMenuLayout>& type) {
    type.Field("_layoutDirection", &ScrollingMenuLayout::_layoutDirection)
        .Field("_startItemIndex", &ScrollingMenuLayout::_startItemIndex)
        .Field("_snappingSpeed", &ScrollingMenuLayout::_snappingSpeed)
        .Field("_smoothTime", &ScrollingMenuLayout::_smoothTime)
        .Field("_scrollingMenuEffectThreshold", &ScrollingMenuLayout::_scrollingMenuEffectThreshold)
        .Field("_scrollRect", &ScrollingMenuLayout::_scrollRect)
        .Field("_selectionArea", &ScrollingMenuLayout::_selectionArea)
        .Field("_viewport", &ScrollingMenuLayout::_viewport)
        .Field("_items", &ScrollingMenuLayout::_items)
        .Method("SelectItem", Overload<int>(&ScrollingMenuLayout::SelectItem))
        .Method("SelectItemAnimated", &ScrollingMenuLayout::SelectItemAnimated)
        .Method("ResetContentPosition", &ScrollingMenuLayout::ResetContentPosition);
}

void ScrollingMenuLayout::OnFirstFrame() {
    // Nothing has moved yet, so without this the first `OnFrame` could return before it gave the
    // items their progress.
    _forceUpdate = true;
    InitialiseSerializedFields();
    if (!_selectionArea) return;
    // Distances are taken from the area's position, and half its length is allowed on either side,
    // which fits only if that position is its middle.
    _selectionArea->SetPivot(kMiddle);
    if (Items().empty()) return;
    MeasureSelectionArea();
    Log("===================Canvas scale{}", _canvasScaleFactor);
    AdjustMenuItemPositions();
    // Item 0 needs no move, as the layout has just placed it on the selection area.
    if (_startItemIndex > 0) SelectItem(_startItemIndex);
}

void ScrollingMenuLayout::InitialiseSerializedFields() {
    if (!_scrollRect) _scrollRect = GetComponent<ContentDrivenScrollRect>();
    // Depends on the line above, which may only now have found the scroll view.
    if (!_viewport && _scrollRect) _viewport = _scrollRect->viewport();
    if (_viewport && Owner().Parent() != &_viewport->Owner()) LogError("Content needs to be a child of viewport");
    if (!_items) _items = Owner().GetComponentsInChildren<ScrollingMenuItem>();
}

// Half the area's length in world units: a size of 200 at a scale of 0.5 gives 50. At a scale of 0
// the last values stay, since the factor is later used as a divisor.
void ScrollingMenuLayout::MeasureSelectionArea() {
    const int axis = LayoutAxis();
    const float scale = std::abs(_selectionArea->Owner().WorldScale()[axis]);
    if (scale == 0) return;
    _canvasScaleFactor = scale;
    _selectionAreaDistance = std::abs(_selectionArea->Size()[axis]) * scale / 2;
}

// Puts the content back to a known frame about its parent's middle, so that arranging does not
// build on an earlier stretch or scroll.
void ScrollingMenuLayout::ResetContentRect() {
    UiRect& content = Content();
    content.SetAnchors({0, 0}, {1, 1});
    content.SetSizeDelta({1, 1});
    content.SetAnchoredPosition({0, 0});
    content.SetPivot(kMiddle);
    Owner().SetLocalScale(Vec3(1));
}

/// Lines the items up from the selection area, and stretches the content just so far that the last can reach it.
void ScrollingMenuLayout::AdjustMenuItemPositions() {
    struct Span {
        UiRect* rect;
        float low, length, pivot;

        float PivotPlace() const { return low + length * pivot; }
    };
    ResetContentRect();
    UiRect& content = Content();
    const int axis = LayoutAxis();
    const bool rising = _layoutDirection == Enums::LayoutDirection::Negative;
    // The area's place counted from the content's lower edge. It takes the area's anchored
    // position as measured from the middle.
    const float selection = _selectionArea->AnchoredPosition()[axis] + content.Size()[axis] / 2;

    std::vector<Span> spans;
    for (const Ref<ScrollingMenuItem>& item : Items()) {
        UiRect& rect = item->RectTransform();
        Span span{&rect, 0, rect.Size()[axis], rect.Pivot()[axis]};
        if (spans.empty()) {
            // Puts the first item's pivot, not its edge, on the selection.
            span.low = selection - span.length * span.pivot;
        } else {
            // Items touch without a gap. A rising one starts where the last ended; a falling one
            // ends where the last began, hence its own length. From a first item at 100 with
            // lengths of 100, the next two start at 200 and 300, or at 0 and -100.
            span.low = spans.back().low + (rising ? spans.back().length : -span.length);
        }
        spans.push_back(span);
    }

    const float oldEdge = content.OffsetMin()[axis];
    Vec2 stretch;
    // The distance from the first item's pivot to the last one's, negative when the items fall. It
    // is exactly how far the strip must be able to scroll.
    stretch[axis] = spans.back().PivotPlace() - selection;
    rising ? content.SetOffsetMax(stretch) : content.SetOffsetMin(stretch);
    const float edgeMove = content.OffsetMin()[axis] - oldEdge;
    // Stretching downwards moves the edge that the places were counted from. If it went from -0.5
    // to -200, an item at -100 is now 99.5 from it. Lengths were read beforehand, so the stretch
    // cannot alter them.
    for (const Span& span : spans) span.rect->PinToMinEdge(axis, span.low - edgeMove, span.length);
}

void ScrollingMenuLayout::OnFrame() {
    if (Items().empty() || !_selectionArea || !_scrollRect) return;
    // The wheel and the scrollbars move the strip without giving it a velocity.
    const bool moved = std::exchange(lastPosition, AnchoredPosition()) != AnchoredPosition();
    // A pending item keeps the frames running even while the strip stands still, or a glide could
    // not start from rest.
    if (!moved && glm::length(_scrollRect->velocity) < kStillSpeed && !_forceUpdate && !_nextSelectedItem) return;
    _forceUpdate = false;
    MeasureSelectionArea();  // The window may have been resized, or the screen may be zooming in.

    for (const Ref<ScrollingMenuItem>& item : Items()) {
        if (item->IsSelectable()) item->SetSelectionProgress(ProgressOf(*item));
    }
    // Waits while a finger holds the strip. The glide moves it after the progress was given out,
    // and the next frame notices the new position and catches up.
    if (_nextSelectedItem && !_scrollRect->IsDragging()) Glide();
}

// Signed, in world units: the way the strip still has to go to bring the item to the selection.
float ScrollingMenuLayout::OffsetOf(const ScrollingMenuItem& item) const {
    return (_selectionArea->Owner().Position() - item.Position())[LayoutAxis()];
}

// Full anywhere within the area, then falling evenly to 0 over the threshold. With a half length
// of 50 and a threshold of 40, an item 70 away is 20 beyond and gets 0.5. A threshold of 0 makes
// it a plain switch and avoids the division.
float ScrollingMenuLayout::ProgressOf(const ScrollingMenuItem& item) const {
    const float beyond = std::abs(OffsetOf(item)) - _selectionAreaDistance;
    if (beyond <= 0) return 1;
    return _scrollingMenuEffectThreshold > 0 ? 1 - Clamp01(beyond / _scrollingMenuEffectThreshold) : 0;
}

void ScrollingMenuLayout::Glide() {
    // The item may have become unselectable since it was picked.
    if (!_nextSelectedItem->IsSelectable()) {
        _nextSelectedItem = nullptr;
        return;
    }
    const int axis = LayoutAxis();
    const float target = GetContentAnchoredPositionForItem(*_nextSelectedItem);
    // Shared with the scroll view, so the glide takes over the speed that the drag left behind.
    float& speed = _scrollRect->velocity[axis];
    if (std::abs(OffsetOf(*_nextSelectedItem)) > kArrivalWorldUnits) {
        // Scales time itself: a snapping speed of 2 runs the same curve in half the time.
        const float seconds = Time().UnscaledDelta() * _snappingSpeed;
        UpdateAnchorPosition(SmoothDamp(AnchoredPosition()[axis], target, speed, _smoothTime, seconds));
        return;
    }
    _nextSelectedItem = nullptr;
    speed = 0;  // Or the scroll view would coast on past the item.
    UpdateAnchorPosition(target);
}

// Compares the way each item has to go with the way the strip would coast. With items at 0, -100
// and -200 and a travel of -130, the misses are 130, 30 and 70, and the second wins. On a tie the
// earlier item wins. A travel past the end still finds the item nearest to it.
void ScrollingMenuLayout::UpdateAfterDrag() {
    if (!_scrollRect || !_selectionArea) return;
    const float travel = PredictTravel() * _canvasScaleFactor;
    float best = kInfinity;
    for (const Ref<ScrollingMenuItem>& item : Items()) {
        const float miss = std::abs(OffsetOf(*item) - travel);
        if (!item->IsSelectable() || miss >= best) continue;
        best = miss;
        _nextSelectedItem = item;
    }
}

// Plays through the scroll view's coasting in steps of one frame, in the same order: decay first,
// then move. At a speed of 1000, a rate of 0.135 and steps of 0.02 s, it comes to about 489 units.
// The ends of the strip are left out.
float ScrollingMenuLayout::PredictTravel() const {
    float seconds = Time().UnscaledDelta();
    if (seconds <= 0 || seconds > FrameTime::kLongestFrameSeconds) seconds = FrameTime::kLongestFrameSeconds;
    const float rate = std::pow(_scrollRect->decelerationRate, seconds);
    // A rate of 1 or more would not slow down at all.
    const float decay = rate < 1 ? rate : kFallbackDecayPerStep;

    float speed = _scrollRect->velocity[LayoutAxis()];
    float travel = 0;
    for (int step = 0; step < kMostPredictionSteps && std::abs(speed) > kRestingSpeed; ++step) {
        speed *= decay;
        travel += speed * seconds;
    }
    return travel;
}

void ScrollingMenuLayout::UpdateAnchorPosition(float position) {
    Vec2 place = AnchoredPosition();
    place[LayoutAxis()] = position;
    Content().SetAnchoredPosition(place);
}

// With stretched anchors this puts the content's lower edge on its parent's.
void ScrollingMenuLayout::ResetContentPosition() {
    UpdateAnchorPosition((Content().SizeDelta() * Content().Pivot())[LayoutAxis()]);
}

std::span<const Ref<ScrollingMenuItem>> ScrollingMenuLayout::Items() const {
    if (!_items) return {};
    return *_items;
}

void ScrollingMenuLayout::SelectItem(int itemIndex, bool animated) {
    if (itemIndex >= 0 && itemIndex < std::ssize(Items())) SelectItem(Items()[itemIndex], animated);
}

void ScrollingMenuLayout::SelectItem(Ref<ScrollingMenuItem> item, bool animated) {
    if (!item) return;
    if (animated) {
        _nextSelectedItem = item;
        return;
    }
    // The position below is divided by the scale, which may have changed since the last frame that
    // measured it.
    MeasureSelectionArea();
    UpdateAnchorPosition(GetContentAnchoredPositionForItem(*item));
    // Has the items take their progress in the next frame even if the strip was already in place.
    _forceUpdate = true;
}

// Adds the world distance in canvas units: at position 40 with an offset of -30 and a scale of
// 0.5, the target is 40 - 60 = -20.
float ScrollingMenuLayout::GetContentAnchoredPositionForItem(const ScrollingMenuItem& item) const {
    return AnchoredPosition()[LayoutAxis()] + OffsetOf(item) / _canvasScaleFactor;
}

}  // namespace Brindlewick::Gui::Runtime::Layouts::ScrollingMenu

namespace {

constexpr float kAnchorSettleSeconds = 1;

}  // namespace

ENGINE_TYPE(ScrollingMenuAnchorEffect);

void ScrollingMenuAnchorEffect::Describe(TypeBuilder<ScrollingMenuAnchorEffect>& type) {
    type.Field("_backgroundScale", &ScrollingMenuAnchorEffect::_backgroundScale)
        .Field("_foregroundScale", &ScrollingMenuAnchorEffect::_foregroundScale)
        .Field("Target", &ScrollingMenuAnchorEffect::Target)
        .Field("TargetCamera", &ScrollingMenuAnchorEffect::TargetCamera)
        .Field("UICamera", &ScrollingMenuAnchorEffect::UICamera);
}

void ScrollingMenuAnchorEffect::OnFirstFrame() {
    if (Target) StartTask(DelayedStart());
}

// Waits before it takes the offset, so that the item is measured where the menu has put it. The
// target is tested again because it may be gone by then.
Task ScrollingMenuAnchorEffect::DelayedStart() {
    co_await Seconds(kAnchorSettleSeconds);
    if (!Target) co_return;
    _positionOffset = PointBehindItem() - Target->Position();
    // Leaves the target its distance in height but not sideways, so it lines up with the item in
    // x. A target at y 3 under a point at y 5 keeps 2 below it.
    _positionOffset.x = 0;
    _ready = true;
}

void ScrollingMenuAnchorEffect::OnFrame() {
    if (_ready && Target) Target->SetPosition(PointBehindItem() - _positionOffset);
}

// Does not wait for the offset, so the scale is right from the first progress on.
void ScrollingMenuAnchorEffect::ApplyEffect(float selectionProgress) {
    if (Target) Target->SetLocalScale(Vec3(Lerp(_backgroundScale, _foregroundScale, selectionProgress)));
}

// Carries the item's centre over by way of the viewport, the one space that both cameras share.
// Without a UI camera the centre is taken as a screen position, as it is on an overlay canvas. The
// depth is a difference in z, which assumes that the target's camera looks along that axis.
Vec3 ScrollingMenuAnchorEffect::PointBehindItem() const {
    const Vec3 center = Owner().PointToWorld({GetComponent<UiRect>()->LocalRect().Center(), 0});
    const Vec2 view = UICamera ? UICamera->WorldToViewport(center) : TargetCamera->ScreenToViewport(center);
    return TargetCamera->ViewportToWorld({view, Target->Position().z - TargetCamera->Owner().Position().z});
}
