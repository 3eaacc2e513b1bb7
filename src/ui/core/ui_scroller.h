#pragma once

#include <vector>

#include "core/collections/intrusive_list.h"
#include "core/objects/signal.h"

class UIButton;

/// A view onto content that fingers drag and fling, with springs at its ends or at snap positions. Its children are
/// moved under a node named "offsetNode", whose position is the offset. It does not clip what it shows. Rectangles and
/// offsets are in its local units.
class UIScroller : public IntrusiveListNode<UIScroller> {
public:
    enum class DragActions { Free, Locked, Snap };

    static void Describe(engine::TypeBuilder<UIScroller>& type);

    engine::Vec2 Offset() const { return offset; }
    /// Ends any easing. The content can overshoot its ends by one view at most.
    void SetOffset(engine::Vec2 value);
    engine::Vec2 OffsetVelocity() const { return offsetVelocity; }
    void SetOffsetVelocity(engine::Vec2 value);
    bool IsDragging() const { return isDragging; }
    /// During a drag, the buttons inside let go and sink below the scroller.
    void SetIsDragging(bool value);

    /// The view, the content's extent, and the offsets at which the content can rest.
    engine::Rect ScrollArea() const { return mScrollArea; }
    void SetScrollArea(engine::Rect area);
    engine::Rect TotalArea() const { return Between(contentMin, contentMax); }
    void SetTotalArea(engine::Rect area);
    engine::Rect OffsetRect() const { return mOffsetRect; }

    /// What is set lasts until the next frame works these out from the drag settings again.
    bool ScrollX() const { return scrolls[kX]; }
    bool ScrollY() const { return scrolls[kY]; }
    void SetScrollX(bool value) { scrolls[kX] = value; }
    void SetScrollY(bool value) { scrolls[kY] = value; }
    int InputLayer() const { return inputLayer; }
    void SetInputLayer(int value) { inputLayer = value; }
    int StartInputLayer() const { return startInputLayer; }
    /// The share of its speed that the content loses in a second.
    float Damping() const { return damping; }
    void SetDamping(float value) { damping = engine::Clamp01(value); }

    engine::Vec2 snapSpace() const { return mSnapSpace; }
    void SetSnapSpace(engine::Vec2 step);
    int snapX() const { return mSnapIndices[kX]; }
    int snapY() const { return mSnapIndices[kY]; }
    /// These two jump, and the next two glide.
    void SetSnapX(int index) { JumpToSnap(kX, index); }
    void SetSnapY(int index) { JumpToSnap(kY, index); }
    void easeToSnapX(int index) { EaseToSnap(kX, index); }
    void easeToSnapY(int index) { EaseToSnap(kY, index); }
    bool IsEasing() const { return glm::any(isEasing); }

    int NumberOfElements() const { return elementCount; }
    void BeginAddElements();
    /// The element keeps its place in the world.
    void AddElement(engine::SceneObject& element);
    void AddElement(engine::SceneObject& element, engine::Vec3 localScale);
    void EndAddElements();

    /// For the manager, each frame.
    void UpdateScroller(float dt, bool isMovingUnderMouse);

    /// Where a scroll bar's thumb begins, in the world: along the view's bottom, or along its right side.
    engine::Vec2 GetScrollerX() const;
    engine::Vec2 GetScrollerY() const;
    /// The offset that puts the thumb's beginning at that point.
    float GetOffsetXFromPosition(engine::Vec3 worldPoint) const { return OffsetAtThumb(kX, worldPoint); }
    float GetOffsetYFromPosition(engine::Vec3 worldPoint) const { return OffsetAtThumb(kY, worldPoint); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    int inputLayer = 0;  ///< Added to that of each button inside.
    float mSpringK = 50;
    float mSpringBounce = 0, mSpringRebound = 15;  ///< Damping away from the target, and towards it.
    float mDamping = 0.6f;
    DragActions xDragSets = DragActions::Snap, yDragSets = DragActions::Snap;
    int snapStartXInterval = 0, snapEndXInterval = 0, snapStartYInterval = 0, snapEndYInterval = 0;
    float dampTime = 0.4f;  ///< Seconds in which the springs regain their strength after a drag.
    float maxSpeed = 32;    ///< Units a second.
    float inputVelMult = 1;
    bool textfieldBoundsControl = false;  ///< Texts count towards the content's extent.
    Qel::Core::Signal onSnapDataChangedEvent;
    Qel::Core::Signal onClickEvent;  ///< With the screen position of a tap that did not drag.
    engine::Vec2 mSnapSpace;

private:
    static constexpr int kX = 0, kY = 1;

    /// A spring setting that fades back in after a drag.
    struct Fading {
        float value = 0, rate = 0;
    };
    struct InnerButton {
        engine::Ref<UIButton> button;
        int ownInputLayer = 0;
    };

    static engine::Rect Between(engine::Vec2 min, engine::Vec2 max);

    DragActions DragAction(int axis) const { return axis == kX ? xDragSets : yDragSets; }
    void EnsureOffsetNode();
    void AdoptChildren();
    void RecountIfChanged();
    void Recount();
    void TakeButtons(const engine::SceneObject& under);
    void GrowContent(const engine::SceneObject& element);
    void ApplyButtonLayers();
    void ClearContent();
    void SettleContent();
    void ComputeOffsetRects();
    void UpdateOffsetRect();

    int ClampSnap(int axis, int index) const;
    void AimAtSnap(int axis, int index);
    void JumpToSnap(int axis, int index);
    void EaseToSnap(int axis, int index);
    void UpdateSnapData();

    void Coast(float dt);
    void StepSprings(float dt);
    float SnapForce(int axis);
    float BoundsForce(int axis) const;
    float SpringDrag(int axis, float towards) const;

    float ThumbTravel(int axis) const;
    float ThumbStart(int axis) const;
    float OffsetAtThumb(int axis, engine::Vec3 worldPoint) const;

    engine::Ref<engine::SceneObject> offsetNode;
    int elementCount = 0;
    std::vector<InnerButton> scrButtonsList;
    int startInputLayer = 0;

    engine::Rect mScrollArea{0, 0, 1, 1};
    engine::Vec2 contentMin, contentMax;
    engine::Rect mOffsetRect, mOffsetRectExtra;
    glm::bvec2 scrolls{true, true};

    engine::Vec2 offset, offsetVelocity;
    float damping = 0.8f;
    bool isDragging = false;
    Fading activeSpringK, activeSpringBounce, activeSpringRebound;

    glm::ivec2 mSnapIndices{0, 0};
    engine::Vec2 mSnapTargets;
    glm::bvec2 isEasing{false, false};
};
