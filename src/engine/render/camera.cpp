/*
 * Holds the registry of enabled cameras and the maths between world, viewport and screen points,
 * and smooths the drawn pose between physics steps. Conversions build on `PixelRect`, `Aspect` and
 * `HalfViewAt`, so they follow the present size of the screen or target. For smoothing,
 * `OnPhysicsStep` notes the pose at a step's start, `EndPhysicsSteps` turns it into a move and a
 * turn, and `UpdateDrawOffset` applies a share of them to the drawing alone.
 */
#include "engine/render/camera.h"

#include "engine/engine.h"
#include "engine/platform/screen.h"
#include "engine/render/frustum.h"
#include "engine/render/lighting.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

/// A longer move in one step is a cut, and isn't smoothed.
constexpr float kLongestSmoothedStep = 20;
/// Notes where each step starts before any script can move it.
constexpr int kScriptOrder = -30000;

// Kept in the order of enabling, which decides which camera `Main` finds first.
struct EnabledCameras {
    std::vector<Ref<Camera>> list;
};

}  // namespace

ENGINE_TYPE(Camera);
ENGINE_ENUM(Camera::Clear, Sky, Color, Depth, Nothing);
ENGINE_ENUM(Camera::DepthTexture, None, Depth, DepthAndNormals);

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.ScriptOrder(kScriptOrder)
        .Field("orthographic", &Camera::orthographic)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("keepWidthBelowAspect", &Camera::keepWidthBelowAspect)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("tilt", &Camera::tilt)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("depth", &Camera::depth)
        .Field("clear", &Camera::clear)
        .Field("background", &Camera::background)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("viewport", &Camera::viewport)
        .Field("target", &Camera::target)
        .Field("depthTexture", &Camera::depthTexture)
        .Field("atmosphere", &Camera::atmosphere)
        .Field("smoothWith", &Camera::smoothWith)
        .Field("smoothSteps", &Camera::smoothSteps);
}

void Camera::OnEnable() {
    Shared<EnabledCameras>().list.push_back(this);
}

void Camera::OnDisable() {
    std::erase(Shared<EnabledCameras>().list, this);
    // Forgets the noted step, so that a camera enabled again elsewhere isn't smoothed from its old
    // place.
    stepStart.reset();
    stepMove = {};
    stepTurn = {};
}

Ref<Camera> Camera::Main() {
    for (const Ref<Camera>& camera : Shared<EnabledCameras>().list) {
        if (camera->Owner().Tag() == Name("MainCamera")) return camera;
    }
    // Callers must expect null when no enabled camera has the tag.
    return nullptr;
}

std::vector<Ref<Camera>> Camera::All() {
    std::vector<Ref<Camera>> cameras = Shared<EnabledCameras>().list;
    // Sorts a copy, and leaves cameras of equal depth in the order of enabling: depths 0, -1, 0
    // give the second, the first, then the third.
    std::ranges::stable_sort(cameras, {}, [](const Ref<Camera>& camera) { return camera->depth; });
    return cameras;
}

Ref<Camera> Camera::Showing(int layer) {
    Ref<Camera> last;
    for (const Ref<Camera>& camera : All()) {
        // `All` runs from first drawn to last, so the last match is the one on top. Cameras that
        // draw into a target don't count, and the result is null if none is left.
        if (camera->cullingMask.Contains(layer) && !camera->target) last = camera;
    }
    return last;
}

void Camera::CopySettings(const Camera& other) {
    orthographic = other.orthographic;
    fieldOfView = other.fieldOfView;
    keepWidthBelowAspect = other.keepWidthBelowAspect;
    orthographicSize = other.orthographicSize;
    tilt = other.tilt;
    nearClip = other.nearClip;
    farClip = other.farClip;
    depth = other.depth;
    clear = other.clear;
    background = other.background;
    cullingMask = other.cullingMask;
    viewport = other.viewport;
    target = other.target;
    depthTexture = other.depthTexture;
    atmosphere = other.atmosphere;
    smoothWith = other.smoothWith;
}

Rect Camera::PixelRect() const {
    const Vec2 whole = target ? target->Size() : Screen().Size();
    // The viewport holds shares of the whole: {0.5, 0, 0.5, 1} on 1920 by 1080 gives a rectangle
    // 960 wide that starts at x = 960.
    return {viewport.x * whole.x, viewport.y * whole.y, viewport.width * whole.x, viewport.height * whole.y};
}

float Camera::Aspect() const {
    const Rect pixels = PixelRect();
    // An empty rectangle counts as square, which avoids a division by zero here and in
    // `ShownFieldOfView`.
    return pixels.width > 0 && pixels.height > 0 ? pixels.width / pixels.height : 1;
}

float Camera::ShownFieldOfView() const {
    const float aspect = Aspect();
    const float degrees = fieldOfView + widening;
    if (orthographic || aspect >= keepWidthBelowAspect) return degrees;
    // The tangent times `keepWidthBelowAspect` is the half width to keep, and dividing by the real
    // aspect gives the half height for it. With 90 degrees, a kept aspect of 2 and a real one of
    // 1, that is 2, or about 127 degrees.
    const float halfHeight = std::tan(degrees * kDegreesToRadians / 2) * keepWidthBelowAspect / aspect;
    return 2 * std::atan(halfHeight) * kRadiansToDegrees;
}

Quat Camera::ViewRotation() const {
    // Multiplied on the right, so the tilt is about the object's own right axis. It is negated
    // because a positive turn about that axis lowers the view.
    return Owner().Rotation() * AngleAxis(-tilt, kRight);
}

Mat4 Camera::CameraToWorld() const {
    return Compose(Owner().Position(), ViewRotation(), Vec3(1));
}

Mat4 Camera::WorldToCamera() const {
    // Undoes `CameraToWorld` in reverse: the position is taken off first, then the rotation. The
    // conjugate is the inverse only for a unit quaternion.
    return glm::translate(glm::mat4_cast(glm::conjugate(ViewRotation())), -Owner().Position());
}

Mat4 Camera::Projection() const {
    const Vec2 half = HalfViewAt(nearClip);
    // Both projections look along +z and map depth to -1..1. The distance given to `HalfViewAt`
    // has no effect on an orthographic camera.
    return orthographic ? glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClip, farClip)
                        : glm::perspectiveLH_NO(ShownFieldOfView() * kDegreesToRadians, Aspect(), nearClip, farClip);
}

Mat4 Camera::EyeToClip() const {
    // Leaves the position out, so points must have the camera's position taken off before they are
    // multiplied by this.
    return Projection() * glm::mat4_cast(glm::conjugate(ViewRotation()));
}

Vec2 Camera::HalfViewAt(float distance) const {
    const float halfHeight =
        orthographic ? orthographicSize : distance * std::tan(ShownFieldOfView() * kDegreesToRadians / 2);
    // At 60 degrees and distance 10 the half height is about 5.77, and at an aspect of 2 the half
    // width is about 11.55.
    return {halfHeight * Aspect(), halfHeight};
}

Vec3 Camera::WorldToViewport(Vec3 point) const {
    const Vec3 local = glm::conjugate(ViewRotation()) * (point - Owner().Position());
    const Vec2 half = HalfViewAt(local.z);
    // In perspective the view has no size at the camera's own plane, so the centre stands in for a
    // division by zero. Points behind give a negative z and mirrored x and y, so check z before
    // using them.
    if (half.y == 0) return {0.5f, 0.5f, local.z};
    return {Vec2(local) / half * 0.5f + 0.5f, local.z};
}

Vec3 Camera::ViewportToWorld(Vec3 point) const {
    const Vec3 local((Vec2(point) * 2.0f - 1.0f) * HalfViewAt(point.z), point.z);
    return Owner().Position() + ViewRotation() * local;
}

Vec3 Camera::ScreenToViewport(Vec3 point) const {
    const Rect pixels = PixelRect();
    return {(Vec2(point) - pixels.Min()) / pixels.Size(), point.z};
}

Vec3 Camera::ViewportToScreen(Vec3 point) const {
    const Rect pixels = PixelRect();
    return {pixels.Min() + Vec2(point) * pixels.Size(), point.z};
}

Ray Camera::ScreenToRay(Vec2 point) const {
    const Vec2 offCenter = Vec2(ScreenToViewport({point, 0})) * 2.0f - 1.0f;
    // Orthographic rays are parallel and differ only in where they start. Perspective ones pass
    // through the point's place on the plane at distance 1.
    const Vec3 local = orthographic ? kForward : Vec3(offCenter * HalfViewAt(1), 1);
    return {ScreenToWorld({point, nearClip}), ViewRotation() * Normalized(local)};
}

bool Camera::Sees(const Bounds& box) const {
    return Frustum(EyeToClip(), Owner().Position()).Touches(box);
}

void Camera::OnPhysicsStep() {
    // Overwritten by each step, so after several in one frame only the last one's move is
    // smoothed.
    stepStart = Owner().Position();
    stepStartRotation = Owner().Rotation();
}

void Camera::EndPhysicsSteps() {
    if (!stepStart) return;
    // Emptying `stepStart` lets a frame without steps return above and keep the last move, which
    // the blend still needs.
    stepMove = Owner().Position() - *std::exchange(stepStart, std::nullopt);
    stepTurn = Owner().Rotation() * glm::conjugate(stepStartRotation);
    if (glm::length(stepMove) <= kLongestSmoothedStep) return;
    // A cut drops the turn as well, or the camera would swing after jumping to its new place.
    stepMove = {};
    stepTurn = {};
}

void Camera::UpdateDrawOffset() {
    // Runs once more after smoothing is switched off, to clear the offset and turn that were left
    // on the object.
    const bool wasShifted = std::exchange(shifted, smoothWith || smoothSteps);
    if (!shifted && !wasShifted) return;
    Owner().SetDrawOffset({});
    Owner().SetDrawTurn(smoothSteps ? Slerp(glm::conjugate(stepTurn), {}, Time().PhysicsBlend()) : Quat());
    if (!shifted) return;
    // `smoothWith` takes precedence for the offset. Otherwise a step of 2 at a blend of 0.25 gives
    // -1.5, which draws the camera a quarter of the way along.
    const Vec3 wanted = smoothWith ? smoothWith->DrawOffset() : stepMove * (Time().PhysicsBlend() - 1);
    // The object's own offset was cleared above, so what `DrawOffset` still reports comes from
    // elsewhere and is taken off to make the total `wanted`.
    Owner().SetDrawOffset(wanted - Owner().DrawOffset());
}

}  // namespace engine
