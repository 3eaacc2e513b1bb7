#pragma once

#include <optional>
#include <vector>

#include "engine/render/flat_mesh.h"

namespace engine {

/// A length for each side of a rectangle. Content writes one number, [horizontal, vertical] or
/// [left, right, top, bottom].
struct Insets {
    float left = 0, right = 0, top = 0, bottom = 0;

    Vec2 Total() const { return {left + right, top + bottom}; }
    Rect Shrink(Rect area) const {
        return {area.x + left, area.y + bottom, area.width - left - right, area.height - top - bottom};
    }
    bool operator==(const Insets&) const = default;
};

/// The way in which a gradient runs, or a bar fills.
enum class Direction { Right, Left, Up, Down };

/// 0 for left and right, 1 for up and down.
constexpr int AxisOf(Direction direction) {
    return direction == Direction::Up || direction == Direction::Down ? 1 : 0;
}
/// Whether the coordinate falls along it.
constexpr bool IsReversed(Direction direction) {
    return direction == Direction::Left || direction == Direction::Down;
}

/// How a panel without a sprite looks. Lengths are in canvas units.
struct PanelStyle {
    float radius = 0;               ///< Of the corners; a large one gives a pill or a disc.
    float slant = 0;                ///< How far the top leans right, for each unit of height.
    std::optional<Color> gradient;  ///< The colour that the face runs to.
    Direction gradientDirection = Direction::Down;
    float border = 0;  ///< Inside the rectangle.
    Color borderColor = kWhite;
    bool hollow = false;  ///< Leaves the face out.
    Color shadow = kClear;
    Vec2 shadowOffset{0, -8};
    float shadowBlur = 32;  ///< 0 gives a button its hard lower lip.
};

/// The panel's edge, anticlockwise and convex.
std::vector<Vec2> PanelOutline(Rect area, const PanelStyle& style);
/// The alpha of `color` also fades the gradient, border and shadow. Draw it with `Paint::RoundedRect`.
void AddPanel(FlatMesh& mesh, Rect area, const PanelStyle& style, Color color);

/// Stretches a picture but for its `border`, which shrinks only when the area is too small for it.
void AddSliced(FlatMesh& mesh, Rect area, Insets border, Rect uv, Insets uvBorder, Color color);

/// The largest rectangle of that shape which fits in the middle of `area`.
Rect FitInside(Rect area, Vec2 shape);
/// The first `fraction` of the area, going in `direction`.
Rect LeadingPart(Rect area, Direction direction, float fraction);
/// The sides of a convex outline that runs either way round.
std::vector<HalfPlane> SidesOf(std::span<const Vec2> outline);
std::vector<HalfPlane> SidesOf(Rect area);
/// Keeps what a clock's hand passes over when it turns by `degrees` from `startDegrees` (0 is up; both clockwise).
void ClipToSector(FlatMesh& mesh, Vec2 center, float startDegrees, float degrees);

}  // namespace engine
