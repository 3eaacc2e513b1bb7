#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace engine {

class Atmosphere;
class RenderTarget;

/// Shows what lies along its object's +z. Cameras draw in order of `depth`, the lowest first. Screen points are pixels
/// from the bottom left, viewport points go from 0 to 1, and the z of either is the distance in front of the camera.
class Camera : public Component {
public:
    enum class Clear { Sky, Color, Depth, Nothing };
    /// What its effects need beyond the picture. With either, "_CameraDepthTexture" is set in their shaders; they work
    /// normals out from it.
    enum class DepthTexture { None, Depth, DepthAndNormals };

    static void Describe(TypeBuilder<Camera>& type);
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;

    /// The enabled camera whose object is tagged "MainCamera".
    static Ref<Camera> Main();
    /// The enabled ones, in the order in which they draw.
    static std::vector<Ref<Camera>> All();
    /// The last to draw that layer on the screen.
    static Ref<Camera> Showing(int layer);

    /// Takes the other's settings, and not its pose.
    void CopySettings(const Camera& other);

    /// The part of the screen, or of `target`, that it draws.
    Rect PixelRect() const;
    float Aspect() const;
    /// Degrees from bottom to top on its present screen: `fieldOfView` and `widening`, or more on a narrow one.
    float ShownFieldOfView() const;
    /// The way that it looks: its object's, raised by `tilt`.
    Quat ViewRotation() const;
    /// Scale is ignored. In a camera's space +z is ahead.
    Mat4 CameraToWorld() const;
    Mat4 WorldToCamera() const;
    Mat4 Projection() const;
    /// The view and the projection, for places counted from the camera along the world's axes.
    Mat4 EyeToClip() const;

    Vec3 WorldToViewport(Vec3 point) const;
    Vec3 ViewportToWorld(Vec3 point) const;
    Vec3 ScreenToViewport(Vec3 point) const;
    Vec3 ViewportToScreen(Vec3 point) const;
    Vec3 WorldToScreen(Vec3 point) const { return ViewportToScreen(WorldToViewport(point)); }
    Vec3 ScreenToWorld(Vec3 point) const { return ViewportToWorld(ScreenToViewport(point)); }
    /// Starts on the near plane.
    Ray ScreenToRay(Vec2 point) const;
    /// Whether any of the box may be in view. Needs no drawing.
    bool Sees(const Bounds& box) const;

    bool orthographic = false;
    float fieldOfView = 60;  ///< Degrees from bottom to top.
    /// Degrees that an effect adds for a moment to what is drawn. They are kept out of `fieldOfView`, so that whoever
    /// sets or reads that sees their own number whatever the effect is doing. Neither saved nor copied.
    float widening = 0;
    /// On a screen narrower than this, the view keeps the width that this shape would show and grows taller instead,
    /// so that a scene framed for it loses nothing at the sides. 0 keeps `fieldOfView` on every screen.
    float keepWidthBelowAspect = 0;
    float orthographicSize = 5;  ///< Half the height.
    float tilt = 0;              ///< Degrees by which it looks higher than its object points.
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;
    Clear clear = Clear::Sky;
    Color background = kBlack;  ///< For `Clear::Color`.
    LayerMask cullingMask = LayerMask::All();
    Rect viewport{0, 0, 1, 1};
    Ref<RenderTarget> target;  ///< With none, the screen.
    DepthTexture depthTexture = DepthTexture::None;
    Ref<Atmosphere> atmosphere;  ///< With none, the last enabled on a layer that it sees.

    /// For a camera that is moved each frame to follow a body: it is drawn shifted as that object is between physics
    /// steps, so that the two never judder against each other. Its children go with it.
    Ref<SceneObject> smoothWith;
    /// For a camera that is moved in physics steps instead: its own moves and turns are smoothed.
    bool smoothSteps = false;

private:
    friend class Renderer;

    Vec2 HalfViewAt(float distance) const;
    void EndPhysicsSteps();
    void UpdateDrawOffset();

    std::optional<Vec3> stepStart;
    Vec3 stepMove;
    Quat stepStartRotation, stepTurn;
    bool shifted = false;
    bool shownOnce = false;         ///< Whether its first picture has been drawn.
    bool effectsRehearsed = false;  ///< Whether it has drawn once through all of its effects.
};

/// A component beside a camera implements this to work on its picture, while it is enabled. Several run in the order
/// of the components, and draw through `Painter`. As the camera draws its second picture, a disabled one is also
/// enabled for a moment and run once, into a picture that is thrown away.
class CameraEffect {
public:
    /// After the camera has drawn, before any `Process`.
    virtual void OnCameraDrawn() {}
    /// Must fill all of `destination`.
    virtual void Process(RenderTarget& source, RenderTarget& destination) = 0;

protected:
    ~CameraEffect() = default;
};

}  // namespace engine
