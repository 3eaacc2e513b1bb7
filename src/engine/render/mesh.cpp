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

void Mesh::SetArrays(Geometry arrays) {
    arrays.Validate("Mesh " + Path());
    geometry = std::move(arrays);
    bounds = geometry.ComputeBounds();
    glossy = std::ranges::any_of(geometry.surfaces, [](const Vec3& surface) { return surface.x > 0; });
    gpu.MarkChanged();
}

}  // namespace engine
