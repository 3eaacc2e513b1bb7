#pragma once

#include <array>
#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <string>
#include <vector>

namespace bake {

using glm::vec2;
using glm::vec3;

/// How a surface looks.
struct Paint {
    vec3 color{0.8f};  ///< sRGB.
    vec3 surface{0};   ///< Gloss, glow, and how much of the renderer's tint it takes; each 0 to 1.
};

struct Vertex {
    vec3 position;
    vec3 normal;
    Paint paint;
    vec2 uv;
};

/// Faces the way of cross(b - a, c - a): clockwise, seen from the front in the game's space.
using Triangle = std::array<Vertex, 3>;
using Outline = std::vector<vec2>;

struct Bounds {
    vec3 min;
    vec3 max;
};

/// A named node and its children. Vertices and pivots are all in the space of the whole model.
struct Mesh {
    /// Adds a convex polygon with a flat normal, leaving out triangles that have no area.
    void AddPolygon(std::span<const vec3> corners, const Paint& paint);
    /// Takes over the triangles and children of `other`. Children of one name become one.
    void Merge(Mesh other);
    /// Moves everything, children too. A mirroring matrix leaves the faces pointing outwards.
    void Transform(const glm::mat4& matrix);
    /// Shares normals across the edges that bend by less than the angle.
    void Smooth(float creaseDegrees);
    void ForEachTriangle(const std::function<void(Triangle&)>& visit);
    Bounds Measure();

    std::string name;
    vec3 pivot{0};
    std::vector<Triangle> triangles;
    std::vector<Mesh> children;
};

/// The unit normal, or zero for a triangle with no area.
vec3 FaceNormal(const Triangle& triangle);
/// Positive when the outline runs from +x towards +y.
float SignedArea(const Outline& outline);
/// Cuts an outline that doesn't cross itself into triangles that turn the same way as it does.
std::vector<std::array<int, 3>> Triangulate(const Outline& outline);
/// The cell of a millimetre grid that holds a position, so that corners which meet are known as one.
std::array<int, 3> WeldKey(vec3 position);

}  // namespace bake
