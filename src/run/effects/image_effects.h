#pragma once

#include <memory>

#include "engine/render/camera.h"

namespace engine {
class Material;
class Shader;
}  // namespace engine

namespace Qel::ImageEffects {

enum class DownsampleSize { x1, x2, x4, x8 };
enum class GaussianBlurKernelSize { x0 = -1, x3, x5, x7 };

/// What camera effects have in common.
namespace Helper {

/// Whether the device can run an effect with those needs. If so, the camera is set to give the depth that it asks for;
/// the first form never takes depth away.
bool CheckSupport(engine::Camera& camera, bool needDepth);
bool CheckSupport(engine::Camera& camera, bool needDepth, bool needNormals, bool needHdr = false);
/// `material` itself if it has that shader, else a new one; none without a shader.
std::unique_ptr<engine::Material> CreateMaterial(engine::Ref<engine::Shader> shader,
                                                 std::unique_ptr<engine::Material> material);
/// Both fill the active target with a pass, and draw nothing for an orthographic camera. With the second, `vShape` is
/// the ray to the far plane in the camera's space.
void DrawFsQuad(const engine::Camera& camera, const engine::Material& material, int pass);
void DrawFsQuadRecPos(const engine::Camera& camera, const engine::Material& material, int pass);

}  // namespace Helper
}  // namespace Qel::ImageEffects

/// Beside a camera: smears the picture along the camera's motion. Where the device can't, it changes nothing.
class MotionBlur : public engine::Component, public engine::CameraEffect {
public:
    /// When the camera's motion is measured. Choose the phase in which it is moved.
    enum class UpdateFunction { Frame, AfterFrame, PhysicsStep };
    enum class Quality { Low, Medium, High };

    MotionBlur();
    ~MotionBlur() override;
    static void Describe(engine::TypeBuilder<MotionBlur>& type);

    void OnEnable() override;
    void OnFrame() override { UpdateMatrices(UpdateFunction::Frame); }
    void OnAfterFrame() override { UpdateMatrices(UpdateFunction::AfterFrame); }
    void OnPhysicsStep() override { UpdateMatrices(UpdateFunction::PhysicsStep); }
    void OnCameraDrawn() override;
    void Process(engine::RenderTarget& source, engine::RenderTarget& destination) override;
    /// The longest that a smear can be at `blurStrength`, in pixels of a picture of that size, whatever moves.
    float LongestSmear(engine::Vec2 pictureSize) const;

    /// With these defaults, the smear is as long as the move of one update.
    float velocityMultiplier = 2;
    float blurStrength = 12;
    engine::LayerMask noBlurMask;  ///< What stays sharp: things that travel with the camera.
    UpdateFunction updateFunction = UpdateFunction::PhysicsStep;
    Quality quality = Quality::Low;

private:
    bool CheckResources();
    void UpdateMatrices(UpdateFunction phase);

    bool isSupported = false;
    engine::Ref<engine::Camera> camera, noBlurCamera;
    engine::Ref<engine::Shader> objBlurShader;
    std::unique_ptr<engine::Material> blurMat, noBlurVelBlendMat;
    std::unique_ptr<engine::RenderTarget> noBlurVelBuffer;
    engine::Mat4 prevEyeToClip;
    engine::Vec3 prevPosition;
    engine::Mat4 matrix;  ///< From the camera's space to the clip space of one update ago.
};

/// Beside a camera: blurs what is nearer or further than the focus. Where the device can't, it changes nothing.
class DepthOfField : public engine::Component, public engine::CameraEffect {
public:
    DepthOfField();
    ~DepthOfField() override;
    static void Describe(engine::TypeBuilder<DepthOfField>& type);

    void OnEnable() override;
    void OnDisable() override;
    void Process(engine::RenderTarget& source, engine::RenderTarget& destination) override;

    engine::Ref<engine::Shader> blurShader, dofShader;  ///< gaussian_blur.glsl and depth_of_field.glsl.
    Qel::ImageEffects::DownsampleSize downsample = Qel::ImageEffects::DownsampleSize::x2;
    Qel::ImageEffects::GaussianBlurKernelSize blurKernelSize = Qel::ImageEffects::GaussianBlurKernelSize::x5;
    /// The blur is complete at the far clip distance divided by this, from the focus.
    float focalForegroundSmooth = 20, focalBackgroundSmooth = 20;
    float focalSize = 2;                          ///< The depth that stays sharp.
    engine::Ref<engine::SceneObject> focalPoint;  ///< With none, half way to the far plane.
    float strength = 1;

private:
    bool CheckResources();
    void Blur(engine::RenderTarget& picture);
    engine::Vec4 FocusCurve() const;

    bool isSupported = false;
    engine::Ref<engine::Camera> camera;
    std::unique_ptr<engine::Material> blurMat, dofMat;
    engine::Camera::DepthTexture prevDepthTexMode = engine::Camera::DepthTexture::None;
};
