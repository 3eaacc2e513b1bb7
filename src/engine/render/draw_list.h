#pragma once

#include "engine/base/math.h"
#include "engine/render/bitmap.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class Material;
class Mesh;

/// How triangles are coloured. It decides what a vertex's `uv`, `shape` and `softness` mean.
enum class Paint : std::uint8_t {
    /// `color` times the bitmap at `uv`, or plain `color` with no bitmap.
    Textured,
    /// The bitmap's alpha at `uv` is a distance: 0.5 on the edge and more inside. `shape.x` moves the edge outwards,
    /// `shape.y` adds an outline of `edgeColor` beyond it, and `softness` blurs the outermost edge, all in the units of
    /// that alpha. Edges stay one pixel sharp at any size.
    DistanceField,
    /// `uv` is the place measured from the rectangle's centre, in any unit. `shape` is (half width, half height, corner
    /// radius, width of an inner border of `edgeColor`), and `softness` is the width of a blur centred on the edge.
    /// Let the triangles reach a little past the edge, and past the blur.
    RoundedRect,
    /// A white disc in `uv` from 0 to 1 that fades over the outer `softness` of its radius; `shape.x` above 0 hollows
    /// it to a ring of that inner radius.
    Disc,
};

enum class Blend : std::uint8_t {
    Opaque,
    Alpha,
    Additive,  ///< Adds the colour, weighted by its alpha.
    Multiply,
    Sum,  ///< Adds the colour whatever its alpha.
};

struct FlatVertex {
    Vec3 position;
    Vec2 uv;
    Color32 color;
    Color32 edgeColor{0, 0, 0, 0};
    Vec4 shape;
    float softness = 0;
};

/// The corners of `rect` on the plane z = 0, clockwise from its least x and y.
std::array<FlatVertex, 4> RectCorners(const Rect& rect, const Rect& uv, Color32 color);

/// Triangles in one style and one clip rectangle cost one draw call, whoever added them, when they follow each other or
/// nothing drawn between them overlaps them on the screen.
struct DrawStyle {
    Paint paint = Paint::Textured;
    const Bitmap* bitmap = nullptr;  ///< Must live until the frame has been drawn.
    Blend blend = Blend::Alpha;
    bool depthTest = true;  ///< Whether solid things in front hide it.
    bool fog = false;
    /// Optional. Tints the triangles, moves their texture, and lends its blend and any shader of its own.
    const Material* material = nullptr;

    bool operator==(const DrawStyle&) const = default;
};

/// What a list is being filled for.
struct DrawView {
    glm::dvec3 origin{0};  ///< The eye. Everything is stored relative to it, so that far places keep their precision.
    Quat rotation;
    Mat4 viewProjection;  ///< From places relative to `origin` to clip space.
    Rect viewport;        ///< Pixels.
};

/// Records what one camera, or the overlay, shows. Unlit triangles have two sides and are drawn in the order given,
/// after everything solid.
class DrawList {
public:
    const DrawView& View() const { return view; }

    /// Places what follows. Each drawable starts in world space (in the overlay: pixels from the bottom left),
    /// unclipped.
    void SetTransform(const Mat4& localToWorld);
    /// The same for a matrix whose translation is counted from `View().origin` already.
    void SetRelativeTransform(const Mat4& localToEye) { transform = localToEye; }
    /// Shows only what lies in `rect`, on the z = 0 plane of the present transform. A turned rectangle clips to the
    /// upright one around it.
    void SetClip(const Rect& rect);
    void ClearClip() { clip.reset(); }

    /// Triangles that the transform or their vertices bring to one point, such as those of something grown from or
    /// shrunk to nothing, cover no pixel: they are left out, and cost no call.
    void AddTriangles(const DrawStyle& style, std::span<const FlatVertex> vertices,
                      std::span<const std::uint32_t> indices);
    /// Four vertices a quad, in order around it.
    void AddQuads(const DrawStyle& style, std::span<const FlatVertex> vertices);
    void AddRect(const DrawStyle& style, const Rect& rect, const Rect& uv, Color32 color);
    /// Solid meshes that share a part and a material are drawn in one call. `color` multiplies the material's.
    void AddMesh(const Mesh& mesh, int part, const Material& material, Color color = kWhite,
                 const Bitmap* lightmap = nullptr);

    // The rest is the renderer's side.

    struct MeshDraw {
        const Mesh* mesh = nullptr;
        int part = 0;
        const Material* material = nullptr;
        const Bitmap* lightmap = nullptr;
        bool mirrored = false;
        Mat4 transform;
        Color color;
    };
    /// A run of `Indices()`, or one see-through mesh.
    struct Batch {
        DrawStyle style;
        std::optional<Rect> clip;  ///< Pixels.
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        MeshDraw mesh;
        /// The box that its triangles lie in, in the x and y of clip space, or all of it where they reach behind the
        /// eye. A mesh's is that of its bounds.
        Vec2 lowest{kInfinity}, highest{-kInfinity};
    };

    /// Empties the list and keeps its memory.
    void Begin(const DrawView& newView);
    /// Brings each run of triangles, or see-through mesh, forward to the last one like it, wherever nothing between
    /// them covers any of the same screen: things that don't overlap look the same in either order, and one call draws
    /// them all.
    void MergeBatches();
    std::span<const FlatVertex> Vertices() const { return vertices; }
    std::span<const std::uint32_t> Indices() const { return indices; }
    std::span<const Batch> Batches() const { return batches; }
    std::span<const MeshDraw> Solids() const { return solids; }

private:
    /// Whether the present transform puts all of these in one place.
    bool Collapses(std::span<const FlatVertex> added) const;
    std::uint32_t Append(const DrawStyle& style, std::span<const FlatVertex> added, std::size_t indexCount);
    /// Widens the batch's box to take in a place relative to the eye.
    void Reach(Batch& batch, Vec3 place) const;

    DrawView view;
    Mat4 transform;
    std::optional<Rect> clip;
    std::vector<FlatVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Batch> batches;
    std::vector<MeshDraw> solids;
};

}  // namespace engine
