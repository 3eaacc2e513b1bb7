/*
 * Runs two full-screen camera effects, motion blur and depth of field, over helpers that test the
 * device, keep materials and draw quads. Both look for their resources when enabled, and `Process`
 * tries again while they are missing, copying the picture unchanged until they are there. Motion
 * blur needs more steps before that: `UpdateMatrices` records the camera's move in the chosen
 * phase, and `OnCameraDrawn` draws the velocities of the masked objects, which `Process` lays over
 * those of the camera. Depth of field blurs a smaller copy and mixes it in by depth. Intermediate
 * pictures come from the shared painter's pool and go back when their `Borrowed` ends.
 */
#include "run/effects/image_effects.h"

#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/painter.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

ENGINE_TYPE(MotionBlur);
ENGINE_TYPE(DepthOfField);
ENGINE_ENUM(MotionBlur::UpdateFunction, Frame, AfterFrame, PhysicsStep);
ENGINE_ENUM(MotionBlur::Quality, Low, Medium, High);
ENGINE_ENUM(Qel::ImageEffects::DownsampleSize, x1, x2, x4, x8);
ENGINE_ENUM(Qel::ImageEffects::GaussianBlurKernelSize, x0, x3, x5, x7);

namespace {

using engine::Camera;
using engine::Material;
using engine::RenderTarget;
using engine::Shader;

constexpr const char* kNoBlurCameraName = "__noBlurCamera";
/// What the blend of the objects' velocities is drawn with: it doubles what it is given.
constexpr engine::Color kHalfWhite{0.5f, 0.5f, 0.5f, 0.5f};
/// The blur shader has a pass for each kernel across, and then one for each upright.
constexpr int kKernelCount = 3;

engine::Painter& Painter() {
    return engine::Shared<engine::Painter>();
}

/// A render target from the painter's pool, for as long as this lives.
class Borrowed {
public:
    // At least one pixel each way: a picture 4 wide at a divisor of 8 would otherwise ask for a
    // width of 0.
    Borrowed(int width, int height) : target(Painter().Borrow(std::max(width, 1), std::max(height, 1))) {}
    ~Borrowed() { Painter().GiveBack(target); }
    // A copy would give the same target back twice.
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;

    RenderTarget& target;
};

std::array<engine::FlatVertex, 4> ScreenCorners() {
    return engine::RectCorners({-1, -1, 2, 2}, {0, 0, 1, 1}, engine::kWhite);
}

engine::Ref<Camera> FindOrMakeNoBlurCamera() {
    engine::Ref<engine::SceneObject> object = engine::FindObject(kNoBlurCameraName);
    // One made here is inactive, as it only draws when asked: it is no part of the game, and a game drawn plays as one
    // that is not. A later blur finds it by its camera.
    for (const engine::Ref<Camera>& found : engine::FindComponents<Camera>(engine::Inactive::Include)) {
        // The name is compared only until an object is found, so the first match wins.
        if (!object && found->Owner().Name() == kNoBlurCameraName) object = found->Owner();
    }
    if (!object) {
        object = engine::CreateObject(kNoBlurCameraName);
        object->SetActive(false);
    }
    const auto camera = object->GetOrAddComponent<Camera>();
    // Disabled even when the object was already there, since `OnCameraDrawn` renders it by hand.
    camera->SetEnabled(false);
    return camera;
}

}  // namespace

namespace Qel::ImageEffects::Helper {

// The longer form writes `depthTexture` whenever it succeeds, even to `None`. This one puts the
// old value back when no depth was asked for, so that another effect on the camera keeps its
// depth.
bool CheckSupport(Camera& camera, bool needDepth) {
    const Camera::DepthTexture before = camera.depthTexture;
    const bool supported = CheckSupport(camera, needDepth, false);
    if (!needDepth) camera.depthTexture = before;
    return supported;
}

bool CheckSupport(Camera& camera, bool needDepth, bool needNormals, bool needHdr) {
    const engine::DeviceCapabilities device = engine::Shared<engine::Renderer>().Capabilities();
    // Leaves before the camera is touched, so a failed check changes no setting.
    if (!device.renderTargets || (needDepth && !device.depthTextures) || (needHdr && !device.halfFloatTargets)) {
        return false;
    }
    camera.depthTexture = needDepth ? Camera::DepthTexture::Depth : Camera::DepthTexture::None;
    // Replaces the choice above, as this mode brings depth along with the normals.
    if (needNormals) camera.depthTexture = Camera::DepthTexture::DepthAndNormals;
    return true;
}

// Takes over the material passed in. With no shader, or with a different one, that material is
// destroyed on return, so callers must store the result in its place.
std::unique_ptr<Material> CreateMaterial(engine::Ref<Shader> shader, std::unique_ptr<Material> material) {
    if (!shader) return nullptr;
    return material && material->shader == shader ? std::move(material) : std::make_unique<Material>(shader);
}

void DrawFsQuad(const Camera& camera, const Material& material, int pass) {
    if (!camera.orthographic) Painter().DrawQuad(ScreenCorners(), material, pass);
}

void DrawFsQuadRecPos(const Camera& camera, const Material& material, int pass) {
    if (camera.orthographic) return;
    // Half the view's height at distance 1. With a field of view of 90 degrees it is tan 45° = 1,
    // and an aspect of 2 makes `halfView` (2, 1).
    const float halfHeight = std::tan(camera.ShownFieldOfView() / 2 * engine::kDegreesToRadians);
    const engine::Vec2 halfView{halfHeight * camera.Aspect(), halfHeight};
    auto corners = ScreenCorners();
    for (engine::FlatVertex& corner : corners) {
        // Corners run from -1 to 1, so with that view and a far plane at 100 the upper right one
        // gets (200, 100, 100, 0). Drawing the quad interpolates the rays between the corners.
        corner.shape = engine::Vec4(engine::Vec2(corner.position) * halfView, 1, 0) * camera.farClip;
    }
    Painter().DrawQuad(corners, material, pass);
}

}  // namespace Qel::ImageEffects::Helper

namespace Helper = Qel::ImageEffects::Helper;

MotionBlur::MotionBlur() = default;
MotionBlur::~MotionBlur() = default;

void MotionBlur::Describe(engine::TypeBuilder<MotionBlur>& type) {
    type.Field("velocityMultiplier", &MotionBlur::velocityMultiplier)
        .Field("blurStrength", &MotionBlur::blurStrength)
        .Field("noBlurMask", &MotionBlur::noBlurMask)
        .Field("updateFunction", &MotionBlur::updateFunction)
        .Field("quality", &MotionBlur::quality);
}

void MotionBlur::OnEnable() {
    camera = GetComponent<Camera>();
    isSupported = CheckResources();
    // Both previous values are set before the first update, so it measures no move and a place
    // held before the effect was enabled leaves no smear.
    prevEyeToClip = camera->EyeToClip();
    prevPosition = Owner().Position();
    // Passing the chosen phase itself gets past the phase test, so `matrix` is filled before any
    // picture needs it.
    UpdateMatrices(updateFunction);
}

bool MotionBlur::CheckResources() {
    if (!Helper::CheckSupport(*camera, true)) return false;
    blurMat = Helper::CreateMaterial(Shader::Find("Hidden/Qel/MotionBlur"), std::move(blurMat));
    noBlurVelBlendMat = Helper::CreateMaterial(Shader::Find("Hidden/MotionBlurBlend"), std::move(noBlurVelBlendMat));
    objBlurShader = Shader::Find("Hidden/Qel/MotionBlurObject");
    // All three are required; one missing shader turns the whole effect off.
    return blurMat && noBlurVelBlendMat && objBlurShader;
}

void MotionBlur::UpdateMatrices(UpdateFunction phase) {
    // All three callbacks arrive here, and only the chosen one may go on. A second measurement in
    // the same round would find hardly any move and overwrite the real one.
    if (phase != updateFunction || !camera) return;
    // Counted from the camera, as a product of world matrices would lose the move far down the road.
    const engine::Vec3 position = Owner().Position();
    // Read from the right: the rotation turns a point from the camera's space to the world's axes,
    // the offset counts it from the previous position, and `prevEyeToClip` projects it as one
    // update ago. It must be used before the next line replaces it.
    matrix = prevEyeToClip * engine::Compose(position - prevPosition, Owner().Rotation(), engine::Vec3(1));
    prevEyeToClip = camera->EyeToClip();
    prevPosition = position;
}

void MotionBlur::OnCameraDrawn() {
    if (!isSupported) return;
    const engine::Vec2 size = glm::round(camera->PixelRect().Size());
    // Made again only when the camera's rectangle changes size, not for each picture.
    if (!noBlurVelBuffer || noBlurVelBuffer->Size() != size) {
        noBlurVelBuffer = std::make_unique<RenderTarget>(engine::RoundToInt(size.x), engine::RoundToInt(size.y),
                                                         engine::PixelFormat::ShortDepth);
    }
    if (!noBlurCamera) noBlurCamera = FindOrMakeNoBlurCamera();

    Camera& helper = *noBlurCamera;
    // Copies everything first, so the settings below must stay after it or they would be
    // overwritten.
    helper.CopySettings(*camera);
    helper.Owner().SetPose(Owner().Position(), Owner().Rotation());
    helper.smoothWith = Owner();
    helper.depthTexture = Camera::DepthTexture::None;
    // Draws only the layers that should stay sharp, with `objBlurShader` for their velocities. The
    // clear background marks where there are none.
    helper.cullingMask = noBlurMask;
    helper.clear = Camera::Clear::Color;
    helper.background = engine::kClear;
    // The buffer is already as large as the camera's rectangle, so the helper fills all of it,
    // even if the camera itself covers only part of the screen.
    helper.viewport = {0, 0, 1, 1};
    helper.target = noBlurVelBuffer.get();
    engine::Shared<engine::Renderer>().Render(helper, objBlurShader.Get());
    // The buffer can be replaced at the next change of size, so the helper keeps no pointer to it.
    helper.target = nullptr;
}

void MotionBlur::Process(RenderTarget& source, RenderTarget& destination) {
    if (!isSupported) isSupported = CheckResources();
    // Without perspective no velocities are drawn, and the blur would follow whatever the borrowed target held.
    if (!isSupported || !noBlurVelBuffer || camera->orthographic) return Painter().Copy(source, destination);

    // Lives to the end of the function, because the last copy still reads it as a texture.
    const Borrowed velocities(source.Width(), source.Height());
    blurMat->SetMatrix("_PrevViewProj", matrix);
    blurMat->SetFloat("_VelocityMult", velocityMultiplier);
    Painter().SetActiveTarget(velocities.target);
    // Pass 0 writes the velocities that come from the camera's own motion, for the whole picture.
    // It draws into the active target, which is why that is set first.
    Helper::DrawFsQuadRecPos(*camera, *blurMat, 0);
    Painter().Copy(*noBlurVelBuffer, velocities.target, noBlurVelBlendMat.get(), 0, kHalfWhite);

    blurMat->SetTexture("_VelocityBuffer", &velocities.target);
    blurMat->SetFloat("_BlurStrength", blurStrength);
    // Pass 0 is taken by the velocities, so `Low` is pass 1 and `High` pass 3.
    Painter().Copy(source, destination, blurMat.get(), static_cast<int>(quality) + 1);
}

float MotionBlur::LongestSmear(engine::Vec2 pictureSize) const {
    // As motion_blur.glsl holds a move along each axis to a share of the picture, and makes a smear of it.
    constexpr float kLongestMove = 0.25f, kShutter = 1.0f / 24;
    // At a strength of 12 this is 0.25 * 12 / 24 = 0.125 of the diagonal: 125 pixels for a picture
    // of 800 by 600. A negative strength counts as 0.
    return kLongestMove * std::max(blurStrength, 0.0f) * kShutter * glm::length(pictureSize);
}

DepthOfField::DepthOfField() = default;
DepthOfField::~DepthOfField() = default;

void DepthOfField::Describe(engine::TypeBuilder<DepthOfField>& type) {
    type.Field("blurShader", &DepthOfField::blurShader)
        .Field("dofShader", &DepthOfField::dofShader)
        .Field("downsample", &DepthOfField::downsample)
        .Field("blurKernelSize", &DepthOfField::blurKernelSize)
        .Field("focalForegroundSmooth", &DepthOfField::focalForegroundSmooth)
        .Field("focalBackgroundSmooth", &DepthOfField::focalBackgroundSmooth)
        .Field("focalSize", &DepthOfField::focalSize)
        .Field("focalPoint", &DepthOfField::focalPoint)
        .Field("strength", &DepthOfField::strength);
}

void DepthOfField::OnEnable() {
    camera = GetComponent<Camera>();
    // Must be read before `CheckResources`, which changes the mode; `OnDisable` restores it from
    // here.
    prevDepthTexMode = camera->depthTexture;
    isSupported = CheckResources();
}

void DepthOfField::OnDisable() {
    if (camera) camera->depthTexture = prevDepthTexMode;
}

bool DepthOfField::CheckResources() {
    if (!Helper::CheckSupport(*camera, true)) return false;
    blurMat = Helper::CreateMaterial(blurShader, std::move(blurMat));
    dofMat = Helper::CreateMaterial(dofShader, std::move(dofMat));
    return blurMat && dofMat;
}

void DepthOfField::Process(RenderTarget& source, RenderTarget& destination) {
    if (!isSupported) isSupported = CheckResources();
    if (!isSupported) return Painter().Copy(source, destination);

    // The enum's values are exponents: `x1` gives 1, `x2` gives 2 and `x8` gives 8.
    const int divisor = 1 << static_cast<int>(downsample);
    const Borrowed blurred(source.Width() / divisor, source.Height() / divisor);
    Painter().Copy(source, blurred.target);
    // `x0` is -1 and has no pass, so it must not reach `Blur`. The picture is then softened by the
    // downsampling alone.
    if (blurKernelSize != Qel::ImageEffects::GaussianBlurKernelSize::x0) Blur(blurred.target);

    dofMat->SetVector("_CurveParams", FocusCurve());
    dofMat->SetFloat("_Strength", strength);
    dofMat->SetTexture("_Blurred", &blurred.target);
    Painter().Copy(source, destination, dofMat.get());
}

void DepthOfField::Blur(RenderTarget& picture) {
    const Borrowed halfDone(picture.Width(), picture.Height());
    const int kernel = static_cast<int>(blurKernelSize);
    // Blurs across into the spare target and then upright back into `picture`, as a target can't
    // be read while it is written. `x5` is 1 and so uses passes 1 and 4.
    Painter().Copy(picture, halfDone.target, blurMat.get(), kernel);
    Painter().Copy(halfDone.target, picture, blurMat.get(), kernel + kKernelCount);
}

engine::Vec4 DepthOfField::FocusCurve() const {
    // Depths are shares of the far clip distance. With a far plane at 400, a `focalSize` of 2 is
    // 0.005, and a focal point 100 away gives a focus of 0.25, so the sharp band runs from 0.2475
    // to 0.2525.
    const float size = engine::Clamp01(focalSize / camera->farClip);
    // A focal point behind the camera has a negative depth and counts as 0.
    const float focus =
        focalPoint ? engine::Clamp01(camera->WorldToViewport(focalPoint->Position()).z / camera->farClip) : 0.5f;
    return {focalForegroundSmooth, focalBackgroundSmooth, focus - size / 2, focus + size / 2};
}
