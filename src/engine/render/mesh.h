#pragma once

#include "engine/assets/asset.h"
#include "engine/render/geometry.h"

namespace engine {

/// Triangles in one or more parts: `$models/car.glb#Body`, `Assets().Create<Mesh>(geometry)`, or in place
/// `{Mesh: {primitive: Sphere}}`.
class Mesh : public Asset {
public:
    enum class Primitive { Quad, Cube, Sphere };

    Mesh() = default;
    explicit Mesh(Geometry arrays) { SetArrays(std::move(arrays)); }
    static void Describe(TypeBuilder<Mesh>& type);
    void OnLoaded() override;

    const Geometry& Arrays() const { return geometry; }
    /// May be called every frame. Throws, and changes nothing, when the arrays don't agree with each other.
    void SetArrays(Geometry arrays);
    int PartCount() const { return static_cast<int>(geometry.parts.size()); }
    const Bounds& LocalBounds() const { return bounds; }
    /// Whether any vertex has gloss.
    bool IsGlossy() const { return glossy; }

    const GpuSlot& Gpu() const { return gpu; }

private:
    Primitive primitive = Primitive::Cube;
    Geometry geometry;
    Bounds bounds;
    bool glossy = false;
    GpuSlot gpu;
};

}  // namespace engine
