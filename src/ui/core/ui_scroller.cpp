/*
 * Moves content inside a fixed view by shifting one node that holds all the elements. The
 * elements' bounds, in the scroller's own space, give the range of offsets, and a wider range lets
 * the content overshoot. Each update gathers new children, coasts on the current velocity, places
 * the node, picks the nearest snap point and then lets springs change the velocity for the next
 * update. Measuring puts the node back at zero, so its position is always set again after that.
 * The same range serves a scroll bar, converting between offsets and positions along the view.
 */
#include "ui/core/ui_scroller.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/visual.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_nine_slice.h"
#include "ui/core/ui_text_field.h"

using engine::Inactive;
using engine::Rect;
using engine::Ref;
using engine::SceneObject;
using engine::Vec2;

ENGINE_TYPE(UIScroller);
ENGINE_ENUM(UIScroller::DragActions, Free, Locked, Snap);

namespace {

constexpr float fixedDt = 0.02f;
constexpr float kShortestFrameSeconds = 0.00001f, kLongestFrameSeconds = 0.04f;
constexpr float kRestSpeed = 0.4f;      ///< Units a second, below which the content stops.
constexpr float kSnapDistance = 0.01f;  ///< Units, within which it has arrived.
// Below scrollers on layer 0 and up, which is how UIManager tells a dragged scroller's own buttons
// from those above it.
constexpr int kDraggedInputLayer = -1;

Vec2 ClampInto(Vec2 point, const Rect& rect) {
    return glm::clamp(point, rect.Min(), rect.Max());
}

}  // namespace

void UIScroller::Describe(engine::TypeBuilder<UIScroller>& type) {
    type.Field("inputLayer", &UIScroller::inputLayer)
        .Field("mSpringK", &UIScroller::mSpringK)
        .Field("mSpringBounce", &UIScroller::mSpringBounce)
        .Field("mSpringRebound", &UIScroller::mSpringRebound)
        .Field("mDamping", &UIScroller::mDamping)
        .Field("xDragSets", &UIScroller::xDragSets)
        .Field("yDragSets", &UIScroller::yDragSets)
        .Field("snapStartXInterval", &UIScroller::snapStartXInterval)
        .Field("snapEndXInterval", &UIScroller::snapEndXInterval)
        .Field("snapStartYInterval", &UIScroller::snapStartYInterval)
        .Field("snapEndYInterval", &UIScroller::snapEndYInterval)
        .Field("dampTime", &UIScroller::dampTime)
        .Field("maxSpeed", &UIScroller::maxSpeed)
        .Field("inputVelMult", &UIScroller::inputVelMult)
        .Field("textfieldBoundsControl", &UIScroller::textfieldBoundsControl)
        .Field("onSnapDataChangedEvent", &UIScroller::onSnapDataChangedEvent)
        .Field("onClickEvent", &UIScroller::onClickEvent)
        .Field("mSnapSpace", &UIScroller::mSnapSpace)
        .Field("mScrollArea", &UIScroller::mScrollArea)
        .Field("offsetNode", &UIScroller::offsetNode)
        .Method("easeToSnapX", &UIScroller::easeToSnapX)
        .Method("easeToSnapY", &UIScroller::easeToSnapY);
}

Rect UIScroller::Between(Vec2 min, Vec2 max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

void UIScroller::OnCreate() {
    // Has to be stored before any buttons are taken, because ApplyButtonLayers adds it to their
    // layers.
    startInputLayer = inputLayer;
    damping = mDamping;
    activeSpringK = {mSpringK};
    activeSpringBounce = {mSpringBounce};
    activeSpringRebound = {mSpringRebound};
    EnsureOffsetNode();
    AdoptChildren();
    // AdoptChildren only widens the content box, so the content is measured again from empty, now
    // including elements that were under the node from the start.
    Recount();
    SetScrollArea(mScrollArea);
}

void UIScroller::OnEnable() {
    offsetNode->SetActive(true);
    RecountIfChanged();
    if (const auto manager = UIManager::Instance()) manager->AddScroller(*this);
}

void UIScroller::OnDisable() {
    if (const auto manager = UIManager::Instance()) manager->RemoveScroller(*this);
    SetIsDragging(false);  // The finger's release will not reach a hidden scroller.
    if (!offsetNode) return;
    RecountIfChanged();
    offsetNode->SetActive(false);
}

// Settings

void UIScroller::SetOffset(Vec2 value) {
    // Clamped to the wider range, so a caller can push the content past its edge. The node itself
    // moves at the next UpdateScroller.
    offset = ClampInto(value, mOffsetRectExtra);
    isEasing = {false, false};
    UpdateSnapData();
}

void UIScroller::SetOffsetVelocity(Vec2 value) {
    offsetVelocity = glm::clamp(value, -maxSpeed, maxSpeed);
}

void UIScroller::SetIsDragging(bool value) {
    // Repeated calls with the same value do nothing, which lets DragScroller pass false until the
    // threshold is crossed.
    if (std::exchange(isDragging, value) == value) return;
    ApplyButtonLayers();
    if (!isDragging) return;
    // The snap spring and both drags start from nothing after a drag and fade in through
    // StepSprings, so the content is not jerked away on release.
    activeSpringK = activeSpringBounce = activeSpringRebound = {};
    // A button's handlers may add elements.
    for (const InnerButton& inner : std::vector(scrButtonsList)) {
        using enum UIButton::StateType;
        if (inner.button && inner.button->State() != Disabled) inner.button->SetState(Normal);
    }
}

void UIScroller::SetScrollArea(Rect area) {
    mScrollArea = area;
    if (const auto box = GetComponent<engine::BoxCollider2D>()) {
        box->offset = area.Center();
        box->size = area.Size();
    }
    UpdateOffsetRect();
    UpdateSnapData();
}

// Replaces the measured content box. The next recount measures the elements again and overwrites
// it.
void UIScroller::SetTotalArea(Rect area) {
    contentMin = area.Min();
    contentMax = area.Max();
    UpdateOffsetRect();
    UpdateSnapData();
}

void UIScroller::SetSnapSpace(Vec2 step) {
    mSnapSpace = step;
    UpdateSnapData();
}

// Content

void UIScroller::EnsureOffsetNode() {
    if (offsetNode) return;
    offsetNode = engine::CreateObject("offsetNode", Owner());
    offsetNode->SetLayer(Owner().Layer());
}

void UIScroller::AdoptChildren() {
    // Elements are measured in the scroller's space, so the node must stand at zero or the current
    // offset would be counted into their bounds.
    offsetNode->SetLocalPosition({});
    for (const Ref<SceneObject>& child : Owner().Children()) {
        if (child == offsetNode) continue;
        GrowContent(*child);
        child->SetParent(offsetNode);
        TakeButtons(*child);
    }
    elementCount = offsetNode->ChildCount();
}

// Compares only the number of the node's direct children, so an element that changes size in place
// does not cause a recount.
void UIScroller::RecountIfChanged() {
    if (offsetNode->ChildCount() != elementCount) Recount();
}

void UIScroller::Recount() {
    elementCount = offsetNode->ChildCount();
    TakeButtons(Owner());
    offsetNode->SetLocalPosition({});
    ClearContent();
    for (const Ref<SceneObject>& element : offsetNode->Children()) GrowContent(*element);
    SettleContent();
}

void UIScroller::TakeButtons(const SceneObject& under) {
    std::erase_if(scrButtonsList, [&](const InnerButton& inner) {
        if (inner.button && inner.button->Owner().IsWithin(Owner())) return false;
        // A button that has moved out of this scroller gets back the layer it came with.
        if (inner.button) inner.button->inputLayer = inner.ownInputLayer;
        return true;
    });
    for (const Ref<UIButton>& button : under.GetComponentsInChildren<UIButton>(Inactive::Include)) {
        const auto isKnown = [&](const InnerButton& inner) { return inner.button == button; };
        // A known button must not be stored twice. Its layer already includes the scroller's: 1 in
        // a scroller on 10 has become 11, and storing that as its own would make it 21.
        if (std::ranges::none_of(scrButtonsList, isKnown)) scrButtonsList.push_back({button, button->inputLayer});
    }
    ApplyButtonLayers();
}

void UIScroller::ApplyButtonLayers() {
    for (const auto& [button, ownInputLayer] : scrButtonsList) {
        if (button) button->inputLayer = isDragging ? kDraggedInputLayer : ownInputLayer + startInputLayer;
    }
}

void UIScroller::ClearContent() {
    // Content that lies wholly to the left of the origin, or below it, still reaches up to it.
    contentMin = Vec2(std::numeric_limits<float>::max());
    contentMax = {};
}

void UIScroller::GrowContent(const SceneObject& element) {
    const auto include = [&](const engine::Bounds& box) {
        const engine::Vec3 min = box.Min(), max = box.Max();
        // All four corners are converted, because in a rotated scroller the box's lowest and
        // highest corners need not be the extremes.
        for (const Vec2& corner : {Vec2(min), Vec2(max.x, min.y), Vec2(min.x, max.y), Vec2(max)}) {
            const Vec2 local = Owner().PointToLocal({corner, min.z});
            contentMin = glm::min(contentMin, local);
            contentMax = glm::max(contentMax, local);
        }
    };
    // The pieces of a nine-slice live outside the hierarchy, so the search for visuals below does
    // not reach them and the panel gives its own bounds.
    for (const auto& panel : element.GetComponentsInChildren<UINineSlice>(Inactive::Include))
        include(panel->GetBounds());
    for (const auto& visual : element.GetComponentsInChildren<engine::Visual>(Inactive::Include))
        include(visual->WorldBounds());
    if (!textfieldBoundsControl) return;
    for (const auto& text : element.GetComponentsInChildren<UITextField>(Inactive::Include))
        include(text->GetRendererBounds());
}

void UIScroller::SettleContent() {
    // With nothing measured, the minimum is still above the maximum. The content then counts as
    // exactly the view, which leaves no room to scroll.
    if (contentMax.x < contentMin.x || contentMax.y < contentMin.y) {
        contentMin = mScrollArea.Min();
        contentMax = mScrollArea.Max();
    }
    UpdateOffsetRect();
}

// Adding runs in order: this call, AddElement for each one, then EndAddElements. The recount here
// also puts the node at zero, which AddElement needs for measuring.
void UIScroller::BeginAddElements() {
    EnsureOffsetNode();
    Recount();
}

void UIScroller::AddElement(SceneObject& element) {
    // Parented first, so that the scale read next is the one relative to the node.
    element.SetParent(offsetNode);
    AddElement(element, element.LocalScale());
}

void UIScroller::AddElement(SceneObject& element, engine::Vec3 localScale) {
    // An empty scroller's box was set to the view by SettleContent and must not count as content.
    // Raising the count here also keeps RecountIfChanged from measuring everything again.
    if (elementCount++ == 0) ClearContent();
    element.SetParent(offsetNode);
    element.SetLocalScale(localScale);
    GrowContent(element);
    TakeButtons(element);
}

void UIScroller::EndAddElements() {
    SettleContent();
    UpdateSnapData();
}

void UIScroller::ComputeOffsetRects() {
    // The lower offset lines up the far edges of content and view, the higher one the near edges.
    // A view from 0 to 4 over content from 0 to 10 gives -6 to 0.
    Vec2 min = mScrollArea.Max() - contentMax, max = mScrollArea.Min() - contentMin;
    // Overshoot is the smaller of content and view: 4 in that example, so the wider range runs
    // from -10 to 4.
    Vec2 overshoot = glm::max(glm::min(contentMax - contentMin, mScrollArea.Size()), Vec2(0));
    for (const int axis : {kX, kY}) {
        scrolls[axis] = DragAction(axis) != DragActions::Locked;
        if (!scrolls[axis]) min[axis] = max[axis] = overshoot[axis] = 0;
    }
    // Content smaller than the view keeps to its left and its top.
    min.x = std::min(min.x, max.x);
    // Small content turns the range round, and each line closes it to one point. Content from 0 to
    // 3 in a view from 0 to 4 gives 1 and 0: x settles on 0, the left, and y on 1, the top.
    max.y = std::max(min.y, max.y);
    mOffsetRect = Between(min, max);
    mOffsetRectExtra = Between(min - overshoot, max + overshoot);
}

void UIScroller::UpdateOffsetRect() {
    ComputeOffsetRects();
    // The mix selects by axis: a scrolling axis takes the clamped value, a locked one keeps its
    // offset here.
    offset = glm::mix(offset, ClampInto(offset, mOffsetRectExtra), scrolls);
}

// Snapping

int UIScroller::ClampSnap(int axis, int index) const {
    return axis == kX ? engine::Clamp(index, snapStartXInterval, snapEndXInterval)
                      : engine::Clamp(index, snapStartYInterval, snapEndYInterval);
}

void UIScroller::AimAtSnap(int axis, int index) {
    // The index is limited before the target is computed, so a target never lies outside the
    // allowed interval.
    mSnapIndices[axis] = ClampSnap(axis, index);
    mSnapTargets[axis] = mSnapIndices[axis] * mSnapSpace[axis];
}

// The index is stored at once, so UpdateSnapData later sees no change and this sends no snap event
// by itself.
void UIScroller::JumpToSnap(int axis, int index) {
    AimAtSnap(axis, index);
    isEasing[axis] = false;
    offset[axis] = mSnapTargets[axis];
}

void UIScroller::EaseToSnap(int axis, int index) {
    if (DragAction(axis) != DragActions::Snap) return;
    AimAtSnap(axis, index);
    // While this is set, UpdateSnapData leaves the axis alone. Otherwise it would aim at the point
    // nearest the current offset and undo the request.
    isEasing[axis] = true;
}

void UIScroller::UpdateSnapData() {
    const glm::ivec2 before = mSnapIndices;
    for (const int axis : {kX, kY}) {
        if (DragAction(axis) != DragActions::Snap || isEasing[axis] || mSnapSpace[axis] <= 0) continue;
        // With a step of 2, an offset of 5 is 2.5 steps and gives index 2; an offset of 5.2 gives
        // 3.
        AimAtSnap(axis, engine::CeilToInt(offset[axis] / mSnapSpace[axis] - 0.5f));  // Halves go down.
    }
    // Both axes are settled before the event goes out, so handlers get one call with both indices
    // final.
    if (mSnapIndices != before) onSnapDataChangedEvent.Invoke(*this);
}

// Motion

void UIScroller::UpdateScroller(float dt, bool isMovingUnderMouse) {
    if (!offsetNode) return;
    // After a long pause the content moves on by 0.04 seconds at most, and the springs take no
    // more than two steps.
    dt = std::min(dt, kLongestFrameSeconds);
    // The offset node is one child. Any further one was put straight under the scroller and is
    // moved into the node.
    if (Owner().ChildCount() > 1) {
        AdoptChildren();
        UpdateOffsetRect();
    }
    RecountIfChanged();
    ComputeOffsetRects();
    Coast(dt);
    // Must follow the adopting and recounting above, which leave the node at zero.
    offsetNode->SetLocalPosition({offset, 0});
    UpdateSnapData();
    if (elementCount == 0 || dt < kShortestFrameSeconds || isMovingUnderMouse) return;
    // Short steps keep the springs steady at low frame rates: 0.035 seconds becomes 0.02 and
    // 0.015.
    for (float left = dt; left > 0; left -= fixedDt) StepSprings(std::min(left, fixedDt));
}

void UIScroller::Coast(float dt) {
    offset = ClampInto(offset + offsetVelocity * dt, mOffsetRectExtra);
    // Damping is the share of speed lost in a second, whatever the frame rate: at 0.9 a tenth is
    // left after one second. It must not exceed 1, as a negative base with a fractional power
    // gives NaN.
    offsetVelocity *= std::pow(1 - damping, dt);
    if (glm::length(offsetVelocity) <= kRestSpeed) offsetVelocity = {};
}

void UIScroller::StepSprings(float dt) {
    const auto fadeIn = [&](Fading& setting, float full) {
        setting.value =
            dampTime > 0 ? engine::SmoothDamp(setting.value, full, setting.rate, dampTime, dt, full / dampTime) : full;
    };
    fadeIn(activeSpringK, mSpringK);
    fadeIn(activeSpringBounce, mSpringBounce);
    fadeIn(activeSpringRebound, mSpringRebound);

    Vec2 force;
    for (const int axis : {kX, kY})
        force[axis] = DragAction(axis) == DragActions::Snap ? SnapForce(axis) : BoundsForce(axis);
    // Only the velocity builds up from step to step, and it is clamped to the maximum speed each
    // time.
    SetOffsetVelocity(offsetVelocity + force * dt);
}

float UIScroller::SnapForce(int axis) {
    const float way = mSnapTargets[axis] - offset[axis];
    if (std::abs(way) > kSnapDistance) return way * activeSpringK.value - SpringDrag(axis, way);
    // Close enough counts as arrived: the offset is set exactly on the target, and ending the
    // easing lets UpdateSnapData follow the nearest point again.
    offset[axis] = mSnapTargets[axis];
    isEasing[axis] = false;
    return 0;
}

float UIScroller::BoundsForce(int axis) const {
    // Zero within the normal range. With a range of -6 to 0, an offset of 1 gives -1, which pulls
    // back. The spring here is at full strength from the start; only its drag fades in.
    const float way = (ClampInto(offset, mOffsetRect) - offset)[axis];
    return way == 0 ? 0 : way * mSpringK - SpringDrag(axis, way);
}

float UIScroller::SpringDrag(int axis, float towards) const {
    const float velocity = offsetVelocity[axis];
    // Opposite signs mean the content is moving away from its target, which uses the bounce
    // setting; on the way back the rebound setting applies.
    return velocity * (towards * velocity < 0 ? activeSpringBounce.value : activeSpringRebound.value);
}

// The scroll bar's thumb

float UIScroller::ThumbTravel(int axis) const {
    const float view = mScrollArea.Size()[axis], content = (contentMax - contentMin)[axis];
    // The view's length less the bar's. A view of 4 over content of 16 has a bar of 1, so this
    // gives 12 / 16 * 4 = 3.
    return content > view ? (content - view) / content * view : 0;
}

float UIScroller::ThumbStart(int axis) const {
    const float range = mOffsetRect.Size()[axis];
    // The highest offset shows the content's left or bottom, so the share counts down from it. In
    // a range of -12 to 0, an offset of -3 gives 0.25, or 0.75 along a travel of 3.
    const float share = range > 0 ? (mOffsetRect.Max() - offset)[axis] / range : 0;
    return mScrollArea.Min()[axis] + share * ThumbTravel(axis);
}

Vec2 UIScroller::GetScrollerX() const {
    return Owner().PointToWorld({ThumbStart(kX), mScrollArea.y, 0});
}

Vec2 UIScroller::GetScrollerY() const {
    return Owner().PointToWorld({mScrollArea.Max().x, ThumbStart(kY), 0});
}

// The reverse of ThumbStart: 0.75 along a travel of 3 is a share of 0.25, and in a range of -12 to
// 0 that gives -3. The result is not clamped, which is left to SetOffset. Without travel it is the
// highest offset.
float UIScroller::OffsetAtThumb(int axis, engine::Vec3 worldPoint) const {
    const float travel = ThumbTravel(axis);
    const float share = travel > 0 ? (Owner().PointToLocal(worldPoint)[axis] - mScrollArea.Min()[axis]) / travel : 0;
    return mOffsetRect.Max()[axis] - share * mOffsetRect.Size()[axis];
}
