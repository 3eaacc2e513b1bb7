/*
 * Collects a frame's flat shapes and meshes for drawing. `Begin` sets the view and empties the
 * lists; shapes then pass through `Append`, which transforms their vertices and extends the last
 * batch or starts another, while the callers add the indices. Solid meshes go to `solids`, and
 * see-through ones become batches that keep their place in the order. `MergeBatches` afterwards
 * joins batches that are alike where no overlap forbids it, using the screen boxes that `Reach`
 * has gathered.
 */
#include "engine/render/draw_list.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

void DrawList::Begin(const DrawView& newView) {
    view = newView;
    vertices.clear();
    indices.clear();
    batches.clear();
    solids.clear();
    // Needs the new view already in place, as the transform is stored relative to its origin.
    SetTransform(Mat4(1));
    ClearClip();
}

void DrawList::SetTransform(const Mat4& localToWorld) {
    transform = localToWorld;
    // Subtracts in double precision before rounding to float, so that places far from the world's
    // origin but near the view's keep their detail.
    transform[3] = Vec4(glm::dvec3(localToWorld[3]) - view.origin, 1);
}

void DrawList::SetClip(const Rect& rect) {
    // The rectangle lies in the z = 0 plane of the present transform, so set the transform before
    // the clip. A later transform doesn't move the clip.
    const Mat4 toClip = view.viewProjection * transform;
    Vec2 low(kInfinity), high(-kInfinity);
    for (const Vec2& corner : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 0), Vec2(1, 1)}) {
        const Vec4 projected = toClip * Vec4(rect.Min() + rect.Size() * corner, 0, 1);
        // Goes from -1..1 to a share of the viewport: -0.5 gives 0.25, or 200 pixels into one 800
        // wide. The lower limit on w avoids dividing by zero or a negative number.
        const Vec2 share = glm::clamp(Vec2(projected) / std::max(projected.w, 1e-6f) * 0.5f + 0.5f, 0.0f, 1.0f);
        const Vec2 pixel = view.viewport.Min() + view.viewport.Size() * share;
        low = glm::min(low, pixel);
        high = glm::max(high, pixel);
    }
    // The clip is an upright box around the four corners, so a turned rectangle lets through more
    // than its own shape.
    clip = Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

std::uint32_t DrawList::Append(const DrawStyle& style, std::span<const FlatVertex> added, std::size_t indexCount) {
    // A batch can grow only while it is the last one, has no mesh, and shares the style and clip.
    // The transform needn't match, because vertices are stored already transformed.
    if (batches.empty() || batches.back().mesh.mesh || batches.back().style != style || batches.back().clip != clip) {
        batches.push_back({style, clip, static_cast<std::uint32_t>(indices.size())});
    }
    Batch& batch = batches.back();
    // Counts indices that aren't there yet: the caller must add exactly this many before anything
    // else is appended.
    batch.indexCount += static_cast<std::uint32_t>(indexCount);

    const std::size_t first = vertices.size();
    vertices.insert(vertices.end(), added.begin(), added.end());
    const Mat4& m = transform;
    for (FlatVertex& vertex : std::span(vertices).subspan(first)) {
        vertex.position = m * Vec4(vertex.position, 1);
        Reach(batch, vertex.position);
    }
    // Callers add this to their own indices, since all shapes share one vertex list.
    return static_cast<std::uint32_t>(first);
}

bool DrawList::Collapses(std::span<const FlatVertex> added) const {
    // True for a transform scaled to nothing, for vertices that all share one place, and for an
    // empty span. Callers then add nothing, as there is no area to draw.
    return glm::mat3(transform) == glm::mat3(0) ||
           std::ranges::all_of(added, [&](const FlatVertex& vertex) { return vertex.position == added[0].position; });
}

void DrawList::Reach(Batch& batch, Vec3 place) const {
    const Vec4 projected = view.viewProjection * Vec4(place, 1);
    const bool ahead = projected.w > 0;
    // A point level with the camera or behind it has no usable projection, so the box becomes
    // endless. It then overlaps every other box, and unlike batches are never moved across it.
    batch.lowest = glm::min(batch.lowest, ahead ? Vec2(projected) / projected.w : Vec2(-kInfinity));
    batch.highest = glm::max(batch.highest, ahead ? Vec2(projected) / projected.w : Vec2(kInfinity));
}

void DrawList::MergeBatches() {
    struct Group {
        std::vector<std::size_t> members;
        Vec2 lowest, highest;
    };
    // Touching counts: a pixel's centre on the line between two boxes could be covered from both.
    const auto overlap = [](const Group& group, const Batch& batch) {
        return glm::all(glm::lessThanEqual(group.lowest, batch.highest)) &&
               glm::all(glm::lessThanEqual(batch.lowest, group.highest));
    };
    // See-through meshes that are alike are drawn side by side, and so in one call.
    const auto alike = [](const Batch& a, const Batch& b) {
        const MeshDraw &x = a.mesh, &y = b.mesh;
        // Transform and colour are left out, so copies of a mesh in different places and colours
        // still count as alike.
        const bool sameMesh = std::tie(x.mesh, x.part, x.material, x.lightmap, x.mirrored) ==
                              std::tie(y.mesh, y.part, y.material, y.lightmap, y.mirrored);
        return a.clip == b.clip && (x.mesh ? sameMesh : !y.mesh && a.style == b.style);
    };

    std::vector<Group> groups;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const Batch& batch = batches[i];
        auto joined = groups.rbegin();
        // Walks back from the newest group, past those that are neither alike nor touching.
        // Members of a group are all alike, so comparing with one is enough.
        while (joined != groups.rend() && !alike(batches[joined->members.back()], batch) && !overlap(*joined, batch)) {
            ++joined;
        }
        // Of text, image, text, the second text joins the first if it doesn't touch the image. If
        // it does, the walk stops at the image and a new group starts, so the text still draws
        // over it.
        if (joined != groups.rend() && alike(batches[joined->members.back()], batch)) {
            joined->members.push_back(i);
            // The box grows to cover all members, so later batches are tested against everything
            // the group draws.
            joined->lowest = glm::min(joined->lowest, batch.lowest);
            joined->highest = glm::max(joined->highest, batch.highest);
        } else {
            groups.push_back({{i}, batch.lowest, batch.highest});
        }
    }
    // Nothing was joined, so the batches and indices are already as they should be.
    if (groups.size() == batches.size()) return;

    std::vector<std::uint32_t> merged;
    merged.reserve(indices.size());
    std::vector<Batch> drawn;
    drawn.reserve(groups.size());
    for (const Group& group : groups) {
        if (batches[group.members.front()].mesh.mesh) {
            // Meshes stay separate batches, as each has its own transform and colour; they only
            // become neighbours. They have no entries in `indices` to copy.
            for (const std::size_t member : group.members) drawn.push_back(batches[member]);
            continue;
        }
        Batch& batch = drawn.emplace_back(batches[group.members.front()]);
        batch.firstIndex = static_cast<std::uint32_t>(merged.size());
        batch.indexCount = 0;
        batch.lowest = group.lowest;
        batch.highest = group.highest;
        for (const std::size_t member : group.members) {
            // Only indices are regrouped. The vertices stay where they are, so index values remain
            // valid, and members keep their drawing order.
            const auto part = std::span(indices).subspan(batches[member].firstIndex, batches[member].indexCount);
            merged.insert(merged.end(), part.begin(), part.end());
            batch.indexCount += batches[member].indexCount;
        }
    }
    indices = std::move(merged);
    batches = std::move(drawn);
}

void DrawList::AddTriangles(const DrawStyle& style, std::span<const FlatVertex> added,
                            std::span<const std::uint32_t> addedIndices) {
    if (addedIndices.empty()) return;
    // Checked before `Append`, so a failing call leaves the list unchanged.
    if (addedIndices.size() % 3 != 0 || std::ranges::max(addedIndices) >= added.size()) {
        Fail("{} indices don't make triangles of {} vertices", addedIndices.size(), added.size());
    }
    if (Collapses(added)) return;
    const std::uint32_t first = Append(style, added, addedIndices.size());
    for (const std::uint32_t index : addedIndices) indices.push_back(first + index);
}

void DrawList::AddQuads(const DrawStyle& style, std::span<const FlatVertex> added) {
    const std::size_t quads = added.size() / 4;
    if (quads == 0 || Collapses(added)) return;
    std::uint32_t corner = Append(style, added, quads * 6);
    for (std::size_t quad = 0; quad < quads; ++quad, corner += 4) {
        // Splits each quad along the diagonal from its first corner to its third: for corner 8,
        // that is 8, 9, 10 and 8, 10, 11. Corners must therefore go round the edge, as those of
        // `RectCorners` do.
        indices.insert(indices.end(), {corner, corner + 1, corner + 2, corner, corner + 2, corner + 3});
    }
}

void DrawList::AddRect(const DrawStyle& style, const Rect& rect, const Rect& uv, Color32 color) {
    AddQuads(style, RectCorners(rect, uv, color));
}

void DrawList::AddMesh(const Mesh& mesh, int part, const Material& material, Color color, const Bitmap* lightmap) {
    if (mesh.IndexCount(part) == 0) return;
    // Keeps the addresses of the mesh, material and lightmap, so they must outlive the drawing. A
    // negative determinant means that the transform mirrors the mesh, which reverses the winding
    // of its triangles.
    const MeshDraw draw{&mesh, part, &material, lightmap, glm::determinant(glm::mat3(transform)) < 0, transform, color};
    if (material.IsSolid()) {
        solids.push_back(draw);
    } else {
        Batch& batch = batches.emplace_back(Batch{.clip = clip, .mesh = draw});
        const Bounds& bounds = mesh.LocalBounds();
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of `corner` choose the sides: 5 is binary 101, which gives (1, -1,
            // 1).
            const Vec3 side(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
            Reach(batch, transform * Vec4(bounds.center + bounds.extents * side, 1));
        }
    }
}

std::array<FlatVertex, 4> RectCorners(const Rect& rect, const Rect& uv, Color32 color) {
    const Vec2 high = rect.Max(), uvHigh = uv.Max();
    // Goes from the lower left to the upper left, upper right and lower right, the order that
    // `AddQuads` needs.
    return {{{{rect.x, rect.y, 0}, {uv.x, uv.y}, color},
             {{rect.x, high.y, 0}, {uv.x, uvHigh.y}, color},
             {{high.x, high.y, 0}, uvHigh, color},
             {{high.x, rect.y, 0}, {uvHigh.x, uv.y}, color}}};
}

}  // namespace engine
