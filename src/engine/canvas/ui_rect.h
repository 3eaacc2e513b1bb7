#pragma once

#include <array>
#include <optional>

#include "engine/canvas/shapes.h"
#include "engine/scene/component.h"

namespace engine {

/// Gives its object a rectangle that hangs from the nearest one above it, and keeps the object's x and y on that
/// rectangle's pivot. Moving the object moves the rectangle. Every change takes effect at once. A new one fills its
/// parent; docs/canvas.md has the short forms in which content places one.
class UiRect : public Component {
public:
    static void Describe(TypeBuilder<UiRect>& type);

    /// Fractions of the parent's rectangle, from its bottom left.
    Vec2 AnchorMin() const { return anchorMin; }
    Vec2 AnchorMax() const { return anchorMax; }
    void SetAnchorMin(Vec2 value) { Assign(anchorMin, value); }
    void SetAnchorMax(Vec2 value) { Assign(anchorMax, value); }
    void SetAnchors(Vec2 min, Vec2 max);
    bool Stretches(int axis) const { return anchorMin[axis] != anchorMax[axis]; }
    /// The object's origin, as fractions of this rectangle.
    Vec2 Pivot() const { return pivot; }
    void SetPivot(Vec2 value) { Assign(pivot, value); }
    /// From the same fractions of the anchors' span to the pivot.
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 value) { Assign(anchoredPosition, value); }
    /// The size less the anchors' span.
    Vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vec2 value) { Assign(sizeDelta, value); }
    /// From each anchor to its corner. Setting one leaves the other corner where it is.
    Vec2 OffsetMin() const { return AnchoredPosition() - sizeDelta * pivot; }
    Vec2 OffsetMax() const { return OffsetMin() + sizeDelta; }
    void SetOffsetMin(Vec2 value) { SetOffsets(value, OffsetMax()); }
    void SetOffsetMax(Vec2 value) { SetOffsets(OffsetMin(), value); }
    void SetOffsets(Vec2 min, Vec2 max);

    Vec2 Size() const;
    /// In the object's own space, whose origin is the pivot.
    Rect LocalRect() const;
    /// Empty for the topmost. Objects without a rectangle are passed over.
    Ref<UiRect> ParentRect() const;
    /// Zero without a parent rectangle.
    Vec2 ParentSize() const;

    /// Sets the size on an axis (0 is x, 1 is y) about the pivot, and keeps the anchors.
    void SetLength(int axis, float length);
    /// Puts the rectangle's left or bottom edge `inset` from the parent's, and keeps the anchors.
    void SetSpan(int axis, float inset, float length);
    /// The same, but first moves both anchors of that axis to the parent's left or bottom edge.
    void PinToMinEdge(int axis, float inset, float length);

    /// Bottom left, top left, top right, bottom right. In an overlay canvas the world is the screen, in pixels.
    std::array<Vec3, 4> WorldCorners() const;
    /// Screen points are pixels from the bottom left, for either kind of canvas. Nothing when seen edge on.
    std::optional<Vec2> ScreenToLocal(Vec2 screenPoint) const;
    Vec2 LocalToScreen(Vec2 localPoint) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;

    void OnCreate() override { Refresh(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;

    /// A field of content that sets the real ones as it is read, and holds nothing itself.
    template <void (UiRect::*Apply)(const Node&, Loader&)>
    struct Shorthand {};

private:
    void ReadAnchor(const Node& node, Loader& loader);
    void ReadAt(const Node& node, Loader& loader);
    void ReadSize(const Node& node, Loader& loader);
    void ReadMargin(const Node& node, Loader& loader);

    void Assign(Vec2& field, Vec2 value);
    void AdoptObjectMove();
    Vec2 AnchorPoint() const;
    void Refresh();
    void AnnounceResize();
    static void RefreshBelow(const SceneObject& object);

    Vec2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f};
    Vec2 anchoredPosition, sizeDelta;
    Shorthand<&UiRect::ReadAnchor> anchorForm;
    Shorthand<&UiRect::ReadAt> atForm;
    Shorthand<&UiRect::ReadSize> sizeForm;
    Shorthand<&UiRect::ReadMargin> marginForm;

    /// What the last refresh found and did.
    struct Placed {
        Ref<SceneObject> parent;
        Vec2 position;
        Rect area;
    };
    std::optional<Placed> placed;
};

void ReadContent(const Node& node, Loader& loader, Insets& out);

/// The point of the plane z = 0 that `matrix` takes to the x and y of `point`; nothing when it is seen edge on.
std::optional<Vec2> Unproject(const Mat4& matrix, Vec2 point);

/// What the objects above an element of a canvas pass down to it.
struct Inherited {
    Mat4 toCanvas;
    Color tint;
    std::vector<HalfPlane> clip;  ///< In the canvas's space.
    bool takesTouches = true;
    bool forDrawing = true;  ///< False in a hit test, which leaves out motion that is only for show.

    bool operator==(const Inherited&) const = default;
    bool IsUnclipped(Vec2 canvasPoint) const;
};

/// The base of whatever works on a rectangle. Its object gets a `UiRect` if it has none.
class UiComponent : public Component {
public:
    UiRect& OwnRect() const;
    /// Whether it and all the canvases above it are enabled, and its groups leave it any opacity.
    bool IsShowing() const;
    /// The middle of its rectangle in pixels, while it shows and that lies on the screen and inside its masks.
    std::optional<Vec2> PlaceOnScreen() const;

    /// Overrides call this, or `OwnRect`.
    void OnCreate() override { OwnRect(); }

    // The rest are called only while it is enabled.

    virtual void OnRectResized() {}
    /// How long its content is on an axis, for layouts; nothing when it has no say.
    virtual std::optional<float> PreferredLength(int /*axis*/) { return std::nullopt; }
    /// Whether a touch at that point of its own space stops here.
    virtual bool CatchesTouch(Vec2 /*localPoint*/) const { return false; }
    /// Changes how its own object and all below it are drawn and hit.
    virtual void Affect(Inherited& /*inherited*/) const {}
    virtual void AffectChildren(Inherited& /*inherited*/) const {}

private:
    mutable Ref<UiRect> ownRect;
};

/// The enabled components of an object that are a `T`: a copy, which stays safe to walk while they run.
template <class T>
std::vector<Ref<T>> EnabledComponents(const SceneObject& object) {
    std::vector<Ref<T>> found;
    for (const auto& component : object.Components()) {
        if (T* match = component->IsActiveAndEnabled() ? dynamic_cast<T*>(component.get()) : nullptr) {
            found.emplace_back(match);
        }
    }
    return found;
}

}  // namespace engine
