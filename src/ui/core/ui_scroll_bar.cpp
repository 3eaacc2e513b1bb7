/*
 * Keeps a scroll bar in step with its scroller, in both directions. Each frame the bar compares
 * the scroller's view and offset with the copies it took last, and lays itself out again if either
 * differs. A draggable bar adds a button to its own object; pressing that starts a drag, during
 * which the pointer's position is turned back into an offset. The second component rolls a
 * scroller by itself, a little each frame, while it is left alone.
 */
#include "ui/core/ui_scroll_bar.h"

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_nine_slice.h"
#include "ui/core/ui_scroller.h"

using engine::Vec2;
using engine::Vec3;

ENGINE_TYPE(UIScrollBar);
ENGINE_TYPE(UIScrollerController);

namespace {

constexpr int kLayersAboveScroller = 2;
constexpr float kRollSpeed = 0.5f;  ///< Units a second.

Vec3 PointerInWorld() {
    return UIManager::Instance()->ScreenToWorld({engine::Input().PointerPosition(), 0});
}

bool Moves(UIScroller::DragActions axis) {
    return axis != UIScroller::DragActions::Locked;
}

}  // namespace

// AddButton names the two signal methods by these same strings, so both places must change
// together.
void UIScrollBar::Describe(engine::TypeBuilder<UIScrollBar>& type) {
    type.Field("scroller", &UIScrollBar::scroller)
        .Field("minWidth", &UIScrollBar::minWidth)
        .Field("minHeight", &UIScrollBar::minHeight)
        .Field("draggable", &UIScrollBar::draggable)
        .Field("bg", &UIScrollBar::bg)
        .Method("SetBar", &UIScrollBar::SetBar)
        .Method("Signal_OnScrollbarPressed", &UIScrollBar::Signal_OnScrollbarPressed)
        .Method("Signal_OnScrollbarRelease", &UIScrollBar::Signal_OnScrollbarRelease);
}

void UIScrollBar::OnCreate() {
    barNineSlice = GetComponent<UINineSlice>();
}

void UIScrollBar::OnFirstFrame() {
    if (draggable) AddButton();
    if (bg) {
        // The background takes the bar's order and the bar moves up one: from 5, the background
        // gets 5 and the bar 6. Sorting shows only through ApplyParameters, hence the calls for
        // both.
        bg->sortingOrder = barNineSlice->sortingOrder++;
        bg->ApplyParameters();
        barNineSlice->ApplyParameters();
    }
    FitToView();
}

void UIScrollBar::AddButton() {
    UIButton& button = *Owner().AddComponent<UIButton>();
    // GetScroller passes over scrollers on or below the layer of a button that is not theirs, so a
    // finger on such a bar does not also grab the content.
    button.inputLayer = scroller->InputLayer() + kLayersAboveScroller;
    button.onPressedEvent.AddTarget(Owner(), "Signal_OnScrollbarPressed");
    button.onReleaseEvent.AddTarget(Owner(), "Signal_OnScrollbarRelease");
    // A release outside must end the drag too, as the pointer easily leaves a thin bar.
    button.onReleaseOutsideEvent.AddTarget(Owner(), "Signal_OnScrollbarRelease");
}

void UIScrollBar::OnFrame() {
    if (scroller->ScrollArea() != scrScrollArea) FitToView();
    if (scroller->Offset() != scrOffset) SetBar();
    if (isDragging) Drag();
}

Vec3 UIScrollBar::ViewCenter() const {
    return scroller->Owner().PointToWorld({scroller->ScrollArea().Center(), 0});
}

void UIScrollBar::FitToView() {
    scrScrollArea = scroller->ScrollArea();
    // Goes first because the background starts from the bar's position, which SetBar may move, on
    // the axis that does not scroll.
    SetBar();
    if (!bg) return;
    Vec3 place{Vec2(Owner().Position()), 0};
    if (Moves(scroller->xDragSets)) {
        bg->width = scrScrollArea.width;
        place.x = ViewCenter().x;
    }
    if (Moves(scroller->yDragSets)) {
        bg->height = scrScrollArea.height;
        place.y = ViewCenter().y;
    }
    bg->pivot = Vec2(bg->width, bg->height) / 2.0f;
    bg->Owner().SetPosition(place);
}

void UIScrollBar::SetBar() {
    // Remembered so that OnFrame does not lay the bar out again for the same offset.
    scrOffset = scroller->Offset();
    if (Moves(scroller->xDragSets)) SetHorizontalBar();
    if (Moves(scroller->yDragSets)) SetVerticalBar();
    if (!draggable) return;
    engine::BoxCollider2D& collider = *GetComponent<engine::BoxCollider2D>();
    collider.size = {barNineSlice->width, barNineSlice->height};
    // The collider's offset is its centre seen from the object's origin. With the pivot in the
    // middle it is zero; with a height of 0.2 and the pivot at the bottom it is 0.1.
    collider.offset = collider.size / 2.0f - barNineSlice->pivot;
}

void UIScrollBar::SetHorizontalBar() {
    const float view = scroller->ScrollArea().width, content = scroller->TotalArea().width;
    // Content that fits leaves the bar as it is, whereas the vertical bar then fills the view.
    if (content <= view) return;
    UINineSlice& bar = *barNineSlice;
    // The bar's share of the view equals the view's share of the content: a view of 4 over content
    // of 16 gives 1, unless the minimum is greater.
    bar.width = engine::Clamp(view * view / content, minWidth, view);
    bar.pivot.x = bar.width / 2;
    const Vec2 start = scroller->GetScrollerX();
    // GetScrollerX gives the bar's left end, but the pivot is in the middle, so half the length is
    // added, in world scale.
    Owner().SetPosition({start.x + scroller->Owner().WorldScale().x * bar.width / 2, start.y, 0});
    if (!bg || bg->Owner().Position().y == Owner().Position().y) return;
    bg->height = bar.height;
    bg->Owner().SetPosition({ViewCenter().x, Owner().Position().y, 0});
}

void UIScrollBar::SetVerticalBar() {
    const float view = scroller->ScrollArea().height, content = scroller->TotalArea().height;
    UINineSlice& bar = *barNineSlice;
    bar.height = content > view ? engine::Clamp(view * view / content, minHeight, view) : view;
    bar.pivot.y = bar.height / 2;
    const Vec2 start = scroller->GetScrollerY();
    // A bar that fills the view is centred on it, since there is no travel to show.
    const float y = content > view ? start.y + scroller->Owner().WorldScale().y * bar.height / 2 : ViewCenter().y;
    Owner().SetPosition({start.x, y, 0});
    if (!bg || bg->Owner().Position().x == Owner().Position().x) return;
    bg->width = bar.width;
    bg->Owner().SetPosition({Owner().Position().x, ViewCenter().y, 0});
}

void UIScrollBar::Signal_OnScrollbarPressed() {
    if (!draggable) return;
    isDragging = true;
    lastInputPosition = PointerInWorld();
    // Where the bar was gripped. Drag takes this away again, so the bar does not jump to centre
    // itself on the pointer.
    inputOffset = lastInputPosition - Owner().Position();
}

void UIScrollBar::Drag() {
    const Vec3 pointer = PointerInWorld();
    // A pointer at rest sets nothing, so holding the bar still does not override the scroller's
    // own motion.
    if (std::exchange(lastInputPosition, pointer) == pointer) return;
    const Vec3 halfBar = scroller->Owner().WorldScale() * Vec3(barNineSlice->width, barNineSlice->height, 0) / 2.0f;
    // Undoes the placing in SetHorizontalBar and SetVerticalBar: from the pointer to the bar's
    // middle, then to its starting end, which is the point the scroller converts.
    const Vec3 thumbStart = pointer - inputOffset - halfBar;
    Vec2 offset = scroller->Offset();
    if (Moves(scroller->xDragSets)) offset.x = scroller->GetOffsetXFromPosition(thumbStart);
    if (Moves(scroller->yDragSets)) offset.y = scroller->GetOffsetYFromPosition(thumbStart);
    scroller->SetOffset(offset);
    SetBar();
}

void UIScrollerController::OnCreate() {
    scr = GetComponent<UIScroller>();
}

void UIScrollerController::OnFrame() {
    const float dt = UIManager::Instance()->UITimeSource().DeltaTime();
    const float speed = scr->OffsetVelocity().y;
    // Waits while the pointer is held or the content still coasts. At a frame time of 0.02
    // seconds, speeds from about 0.14 units a second hold it back. A frame time of zero returns as
    // well.
    if (engine::Input().PointerHeld() || speed * speed >= dt) return;
    const float y = scr->Offset().y + dt * kRollSpeed;
    // A growing offset moves the content up. Once its bottom reaches the bottom of the view, the
    // lowest offset brings the top back.
    scr->SetOffset({0, y < scr->OffsetRect().Max().y ? y : scr->OffsetRect().y});
}
