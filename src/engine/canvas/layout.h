#pragma once

#include <vector>

#include "engine/canvas/ui_rect.h"
#include "engine/text/text_layout.h"

namespace engine {

/// Has the layout that `object` takes part in redone before the canvas is next drawn.
void RequestLayout(SceneObject& object);
/// Runs the controllers of `object` and of the layouts within it at once.
void LayOutNow(SceneObject& object);
/// Does all requested layouts at once, unless they are being done.
void UpdateLayouts();
bool IsLayingOut();

/// Sizes or places rectangles when a layout is requested, as it is on enabling and on any change of its own size.
/// Overrides of those callbacks call these.
class LayoutController : public UiComponent {
public:
    void OnEnable() override { RequestLayout(Owner()); }
    void OnDisable() override { RequestLayout(Owner()); }
    void OnRectResized() override { RequestLayout(Owner()); }

    virtual void OnLayoutBegin() {}
    /// All widths (axis 0) are settled before any height (axis 1), and parents before their children.
    virtual void Arrange(int /*axis*/) {}
    virtual void OnLayoutEnd() {}
};

/// A controller of its children, which also runs when they come, go or change size.
class LayoutGroup : public LayoutController {
public:
    static void Describe(TypeBuilder<LayoutGroup>& type);

    const Insets& Padding() const { return padding; }
    void SetPadding(Insets value);
    /// The active children with a rectangle, less those whose `LayoutItem` keeps them out.
    std::vector<Ref<UiRect>> LaidOutChildren() const;
    void OnChildrenChanged() override { RequestLayout(Owner()); }

protected:
    /// The rectangle less the padding, measured from the bottom left.
    Rect InnerArea() const;

private:
    Insets padding;
};

/// Lines its children up. A child with a size keeps it. One that stretches fills the line's thickness, and along the
/// line takes the length of its text or its own layout, or else a share of what is left.
class LineLayout : public LayoutGroup {
public:
    static void Describe(TypeBuilder<LineLayout>& type);

    std::optional<float> PreferredLength(int axis) override;
    void Arrange(int axis) override;

protected:
    explicit LineLayout(int lineAxis) : lineAxis(lineAxis) {}

private:
    void ArrangeAlong();
    void ArrangeAcross();

    const int lineAxis;
    float spacing = 0;
    TextAnchor align = TextAnchor::MiddleCenter;
};

/// From left to right.
class Row : public LineLayout {
public:
    Row() : LineLayout(0) {}
};

/// From top to bottom.
class Column : public LineLayout {
public:
    Column() : LineLayout(1) {}
};

/// Puts its children into equal cells, in reading order.
class Grid : public LayoutGroup {
public:
    static void Describe(TypeBuilder<Grid>& type);

    std::optional<float> PreferredLength(int axis) override;
    void Arrange(int axis) override;

private:
    glm::ivec2 CellCounts(int children) const;
    Vec2 BlockSize(glm::ivec2 counts) const;

    Vec2 cell{200, 200};
    Vec2 spacing;
    int columns = 0;  ///< 0 is as many as fit.
    TextAnchor align = TextAnchor::UpperCenter;
};

/// Changes how the group above treats this object.
class LayoutItem : public LayoutController {
public:
    static void Describe(TypeBuilder<LayoutItem>& type);

    bool ignore = false;
    float grow = 1;  ///< Its share of a line's spare length, if it stretches that way.
};

/// Sizes its rectangle to the text or the layout on the same object.
class Fitter : public LayoutController {
public:
    static void Describe(TypeBuilder<Fitter>& type);
    void Arrange(int axis) override;

private:
    bool width = false, height = false;
};

}  // namespace engine
