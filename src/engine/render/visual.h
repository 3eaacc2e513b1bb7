#pragma once

#include <memory>
#include <vector>

#include "engine/render/drawable.h"
#include "engine/scene/component.h"

namespace engine {

class Material;

/// A component that cameras see while it is enabled. A subclass gives its bounds and draws in its object's space; one
/// that overrides `OnEnable` or `OnDisable` calls this class's too.
class Visual : public Component, public Drawable {
public:
    Visual();
    ~Visual() override;
    static void Describe(TypeBuilder<Visual>& type);
    void OnEnable() override { StartDrawing(); }
    void OnDisable() override { StopDrawing(); }

    /// Both are valid at any time, also while inactive.
    virtual Bounds LocalBounds() const = 0;
    virtual Bounds WorldBounds() const;

    /// Content writes `material`, or `materials` with one for each part of a mesh.
    int MaterialCount() const;
    /// The one that is drawn with, which others may share. Empty for the default.
    Ref<Material> SharedMaterial(int index = 0) const;
    std::vector<Ref<Material>> SharedMaterials() const;
    void SetMaterial(Ref<Material> value, int index = 0);
    void SetMaterials(std::vector<Ref<Material>> values);
    /// A copy that only this visual uses, made at the first call and gone with the visual.
    Material& OwnMaterial(int index = 0);

    DrawPlacement Placement() const override;
    void Draw(DrawList& list) final;

    int sortingLayer = 0;
    int sortingOrder = 0;

protected:
    /// The list's transform is this object's, with its draw offset.
    virtual void DrawLocal(DrawList& list) = 0;
    /// Where the object is drawn, without the rounding that a float suffers far from the origin.
    glm::dvec3 DrawnPosition() const;
    Mat4 LocalToEye(const DrawList& list) const;

private:
    Ref<Material> material;
    std::vector<Ref<Material>> materials;  ///< When it has any, `material` is not used.
    std::vector<std::unique_ptr<Material>> ownMaterials;

    mutable std::optional<std::uint32_t> boundsStamp, positionStamp;
    mutable Bounds lastLocalBounds, worldBounds;
    mutable glm::dvec3 exactPosition{0};
};

/// An object's place in the world, summed down its ancestors in double precision.
glm::dvec3 ExactPosition(const SceneObject& object);

}  // namespace engine
