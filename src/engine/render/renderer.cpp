#include "engine/render/renderer.h"

#include "engine/engine.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/painter.h"
#include "engine/render/pipeline.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

/// After physics has written its poses back.
constexpr int kSystemOrder = 1000;

Rect Whole(Vec2 size) {
    return {0, 0, size.x, size.y};
}

std::vector<Ref<CameraEffect>> EnabledEffectsOf(const Camera& camera) {
    std::vector<Ref<CameraEffect>> effects = camera.Owner().GetComponents<CameraEffect>();
    std::erase_if(effects,
                  [](const Ref<CameraEffect>& effect) { return !effect.As<Component>()->IsActiveAndEnabled(); });
    return effects;
}

/// Draws the camera's picture aside, passes it back and forth between two targets through the effects, and puts the
/// result where the camera would have drawn, if `shown`.
void DrawThroughEffects(Pipeline& pipeline, const Camera& camera, std::span<const Ref<CameraEffect>> effects,
                        bool shown = true) {
    Painter& painter = Shared<Painter>();
    const Ref<RenderTarget> activeBefore = painter.ActiveTarget();
    const Rect viewport = camera.PixelRect();
    const int width = RoundToInt(viewport.width), height = RoundToInt(viewport.height);

    RenderTarget& scene = painter.Borrow(width, height, true);
    painter.SetActiveTarget(scene);
    painter.Clear(camera.background);
    pipeline.Device().Clear({}, true);
    pipeline.DrawCamera(camera, Whole(scene.Size()));
    if (camera.depthTexture != Camera::DepthTexture::None) pipeline.cameraDepth = scene.DepthTexture();
    for (const Ref<CameraEffect>& effect : effects) Guard(effect.GetObject(), [&] { effect->OnCameraDrawn(); });

    RenderTarget* spares[] = {&painter.Borrow(width, height), &painter.Borrow(width, height)};
    RenderTarget* picture = &scene;
    for (const Ref<CameraEffect>& effect : effects) {
        Guard(effect.GetObject(), [&] {
            effect->Process(*picture, *spares[0]);
            picture = spares[0];
            std::swap(spares[0], spares[1]);
        });
    }

    pipeline.cameraDepth = nullptr;
    pipeline.Bind(camera.target.Get());
    // A software renderer copies memory many times faster than it shades a quad that does the same.
    if (shown && !pipeline.Device().CopyToBound(picture->Pixels(), viewport)) {
        pipeline.DrawQuad(RectCorners({-1, -1, 2, 2}, {0, 0, 1, 1}, kWhite), viewport, picture, DefaultMaterial(), 0);
    }
    for (RenderTarget* target : {&scene, spares[0], spares[1]}) painter.GiveBack(*target);
    painter.SetActiveTarget(activeBefore);
    // Effects are scripts, and may have shown or hidden anything.
    pipeline.Survey();
}

/// A software renderer builds each shader, and each way of drawing with it, when it is first used, and the frame in
/// which an effect first showed would stall for several frames' time. So a camera's second picture is also drawn
/// through all of its effects, each enabled for that moment, and thrown away: not its first, which would come that
/// much later to a screen that still shows nothing.
void Rehearse(Pipeline& pipeline, const Camera& camera) {
    std::vector<Ref<Component>> woken;
    std::vector<Ref<CameraEffect>> effects;
    for (const Ref<CameraEffect>& effect : camera.Owner().GetComponents<CameraEffect>()) {
        const Ref<Component> component = effect.As<Component>();
        if (!component->IsEnabled()) {
            component->SetEnabled(true);
            woken.push_back(component);
        }
        if (component->IsActiveAndEnabled()) effects.push_back(effect);
    }
    if (!woken.empty() && !effects.empty()) DrawThroughEffects(pipeline, camera, effects, false);
    for (const Ref<Component>& component : woken) {
        if (component) component->SetEnabled(false);
    }
}

}  // namespace

ENGINE_SYSTEM(Renderer, kSystemOrder);

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

Pipeline& Renderer::Open() {
    if (!pipeline) pipeline = std::make_unique<Pipeline>(statistics);
    pipeline->Device().MakeCurrent();
    return *pipeline;
}

void Renderer::SetDrawsToWindow(bool value) {
    // A device is tied to the context that it was opened on.
    if (std::exchange(drawsToWindow, value) != value && pipeline && pipeline->Device().HasWindow() != value) {
        pipeline.reset();
    }
}

DeviceCapabilities Renderer::Capabilities() {
    try {
        const gl::Device& device = Open().Device();
        return {true, true, device.SupportsHalfFloatTargets(), device.IsSoftware()};
    } catch (const Error&) {
        return {};
    }
}

void Renderer::AfterPhysics() {
    for (const Ref<Camera>& camera : Camera::All()) camera->EndPhysicsSteps();
}

void Renderer::Draw() {
    if (drawsToWindow) DrawScreen();
}

Bitmap Renderer::Screenshot(bool antialiased) {
    gl::Device& device = Open().Device();
    device.BeginCapture(Screen().width, Screen().height, antialiased);
    DrawScreen();
    return device.EndCapture();
}

void Renderer::DrawScreen() {
    Pipeline& open = Open();
    statistics = {};
    open.Device().CollectGarbage();
    open.Bind(nullptr);
    open.Device().SetScissor({});
    open.Device().Clear(kBlack, true);

    const std::vector<Ref<Camera>> cameras = Camera::All();
    for (const Ref<Camera>& camera : cameras) camera->UpdateDrawOffset();
    open.Survey();
    for (const Ref<Camera>& camera : cameras) {
        if (camera) Guard(camera.Get(), [&] { DrawWithEffects(*camera); });
    }
    open.Bind(nullptr);
    open.DrawOverlay(Whole(Screen().Size()));
}

void Renderer::DrawWithEffects(Camera& camera) {
    const Rect viewport = camera.PixelRect();
    if (viewport.width < 1 || viewport.height < 1) return;
    if (std::exchange(camera.shownOnce, true) && !std::exchange(camera.effectsRehearsed, true)) {
        // Its calls are no part of the picture, nor of the picture's figures.
        const DrawStatistics shown = statistics;
        Rehearse(*pipeline, camera);
        statistics = shown;
    }
    if (const auto effects = EnabledEffectsOf(camera); !effects.empty()) {
        DrawThroughEffects(*pipeline, camera, effects);
    } else {
        pipeline->Bind(camera.target.Get());
        pipeline->DrawCamera(camera, viewport);
    }
}

void Renderer::Render(Camera& camera, const Shader* replacement) {
    if (!camera.target) Fail("{} has no target to draw into", camera.Path());
    Pipeline& open = Open();
    camera.UpdateDrawOffset();
    open.Survey();
    if (!replacement) return DrawWithEffects(camera);
    open.Bind(camera.target.Get());
    open.DrawCamera(camera, camera.PixelRect(), replacement);
}

}  // namespace engine
