#pragma once

#include <optional>
#include <vector>

#include "engine/canvas/ui_rect.h"
#include "engine/render/drawable.h"

namespace engine {

/// How many pixels a canvas unit takes.
enum class CanvasScaling {
    Expand,  ///< As many as let all of the reference size fit; the canvas is larger than that one way.
    Match,   ///< Those that match the reference's width (`match` 0), its height (1), or something between.
    Pixels,  ///< One.
};

/// Draws the graphics below it, parents first, and lets them be touched. Disabling it hides them, and the canvases
/// below it, while their objects stay active. The topmost canvas covers the screen, and alone has a camera and a
/// scale; one below it is a switch for its part, and is drawn in its turn unless it has an order of its own.
class Canvas : public UiComponent, public Drawable {
public:
    static void Describe(TypeBuilder<Canvas>& type);

    /// The nearest one at or above `object`, enabled or not.
    static Ref<Canvas> Of(const SceneObject& object);
    const Canvas& Root() const;
    bool IsRoot() const { return &Root() == this; }

    /// An overlay is drawn over every camera. Otherwise the canvas stands `planeDistance` before its camera, and solid
    /// things nearer than that cover it.
    bool IsOverlay() const;
    Ref<Camera> RenderCamera() const { return Root().camera; }
    void SetCamera(Ref<Camera> newCamera);
    /// Higher is drawn later and touched first.
    int Order() const;
    void SetOrder(int value) { order = value; }
    /// Pixels for each unit.
    float ScaleFactor() const;
    void SetScaling(CanvasScaling mode, Vec2 reference, float widthToHeight = 0.5f);
    /// When false, touches pass through all of it.
    bool TakesInput() const { return takesInput; }
    void SetTakesInput(bool value) { takesInput = value; }

    /// Whether every canvas at or above `object` is enabled.
    static bool AllEnabledAbove(const SceneObject& object);
    /// The topmost object that catches a touch at those pixels.
    Ref<SceneObject> HitTest(Vec2 screenPoint) const;
    /// Whether it is drawn and touched apart from the canvas above it.
    bool SortsItself() const { return order || IsRoot(); }
    /// From the space of `object`, which lies in a canvas or else counts in pixels, to the screen.
    static Mat4 ToScreen(const SceneObject& object);
    /// What `object` is drawn with, its own components' effects included.
    static Inherited InheritedAt(const SceneObject& object, bool forDrawing);
    /// Makes a root canvas cover the screen. The engine does so in every frame.
    void FitToScreen();

    void OnCreate() override;
    void OnEnable() override { StartDrawing(); }
    void OnDisable() override { StopDrawing(); }
    void Affect(Inherited& inherited) const override { inherited.takesTouches &= takesInput; }
    DrawPlacement Placement() const override;
    void Draw(DrawList& list) override;

private:
    Rect ScreenArea() const;
    Mat4 RootToScreen() const;
    float WorldUnitsPerUnit() const;

    Ref<Camera> camera;
    float planeDistance = 10;
    std::optional<int> order;
    CanvasScaling scaling = CanvasScaling::Expand;
    Vec2 referenceSize{1920, 1080};
    float match = 0.5f;
    bool takesInput = true;
};

/// The object that a touch at those pixels lands on, of all canvases.
Ref<SceneObject> HitTestCanvases(Vec2 screenPoint);

/// Fades and switches its object and all below it together.
class UiGroup : public UiComponent {
public:
    static void Describe(TypeBuilder<UiGroup>& type);

    float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = Clamp01(value); }
    /// When false, the controls below still stop touches but do not answer.
    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    /// When false, touches pass through.
    bool BlocksInput() const { return blocksInput; }
    void SetBlocksInput(bool value) { blocksInput = value; }
    /// Sets all three.
    void SetShown(bool shown);

    /// Whether every enabled group at or above `object` is interactable.
    static bool AllowInteraction(const SceneObject& object);
    void Affect(Inherited& inherited) const override;

private:
    float alpha = 1;
    bool interactable = true;
    bool blocksInput = true;
};

/// Shows the objects below it, and lets them be touched, only inside its rectangle. With a panel `Image` on the same
/// object, it follows that panel's corners.
class Mask : public UiComponent {
public:
    static void Describe(TypeBuilder<Mask>& type);
    void AffectChildren(Inherited& inherited) const override;

private:
    Insets padding;
};

}  // namespace engine
