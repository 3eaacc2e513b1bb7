#pragma once

#include "engine/scene/component.h"

class UINineSlice;
class UIScroller;

/// Shows where a scroller stands, with the nine-slice on its own object: along the view's bottom or its right side,
/// and as long as the share of the content that is in view. To be dragged it also needs a 2D box collider.
class UIScrollBar : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIScrollBar>& type);

    void SetBar();
    void Signal_OnScrollbarPressed();
    void Signal_OnScrollbarRelease() { isDragging = false; }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    engine::Ref<UIScroller> scroller;
    float minWidth = 0, minHeight = 0;
    bool draggable = false;
    engine::Ref<UINineSlice> bg;  ///< Optional.

private:
    void AddButton();
    void FitToView();
    void SetHorizontalBar();
    void SetVerticalBar();
    void Drag();
    engine::Vec3 ViewCenter() const;

    engine::Ref<UINineSlice> barNineSlice;
    bool isDragging = false;
    engine::Vec3 lastInputPosition, inputOffset;
    engine::Vec2 scrOffset;
    engine::Rect scrScrollArea;
};

/// Rolls the vertical scroller on its object round and round, as for credits, while nobody touches the screen.
class UIScrollerController : public engine::Component {
public:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Ref<UIScroller> scr;
};
