/*
 * Builds simple shapes from grids of quads, and works out bounds and normals for any geometry.
 * Normals come from the cross product of two sides of a triangle, which points to its front when
 * the corners run clockwise, so the winding that the grids write decides which way a shape faces.
 */
#include "engine/render/geometry.h"

#include "engine/base/log.h"

namespace engine {
namespace {

/// Adds a grid of `columns` by `rows` cells. `pointAt` takes u to the right and v upwards, as seen from the front.
template <class PointAt>
void AddGrid(Geometry& geometry, std::uint32_t columns, std::uint32_t rows, PointAt pointAt) {
    geometry.parts.resize(1);
    for (std::uint32_t row = 0; row <= rows; ++row) {
        for (std::uint32_t column = 0; column <= columns; ++column) {
            // Counted from what the geometry holds already, so that several grids can share one
            // part, as the cube's six do.
            const auto corner = static_cast<std::uint32_t>(geometry.positions.size());
            const Vec2 uv = Vec2(column, row) / Vec2(columns, rows);
            geometry.positions.push_back(pointAt(uv));
            geometry.uvs.push_back(uv);
            // The last row and column have vertices but start no cell.
            if (row == rows || column == columns) continue;
            // A row has `columns + 1` vertices. In a grid of one cell, corner 0 has 2 above it,
            // and the triangles are 0, 2, 3 and 0, 3, 1.
            const std::uint32_t above = corner + columns + 1;
            auto& indices = geometry.parts[0];
            indices.insert(indices.end(), {corner, above, above + 1, corner, above + 1, corner + 1});
        }
    }
}

}  // namespace

Geometry Geometry::Quad() {
    Geometry quad;
    AddGrid(quad, 1, 1, [](Vec2 uv) { return Vec3(uv - 0.5f, 0); });
    quad.ComputeNormals();
    return quad;
}

Geometry Geometry::Cube() {
    Geometry cube;
    // The faces share no vertices, 24 in all, so that `ComputeNormals` keeps the edges between
    // them hard.
    for (const Vec3& facing : {Vec3(0), {0, 90, 0}, {0, 180, 0}, {0, 270, 0}, {90, 0, 0}, {270, 0, 0}}) {
        AddGrid(cube, 1, 1, [&](Vec2 uv) { return FromEuler(facing) * Vec3(uv - 0.5f, -0.5f); });
    }
    cube.ComputeNormals();
    return cube;
}

Geometry Geometry::Sphere() {
    Geometry sphere;
    AddGrid(sphere, 36, 24, [](Vec2 uv) { return FromEuler({uv.y * 180 - 90, uv.x * -360, 0}) * Vec3(0, 0, -0.5f); });
    // The radius is one half, so twice the position is the unit normal. Averaging triangles
    // instead would show a seam where the first and last columns meet without sharing vertices.
    for (const Vec3& position : sphere.positions) sphere.normals.push_back(position * 2.0f);
    return sphere;
}

Bounds Geometry::ComputeBounds() const {
    if (positions.empty()) return {};
    Vec3 low = positions[0], high = low;
    for (const Vec3& position : positions) {
        low = glm::min(low, position);
        high = glm::max(high, position);
    }
    return Bounds::FromMinMax(low, high);
}

void Geometry::ComputeNormals() {
    normals.assign(positions.size(), Vec3(0));
    for (const auto& part : parts) {
        for (std::size_t i = 0; i + 2 < part.size(); i += 3) {
            const Vec3 a = positions.at(part[i]), b = positions.at(part[i + 1]), c = positions.at(part[i + 2]);
            // Left at its full length, which is twice the triangle's area, so that large triangles
            // weigh more in the average.
            const Vec3 weighted = glm::cross(b - a, c - a);
            for (std::size_t corner = i; corner < i + 3; ++corner) normals[part[corner]] += weighted;
        }
    }
    for (Vec3& normal : normals) {
        const float length = glm::length(normal);
        // Vertices that no triangle uses, or only triangles without area, have no direction of
        // their own and point up.
        normal = length > 0 ? normal / length : kUp;
    }
}

void Geometry::ComputeFlatNormals() {
    constexpr float kCosineOfOneDegree = 0.99985f;
    constexpr std::uint32_t kNone = 0;  // The first vertex is no other's copy.
    const std::size_t originals = positions.size();
    normals.assign(originals, Vec3(0));
    std::vector<std::uint32_t> nextCopy(originals, kNone);
    std::vector<std::uint32_t> copied;  ///< The vertex that each copy after the originals repeats.

    const auto copyFacing = [&](std::uint32_t vertex, Vec3 normal) {
        // A zero normal marks a vertex that no triangle has claimed. The walk follows the chain of
        // copies until one faces the same way within a degree, or until it reaches an unclaimed
        // one; a copy added at the chain's end is unclaimed, so the next step stops there.
        for (; normals[vertex] != Vec3(0); vertex = nextCopy[vertex]) {
            if (glm::dot(normals[vertex], normal) > kCosineOfOneDegree) return vertex;
            if (nextCopy[vertex] == kNone) {
                nextCopy[vertex] = static_cast<std::uint32_t>(nextCopy.size());
                nextCopy.push_back(kNone);
                normals.emplace_back(0);
                // A copy of a copy is traced back to its original: with 4 originals, vertex 5 is
                // the second copy, and `copied[1]` names its source.
                copied.push_back(vertex < originals ? vertex : copied[vertex - originals]);
            }
        }
        normals[vertex] = normal;
        return vertex;
    };
    for (auto& part : parts) {
        for (std::size_t i = 0; i + 2 < part.size(); i += 3) {
            const Vec3 a = positions.at(part[i]), b = positions.at(part[i + 1]), c = positions.at(part[i + 2]);
            const Vec3 across = glm::cross(b - a, c - a);
            const float length = glm::length(across);
            const Vec3 normal = length > 0 ? across / length : kUp;
            // The part is rewritten in place, so its indices may point past `positions` until the
            // arrays are extended below.
            for (std::size_t corner = i; corner < i + 3; ++corner) part[corner] = copyFacing(part[corner], normal);
        }
    }
    // The copies are made last, all at once, so that each array grows only once.
    const auto extend = [&](auto& array) {
        if (array.empty()) return;
        array.reserve(array.size() + copied.size());
        for (const std::uint32_t vertex : copied) array.push_back(array[vertex]);
    };
    extend(positions);
    extend(uvs);
    extend(colors);
    extend(surfaces);
}

void Geometry::Validate(std::string_view origin) const {
    for (const std::size_t size : {normals.size(), uvs.size(), colors.size(), surfaces.size()}) {
        if (size != 0 && size != positions.size()) {
            Fail("{}: an array of {} entries for {} vertices", origin, size, positions.size());
        }
    }
    for (const auto& part : parts) {
        if (part.size() % 3 != 0) Fail("{}: {} indices don't make whole triangles", origin, part.size());
        for (const std::uint32_t index : part) {
            if (index >= positions.size()) Fail("{}: index {} with {} vertices", origin, index, positions.size());
        }
    }
}

}  // namespace engine
