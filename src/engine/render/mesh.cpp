/*
 * Holds a mesh's arrays together with the facts drawn from them: bounds, gloss and index counts by
 * part. SetArrays works these out, and they stay when the arrays are shed, so culling and draw
 * counts go on without them. Arrays calls `reread` to bring shed arrays back.
 */
#include "engine/render/mesh.h"

#include "engine/reflection/describe.h"

namespace engine {

ENGINE_TYPE(Mesh);
ENGINE_ENUM(Mesh::Primitive, Quad, Cube, Sphere);

void Mesh::Describe(TypeBuilder<Mesh>& type) {
    type.Field("primitive", &Mesh::primitive);
}

void Mesh::OnLoaded() {
    switch (primitive) {
        case Primitive::Quad: return SetArrays(Geometry::Quad());
        case Primitive::Cube: return SetArrays(Geometry::Cube());
        case Primitive::Sphere: return SetArrays(Geometry::Sphere());
    }
}

Mesh::Mesh(Geometry arrays, std::function<Geometry()> rereadArrays) : Mesh(std::move(arrays)) {
    // Must follow the delegated constructor, whose SetArrays sets `reread` to null.
    reread = std::move(rereadArrays);
    ShedArrays();
}

const Geometry& Mesh::Arrays() const {
    if (geometry) return *geometry;
    Geometry arrays = reread();
    // The counts by part must match those kept from loading, as callers go on using the kept ones.
    if (!std::ranges::equal(arrays.parts, indexCounts, {}, std::ranges::size)) {
        Fail("Mesh {} has changed on disk since it was loaded", Path());
    }
    return geometry.emplace(std::move(arrays));
}

void Mesh::ShedArrays() const {
    if (reread) geometry.reset();
}

void Mesh::SetArrays(Geometry arrays) {
    arrays.Validate("Mesh " + Path());
    bounds = arrays.ComputeBounds();
    glossy = std::ranges::any_of(arrays.surfaces, [](const Vec3& surface) { return surface.x > 0; });
    indexCounts.clear();
    for (const auto& part : arrays.parts) indexCounts.push_back(part.size());
    geometry = std::move(arrays);
    reread = nullptr;
    gpu.MarkChanged();
}

}  // namespace engine
