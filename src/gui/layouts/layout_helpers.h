#pragma once

#include "engine/canvas/layout.h"
#include "gui/layouts/layout_enums.h"

namespace Brindlewick::Gui::Runtime::Layouts {

/// At creation, makes a container that stretches across its parent as wide as a row of its equally wide children.
class AdjustScrollView : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<AdjustScrollView>& type);
    void OnCreate() override;

private:
    float _padding = 0, _spacing = 0;
    engine::Ref<engine::UiRect> _parent;            ///< By default, the container's.
    engine::Ref<engine::UiRect> _contentContainer;  ///< By default, its own rectangle.
};

/// Fits its own rectangle on enabling, and again at once whenever that changes size.
class SelfFitter : public engine::UiComponent {
public:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { engine::RequestLayout(Owner()); }
    void OnRectResized() override { SetDirty(); }

protected:
    void SetDirty();
    virtual void Fit(engine::UiRect& rect) = 0;

private:
    bool fitting = false;
};

/// Moves its anchors to the space that up to four siblings leave.
class AnchorToSiblings : public SelfFitter {
public:
    static void Describe(engine::TypeBuilder<AnchorToSiblings>& type);

private:
    void Fit(engine::UiRect& rect) override;

    engine::Ref<engine::UiRect> _leftSibling, _rightSibling, _topSibling, _bottomSibling;
};

/// Keeps a rectangle's shape. Where one side controls the other, it is also kept within a share of the parent.
class ConstrainedAspectRatioFitter : public SelfFitter {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
    /// Which side of the parent the share is of. `None` stands for the controlled side.
    enum class ConstraintAxis { None, Horizontal, Vertical };

    static void Describe(engine::TypeBuilder<ConstrainedAspectRatioFitter>& type);

    AspectMode aspectMode() const { return m_AspectMode; }
    ConstraintAxis constraintAxis() const { return _constraintAxis; }
    float aspectRatio() const { return m_AspectRatio; }
    float ConstraintValue() const { return _constraintValue; }
    void SetAspectMode(AspectMode value);
    void SetConstraintAxis(ConstraintAxis value);
    void SetAspectRatio(float value);
    void SetConstraintValue(float value);

private:
    void Fit(engine::UiRect& rect) override;
    void FitBySide(engine::UiRect& rect, int axis) const;
    void FitToParent(engine::UiRect& rect) const;

    AspectMode m_AspectMode = AspectMode::None;
    ConstraintAxis _constraintAxis = ConstraintAxis::None;
    float m_AspectRatio = 1;  ///< Width over height.
    float _constraintValue = 1;
};

/// Stacks its children from its top or right edge, and moves the opposite edge to hold them. The start padding is not
/// turned with the direction, so a negative one is what leaves a gap.
class ExtendableVerticalOrHorizontalLayoutGroup : public engine::LayoutGroup {
public:
    static void Describe(engine::TypeBuilder<ExtendableVerticalOrHorizontalLayoutGroup>& type);
    void Arrange(int axis) override;

private:
    Enums::LayoutAxis _layoutAxis = Enums::LayoutAxis::Horizontal;
    Enums::LayoutDirection _layoutDirection = Enums::LayoutDirection::Positive;
};

}  // namespace Brindlewick::Gui::Runtime::Layouts
