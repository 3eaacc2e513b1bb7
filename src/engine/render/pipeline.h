#pragma once

#include <vector>

#include "engine/render/drawable.h"
#include "engine/render/gl/device.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"

namespace engine {

class RenderTarget;
class Texture;
struct Weather;

/// The renderer's inside: culls and sorts drawables, has them fill a draw list, and plays that on the device.
class Pipeline {
public:
    explicit Pipeline(DrawStatistics& statistics);

    gl::Device& Device() { return device; }

    /// Asks every drawable where it is. The answers hold until anything is shown, hidden or destroyed.
    void Survey();
    /// Null is the screen.
    void Bind(const RenderTarget* target);
    /// These draw into what is bound.
    void DrawCamera(const Camera& camera, const Rect& viewport, const Shader* replacement = nullptr);
    void DrawOverlay(const Rect& viewport);
    /// The corners are in clip space.
    void DrawQuad(std::span<const FlatVertex, 4> corners, const Rect& viewport, const Texture* texture,
                  const Material& material, int pass);

    /// What shaders get as "_CameraDepthTexture".
    Ref<const Texture> cameraDepth;

private:
    struct Placed {
        Drawable* drawable = nullptr;
        DrawPlacement placement;
    };
    struct Turn {
        int sortingLayer = 0, sortingOrder = 0;
        float nearness = 0;
        std::uint64_t serial = 0;
        Drawable* drawable = nullptr;

        auto operator<=>(const Turn&) const = default;
    };
    /// What one draw call is coloured with.
    struct Look {
        const Shader& shader;
        const Material& material;
        int pass = 0;
        unsigned features = 0;
        const Bitmap* bitmap = nullptr;  ///< In place of the material's texture.
        const Bitmap* lightmap = nullptr;
    };

    void Queue(const Placed& entry, float distance);
    void Record(const DrawView& view);
    void SetUpFrame(const Camera& camera, const DrawView& view, const Weather& weather);
    void DrawSolids(const Shader* replacement);
    void DrawSky(const Camera& camera, const Weather& weather);
    void DrawBatches();
    void DrawFlat(const DrawList::Batch& batch);
    void DrawMeshes(const DrawList::MeshDraw& draw, std::span<const gl::Instance> instances, const Shader* replacement);
    void DrawCorners(std::span<const FlatVertex, 4> corners);
    bool Use(const Look& look);
    const Bitmap* BitmapFor(Name sampler, const Look& look) const;
    void Count(std::size_t indexCount);

    DrawStatistics& statistics;
    gl::Device device;
    Ref<Shader> lit, unlit, sky;
    std::vector<Placed> placed;
    std::vector<Turn> turns;
    DrawList list;
    gl::FrameUniforms frame;
    unsigned frameFeatures = 0;
};

}  // namespace engine
