/*
 * Scrolls a strip inside a viewport along the one axis that its content names, and keeps the
 * scrollbars in step. Drag and wheel events move the content as they arrive; `OnAfterFrame` then
 * adds coasting or the spring back, and finds out whether anything moved by comparing the
 * placement with the one stored last. Both measured rectangles are in the viewport's local space
 * and go stale with a move, so `UpdateBounds` has to follow one before they are read again. Layout
 * counts on `OnLayoutBegin`, `Arrange` for axis 0, then for axis 1, and `OnLayoutEnd`, in that
 * order.
 */
#include "gui/layouts/scroll_rect.h"

#include "engine/canvas/controls.h"
#include "engine/engine.h"

using namespace engine;

namespace Brindlewick::Gui::Runtime::Layouts {
namespace {

using Self = ContentDrivenScrollRect;

constexpr float kRestingSpeed = 1;  // Units a second.
// Also the share of the finger's movement that the strip still follows just past its end, before
// the curve flattens.
constexpr float kRubberStiffness = 0.55f;
// Times the frame's seconds, this is the weight of the newest speed: 0.2 in a frame of 0.02 s.
constexpr float kVelocityTrackingPerSecond = 10;
constexpr float kSmallestMove = 0.0001f;
// Keeps rounding in the measured sizes from calling up a scrollbar.
constexpr float kFitTolerance = 0.01f;

/// How far the strip follows a finger that is `overStretching` past its end: less and less, and never a whole view.
float RubberDelta(float overStretching, float viewSize) {
    // The view's size is a divisor below. For a view of 100 and a finger 50 past the end, 50 *
    // 0.55 / 100 + 1 is 1.275, and (1 - 1 / 1.275) * 100 lets the strip go about 21.6 past it.
    if (viewSize == 0) return 0;
    return Sign(overStretching) * (1 - 1 / (std::abs(overStretching) * kRubberStiffness / viewSize + 1)) * viewSize;
}

// Takes the box around the transformed corners, so a content that is scaled or turned against the
// view is still measured in the view's units.
Rect BoundsIn(const UiRect& space, const UiRect& rect) {
    Vec2 min(kInfinity), max(-kInfinity);
    for (const Vec3& corner : rect.WorldCorners()) {
        const Vec2 point = space.Owner().PointToLocal(corner);
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

// Works on its own copy. `With({}, axis, value)` therefore gives a move along one axis with 0 on
// the other.
Vec2 With(Vec2 vector, int axis, float value) {
    vector[axis] = value;
    return vector;
}

}  // namespace

ENGINE_TYPE(ContentDrivenScrollRect);
ENGINE_ENUM(ContentDrivenScrollRect::MovementType, Unrestricted, Elastic, Clamped);
ENGINE_ENUM(ContentDrivenScrollRect::ScrollbarVisibility, Permanent, AutoHide, AutoHideAndExpandViewport);

void ContentDrivenScrollRect::Describe(TypeBuilder<ContentDrivenScrollRect>& type) {
    type.Field("m_Content", &Self::m_Content)
        .Field("m_MovementType", &Self::movementType)
        .Field("m_Elasticity", &Self::elasticity)
        .Field("m_Inertia", &Self::inertia)
        .Field("m_DecelerationRate", &Self::decelerationRate)
        .Field("m_ScrollSensitivity", &Self::scrollSensitivity)
        .Field("m_Viewport", &Self::m_Viewport)
        .Field("m_HorizontalScrollbar", &Self::m_HorizontalScrollbar)
        .Field("m_VerticalScrollbar", &Self::m_VerticalScrollbar)
        .Field("m_HorizontalScrollbarVisibility", &Self::m_HorizontalScrollbarVisibility)
        .Field("m_VerticalScrollbarVisibility", &Self::m_VerticalScrollbarVisibility)
        .Field("m_HorizontalScrollbarSpacing", &Self::m_HorizontalScrollbarSpacing)
        .Field("m_VerticalScrollbarSpacing", &Self::m_VerticalScrollbarSpacing)
        .Field("m_OnValueChanged", &Self::onValueChanged)
        .Method("StopMovement", &Self::StopMovement)
        .Method("SetHorizontalNormalizedPosition", &Self::SetHorizontalNormalizedPosition)
        .Method("SetVerticalNormalizedPosition", &Self::SetVerticalNormalizedPosition);
}

void ContentDrivenScrollRect::OnEnable() {
    LayoutController::OnEnable();
    for (const int axis : {0, 1}) ListenToScrollbar(axis, true);
}

void ContentDrivenScrollRect::OnDisable() {
    // The listeners go first, while the bars can still be looked up, so a bar moved later cannot
    // scroll a disabled view.
    for (const int axis : {0, 1}) ListenToScrollbar(axis, false);
    // Makes the next use after enabling run a layout before it trusts any bounds.
    hasRebuiltLayout = false;
    dragging = false;  // The end of that drag will not reach it.
    velocity = {};
    LayoutController::OnDisable();
}

// Motion

void ContentDrivenScrollRect::OnAfterFrame() {
    if (!m_Content) return;
    EnsureLayoutHasRebuilt();
    UpdateScrollbarVisibility();
    UpdateBounds();

    const float seconds = Time().UnscaledDelta();
    // Taken before this frame's move, so the scrollbars below show the stretch that the frame
    // began with.
    const Vec2 offset = CalculateOffset({});
    if (dragging) {
        TrackDragVelocity(seconds);
    } else if (offset != Vec2() || velocity != Vec2()) {
        MoveFreely(offset, seconds);
    }

    // Covers moves from any source since the last snapshot, be it a drag, the wheel, a scrollbar
    // or the coasting above, as well as a change in either rectangle's size.
    if (CurrentPlacement() == previous) return;
    UpdateScrollbars(offset);
    onValueChanged.Invoke(normalizedPosition());
    // Comes after the listeners, so a move that they make is part of the snapshot and does not
    // raise the event again in the next frame.
    UpdatePrevData();
}

// Past an elastic end the strip is damped towards the edge and `speed` carries the spring's state
// from frame to frame. Otherwise it coasts: with a rate of 0.135, a speed of 1000 is down to 135
// after a second, whatever the frame rate. Without inertia the speed drops to 0 at once.
void ContentDrivenScrollRect::MoveFreely(Vec2 offset, float seconds) {
    const int axis = m_Content->LayoutAxis();
    Vec2 position = m_Content->AnchoredPosition();
    float& speed = velocity[axis];
    if (movementType == MovementType::Elastic && offset[axis] != 0) {
        position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, seconds);
    } else {
        speed *= inertia ? std::pow(decelerationRate, seconds) : 0;
        position[axis] += speed * seconds;
    }

    // The decay alone would only creep towards 0. An exact 0 lets `OnAfterFrame` leave a strip at
    // rest alone.
    if (std::abs(speed) < kRestingSpeed) speed = 0;
    if (speed != 0) SetContentAnchoredPosition(KeptInView(position));
}

void ContentDrivenScrollRect::TrackDragVelocity(float seconds) {
    // A frame of no length would divide by zero below.
    if (!inertia || seconds <= 0) return;
    // `previous` still holds the placement of the last frame that saw a move, so the difference is
    // what the drag has done since. Blending it in keeps one jerky frame from setting the whole
    // speed of the release.
    const Vec2 current = (m_Content->AnchoredPosition() - previous.position) / seconds;
    velocity = Lerp(velocity, current, seconds * kVelocityTrackingPerSecond);
}

void ContentDrivenScrollRect::OnDragBegin(const PointerEvent& event) {
    if (!IsActive()) return;
    UpdateBounds();
    // Starts from where the pointer was pressed, not from where it is now, so the distance covered
    // before the drag began counts too.
    dragStartCursor = viewRect().ScreenToLocal(event.pressPosition).value_or(Vec2());
    dragStartPosition = m_Content->AnchoredPosition();
    dragging = true;
}

void ContentDrivenScrollRect::OnDrag(const PointerEvent& event) {
    const std::optional<Vec2> cursor = viewRect().ScreenToLocal(event.position);
    if (!IsActive() || !dragging || !cursor) return;
    UpdateBounds();
    // Worked out afresh from the start of the drag, not added to the last position. Corrections at
    // the ends thus do not pile up, and the strip is back under the finger once the finger
    // returns.
    const Vec2 wanted = dragStartPosition + *cursor - dragStartCursor;
    const Vec2 offset = CalculateOffset(wanted - m_Content->AnchoredPosition());
    // With the offset added, the strip sits exactly on its end. Elastic movement then gives part
    // of the stretch back: for an offset of -50 in a view of 100, it subtracts about -21.6 and so
    // stays 21.6 past the end.
    Vec2 position = wanted + offset;
    if (movementType == MovementType::Elastic) {
        const int axis = m_Content->LayoutAxis();
        position[axis] -= RubberDelta(offset[axis], viewBounds.Size()[axis]);
    }
    SetContentAnchoredPosition(position);
}

void ContentDrivenScrollRect::OnDragEnd(const PointerEvent&) {
    dragging = false;
    // Lets the content choose where to come to rest, once `IsDragging` is already false.
    if (m_Content) m_Content->UpdateAfterDrag();
}

// Takes the stronger of the wheel's two directions, so an ordinary wheel also moves a horizontal
// strip: a wheel of (0, 2) gives notches of (0, -2), and the strip's x changes by -2 times the
// sensitivity. On a tie its own axis wins. Only clamped movement is held at the ends here; an
// elastic strip may go past and spring back in later frames.
void ContentDrivenScrollRect::OnWheel(const PointerEvent& event) {
    if (!IsActive()) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const int axis = m_Content->LayoutAxis();
    const Vec2 notches(event.wheel.x, -event.wheel.y);
    const int stronger = std::abs(notches[1 - axis]) > std::abs(notches[axis]) ? 1 - axis : axis;
    Vec2 position = m_Content->AnchoredPosition();
    position[axis] += notches[stronger] * scrollSensitivity;
    m_Content->UpdateAnchorPosition(KeptInView(position)[axis]);
    UpdateBounds();
}

// Applies just the component along the content's axis; whatever the caller has on the other one is
// dropped.
void ContentDrivenScrollRect::SetContentAnchoredPosition(Vec2 position) {
    const int axis = m_Content->LayoutAxis();
    if (position[axis] == m_Content->AnchoredPosition()[axis]) return;
    m_Content->UpdateAnchorPosition(position[axis]);
    UpdateBounds();
}

// Bounds

void ContentDrivenScrollRect::MeasureBounds() {
    viewBounds = viewRect().LocalRect();
    contentBounds = m_Content ? BoundsIn(viewRect(), m_Content->OwnRect()) : Rect();
}

void ContentDrivenScrollRect::UpdateBounds() {
    MeasureBounds();
    if (!m_Content) return;
    // A content smaller than the view counts as just as large, grown about its pivot.
    const Vec2 excess = glm::max(viewBounds.Size() - contentBounds.Size(), 0.0f);
    const Vec2 min = contentBounds.Min() - excess * m_Content->OwnRect().Pivot();
    const Vec2 size = glm::max(contentBounds.Size(), viewBounds.Size());
    contentBounds = {min.x, min.y, size.x, size.y};
}

ContentDrivenScrollRect::Placement ContentDrivenScrollRect::CurrentPlacement() const {
    return {viewBounds, contentBounds, m_Content ? m_Content->AnchoredPosition() : Vec2()};
}

// With a view from 0 to 100, a content that would span 20 to 220 gives -20, and one that would
// span -150 to 50 gives 50. `UpdateBounds` has made the content at least as large as the view, so
// both gaps cannot be open at once.
Vec2 ContentDrivenScrollRect::CalculateOffset(Vec2 delta) const {
    if (movementType == MovementType::Unrestricted) return {};
    const int axis = m_Content->LayoutAxis();
    const float gapAtMin = (contentBounds.Min() + delta - viewBounds.Min())[axis];
    const float gapAtMax = (viewBounds.Max() - contentBounds.Max() - delta)[axis];
    return With({}, axis, gapAtMin > 0 ? -gapAtMin : std::max(gapAtMax, 0.0f));
}

Vec2 ContentDrivenScrollRect::KeptInView(Vec2 position) const {
    if (movementType != MovementType::Clamped) return position;
    return position + CalculateOffset(position - m_Content->AnchoredPosition());
}

// With 300 of content in a view of 100, 200 is hidden; if the content starts 50 before the view,
// the result is 50 / 200 = 0.25. A stretched strip gives values below 0 or above 1. With nothing
// hidden there is nothing to divide by, and the result is 0 or 1.
Vec2 ContentDrivenScrollRect::normalizedPosition() {
    UpdateBounds();
    const Vec2 hidden = contentBounds.Size() - viewBounds.Size();
    const Vec2 passed = viewBounds.Min() - contentBounds.Min();
    const auto along = [&](int axis) {
        return hidden[axis] > 0 ? passed[axis] / hidden[axis] : (passed[axis] > 0 ? 1.0f : 0.0f);
    };
    return {along(0), along(1)};
}

void ContentDrivenScrollRect::SetNormalizedPosition(Vec2 value) {
    for (const int axis : {0, 1}) ScrollTo(value[axis], axis);
}

// The inverse of `normalizedPosition`: for 0.25 with 200 hidden, the content's start is put 50
// before the view's. It sets the rectangle directly on the axis asked for, which need not be the
// content's own.
void ContentDrivenScrollRect::ScrollTo(float normalized, int axis) {
    if (!m_Content) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const Vec2 hidden = contentBounds.Size() - viewBounds.Size();
    const float move = (viewBounds.Min() - normalized * hidden - contentBounds.Min())[axis];
    if (std::abs(move) <= kSmallestMove) return;
    m_Content->OwnRect().SetAnchoredPosition(m_Content->AnchoredPosition() + With({}, axis, move));
    // Otherwise the old coasting would carry the strip away from the place just asked for.
    velocity[axis] = 0;
    UpdateBounds();
}

// Scrollbars

void ContentDrivenScrollRect::SetScrollbar(int axis, Ref<Scrollbar> value) {
    // Has to come before the assignment, as the bar is looked up by axis and the old one would no
    // longer be found.
    ListenToScrollbar(axis, false);
    (axis ? m_VerticalScrollbar : m_HorizontalScrollbar) = value;
    ListenToScrollbar(axis, IsActiveAndEnabled());
    SetDirty();
}

void ContentDrivenScrollRect::SetScrollbarVisibility(int axis, ScrollbarVisibility value) {
    (axis ? m_VerticalScrollbarVisibility : m_HorizontalScrollbarVisibility) = value;
    SetDirty();
}

void ContentDrivenScrollRect::SetScrollbarSpacing(int axis, float value) {
    (axis ? m_VerticalScrollbarSpacing : m_HorizontalScrollbarSpacing) = value;
    SetDirty();
}

void ContentDrivenScrollRect::ListenToScrollbar(int axis, bool listen) {
    const Ref<Scrollbar> bar = GetScrollbar(axis);
    if (!bar) return;
    // Removing first in both cases means that listening again does not leave two listeners.
    bar->onValueChanged.RemoveListeners(*this);
    if (!listen) return;
    bar->onValueChanged.AddListener(*this, [this, axis](float value) {
        // A bar's value stops at its ends, so hearing its own update would snap a stretched strip back.
        if (!updatingScrollbars) ScrollTo(value, axis);
    });
}

bool ContentDrivenScrollRect::NeedsScrolling(int axis) const {
    return contentBounds.Size()[axis] > viewBounds.Size()[axis] + kFitTolerance;
}

// The handle shrinks while the strip is stretched: for a view of 100 and a content of 400, a
// stretch of 20 takes it from 0.25 to 0.2. The flag has to stay up until both bars are set.
void ContentDrivenScrollRect::UpdateScrollbars(Vec2 offset) {
    updatingScrollbars = true;
    for (const int axis : {0, 1}) {
        const Ref<Scrollbar> bar = GetScrollbar(axis);
        if (!bar) continue;
        const float length = contentBounds.Size()[axis];
        bar->SetHandleSize(length > 0 ? Clamp01((viewBounds.Size()[axis] - std::abs(offset[axis])) / length) : 1);
        bar->SetValue(normalizedPosition()[axis]);
    }
    updatingScrollbars = false;
}

void ContentDrivenScrollRect::UpdateScrollbarVisibility() {
    for (const int axis : {0, 1}) {
        const Ref<Scrollbar> bar = GetScrollbar(axis);
        if (!bar) continue;
        const bool permanent = GetScrollbarVisibility(axis) == ScrollbarVisibility::Permanent;
        const bool wanted = permanent ? m_Content->LayoutAxis() == axis : NeedsScrolling(axis);
        if (bar->Owner().IsActiveSelf() != wanted) bar->Owner().SetActive(wanted);
        // The viewport was sized for the need found by the last layout. When the content has since
        // outgrown the view, or shrunk to fit, the room for the bar must be worked out again.
        if (bars[axis].expands && bars[axis].needed != NeedsScrolling(axis)) SetDirty();
    }
}

// Layout

void ContentDrivenScrollRect::SetViewport(Ref<UiRect> value) {
    m_Viewport = value;
    SetDirty();
}

void ContentDrivenScrollRect::SetDirty() {
    if (IsActive()) RequestLayout(Owner());
}

void ContentDrivenScrollRect::EnsureLayoutHasRebuilt() {
    if (!hasRebuiltLayout) UpdateLayouts();
}

// Settles what each bar may do before `Arrange` changes any sizes. Without a viewport of its own
// the view falls back to this very rectangle, which is not its own child, so nothing expands.
void ContentDrivenScrollRect::OnLayoutBegin() {
    const auto isChild = [this](const Component& part) { return part.Owner().Parent() == &Owner(); };
    const auto fits = [&](Ref<Scrollbar> bar) { return !bar || isChild(*bar); };
    const bool canExpand = m_Content && isChild(viewRect()) && fits(m_HorizontalScrollbar) && fits(m_VerticalScrollbar);
    for (const int axis : {0, 1}) {
        const Ref<Scrollbar> bar = GetScrollbar(axis);
        bars[axis].expands =
            canExpand && bar && GetScrollbarVisibility(axis) == ScrollbarVisibility::AutoHideAndExpandViewport;
        // Thickness lies across the bar's axis, so the horizontal bar is asked for its height.
        bars[axis].room = bar ? bar->OwnRect().Size()[1 - axis] + GetScrollbarSpacing(axis) : 0;
    }
}

// Axis 0 fits the viewport in both directions at once. The bars wait for axis 1, because their
// lengths depend on the bounds that the fitting measured.
void ContentDrivenScrollRect::Arrange(int axis) {
    if (axis == 0) {
        FitViewport();
        return;
    }
    StretchScrollbar(0);
    StretchScrollbar(1);
    MeasureBounds();
}

void ContentDrivenScrollRect::OnLayoutEnd() {
    UpdateBounds();
    // A fresh layout counts as unstretched, and the snapshot below keeps the layout's own changes
    // from being reported as scrolling.
    UpdateScrollbars({});
    UpdatePrevData();
    for (const int axis : {0, 1}) bars[axis].needed = NeedsScrolling(axis);
    hasRebuiltLayout = true;
}

// Starts from the full area and takes room away only where the content proves too large. In a view
// of 300 by 200 with bars that need 20, a content of 310 by 190 needs no vertical bar at first;
// the horizontal one cuts the height to 180, and now 190 does not fit, so the width falls to 280.
void ContentDrivenScrollRect::FitViewport() {
    if (!bars[0].expands && !bars[1].expands) return;
    UiRect& view = viewRect();
    view.SetAnchors({0, 0}, {1, 1});
    view.SetAnchoredPosition({});
    const auto resize = [&](Vec2 sizeDelta) {
        view.SetSizeDelta(sizeDelta);
        // The content may size itself by the viewport, so it has to be laid out before it is
        // measured.
        LayOutNow(m_Content->Owner());
        MeasureBounds();
    };
    resize({});
    // The vertical bar comes up twice, as the room for the horizontal one may be what makes it needed.
    for (const int axis : {1, 0, 1}) {
        if (bars[axis].expands && NeedsScrolling(axis)) resize(With(view.SizeDelta(), 1 - axis, -bars[axis].room));
    }
}

/// Along its whole edge, less the corner that the other bar takes.
void ContentDrivenScrollRect::StretchScrollbar(int axis) {
    const Ref<Scrollbar> bar = GetScrollbar(axis);
    const int other = 1 - axis;
    // The test is on the other bar, since it is that one's corner which shortens this one.
    if (!bar || !bars[other].expands) return;
    UiRect& rect = bar->OwnRect();
    rect.SetAnchors(With(rect.AnchorMin(), axis, 0), With(rect.AnchorMax(), axis, 1));
    rect.SetAnchoredPosition(With(rect.AnchoredPosition(), axis, 0));
    rect.SetSizeDelta(With(rect.SizeDelta(), axis, NeedsScrolling(other) ? -bars[other].room : 0));
}

}  // namespace Brindlewick::Gui::Runtime::Layouts
