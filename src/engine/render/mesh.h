#pragma once

#include <functional>
#include <optional>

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
    /// Keeps its arrays in memory only while they are wanted, and has `reread` give them again.
    Mesh(Geometry arrays, std::function<Geometry()> reread);
    static void Describe(TypeBuilder<Mesh>& type);
    void OnLoaded() override;

    /// Good until the mesh is next drawn or changed.
    const Geometry& Arrays() const;
    /// Frees the arrays if they can be read again.
    void ShedArrays() const;
    /// May be called every frame. Throws, and changes nothing, when the arrays don't agree with each other.
    void SetArrays(Geometry arrays);
    int PartCount() const { return static_cast<int>(indexCounts.size()); }
    std::size_t IndexCount(int part) const { return indexCounts.at(part); }
    const Bounds& LocalBounds() const { return bounds; }
    /// Whether any vertex has gloss.
    bool IsGlossy() const { return glossy; }

    const GpuSlot& Gpu() const { return gpu; }

private:
    Primitive primitive = Primitive::Cube;
    mutable std::optional<Geometry> geometry = Geometry();
    std::function<Geometry()> reread;
    std::vector<std::size_t> indexCounts;  ///< By part.
    Bounds bounds;
    bool glossy = false;
    GpuSlot gpu;
};

}  // namespace engine
