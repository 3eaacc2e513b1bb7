#pragma once

#include <array>

#include "engine/canvas/layout.h"
#include "engine/canvas/pointer.h"

namespace engine {
class Scrollbar;
}

namespace Brindlewick::Gui::Runtime::Layouts {

/// The strip that a `ContentDrivenScrollRect` scrolls. It names the axis and places itself.
class BaseScrollRectContent : public engine::LayoutController {
public:
    engine::Vec2 AnchoredPosition() const { return OwnRect().AnchoredPosition(); }

    /// 0 is horizontal, 1 vertical.
    virtual int LayoutAxis() const = 0;
    virtual void UpdateAnchorPosition(float position) = 0;
    virtual void UpdateAfterDrag() = 0;
    virtual void ResetContentPosition() = 0;
};

/// A scroll view along its content's one axis, with inertia, elastic ends, a wheel and scrollbars. It runs in real
/// time, and counts in the viewport's units.
class ContentDrivenScrollRect : public engine::LayoutController,
                                public engine::DragHandler,
                                public engine::WheelHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    enum class ScrollbarVisibility {
        Permanent,  ///< Shows if the content scrolls on that axis at all.
        AutoHide,
        AutoHideAndExpandViewport,  ///< Needs the viewport and the scrollbars as direct children.
    };
    using ScrollRectEvent = engine::Event<engine::Vec2>;

    static void Describe(engine::TypeBuilder<ContentDrivenScrollRect>& type);

    void OnEnable() override;
    void OnDisable() override;
    void OnAfterFrame() override;

    void OnDragPrepare(engine::PointerEvent&) override { velocity = {}; }
    void OnDragBegin(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnDragEnd(const engine::PointerEvent& event) override;
    void OnWheel(const engine::PointerEvent& event) override;

    void OnLayoutBegin() override;
    void Arrange(int axis) override;
    void OnLayoutEnd() override;

    virtual bool IsActive() const { return IsActiveAndEnabled() && m_Content; }
    bool IsDragging() const { return dragging; }
    engine::Ref<BaseScrollRectContent> content() const { return m_Content; }
    bool isHorizontal() const { return m_Content && m_Content->LayoutAxis() == 0; }
    bool isVertical() const { return m_Content && m_Content->LayoutAxis() == 1; }
    virtual void StopMovement() { velocity = {}; }

    /// 0 with the content's left or bottom end in view, 1 with the other.
    engine::Vec2 normalizedPosition();
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetNormalizedPosition(engine::Vec2 value);
    void SetHorizontalNormalizedPosition(float value) { ScrollTo(value, 0); }
    void SetVerticalNormalizedPosition(float value) { ScrollTo(value, 1); }

    engine::Ref<engine::UiRect> viewport() const { return m_Viewport; }
    void SetViewport(engine::Ref<engine::UiRect> value);
    /// Each takes the axis of the scrollbar: 0 is the horizontal one.
    engine::Ref<engine::Scrollbar> GetScrollbar(int axis) const {
        return axis ? m_VerticalScrollbar : m_HorizontalScrollbar;
    }
    ScrollbarVisibility GetScrollbarVisibility(int axis) const {
        return axis ? m_VerticalScrollbarVisibility : m_HorizontalScrollbarVisibility;
    }
    float GetScrollbarSpacing(int axis) const {
        return axis ? m_VerticalScrollbarSpacing : m_HorizontalScrollbarSpacing;
    }
    void SetScrollbar(int axis, engine::Ref<engine::Scrollbar> value);
    void SetScrollbarVisibility(int axis, ScrollbarVisibility value);
    void SetScrollbarSpacing(int axis, float value);

    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  ///< Seconds of smoothing for the spring back.
    bool inertia = true;
    float decelerationRate = 0.135f;  ///< The share of the speed that is left after a second.
    float scrollSensitivity = 1;      ///< Units for each notch of the wheel.
    ScrollRectEvent onValueChanged;   ///< With the normalized position, in each frame in which anything moved.
    engine::Vec2 velocity;            ///< Units a second.

protected:
    engine::UiRect& viewRect() const { return m_Viewport ? *m_Viewport : OwnRect(); }
    virtual void SetContentAnchoredPosition(engine::Vec2 position);
    void UpdateBounds();
    void UpdatePrevData() { previous = CurrentPlacement(); }
    void SetDirty();

private:
    struct Placement {
        engine::Rect view, content;
        engine::Vec2 position;
        bool operator==(const Placement&) const = default;
    };
    /// What a layout found out about a scrollbar.
    struct BarLayout {
        bool expands = false;
        bool needed = false;
        float room = 0;  ///< Its thickness and spacing.
    };

    Placement CurrentPlacement() const;
    void MeasureBounds();
    void EnsureLayoutHasRebuilt();
    /// The move that would bring the content's nearer end back to the view's edge, after a move by `delta`.
    engine::Vec2 CalculateOffset(engine::Vec2 delta) const;
    engine::Vec2 KeptInView(engine::Vec2 position) const;
    void MoveFreely(engine::Vec2 offset, float seconds);
    void TrackDragVelocity(float seconds);
    void ScrollTo(float normalized, int axis);

    void ListenToScrollbar(int axis, bool listen);
    bool NeedsScrolling(int axis) const;
    void UpdateScrollbars(engine::Vec2 offset);
    void UpdateScrollbarVisibility();
    void FitViewport();
    void StretchScrollbar(int axis);

    engine::Ref<BaseScrollRectContent> m_Content;
    engine::Ref<engine::UiRect> m_Viewport;  ///< With none, its own rectangle.
    engine::Ref<engine::Scrollbar> m_HorizontalScrollbar, m_VerticalScrollbar;
    ScrollbarVisibility m_HorizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
    ScrollbarVisibility m_VerticalScrollbarVisibility = ScrollbarVisibility::Permanent;
    float m_HorizontalScrollbarSpacing = 0, m_VerticalScrollbarSpacing = 0;

    engine::Rect viewBounds, contentBounds;
    Placement previous;
    engine::Vec2 dragStartCursor, dragStartPosition;
    std::array<BarLayout, 2> bars;
    bool dragging = false;
    bool hasRebuiltLayout = false;
    bool updatingScrollbars = false;
};

}  // namespace Brindlewick::Gui::Runtime::Layouts
