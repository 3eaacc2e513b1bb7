/*
 * Fits canvases to the screen, draws them and finds what a touch lands on. Drawing and touching
 * share one traversal: InheritedAt gathers transform, tint, clipping and touch state from the root
 * canvas down to a starting object, and Walk carries them on through its children. Draw turns the
 * visited graphics into batches, while HitTest keeps the last object that catches the point.
 * Camera and scale come from the root canvas. UiGroup and Mask take part by changing the inherited
 * state.
 */
#include "engine/canvas/canvas.h"

#include <algorithm>

#include "engine/canvas/canvas_system.h"
#include "engine/canvas/graphic.h"
#include "engine/platform/screen.h"
#include "engine/reflection/describe.h"
#include "engine/render/camera.h"

namespace engine {
namespace {

/// Runs `action` on each enabled component of the object that is a `T`. It must not add or remove any.
template <class T>
void ForEachEnabled(const SceneObject& object, const auto& action) {
    for (const auto& component : object.Components()) {
        if (T* match = component->IsActiveAndEnabled() ? dynamic_cast<T*>(component.get()) : nullptr) action(*match);
    }
}

// Starts at the parent, because Canvas::Of would find a canvas on the object itself.
Ref<Canvas> CanvasAbove(const SceneObject& object) {
    return object.Parent() ? Canvas::Of(*object.Parent()) : nullptr;
}

Mat4 LocalMatrix(const SceneObject& object) {
    return Compose(object.LocalPosition(), object.LocalRotation(), object.LocalScale());
}

void ApplyOwnEffects(const SceneObject& object, Inherited& inherited) {
    ForEachEnabled<UiComponent>(object, [&](const UiComponent& component) { component.Affect(inherited); });
}

void ApplyEffectsOnChildren(const SceneObject& object, Inherited& inherited) {
    ForEachEnabled<UiComponent>(object, [&](const UiComponent& component) { component.AffectChildren(inherited); });
}

// A canvas that sorts itself is left to its own Draw and HitTest; otherwise it would be drawn
// twice.
bool IsDrawnWithParent(const SceneObject& object) {
    if (!object.IsActive()) return false;
    const Ref<Canvas> canvas = object.GetComponent<Canvas>();
    return !canvas || (canvas->IsEnabled() && !canvas->SortsItself());
}

/// Visits an object and those below it in drawing order. `visit` tells whether to go on into an object's children.
void Walk(SceneObject& object, Inherited inherited, const auto& visit) {
    // `inherited` must already hold the object's own effects, as InheritedAt returns it. Effects
    // on children are added after the visit, so that a mask does not clip its own object.
    if (!visit(object, inherited) || object.ChildCount() == 0) return;
    ApplyEffectsOnChildren(object, inherited);
    for (int i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = object.Child(i);
        if (!IsDrawnWithParent(child)) continue;
        // Each child gets a fresh copy, so that nothing passes between siblings. Its matrix is
        // applied before its effects, in the same order as in InheritedAt.
        Inherited passed = inherited;
        passed.toCanvas *= LocalMatrix(child);
        ApplyOwnEffects(child, passed);
        Walk(child, std::move(passed), visit);
    }
}

/// Gathers meshes of one style wherever that can't be seen: a mesh moves ahead only of those that it does not overlap.
class Batcher {
public:
    void Add(const DrawStyle& style, const FlatMesh& mesh, Rect extent) {
        Batch* chosen = nullptr;
        // Goes back from the newest batch and remembers the earliest match within reach. Style is
        // compared before overlap because a mesh may join a batch that it overlaps, where it is
        // drawn after the others, but may not go past it. Given a label, an image and a second
        // label clear of the image, the second label joins the first.
        for (auto batch = batches.rbegin(); batch != batches.rend(); ++batch) {
            if (batch->style == style) chosen = &*batch;
            if (std::ranges::any_of(batch->items, [&](const Item& item) { return Overlap(item.extent, extent); }))
                break;
        }
        (chosen ? *chosen : batches.emplace_back(Batch{style})).items.push_back({&mesh, extent});
    }

    void Submit(DrawList& list) const {
        for (const Batch& batch : batches) {
            for (const Item& item : batch.items)
                list.AddTriangles(batch.style, item.mesh->vertices, item.mesh->indices);
        }
    }

private:
    struct Item {
        const FlatMesh* mesh;
        Rect extent;
    };
    struct Batch {
        DrawStyle style;
        std::vector<Item> items;
    };

    static bool Overlap(const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }

    std::vector<Batch> batches;
};

}  // namespace

ENGINE_TYPE(Canvas);
ENGINE_TYPE(UiGroup);
ENGINE_TYPE(Mask);
ENGINE_ENUM(CanvasScaling, Expand, Match, Pixels);

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.ScriptOrder(-1000)
        .Field("camera", &Canvas::camera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("order", &Canvas::order)
        .Field("scaling", &Canvas::scaling)
        .Field("referenceSize", &Canvas::referenceSize)
        .Field("match", &Canvas::match)
        .Field("takesInput", &Canvas::takesInput);
}

Ref<Canvas> Canvas::Of(const SceneObject& object) {
    return object.GetComponentInParent<Canvas>();
}

const Canvas& Canvas::Root() const {
    const Ref<Canvas> above = CanvasAbove(Owner());
    return above ? above->Root() : *this;
}

bool Canvas::AllEnabledAbove(const SceneObject& object) {
    for (Ref<Canvas> canvas = Of(object); canvas; canvas = CanvasAbove(canvas->Owner())) {
        if (!canvas->IsEnabled()) return false;
    }
    return true;
}

bool Canvas::IsOverlay() const {
    return !RenderCamera();
}

void Canvas::SetCamera(Ref<Camera> newCamera) {
    camera = newCamera;
    FitToScreen();
}

// The nearest order at or above counts, or 0 if none is set: below a canvas of order 5, one
// without an order gets 5 too.
int Canvas::Order() const {
    const Ref<Canvas> above = order ? nullptr : CanvasAbove(Owner());
    return above ? above->Order() : order.value_or(0);
}

float Canvas::ScaleFactor() const {
    const Canvas& root = Root();
    // The lower bound of 1 keeps an empty screen or reference size from causing a zero scale or a
    // division by zero.
    const Vec2 ratios = glm::max(root.ScreenArea().Size(), 1.0f) / glm::max(root.referenceSize, 1.0f);
    switch (root.scaling) {
        // A screen of 1280 by 1080 against 1920 by 1080 gives ratios of 0.67 and 1. The smaller
        // lets the width fit and leaves the canvas 1620 units high.
        case CanvasScaling::Expand: return std::min(ratios.x, ratios.y);
        // Weighting by powers lets a doubled width and a halved height cancel out to 1 at a match
        // of 0.5.
        case CanvasScaling::Match: return std::pow(ratios.x, 1 - root.match) * std::pow(ratios.y, root.match);
        case CanvasScaling::Pixels: break;
    }
    return 1;
}

void Canvas::SetScaling(CanvasScaling mode, Vec2 reference, float widthToHeight) {
    scaling = mode;
    referenceSize = reference;
    match = widthToHeight;
    FitToScreen();
}

Rect Canvas::ScreenArea() const {
    return camera ? camera->PixelRect() : Rect{0, 0, Screen().Size().x, Screen().Size().y};
}

Mat4 Canvas::RootToScreen() const {
    return Compose({ScreenArea().Center(), 0}, Quat(), {Vec2(ScaleFactor()), 0});
}

// Needs a camera on this very canvas, which both callers check. It takes the world height in view
// at the plane for each pixel, times the pixels for each unit: an orthographic size of 5 over 1000
// pixels at a scale factor of 2 gives 10 / 1000 * 2 = 0.02.
float Canvas::WorldUnitsPerUnit() const {
    const float halfHeight = camera->orthographic
                                 ? camera->orthographicSize
                                 : planeDistance * std::tan(camera->ShownFieldOfView() / 2 * kDegreesToRadians);
    return 2 * halfHeight / std::max(ScreenArea().height, 1.0f) * ScaleFactor();
}

void Canvas::FitToScreen() {
    if (!IsRoot()) return;
    UiRect& rect = OwnRect();
    const Vec2 size = ScreenArea().Size() / ScaleFactor();
    // Here and below, a value is set only if it differs, so a frame without changes writes
    // nothing.
    if (rect.SizeDelta() != size) rect.SetSizeDelta(size);

    SceneObject& object = Owner();
    // Without a camera, the object's world position counts in pixels.
    const Vec3 position = camera ? camera->Owner().Position() + camera->ViewRotation() * kForward * planeDistance
                                 : Vec3(ScreenArea().Center(), 0);
    const Quat rotation = camera ? camera->ViewRotation() : Quat();
    const Vec3 scale(camera ? WorldUnitsPerUnit() : ScaleFactor());
    if (object.Position() != position || object.Rotation() != rotation) object.SetPose(position, rotation);
    if (object.LocalScale() != scale) object.SetLocalScale(scale);
}

void Canvas::OnCreate() {
    Shared<CanvasSystem>().Add(*this);
    OwnRect();
    FitToScreen();
}

Mat4 Canvas::ToScreen(const SceneObject& object) {
    const Ref<Canvas> canvas = Of(object);
    return canvas ? canvas->Root().RootToScreen() * InheritedAt(object, false).toCanvas : object.WorldMatrix();
}

Inherited Canvas::InheritedAt(const SceneObject& object, bool forDrawing) {
    Inherited inherited{.forDrawing = forDrawing};
    // The recursion ends where no canvas lies above, so the root canvas's own matrix stays out of
    // `toCanvas`. RootToScreen stands in for it.
    if (CanvasAbove(object)) {
        inherited = InheritedAt(*object.Parent(), forDrawing);
        ApplyEffectsOnChildren(*object.Parent(), inherited);
        inherited.toCanvas *= LocalMatrix(object);
    }
    ApplyOwnEffects(object, inherited);
    return inherited;
}

Ref<SceneObject> Canvas::HitTest(Vec2 screenPoint) const {
    const std::optional<Vec2> point = Unproject(Root().RootToScreen(), screenPoint);
    if (!point || !IsActiveAndEnabled() || !AllEnabledAbove(Owner())) return nullptr;
    Ref<SceneObject> topmost;
    // Walk goes in drawing order, so a later catch lies on top and replaces the earlier one.
    // Returning false skips the object and all below it.
    Walk(Owner(), InheritedAt(Owner(), false), [&](SceneObject& object, const Inherited& inherited) {
        if (!inherited.takesTouches || !inherited.IsUnclipped(*point)) return false;
        const std::optional<Vec2> local = Unproject(inherited.toCanvas, *point);
        ForEachEnabled<UiComponent>(object, [&](const UiComponent& component) {
            if (local && component.CatchesTouch(*local)) topmost = object;
        });
        return true;
    });
    return topmost;
}

DrawPlacement Canvas::Placement() const {
    return {.overlay = IsOverlay(), .onlyCamera = RenderCamera().Get(), .sortingOrder = Order()};
}

void Canvas::Draw(DrawList& list) {
    if (!SortsItself() || !AllEnabledAbove(Owner())) return;
    const Canvas& root = Root();
    if (root.camera) {
        const Quat facing = list.View().rotation;
        // The offset leaves out the camera's position, which FitToScreen does add for the object's
        // own pose.
        list.SetRelativeTransform(
            Compose(facing * kForward * root.planeDistance, facing, Vec3(root.WorldUnitsPerUnit())));
    } else {
        list.SetTransform(root.RootToScreen());
    }

    Batcher batcher;
    Walk(Owner(), InheritedAt(Owner(), true), [&](SceneObject& object, const Inherited& inherited) {
        // Skips the whole subtree. A mask without any area sets the alpha to 0 to get this result.
        if (inherited.tint.a <= 0) return false;
        ForEachEnabled<Graphic>(object, [&](Graphic& graphic) {
            Guard(&graphic, [&] {
                // The batcher keeps the address of this mesh until Submit, so Place has to return
                // a reference to something that outlasts the walk.
                const Graphic::Placed& placed = graphic.Place(inherited);
                if (!placed.mesh.Empty()) batcher.Add(graphic.Style(), placed.mesh, placed.extent);
            });
        });
        return true;
    });
    batcher.Submit(list);
}

void UiGroup::Describe(TypeBuilder<UiGroup>& type) {
    type.Field("alpha", &UiGroup::alpha)
        .Field("interactable", &UiGroup::interactable)
        .Field("blocksInput", &UiGroup::blocksInput)
        .Method("SetAlpha", &UiGroup::SetAlpha)
        .Method("SetInteractable", &UiGroup::SetInteractable)
        .Method("SetShown", &UiGroup::SetShown);
}

void UiGroup::SetShown(bool shown) {
    alpha = shown ? 1 : 0;
    interactable = blocksInput = shown;
}

// Affect does not pass `interactable` on, so it is looked up here by climbing through all the
// parents.
bool UiGroup::AllowInteraction(const SceneObject& object) {
    bool allowed = true;
    ForEachEnabled<UiGroup>(object, [&](const UiGroup& group) { allowed &= group.interactable; });
    return allowed && (!object.Parent() || AllowInteraction(*object.Parent()));
}

// Nested groups multiply, so 0.5 within 0.5 gives 0.25. HitTest does not look at the tint, which
// is why hiding a group from touches takes `blocksInput` as well.
void UiGroup::Affect(Inherited& inherited) const {
    inherited.tint.a *= alpha;
    inherited.takesTouches &= blocksInput;
}

void Mask::Describe(TypeBuilder<Mask>& type) {
    type.Field("padding", &Mask::padding);
}

void Mask::AffectChildren(Inherited& inherited) const {
    const Rect area = padding.Shrink(OwnRect().LocalRect());
    if (area.width <= 0 || area.height <= 0) {
        inherited.tint.a = 0;
        inherited.takesTouches = false;
        return;
    }
    const Ref<Image> image = GetComponent<Image>();
    std::vector<Vec2> outline = PanelOutline(area, image && !image->GetSprite() ? image->Panel() : PanelStyle());
    // `toCanvas` is still that of the mask's own object here, as the children's matrices come
    // later. The outline thus lands in canvas space, where HitTest has its point.
    for (Vec2& point : outline) point = inherited.toCanvas * Vec4(point, 0, 1);
    // Appending keeps the sides that outer masks have added.
    std::ranges::copy(SidesOf(outline), std::back_inserter(inherited.clip));
}

}  // namespace engine
