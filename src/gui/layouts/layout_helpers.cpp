/*
 * Sizes and places rectangles from their parent, siblings or children. One component does so once,
 * at creation. The two self-fitting ones go through a shared entry that runs on enabling, on
 * resizing and, for the aspect ratio, on a changed setting, and that ignores the calls its own
 * resizing causes. The layout group places its children along one axis, resizes itself to hold
 * them and then corrects their anchors for the new size.
 */
#include "gui/layouts/layout_helpers.h"

#include "engine/engine.h"
#include "framework/common/value_helpers.h"

using namespace engine;

namespace Brindlewick::Gui::Runtime::Layouts {

ENGINE_TYPE(AdjustScrollView);
ENGINE_TYPE(AnchorToSiblings);
ENGINE_TYPE(ConstrainedAspectRatioFitter);
ENGINE_TYPE(ExtendableVerticalOrHorizontalLayoutGroup);
ENGINE_ENUM(Enums::LayoutAxis, Horizontal, Vertical);
ENGINE_ENUM(Enums::LayoutDirection, Positive, Negative);
ENGINE_ENUM(ConstrainedAspectRatioFitter::AspectMode, None, WidthControlsHeight, HeightControlsWidth, FitInParent,
            EnvelopeParent);
ENGINE_ENUM(ConstrainedAspectRatioFitter::ConstraintAxis, None, Horizontal, Vertical);

void AdjustScrollView::Describe(TypeBuilder<AdjustScrollView>& type) {
    type.Field("_padding", &AdjustScrollView::_padding)
        .Field("_spacing", &AdjustScrollView::_spacing)
        .Field("_parent", &AdjustScrollView::_parent)
        .Field("_contentContainer", &AdjustScrollView::_contentContainer);
}

void AdjustScrollView::OnCreate() {
    UiRect& container = _contentContainer ? *_contentContainer : *GetComponent<UiRect>();
    const float count = static_cast<float>(container.Owner().ChildCount());
    // Without children there is no first child to measure, so the container keeps its size.
    if (count == 0) return;
    const float itemWidth = container.Owner().Child(0).GetComponent<UiRect>()->Size().x;
    // Five items 100 wide, with padding 10 and spacing 20, need 500 + 20 + 80 = 600.
    const float width = count * itemWidth + 2 * _padding + (count - 1) * _spacing;
    const Vec2 parentSize = _parent ? _parent->Size() : container.ParentSize();
    // For a container stretched across its parent, the size delta is the difference from the
    // parent's size: 600 in a parent of 400 gives 200. The height is left alone.
    container.SetSizeDelta({width - parentSize.x, container.SizeDelta().y});
}

void SelfFitter::SetDirty() {
    // Fitting resizes the rectangle, which calls back here.
    if (!IsActiveAndEnabled() || std::exchange(fitting, true)) return;
    Guard(this, [this] { Fit(OwnRect()); });
    // While this is set, each call returns at the check above, so it has to be cleared after every
    // pass or the rectangle would not be fitted again.
    fitting = false;
}

void AnchorToSiblings::Describe(TypeBuilder<AnchorToSiblings>& type) {
    type.Field("_leftSibling", &AnchorToSiblings::_leftSibling)
        .Field("_rightSibling", &AnchorToSiblings::_rightSibling)
        .Field("_topSibling", &AnchorToSiblings::_topSibling)
        .Field("_bottomSibling", &AnchorToSiblings::_bottomSibling);
}

// Edges are expressed as fractions of this rectangle's parent, so the siblings must share that
// parent. A left sibling with upper anchor 0.25 and offset 40 in a parent 800 wide ends at 0.25 +
// 40 / 800 = 0.3, which becomes the new left anchor.
void AnchorToSiblings::Fit(UiRect& rect) {
    const Vec2 parent = rect.ParentSize();
    const auto lowEdge = [&](const UiRect& sibling, int axis) {
        return sibling.AnchorMin()[axis] + sibling.OffsetMin()[axis] / parent[axis];
    };
    const auto highEdge = [&](const UiRect& sibling, int axis) {
        return sibling.AnchorMax()[axis] + sibling.OffsetMax()[axis] / parent[axis];
    };
    Vec2 min = rect.AnchorMin(), max = rect.AnchorMax();
    // A side without a sibling keeps its own anchor, and so does an axis on which the parent has
    // no size, since the edge would be divided by zero.
    if (_leftSibling && parent.x != 0) min.x = highEdge(*_leftSibling, 0);
    if (_rightSibling && parent.x != 0) max.x = lowEdge(*_rightSibling, 0);
    if (_bottomSibling && parent.y != 0) min.y = highEdge(*_bottomSibling, 1);
    if (_topSibling && parent.y != 0) max.y = lowEdge(*_topSibling, 1);
    rect.SetAnchors(glm::clamp(min, 0.0f, 1.0f), glm::clamp(max, 0.0f, 1.0f));
}

void ConstrainedAspectRatioFitter::Describe(TypeBuilder<ConstrainedAspectRatioFitter>& type) {
    type.Field("m_AspectMode", &ConstrainedAspectRatioFitter::m_AspectMode)
        .Field("_constraintAxis", &ConstrainedAspectRatioFitter::_constraintAxis)
        .Field("m_AspectRatio", &ConstrainedAspectRatioFitter::m_AspectRatio)
        .Field("_constraintValue", &ConstrainedAspectRatioFitter::_constraintValue)
        .Method("SetAspectMode", &ConstrainedAspectRatioFitter::SetAspectMode)
        .Method("SetConstraintAxis", &ConstrainedAspectRatioFitter::SetConstraintAxis)
        .Method("SetAspectRatio", &ConstrainedAspectRatioFitter::SetAspectRatio)
        .Method("SetConstraintValue", &ConstrainedAspectRatioFitter::SetConstraintValue);
}

// As in the other setters, the rectangle is fitted again only when the value really changes.
void ConstrainedAspectRatioFitter::SetAspectMode(AspectMode value) {
    if (SetPropertyUtility::SetStruct(m_AspectMode, value)) SetDirty();
}

void ConstrainedAspectRatioFitter::SetConstraintAxis(ConstraintAxis value) {
    if (SetPropertyUtility::SetStruct(_constraintAxis, value)) SetDirty();
}

void ConstrainedAspectRatioFitter::SetAspectRatio(float value) {
    if (SetPropertyUtility::SetStruct(m_AspectRatio, value)) SetDirty();
}

void ConstrainedAspectRatioFitter::SetConstraintValue(float value) {
    if (SetPropertyUtility::SetStruct(_constraintValue, value)) SetDirty();
}

void ConstrainedAspectRatioFitter::Fit(UiRect& rect) {
    // The ratio is used as a divisor below, so zero leaves the rectangle untouched.
    if (m_AspectRatio == 0) return;
    switch (m_AspectMode) {
        case AspectMode::None: break;
        case AspectMode::WidthControlsHeight: FitBySide(rect, 0); break;
        case AspectMode::HeightControlsWidth: FitBySide(rect, 1); break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: FitToParent(rect); break;
    }
}

// The side along `axis` controls the other one. It is cut to the longest allowed length but not
// lengthened when shorter. With ratio 2, a parent of 800 by 300 and a share of 0.5, a width of 500
// is cut to 400 under `Horizontal`, giving a height of 200. Under `None` or `Vertical` the height
// may be 150 at most, so the width becomes 300.
void ConstrainedAspectRatioFitter::FitBySide(UiRect& rect, int axis) const {
    const int other = 1 - axis;
    // Length along `axis` over length along the other side, so it is inverted when the height
    // controls.
    const float ratio = axis == 0 ? m_AspectRatio : 1 / m_AspectRatio;
    const bool shareOfSameSide = _constraintAxis == (axis == 0 ? ConstraintAxis::Horizontal : ConstraintAxis::Vertical);
    const Vec2 share = rect.ParentSize() * _constraintValue;
    const float longest = shareOfSameSide ? share[axis] : share[other] * ratio;
    if (rect.Size()[axis] > longest) rect.SetLength(axis, longest);
    // The size is read again here because the line above may have shortened it.
    rect.SetLength(other, rect.Size()[axis] / ratio);
}

// In a parent of 800 by 300 with ratio 2, the full height needs a width of 600, so the parent is
// the wider. Fitting inside takes the height and gives 600 by 300; enveloping takes the width and
// gives 800 by 400. The constraint axis and value play no part.
void ConstrainedAspectRatioFitter::FitToParent(UiRect& rect) const {
    const Vec2 parent = rect.ParentSize();
    const bool parentIsWider = parent.y * m_AspectRatio < parent.x;
    const bool takesParentHeight = parentIsWider == (m_AspectMode == AspectMode::FitInParent);
    // With anchors at the parent's corners, the size delta below is the difference from the
    // parent's size, here -200 in width or 100 in height.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta(takesParentHeight ? Vec2(parent.y * m_AspectRatio - parent.x, 0)
                                        : Vec2(0, parent.x / m_AspectRatio - parent.y));
}

void ExtendableVerticalOrHorizontalLayoutGroup::Describe(TypeBuilder<ExtendableVerticalOrHorizontalLayoutGroup>& type) {
    type.Base<LayoutGroup>()
        .Field("_layoutAxis", &ExtendableVerticalOrHorizontalLayoutGroup::_layoutAxis)
        .Field("_layoutDirection", &ExtendableVerticalOrHorizontalLayoutGroup::_layoutDirection);
}

void ExtendableVerticalOrHorizontalLayoutGroup::Arrange(int axis) {
    const auto children = LaidOutChildren();
    // Only a call for the group's own axis moves anything.
    if (axis != static_cast<int>(_layoutAxis) || children.empty()) return;
    const float direction = static_cast<float>(_layoutDirection);
    // Traced for `Positive` on the vertical axis, with top padding -10, bottom padding 5 and
    // children 50 and 30 high: they are placed at -10 and -60, `place` ends at -90, and the length
    // is 90 + 5 = 95.
    float place = axis == 0 ? Padding().left : Padding().top;
    for (const Ref<UiRect>& child : children) {
        Vec2 position = child->AnchoredPosition();
        position[axis] = place;
        child->SetAnchoredPosition(position);
        place += child->Size()[axis] * direction;
    }

    const float length = -(place + direction * (axis == 0 ? Padding().right : Padding().bottom));
    // Taken before the resize, because both the offset and the anchor correction need the former
    // length.
    const float oldLength = OwnRect().Size()[axis];
    // A zero length would be a divisor below, and an unchanged one needs no new anchors.
    if (length == 0 || Approximately(length, oldLength)) return;
    Vec2 offset = OwnRect().OffsetMin();
    // Only the lower or left edge moves. Going from 200 to 95 shifts it by 105 towards the edge
    // that stays.
    offset[axis] += oldLength - length;
    OwnRect().SetOffsetMin(offset);

    // The children keep their distance from the edge that stayed.
    const auto rescale = [axis, ratio = oldLength / length](Vec2 anchor) {
        // Distances are counted from anchor 1, the edge that stays. When 200 shrinks to 100 the
        // ratio is 2, and an anchor of 0.9 becomes 0.8: 20 units from the edge both times.
        anchor[axis] = 1 - ratio * (1 - anchor[axis]);
        return anchor;
    };
    for (const Ref<UiRect>& child : children)
        child->SetAnchors(rescale(child->AnchorMin()), rescale(child->AnchorMax()));
}

}  // namespace Brindlewick::Gui::Runtime::Layouts
