/*
 * Builds flat triangle lists and cuts them to half planes. Outlines go in as fans around their
 * first vertex. Clipping cuts one triangle by each side in turn and adds what is left as a fan
 * again, which works because a convex shape cut by a straight line stays convex.
 */
#include "engine/render/flat_mesh.h"

#include <algorithm>

namespace engine {
namespace {

FlatVertex Between(const FlatVertex& a, const FlatVertex& b, float t) {
    // Only place, `uv` and `color` are blended. The rest is copied from `a`, so corners that
    // differ in `shape` or `softness` don't blend in them.
    FlatVertex between = a;
    between.position = Lerp(a.position, b.position, t);
    between.uv = Lerp(a.uv, b.uv, t);
    between.color = Lerp(a.color.ToColor(), b.color.ToColor(), t);
    return between;
}

void ClipPolygon(const std::vector<FlatVertex>& polygon, const HalfPlane& side, std::vector<FlatVertex>& kept) {
    kept.clear();
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const FlatVertex& from = polygon[i];
        const FlatVertex& to = polygon[(i + 1) % polygon.size()];
        const float fromDepth = side.Depth(from.position);
        const float toDepth = side.Depth(to.position);
        if (fromDepth >= 0) kept.push_back(from);
        // The signs differ strictly here, so the divisor can't be zero: depths of 3 and -1 cut the
        // edge at t = 3 / 4. A corner right on the line has depth 0 and is kept once, by the test
        // above.
        if (fromDepth * toDepth < 0) kept.push_back(Between(from, to, fromDepth / (fromDepth - toDepth)));
    }
}

}  // namespace

void FlatMesh::Clear() {
    vertices.clear();
    indices.clear();
}

void FlatMesh::Append(const FlatMesh& other) {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (const std::uint32_t index : other.indices) indices.push_back(first + index);
}

void FlatMesh::AddQuad(Rect area, Rect uv, const FlatVertex& look, float slant) {
    const auto corner = [&](float x, float y) {
        FlatVertex vertex = look;
        vertex.position = {area.x + area.width * x + slant * area.height * (y - 0.5f), area.y + area.height * y, 0};
        vertex.uv = {uv.x + uv.width * x, uv.y + uv.height * y};
        return vertex;
    };
    AddPolygon(std::array{corner(0, 0), corner(0, 1), corner(1, 1), corner(1, 0)});
}

void FlatMesh::AddPolygon(std::span<const FlatVertex> outline) {
    if (outline.size() < 3) return;
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), outline.begin(), outline.end());
    for (std::uint32_t i = first + 2; i < vertices.size(); ++i) indices.insert(indices.end(), {first, i - 1, i});
}

Rect FlatMesh::Extent() const {
    if (vertices.empty()) return {};
    Vec2 low(kInfinity), high(-kInfinity);
    for (const FlatVertex& vertex : vertices) {
        low = glm::min(low, Vec2(vertex.position));
        high = glm::max(high, Vec2(vertex.position));
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

void FlatMesh::Clip(std::span<const HalfPlane> region) {
    if (region.empty() || Empty()) return;
    const Rect extent = Extent();
    std::vector<HalfPlane> cutting;
    for (const HalfPlane& side : region) {
        const float depth = side.Depth(extent.Center());
        // How far the extent's corners reach from its centre along the normal. `depth + reach` is
        // the deepest corner and `depth - reach` the shallowest, so one side can drop the whole
        // mesh, or be skipped when it cuts nothing.
        const float reach = glm::dot(glm::abs(side.normal), extent.Size() / 2.0f);
        if (depth + reach <= 0) return Clear();
        if (depth - reach < 0) cutting.push_back(side);
    }
    if (cutting.empty()) return;

    FlatMesh clipped;
    std::vector<FlatVertex> polygon, kept;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        polygon = {vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]};
        for (const HalfPlane& side : cutting) {
            ClipPolygon(polygon, side, kept);
            polygon.swap(kept);
        }
        // A triangle that was cut away leaves fewer than three vertices, which adds nothing.
        clipped.AddPolygon(polygon);
    }
    *this = std::move(clipped);
}

}  // namespace engine
