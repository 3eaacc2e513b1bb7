#pragma once

#include "engine/base/math.h"
#include "engine/render/bitmap.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

/// A mesh's arrays. Each of those after `positions` has one entry a vertex, or is empty.
struct Geometry {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Color32> colors;
    /// Gloss, emission, and how far the material's colour paints it. With none: matt, dark and wholly paintable.
    std::vector<Vec3> surfaces;
    /// Three indices a triangle, clockwise seen from the front. Each part is drawn with a material of its own.
    std::vector<std::vector<std::uint32_t>> parts;

    /// Two sides of one unit in the xy plane, facing -z as a sprite does.
    static Geometry Quad();
    static Geometry Cube();
    static Geometry Sphere();  ///< One unit across.

    Bounds ComputeBounds() const;
    /// Smooth across the triangles that share a vertex.
    void ComputeNormals();
    /// Gives each triangle its own normal. A vertex is copied for every further way that its triangles face.
    void ComputeFlatNormals();
    /// Throws an `Error` that names `origin` when the arrays don't agree.
    void Validate(std::string_view origin) const;
    bool operator==(const Geometry&) const = default;
};

}  // namespace engine
