#pragma once

#include <optional>
#include <vector>

#include "gui/layouts/layout_enums.h"
#include "gui/layouts/scroll_rect.h"

namespace engine {
class Camera;
class UiGroup;
}  // namespace engine

namespace Brindlewick::Gui::Runtime::Layouts::ScrollingMenu {

/// Turns how nearly its item is selected, 0..1, into a look.
class BaseScrollingMenuEffect : public engine::Component {
public:
    virtual void ApplyEffect(float selectionProgress) = 0;
};

/// Scales its object, which stays mirrored if it is.
class ScrollingMenuScaleEffect : public BaseScrollingMenuEffect {
public:
    static void Describe(engine::TypeBuilder<ScrollingMenuScaleEffect>& type);
    void ApplyEffect(float selectionProgress) override;

private:
    float _backgroundScale = 0, _foregroundScale = 0;
};

/// An entry of a scrolling menu. Its controls answer only while it is fully selected.
class ScrollingMenuItem : public engine::UiComponent {
public:
    static void Describe(engine::TypeBuilder<ScrollingMenuItem>& type);

    bool IsSelectable() const { return _isSelectable; }
    /// Whether it stands wholly on the selection area.
    bool IsSelected() const { return _selected; }
    engine::UiRect& RectTransform() const { return _rectTransform ? *_rectTransform : OwnRect(); }
    engine::Rect Rect() const { return RectTransform().LocalRect(); }
    engine::Vec3 Position() const { return RectTransform().Owner().Position(); }
    void SetPosition(engine::Vec3 value) { RectTransform().Owner().SetPosition(value); }
    engine::Vec2 AnchoredPosition() const { return RectTransform().AnchoredPosition(); }
    void SetAnchoredPosition(engine::Vec2 value) { RectTransform().SetAnchoredPosition(value); }

    virtual void SetSelectionProgress(float progress);

private:
    bool _isSelectable = false;
    engine::Ref<engine::UiRect> _rectTransform;  ///< By default, its own.
    engine::Ref<engine::UiGroup> _canvasGroup;
    engine::Event<> _onSelected;  ///< Once at each arrival.
    std::vector<engine::Ref<BaseScrollingMenuEffect>> _effects;
    bool _selected = false;
};

/// A carousel, as the content of a scroll view: a row of items, laid out once, that glides to rest with one of them on
/// the selection area. That area is anchored to the middle of the viewport.
class ScrollingMenuLayout : public BaseScrollRectContent {
public:
    static void Describe(engine::TypeBuilder<ScrollingMenuLayout>& type);

    void OnFirstFrame() override;
    void OnFrame() override;

    void UpdateAnchorPosition(float position) override;
    /// Picks the item nearest to where the fling would end.
    void UpdateAfterDrag() override;
    void ResetContentPosition() override;

    engine::UiRect& Content() const { return OwnRect(); }
    std::span<const engine::Ref<ScrollingMenuItem>> Items() const;

    /// An index out of range is ignored.
    void SelectItem(int itemIndex, bool animated);
    void SelectItem(int itemIndex) { SelectItem(itemIndex, false); }
    void SelectItemAnimated(int itemIndex) { SelectItem(itemIndex, true); }
    void SelectItem(engine::Ref<ScrollingMenuItem> item, bool animated);
    /// The one that puts the item on the selection area.
    float GetContentAnchoredPositionForItem(const ScrollingMenuItem& item) const;

private:
    void InitialiseSerializedFields();
    void MeasureSelectionArea();
    void ResetContentRect();
    void AdjustMenuItemPositions();
    /// From the item to the selection area along the axis, in world units.
    float OffsetOf(const ScrollingMenuItem& item) const;
    float ProgressOf(const ScrollingMenuItem& item) const;
    void Glide();
    float PredictTravel() const;

    Enums::LayoutDirection _layoutDirection = Enums::LayoutDirection::Positive;
    int _startItemIndex = 0;
    float _snappingSpeed = 2;
    float _smoothTime = 0.75f;
    float _scrollingMenuEffectThreshold = 400;  ///< World units past the selection area's edge at which progress is 0.
    engine::Ref<ContentDrivenScrollRect> _scrollRect;
    engine::Ref<engine::UiRect> _selectionArea, _viewport;
    std::optional<std::vector<engine::Ref<ScrollingMenuItem>>> _items;  ///< By default, all that are active below it.

    bool _forceUpdate = false;
    engine::Vec2 lastPosition;
    float _canvasScaleFactor = 1;      ///< World units for each of the selection area's.
    float _selectionAreaDistance = 0;  ///< Half its length, in world units.
    engine::Ref<ScrollingMenuItem> _nextSelectedItem;
};

class ScrollingMenuLayoutHorizontal : public ScrollingMenuLayout {
public:
    int LayoutAxis() const override { return 0; }
};

class ScrollingMenuLayoutVertical : public ScrollingMenuLayout {
public:
    int LayoutAxis() const override { return 1; }
};

}  // namespace Brindlewick::Gui::Runtime::Layouts::ScrollingMenu

/// Scales a 3D object with its menu item and, after the first second, keeps it at the item's place on the screen.
class ScrollingMenuAnchorEffect : public Brindlewick::Gui::Runtime::Layouts::ScrollingMenu::BaseScrollingMenuEffect {
public:
    static void Describe(engine::TypeBuilder<ScrollingMenuAnchorEffect>& type);

    void OnFirstFrame() override;
    void OnFrame() override;
    void ApplyEffect(float selectionProgress) override;

    engine::Ref<engine::SceneObject> Target;
    engine::Ref<engine::Camera> TargetCamera;  ///< Looks along +z.
    engine::Ref<engine::Camera> UICamera;      ///< None for an overlay canvas.

private:
    engine::Task DelayedStart();
    engine::Vec3 PointBehindItem() const;

    float _backgroundScale = 0, _foregroundScale = 0;
    bool _ready = false;
    engine::Vec3 _positionOffset;
};
