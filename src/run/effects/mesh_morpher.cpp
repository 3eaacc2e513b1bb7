/*
 * Morphs one mesh into another by pairing their vertices through texture coordinates once, at
 * creation, and then interpolating along those pairs. `OnCreate` keeps a copy of the starting
 * geometry and builds the vertex map from it; `SetMorph` reads both and hands a fresh blend to the
 * renderer's own mesh. The triangle search compares every triangle with the candidates, so it is
 * kept out of `SetMorph`, whose cost grows only with the vertex count.
 */
#include "run/effects/mesh_morpher.h"

#include "engine/engine.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

ENGINE_TYPE(MeshMorpher);

namespace {

using engine::Geometry;
using Triangle = std::array<std::uint32_t, 3>;

constexpr float kSameUvDistance = 0.001f;

std::vector<Triangle> TrianglesOf(const Geometry& mesh) {
    std::vector<Triangle> triangles;
    for (const auto& part : mesh.parts) {
        // Adding to `i` instead of subtracting from the unsigned size keeps an empty part from
        // wrapping round. One or two indices left over at the end are dropped.
        for (std::size_t i = 0; i + 2 < part.size(); i += 3) triangles.push_back({part[i], part[i + 1], part[i + 2]});
    }
    return triangles;
}

/// The candidate with the same texture coordinates, its corners turned into the same order.
std::optional<Triangle> Counterpart(const Geometry& own, const Triangle& triangle, const Geometry& target,
                                    const std::vector<Triangle>& candidates) {
    const auto coincide = [&](std::uint32_t a, std::uint32_t b) {
        return glm::distance(own.uvs[a], target.uvs[b]) < kSameUvDistance;
    };
    // The loop turns its own copy, not the entry in the list. {7, 8, 9} is tried as it stands,
    // then as {8, 9, 7} and {9, 7, 8}; a mirrored order is not tried.
    for (Triangle candidate : candidates) {
        for (std::size_t turn = 0; turn < candidate.size(); ++turn) {
            if (std::ranges::equal(triangle, candidate, coincide)) return candidate;
            std::ranges::rotate(candidate, candidate.begin() + 1);
        }
    }
    return std::nullopt;
}

std::vector<std::uint32_t> MatchVertices(const Geometry& own, const Geometry& target) {
    const std::vector<Triangle> triangles = TrianglesOf(own), candidates = TrianglesOf(target);
    if (own.uvs.empty() || target.uvs.empty()) engine::Fail("Both meshes of a morph need texture coordinates");
    if (triangles.size() != candidates.size()) {
        engine::Fail("A mesh of {} triangles can't morph into one of {}", triangles.size(), candidates.size());
    }
    std::vector<std::uint32_t> map(own.positions.size());
    for (const Triangle& triangle : triangles) {
        const auto match = Counterpart(own, triangle, target, candidates);
        if (!match) engine::Fail("The triangle at vertex {} has no counterpart in the morph's target", triangle[0]);
        for (std::size_t corner = 0; corner < triangle.size(); ++corner) map[triangle[corner]] = (*match)[corner];
    }
    return map;
}

}  // namespace

void MeshMorpher::Describe(engine::TypeBuilder<MeshMorpher>& type) {
    type.Field("morphMesh", &MeshMorpher::morphMesh).Method("SetMorph", &MeshMorpher::SetMorph);
}

void MeshMorpher::OnCreate() {
    meshFilter = GetComponent<engine::MeshRenderer>();
    rest = meshFilter->mesh->Arrays();
    morphMap = MatchVertices(rest, morphMesh->Arrays());
}

void MeshMorpher::SetMorph(float t) {
    if (morphMap.empty()) return;
    const Geometry& target = morphMesh->Arrays();
    const bool hasNormals = !rest.normals.empty() && !target.normals.empty();
    // Starting from `rest` and not from the last result keeps repeated calls from adding up, and
    // carries over what isn't interpolated, such as the texture coordinates.
    Geometry blend = rest;
    for (std::size_t i = 0; i < morphMap.size(); ++i) {
        blend.positions[i] = engine::Lerp(rest.positions[i], target.positions.at(morphMap[i]), t);
        // The mix of two unit normals that differ is shorter than one, hence the normalizing.
        if (hasNormals)
            blend.normals[i] = engine::Normalized(engine::Lerp(rest.normals[i], target.normals[morphMap[i]], t));
    }
    meshFilter->OwnMesh().SetArrays(std::move(blend));
}
