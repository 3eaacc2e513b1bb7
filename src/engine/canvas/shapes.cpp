/*
 * Turns panels and pictures into flat quads, and cuts meshes with half planes. A panel's face and
 * shadow are one quad each, whose vertices carry the half size, radius and border of the rounded
 * shape, so the corners add no geometry. PanelOutline gives the same shape as points, and SidesOf
 * makes such a convex outline into half planes that face inwards.
 */
#include "engine/canvas/shapes.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// Steps in each quarter turn, so 15 degrees apiece.
constexpr int kMaskCornerSteps = 6;
constexpr float kSoftEdgeRoom = 3;  ///< Units around a panel in which its edge fades out.

float FittingRadius(Rect area, float radius) {
    // Half the shorter side is the most: a radius of 999 on 200 by 80 becomes 40, which makes a
    // pill.
    return Clamp(radius, 0.0f, std::min(area.width, area.height) / 2);
}

void AddRoundedQuad(FlatMesh& mesh, Rect area, const PanelStyle& style, FlatVertex look, float border) {
    // A blur of 32 gives 3 + 16 = 19 units on each side. The quad grows by that through negative
    // insets, while `shape` keeps the half size of `area`, so the edge itself stays put.
    const float room = kSoftEdgeRoom + look.softness / 2;
    const Rect quad = Insets{-room, -room, -room, -room}.Shrink(area);
    look.shape = {area.width / 2, area.height / 2, FittingRadius(area, style.radius), border};
    // The second rectangle is centred on 0, so the uv tells how far a point lies from the panel's
    // middle. AddPanel relies on its sign.
    mesh.AddQuad(quad, {-quad.width / 2, -quad.height / 2, quad.width, quad.height}, look, style.slant);
}

}  // namespace

std::vector<Vec2> PanelOutline(Rect area, const PanelStyle& style) {
    constexpr std::array<Vec2, 4> kCorners{Vec2{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    const float radius = FittingRadius(area, style.radius);
    const int steps = radius > 0 ? kMaskCornerSteps : 0;
    std::vector<Vec2> outline;
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= steps; ++step) {
            // Divides by the constant and not by `steps`, which is 0 for square corners. Those
            // give 4 points in all, rounded ones 4 * 7 = 28.
            const float angle = (corner + static_cast<float>(step) / kMaskCornerSteps) * kPi / 2;
            const Vec2 point =
                kCorners[corner] * (area.Size() / 2.0f - radius) + radius * Vec2(std::cos(angle), std::sin(angle));
            // The slant works from the middle: at 0.2, a panel 100 high has its top moved 10 to
            // the right and its bottom 10 to the left.
            outline.push_back(area.Center() + point + Vec2(style.slant * point.y, 0));
        }
    }
    return outline;
}

void AddPanel(FlatMesh& mesh, Rect area, const PanelStyle& style, Color color) {
    if (area.width <= 0 || area.height <= 0) return;
    const auto faded = [&](Color other) { return other.WithAlpha(other.a * color.a); };
    // Goes into the mesh ahead of the face, which is to cover it.
    if (style.shadow.a > 0) {
        const Rect cast{area.x + style.shadowOffset.x, area.y + style.shadowOffset.y, area.width, area.height};
        AddRoundedQuad(mesh, cast, style, {.color = faded(style.shadow), .softness = style.shadowBlur}, 0);
    }
    const Color border = faded(style.borderColor);
    // A hollow face takes the border's own colour at alpha 0, so the two differ in alpha alone.
    AddRoundedQuad(mesh, area, style, {.color = style.hollow ? border.WithAlpha(0) : color, .edgeColor = border},
                   style.border);
    if (!style.gradient || style.hollow) return;
    const int axis = AxisOf(style.gradientDirection);
    // These are the corners of the face just added, so nothing may be added to the mesh in
    // between.
    for (FlatVertex& corner : std::span(mesh.vertices).last(4)) {
        // Picks the two corners at the end that the gradient runs to: for Down those with a
        // negative uv.y, for Right those with a positive uv.x.
        if ((corner.uv[axis] < 0) == IsReversed(style.gradientDirection)) corner.color = faded(*style.gradient);
    }
}

void AddSliced(FlatMesh& mesh, Rect area, Insets border, Rect uv, Insets uvBorder, Color color) {
    const Vec2 room = area.Size() / glm::max(border.Total(), 1e-6f);
    // One scale for both axes keeps the corners' proportions. Borders of 20 and 20 in a width of
    // 30 give 0.75, so each takes 15 and the middle column vanishes.
    const float scale = Clamp01(std::min(room.x, room.y));
    const auto cuts = [](Rect rect, Insets insets, float scale) {
        return std::array{rect.Min(), rect.Min() + scale * Vec2(insets.left, insets.bottom),
                          rect.Max() - scale * Vec2(insets.right, insets.top), rect.Max()};
    };
    const auto cell = [](const std::array<Vec2, 4>& at, int x, int y) {
        return Rect{at[x].x, at[y].y, at[x + 1].x - at[x].x, at[y + 1].y - at[y].y};
    };
    const auto areaCuts = cuts(area, border, scale);
    const auto uvCuts = cuts(uv, uvBorder, 1);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            const Rect part = cell(areaCuts, x, y);
            // Empty parts are left out, so a picture without borders makes a single quad.
            if (part.width > 0 && part.height > 0) mesh.AddQuad(part, cell(uvCuts, x, y), {.color = color});
        }
    }
}

Rect FitInside(Rect area, Vec2 shape) {
    if (shape.x <= 0 || shape.y <= 0) return area;
    // Just the proportions of `shape` matter: 16 by 9 in 400 by 400 gives 400 by 225.
    const Vec2 size = shape * std::min(area.width / shape.x, area.height / shape.y);
    const Vec2 corner = area.Center() - size / 2.0f;
    return {corner.x, corner.y, size.x, size.y};
}

Rect LeadingPart(Rect area, Direction direction, float fraction) {
    const int axis = AxisOf(direction);
    Vec2 corner = area.Min();
    Vec2 size = area.Size();
    // A reversed direction starts at the far end: a quarter of 200 units going Left begins at 150.
    if (IsReversed(direction)) corner[axis] += size[axis] * (1 - fraction);
    size[axis] *= fraction;
    return {corner.x, corner.y, size.x, size.y};
}

std::vector<HalfPlane> SidesOf(std::span<const Vec2> outline) {
    Vec2 middle;
    for (const Vec2& point : outline) middle += point / static_cast<float>(outline.size());
    std::vector<HalfPlane> sides;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 along = Normalized(outline[(i + 1) % outline.size()] - outline[i]);
        // Points that coincide, as the ends of a pill's arcs can, have no direction between them
        // and give no side.
        if (along == Vec2()) continue;
        HalfPlane& side = sides.emplace_back(HalfPlane{outline[i], {-along.y, along.x}});
        // The mean of the points lies inside a convex outline, so its depth tells whether the
        // normal has to be turned round.
        side.normal *= Sign(side.Depth(middle));
    }
    return sides;
}

std::vector<HalfPlane> SidesOf(Rect area) {
    return {{area.Min(), {1, 0}}, {area.Min(), {0, 1}}, {area.Max(), {-1, 0}}, {area.Max(), {0, -1}}};
}

void ClipToSector(FlatMesh& mesh, Vec2 center, float startDegrees, float degrees) {
    if (degrees < 0) return ClipToSector(mesh, center, startDegrees + degrees, -degrees);
    if (degrees >= 360) return;
    if (degrees == 0) return mesh.Clear();
    // Two half planes can leave at most half a turn, so a wider sector is cut from two copies that
    // are then joined.
    if (degrees > 180) {
        FlatMesh rest = mesh;
        ClipToSector(mesh, center, startDegrees, 180);
        ClipToSector(rest, center, startDegrees + 180, degrees - 180);
        return mesh.Append(rest);
    }
    // Sine comes first because 0 points up and angles run clockwise: 90 gives (1, 0).
    const auto hand = [](float at) { return Vec2(std::sin(at * kDegreesToRadians), std::cos(at * kDegreesToRadians)); };
    // The normals stand at right angles to the two edges, pointing into the sector. From 0 by 90
    // degrees they are (1, 0) and (0, 1), which keep the upper right quarter.
    mesh.Clip(
        std::array{HalfPlane{center, hand(startDegrees + 90)}, HalfPlane{center, hand(startDegrees + degrees - 90)}});
}

}  // namespace engine
