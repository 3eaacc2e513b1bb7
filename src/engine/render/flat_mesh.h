#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/draw_list.h"

namespace engine {

/// The points on the side of a line that `normal` faces.
struct HalfPlane {
    Vec2 point, normal;

    float Depth(Vec2 position) const { return glm::dot(position - point, normal); }
    bool operator==(const HalfPlane&) const = default;
};

/// Triangles in the plane z = 0, drawn in order from either side: what text and the canvas are made of.
struct FlatMesh {
    std::vector<FlatVertex> vertices;
    std::vector<std::uint32_t> indices;

    bool Empty() const { return indices.empty(); }
    void Clear();
    void Append(const FlatMesh& other);
    /// The corners copy all but their place and `uv` from `look`. The top leans right by `slant` for each unit above
    /// the middle.
    void AddQuad(Rect area, Rect uv, const FlatVertex& look, float slant = 0);
    /// Fills a convex outline.
    void AddPolygon(std::span<const FlatVertex> outline);
    /// Cuts away whatever lies outside any of the half planes.
    void Clip(std::span<const HalfPlane> region);
    /// The rectangle around the vertices.
    Rect Extent() const;
};

}  // namespace engine
