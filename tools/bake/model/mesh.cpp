/*
 * Builds and reshapes the triangles of a model: polygons become flat triangles, trees of named
 * nodes are joined, moved, shaded and measured. Transform, ForEachTriangle and Measure go down
 * through the children, while AddPolygon and Smooth touch a mesh's own triangles only. Smooth
 * reads the normals that are already there, so it has to come after whatever sets them. Corners
 * are matched by their WeldKey rather than by equal floats.
 */
#include "model/mesh.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <map>
#include <numeric>

namespace bake {
namespace {

// Compared with the length of a cross product, which is twice a triangle's area.
constexpr float kSmallestArea = 1e-7f;

float Cross(vec2 a, vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// The arc tangent stays accurate for very thin and very flat corners, and gives 0 rather than NaN
// when an edge has no length.
float CornerAngle(const Triangle& triangle, int corner) {
    const vec3 at = triangle[corner].position;
    const vec3 a = triangle[(corner + 1) % 3].position - at;
    const vec3 b = triangle[(corner + 2) % 3].position - at;
    return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b));
}

// `turn` flips the signs, so one set of tests serves outlines of both directions. Points are
// skipped by position, not index, so a second point on top of a corner doesn't block the ear; a
// point on an edge does.
bool IsEar(const Outline& outline, const std::vector<int>& remaining, std::array<int, 3> ear, float turn) {
    const vec2 a = outline[ear[0]], b = outline[ear[1]], c = outline[ear[2]];
    if (turn * Cross(b - a, c - b) < 0) return false;
    return std::ranges::none_of(remaining, [&](int index) {
        const vec2 p = outline[index];
        if (p == a || p == b || p == c) return false;
        return turn * Cross(b - a, p - a) >= 0 && turn * Cross(c - b, p - b) >= 0 && turn * Cross(a - c, p - c) >= 0;
    });
}

}  // namespace

vec3 FaceNormal(const Triangle& triangle) {
    const vec3 origin = triangle[0].position;
    const vec3 normal = glm::cross(triangle[1].position - origin, triangle[2].position - origin);
    return glm::length(normal) > kSmallestArea ? glm::normalize(normal) : vec3(0);
}

// The shoelace sum: the unit square from (0,0) by (1,0) and (1,1) to (0,1) adds 0 + 1 + 1 + 0, so
// its area is 1.
float SignedArea(const Outline& outline) {
    float doubled = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) doubled += Cross(outline[i], outline[(i + 1) % outline.size()]);
    return doubled / 2;
}

// Ear clipping: each round cuts off one corner, so n points give n - 2 triangles, and fewer than
// three give none.
std::vector<std::array<int, 3>> Triangulate(const Outline& outline) {
    const float turn = SignedArea(outline) < 0 ? -1 : 1;
    std::vector<int> remaining(outline.size());
    std::iota(remaining.begin(), remaining.end(), 0);
    std::vector<std::array<int, 3>> triangles;
    while (remaining.size() >= 3) {
        const std::size_t count = remaining.size();
        const auto cornerAt = [&](std::size_t i) {
            return std::array{remaining[(i + count - 1) % count], remaining[i], remaining[(i + 1) % count]};
        };
        // The last corner is taken untested, so a round that finds no ear still removes a point
        // and the loop ends.
        std::size_t tip = 0;
        while (tip + 1 < count && !IsEar(outline, remaining, cornerAt(tip), turn)) ++tip;
        triangles.push_back(cornerAt(tip));
        remaining.erase(remaining.begin() + tip);
    }
    return triangles;
}

// 0.5 becomes 500.37 and lands in cell 500, as does a value a rounding error below it.
std::array<int, 3> WeldKey(vec3 position) {
    // Off centre, so that round numbers never lie on the border between two cells.
    const glm::ivec3 cell(glm::floor(position * 1000.0f + 0.37f));
    return {cell.x, cell.y, cell.z};
}

void Mesh::AddPolygon(std::span<const vec3> corners, const Paint& paint) {
    vec3 normal(0);
    for (std::size_t i = 2; i < corners.size(); ++i) {
        normal += glm::cross(corners[i - 1] - corners[0], corners[i] - corners[0]);
    }
    // Also stops here for fewer than three corners, before a zero vector would be normalized.
    if (glm::length(normal) <= kSmallestArea) return;
    normal = glm::normalize(normal);
    for (std::size_t i = 2; i < corners.size(); ++i) {
        const Triangle triangle{
            {{corners[0], normal, paint}, {corners[i - 1], normal, paint}, {corners[i], normal, paint}}};
        if (FaceNormal(triangle) != vec3(0)) triangles.push_back(triangle);
    }
}

// A namesake keeps its own pivot, and the name and pivot of `other` itself are dropped.
void Mesh::Merge(Mesh other) {
    triangles.insert(triangles.end(), other.triangles.begin(), other.triangles.end());
    for (Mesh& child : other.children) {
        const auto namesake = std::ranges::find(children, child.name, &Mesh::name);
        if (namesake == children.end()) {
            children.push_back(std::move(child));
        } else {
            namesake->Merge(std::move(child));
        }
    }
}

void Mesh::Transform(const glm::mat4& matrix) {
    const glm::mat3 linear(matrix);
    // Keeps normals at right angles to their faces under uneven scales. The matrix must have an
    // inverse.
    const glm::mat3 forNormals = glm::transpose(glm::inverse(linear));
    const bool mirrors = glm::determinant(linear) < 0;
    for (Triangle& triangle : triangles) {
        for (Vertex& vertex : triangle) {
            vertex.position = vec3(matrix * glm::vec4(vertex.position, 1));
            vertex.normal = glm::normalize(forNormals * vertex.normal);
        }
        // A mirror image reverses the turn of the corners; swapping two restores it, so FaceNormal
        // agrees with the normals.
        if (mirrors) std::swap(triangle[1], triangle[2]);
    }
    pivot = vec3(matrix * glm::vec4(pivot, 1));
    for (Mesh& child : children) child.Transform(matrix);
}

// Gathers the old normals first and only then writes new ones, so the order of the triangles
// doesn't matter. Weighing by corner angle makes a square corner count as 90 degrees, whether it
// is whole or cut into two of 45.
void Mesh::Smooth(float creaseDegrees) {
    struct Corner {
        vec3 normal;
        float weight;
    };
    std::map<std::array<int, 3>, std::vector<Corner>> meetings;
    for (const Triangle& triangle : triangles) {
        for (int i = 0; i < 3; ++i) {
            meetings[WeldKey(triangle[i].position)].push_back({triangle[i].normal, CornerAngle(triangle, i)});
        }
    }
    const float leastCosine = std::cos(glm::radians(creaseDegrees));
    for (Triangle& triangle : triangles) {
        for (Vertex& vertex : triangle) {
            vec3 sum(0);
            for (const Corner& corner : meetings[WeldKey(vertex.position)]) {
                if (glm::dot(corner.normal, vertex.normal) >= leastCosine) sum += corner.normal * corner.weight;
            }
            // Normals that cancel out leave the vertex as it was.
            if (glm::length(sum) > kSmallestArea) vertex.normal = glm::normalize(sum);
        }
    }
}

void Mesh::ForEachTriangle(const std::function<void(Triangle&)>& visit) {
    for (Triangle& triangle : triangles) visit(triangle);
    for (Mesh& child : children) child.ForEachTriangle(visit);
}

Bounds Mesh::Measure() {
    constexpr float kFar = std::numeric_limits<float>::max();
    // Inside out, so the first vertex sets both ends; without one, min stays above max and the
    // result is zero.
    Bounds bounds{vec3(kFar), vec3(-kFar)};
    ForEachTriangle([&](const Triangle& triangle) {
        for (const Vertex& vertex : triangle) {
            bounds = {glm::min(bounds.min, vertex.position), glm::max(bounds.max, vertex.position)};
        }
    });
    return bounds.min.x <= bounds.max.x ? bounds : Bounds{};
}

}  // namespace bake
