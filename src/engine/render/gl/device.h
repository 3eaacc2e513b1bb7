#pragma once

#include "engine/render/draw_list.h"
#include "engine/render/gl/program.h"
#include "engine/render/shader_code.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {
class Mesh;
}

namespace engine::gl {

class OffscreenContext;
struct Streams;
struct Backbuffer;

/// One copy of a mesh: the top three rows of its matrix, and its colour.
struct Instance {
    Vec4 rows[3];
    Color color;
};

/// All that the renderer asks of OpenGL ES. It draws with the window's context when one is current as it is made, and
/// with one of its own otherwise.
class Device {
public:
    Device();
    ~Device();

    void MakeCurrent() const;
    bool HasWindow() const { return ownContext == nullptr; }
    bool IsSoftware() const;
    bool SupportsHalfFloatTargets() const;
    /// Frees the copies whose owners have gone.
    void CollectGarbage();

    /// Has "the screen" mean a buffer of this size, and not the window, until `EndCapture` reads it.
    void BeginCapture(int width, int height, bool multisampled);
    Bitmap EndCapture();
    void BindScreen();
    void BindTarget(const Bitmap& color, const Bitmap* depth);
    Bitmap ReadPixels(int width, int height);
    /// Copies a target's picture into the bound one, at `area`, as a plain copy of memory where the driver can. False,
    /// with nothing done, where a blit can't do it: into a multisampled buffer, or at another size.
    bool CopyToBound(const Bitmap& color, const Rect& area);

    void SetViewport(const Rect& pixels);
    void SetScissor(const std::optional<Rect>& pixels);
    /// Within the scissor rectangle.
    void Clear(std::optional<Color> color, bool depth);
    void SetFrameUniforms(const FrameUniforms& uniforms);
    void SetState(const PassState& state, bool mirrored = false);
    /// Null when the shader doesn't compile.
    const Program* UseProgram(const ShaderCode& code, int pass, unsigned features);
    /// Null binds plain white.
    void BindBitmap(int unit, const Bitmap* bitmap);

    void UploadTriangles(std::span<const FlatVertex> vertices, std::span<const std::uint32_t> indices);
    void DrawTriangles(std::uint32_t firstIndex, std::uint32_t indexCount);
    void DrawInstances(const Mesh& mesh, int part, std::span<const Instance> instances);

private:
    template <class Copy>
    Copy& CopyIn(const GpuSlot& slot);
    unsigned UploadedTexture(const Bitmap& bitmap);

    std::unique_ptr<OffscreenContext> ownContext;
    std::unique_ptr<Streams> streams;
    std::unique_ptr<Backbuffer> capture;
    std::vector<std::shared_ptr<Resource>> resources;
    Bitmap white{1, 1};
};

}  // namespace engine::gl
