/*
 * Works out a rectangle from its anchors, pivot, position and size, and writes the result to the
 * object's local position. Setters first adopt any move made on the object itself, then store
 * their value and call Refresh. Refresh keeps the outcome in `placed`, passes a changed area on to
 * the rectangles below, and announces a new size, which requests a layout. The content forms fill
 * the same fields from names and margins, and the helpers at the end judge what can be seen on
 * screen.
 */
#include "engine/canvas/ui_rect.h"

#include <algorithm>

#include "engine/canvas/canvas.h"
#include "engine/canvas/layout.h"
#include "engine/platform/screen.h"
#include "engine/reflection/describe.h"

namespace engine {
namespace {

/// Smaller changes are rounding, and must not keep fitters and layouts answering each other.
constexpr float kLeastResize = 1e-3f;

// Equal corners on an axis make a point there, differing ones a stretch: TopEdge stretches in x
// and is fixed in y.
struct NamedAnchor {
    std::string_view name;
    Vec4 corners;  ///< The least x and y, then the greatest.
};

std::optional<Vec4> FindNamedAnchor(std::string_view name) {
    const NamedAnchor anchors[] = {
        {"Fill", {0, 0, 1, 1}},        {"Center", {.5, .5, .5, .5}}, {"Left", {0, .5, 0, .5}},
        {"Right", {1, .5, 1, .5}},     {"Top", {.5, 1, .5, 1}},      {"Bottom", {.5, 0, .5, 0}},
        {"TopLeft", {0, 1, 0, 1}},     {"TopRight", {1, 1, 1, 1}},   {"BottomLeft", {0, 0, 0, 0}},
        {"BottomRight", {1, 0, 1, 0}}, {"TopEdge", {0, 1, 1, 1}},    {"BottomEdge", {0, 0, 1, 0}},
        {"LeftEdge", {0, 0, 0, 1}},    {"RightEdge", {1, 0, 1, 1}},  {"Across", {0, .5, 1, .5}},
        {"Upright", {.5, 0, .5, 1}},
    };
    const NamedAnchor* found = std::ranges::find(anchors, name, &NamedAnchor::name);
    return found != std::end(anchors) ? std::optional(found->corners) : std::nullopt;
}

template <class T>
T ReadAs(const Node& node, Loader& loader) {
    T value{};
    Read(node, loader, value);
    return value;
}

}  // namespace

template <void (UiRect::*Apply)(const Node&, Loader&)>
void ReadContent(const Node& node, Loader& loader, UiRect::Shorthand<Apply>&) {
    (*dynamic_cast<SceneObject&>(loader.Subject()).GetComponent<UiRect>().*Apply)(node, loader);
}

void ReadContent(const Node& node, Loader& loader, Insets& out) {
    if (node.IsList() && node.Items().size() == 4) {
        const auto sides = ReadAs<Vec4>(node, loader);
        out = {sides[0], sides[1], sides[2], sides[3]};
    } else {
        const auto both = ReadAs<Vec2>(node, loader);
        out = {both.x, both.x, both.y, both.y};
    }
}

ENGINE_TYPE(UiRect);

void UiRect::Describe(TypeBuilder<UiRect>& type) {
    // The first four forms depend on one another: size and margin test whether an axis stretches,
    // and margin uses the pivot, all of which the anchor decides. An anchor read after them would
    // clear the stretched axes again.
    type.ScriptOrder(-900)
        .Field("anchor", &UiRect::anchorForm)
        .Field("at", &UiRect::atForm)
        .Field("size", &UiRect::sizeForm)
        .Field("margin", &UiRect::marginForm)
        .Field("anchorMin", &UiRect::anchorMin, &UiRect::Refresh)
        .Field("anchorMax", &UiRect::anchorMax, &UiRect::Refresh)
        .Field("pivot", &UiRect::pivot, &UiRect::Refresh)
        .Field("anchoredPosition", &UiRect::anchoredPosition, &UiRect::Refresh)
        .Field("sizeDelta", &UiRect::sizeDelta, &UiRect::Refresh);
}

void UiRect::ReadAnchor(const Node& node, Loader& loader) {
    std::optional<Vec4> corners;
    if (node.IsScalar()) {
        corners = FindNamedAnchor(node.Text());
        if (!corners) node.Fail("no anchor is called '{}': docs/canvas.md lists them", node.Text());
    } else if (node.Items().size() == 2) {
        const auto point = ReadAs<Vec2>(node, loader);
        corners = Vec4(point, point);
    } else {
        corners = ReadAs<Vec4>(node, loader);
    }
    anchorMin = {corners->x, corners->y};
    anchorMax = {corners->z, corners->w};
    // A named anchor also moves the pivot, so the rectangle sits inside that edge or corner:
    // TopRight gives (1, 1), TopEdge (0.5, 1). Anchors written as numbers get the middle.
    pivot = node.IsScalar() ? (anchorMin + anchorMax) / 2.0f : Vec2(0.5f);
    for (const int axis : {0, 1}) {
        // A stretched axis begins by filling its anchors exactly; a fixed one keeps its position
        // and size.
        if (Stretches(axis)) anchoredPosition[axis] = sizeDelta[axis] = 0;
    }
}

void UiRect::ReadAt(const Node& node, Loader& loader) {
    Read(node, loader, anchoredPosition);
}

void UiRect::ReadSize(const Node& node, Loader& loader) {
    // A size means nothing to a rectangle stretched both ways, so its anchors close up to their
    // middle. If one axis alone stretches, it stays so and its number is ignored.
    if (Stretches(0) && Stretches(1)) anchorMin = anchorMax = (anchorMin + anchorMax) / 2.0f;
    const auto size = ReadAs<Vec2>(node, loader);
    for (const int axis : {0, 1}) {
        if (!Stretches(axis)) sizeDelta[axis] = size[axis];
    }
}

void UiRect::ReadMargin(const Node& node, Loader& loader) {
    const auto margin = ReadAs<Insets>(node, loader);
    const Vec2 low{margin.left, margin.bottom};
    const Vec2 high{margin.right, margin.top};
    for (const int axis : {0, 1}) {
        if (Stretches(axis)) sizeDelta[axis] = -margin.Total()[axis];
        // With the pivot at 0 the lower margin counts, at 1 the upper one, and between them a mix.
        // Margins of 10 and 30 in a parent of 200, stretched with the pivot at 0.5, give a
        // sizeDelta of -40 and a position of -10, so the rectangle runs from 10 to 170.
        anchoredPosition[axis] = Lerp(low[axis], -high[axis], pivot[axis]);
    }
}

void UiRect::SetAnchors(Vec2 min, Vec2 max) {
    AdoptObjectMove();
    anchorMin = min;
    anchorMax = max;
    Refresh();
}

Vec2 UiRect::AnchoredPosition() const {
    // Moves made on the object since the last Refresh count too: with a position of 20 placed at
    // 100, an object now at 130 answers 50.
    return placed ? anchoredPosition + (Vec2(Owner().LocalPosition()) - placed->position) : anchoredPosition;
}

void UiRect::SetOffsets(Vec2 min, Vec2 max) {
    sizeDelta = max - min;
    // The pivot lies its own fraction of the way between the offsets: for 10 and -30 at 0.5 the
    // sizeDelta is -40 and the position -10.
    SetAnchoredPosition(min + sizeDelta * pivot);
}

Vec2 UiRect::Size() const {
    // The cached area holds only for the parent it was worked out under; after a change of parent
    // the size is computed afresh.
    if (placed && placed->parent == Owner().Parent()) return placed->area.Size();
    return ParentSize() * (anchorMax - anchorMin) + sizeDelta;
}

Rect UiRect::LocalRect() const {
    const Vec2 size = Size();
    // The pivot is the origin of local space: 200 by 100 with the pivot at (0.5, 1) starts at
    // (-100, -100).
    return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

Ref<UiRect> UiRect::ParentRect() const {
    const Ref<SceneObject> parent = Owner().Parent();
    return parent ? parent->GetComponentInParent<UiRect>() : nullptr;
}

Vec2 UiRect::ParentSize() const {
    const Ref<UiRect> parent = ParentRect();
    return parent ? parent->Size() : Vec2();
}

void UiRect::SetLength(int axis, float length) {
    Vec2 delta = sizeDelta;
    // Takes off what the anchors already give: a length of 120 between anchors 0 and 1 of a 300
    // parent needs a delta of -180.
    delta[axis] = length - ParentSize()[axis] * (anchorMax - anchorMin)[axis];
    SetSizeDelta(delta);
}

void UiRect::SetSpan(int axis, float inset, float length) {
    const float parentLength = ParentSize()[axis];
    Vec2 min = OffsetMin();
    Vec2 max = OffsetMax();
    // Turns distances from the parent's edge into distances from the anchors, leaving the other
    // axis alone. With anchors at 0.5 of 300, an inset of 40 and a length of 100 become -110 and
    // -10.
    min[axis] = inset - parentLength * anchorMin[axis];
    max[axis] = inset + length - parentLength * anchorMax[axis];
    SetOffsets(min, max);
}

void UiRect::PinToMinEdge(int axis, float inset, float length) {
    // With both anchors at 0 the span no longer follows the parent's size. The fields are set
    // directly, as SetSpan refreshes.
    anchorMin[axis] = anchorMax[axis] = 0;
    SetSpan(axis, inset, length);
}

std::array<Vec3, 4> UiRect::WorldCorners() const {
    const Rect area = LocalRect();
    const auto corner = [&](float x, float y) {
        return Owner().PointToWorld({area.Min() + area.Size() * Vec2(x, y), 0});
    };
    // Clockwise from the lower left, in the object's own space.
    return {corner(0, 0), corner(0, 1), corner(1, 1), corner(1, 0)};
}

std::optional<Vec2> UiRect::ScreenToLocal(Vec2 screenPoint) const {
    return Unproject(Canvas::ToScreen(Owner()), screenPoint);
}

Vec2 UiRect::LocalToScreen(Vec2 localPoint) const {
    return Canvas::ToScreen(Owner()) * Vec4(localPoint, 0, 1);
}

bool UiRect::ContainsScreenPoint(Vec2 screenPoint) const {
    const std::optional<Vec2> local = ScreenToLocal(screenPoint);
    return local && LocalRect().Contains(*local);
}

void UiRect::OnEnable() {
    RequestLayout(Owner());
}

void UiRect::OnDisable() {
    RequestLayout(Owner());
}

void UiRect::OnParentChanged() {
    // A move to a new parent that kept the world pose has left the object where it is to stay.
    const Vec2 position = Owner().LocalPosition();
    if (placed && placed->parent != Owner().Parent() && position != placed->position) {
        // The object already has its new parent, so AnchorPoint is measured there. If the local
        // position did not change, this is skipped and the old anchored position applies under the
        // new parent.
        anchoredPosition = position - AnchorPoint();
        // Without this, AdoptObjectMove would add the same move a second time.
        placed->position = position;
    }
    AdoptObjectMove();
    Refresh();
}

void UiRect::Assign(Vec2& field, Vec2 value) {
    // Has to come first, or Refresh would put the object back where it was before someone moved it
    // directly.
    AdoptObjectMove();
    field = value;
    Refresh();
}

void UiRect::AdoptObjectMove() {
    // Reads the old placed position, so it must run before that is updated below.
    anchoredPosition = AnchoredPosition();
    if (placed) placed->position = Owner().LocalPosition();
}

Vec2 UiRect::AnchorPoint() const {
    const Ref<UiRect> parent = ParentRect();
    const Rect around = parent ? parent->LocalRect() : Rect();
    // The place of the pivot when anchoredPosition is 0. Without a rectangle above, it is the
    // parent's origin.
    return around.Min() + around.Size() * glm::mix(anchorMin, anchorMax, pivot);
}

void UiRect::Refresh() {
    // Emptied before anything is computed, because Size would otherwise return the cached area.
    const std::optional<Placed> before = std::exchange(placed, std::nullopt);
    const Vec3 position{AnchorPoint() + anchoredPosition, Owner().LocalPosition().z};
    placed = Placed{Owner().Parent(), position, LocalRect()};
    if (position != Owner().LocalPosition()) Owner().SetLocalPosition(position);
    // Rectangles below are placed relative to this one's area, so a mere move needs no work on
    // them.
    if (before && before->area == placed->area) return;
    RefreshBelow(Owner());
    // A new pivot alone changes the area but not the size: the children are placed again, yet no
    // resize is announced.
    if (!before || glm::distance(before->area.Size(), placed->area.Size()) > kLeastResize) AnnounceResize();
}

void UiRect::AnnounceResize() {
    RequestLayout(Owner());
    for (const Ref<UiComponent>& component : EnabledComponents<UiComponent>(Owner())) {
        if (component) Guard(component.Get(), [&] { component->OnRectResized(); });
    }
}

void UiRect::RefreshBelow(const SceneObject& object) {
    // Goes by index and asks for the count each time, since Refresh runs resize callbacks, which
    // may change the children.
    for (int i = 0; i < object.ChildCount(); ++i) {
        if (const Ref<UiRect> rect = object.Child(i).GetComponent<UiRect>()) {
            rect->AdoptObjectMove();
            rect->Refresh();
        } else {
            // An object without a rectangle is passed through, as the ones below it depend on the
            // rectangle above.
            RefreshBelow(object.Child(i));
        }
    }
}

std::optional<Vec2> Unproject(const Mat4& matrix, Vec2 point) {
    const glm::mat2 flat(matrix);
    // A matrix that flattens the plane to a line or a point has no inverse. Otherwise the shift is
    // taken off before the scale: with a scale of 2 and a shift of 100, 140 gives 20.
    if (std::abs(glm::determinant(flat)) < 1e-10f) return std::nullopt;
    return glm::inverse(flat) * (point - Vec2(matrix[3]));
}

bool Inherited::IsUnclipped(Vec2 canvasPoint) const {
    // With no sides to clip by, every point passes.
    return std::ranges::all_of(clip, [&](const HalfPlane& side) { return side.Depth(canvasPoint) >= 0; });
}

UiRect& UiComponent::OwnRect() const {
    // Looked up at the first use, and added if the object has none, so a const call can give the
    // object a new component.
    if (!ownRect) ownRect = Owner().GetOrAddComponent<UiRect>();
    return *ownRect;
}

bool UiComponent::IsShowing() const {
    return IsActiveAndEnabled() && Canvas::Of(Owner()) && Canvas::AllEnabledAbove(Owner()) &&
           Canvas::InheritedAt(Owner(), false).tint.a > 0;
}

std::optional<Vec2> UiComponent::PlaceOnScreen() const {
    if (!IsShowing()) return std::nullopt;
    // The middle alone decides: a rectangle that is partly visible but has its middle clipped or
    // off the screen has no place. Clipping is tested in canvas space, the screen's bounds in
    // pixels.
    const Vec2 middle = OwnRect().LocalRect().Center();
    const Inherited inherited = Canvas::InheritedAt(Owner(), false);
    const Vec2 place = OwnRect().LocalToScreen(middle);
    const bool seen = inherited.IsUnclipped(inherited.toCanvas * Vec4(middle, 0, 1)) &&
                      Rect{0, 0, Screen().Size().x, Screen().Size().y}.Contains(place);
    return seen ? std::optional(place) : std::nullopt;
}

}  // namespace engine
