#pragma once

#include <memory>

#include "engine/render/bitmap.h"
#include "engine/scene/system.h"

namespace engine {

class Camera;
class Shader;
class Pipeline;

/// What the last frame took.
struct DrawStatistics {
    int drawCalls = 0;
    int triangles = 0;
    int drawn = 0;  ///< Drawables, counted for each camera.
    int culled = 0;
};

struct DeviceCapabilities {
    bool renderTargets = false;  ///< And so camera effects.
    bool depthTextures = false;
    bool halfFloatTargets = false;
    bool software = false;  ///< No GPU: the processor draws.
};

/// `Shared<Renderer>()`: draws the cameras and then the overlay. It opens the graphics device only when first asked to
/// draw: on the window's OpenGL ES 3 context if one is current then, and otherwise off screen.
class Renderer : public System {
public:
    Renderer();
    ~Renderer() override;

    /// Has each frame drawn into the window, at the size of `Screen()`. The window's owner swaps the buffers, and
    /// keeps the context for as long as the application lives.
    void SetDrawsToWindow(bool value);
    /// Draws the scene as it stands, at the size of `Screen()`, and gives the picture. Throws when there is no device.
    Bitmap Screenshot(bool antialiased = true);
    /// Draws one camera into its target now, enabled or not. With a replacement, only solid meshes are drawn, and all
    /// with that shader.
    void Render(Camera& camera, const Shader* replacement = nullptr);

    const DrawStatistics& Statistics() const { return statistics; }
    /// All false when no device can be opened. Opens one, if none is open yet.
    DeviceCapabilities Capabilities();
    /// Whether a device is open: whether anything has been drawn, or is drawn each frame.
    bool HasDevice() const { return pipeline != nullptr; }

    void AfterPhysics() override;
    void Draw() override;

private:
    friend class Painter;

    Pipeline& Open();
    void DrawScreen();
    void DrawWithEffects(Camera& camera);

    std::unique_ptr<Pipeline> pipeline;
    DrawStatistics statistics;
    bool drawsToWindow = false;
};

}  // namespace engine
