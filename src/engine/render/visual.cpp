/*
 * Gives visuals their materials, their world bounds and the transform they are drawn with. Draw
 * sets the list's transform from LocalToEye and then hands over to the subclass's DrawLocal. World
 * bounds and the exact position are cached against the owner's pose stamp, while the draw offset
 * is added after the cache, so that it can change without a new stamp.
 */
#include "engine/render/visual.h"

#include "engine/reflection/describe.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"

namespace engine {

glm::dvec3 ExactPosition(const SceneObject& object) {
    glm::dvec3 position = object.LocalPosition();
    for (const SceneObject* above = object.Parent().Get(); above; above = above->Parent().Get()) {
        // Each step goes from one ancestor's space to the next: a child at x 1 under a parent at x
        // 10 with scale 2 and no rotation ends at 12.
        position = glm::dquat(above->LocalRotation()) * (position * glm::dvec3(above->LocalScale())) +
                   glm::dvec3(above->LocalPosition());
    }
    return position;
}

Visual::Visual() = default;
Visual::~Visual() = default;

void Visual::Describe(TypeBuilder<Visual>& type) {
    type.Field("material", &Visual::material)
        .Field("materials", &Visual::materials)
        .Field("sortingLayer", &Visual::sortingLayer)
        .Field("sortingOrder", &Visual::sortingOrder);
}

Bounds Visual::WorldBounds() const {
    const Bounds local = LocalBounds();
    const std::uint32_t stamp = Owner().PoseStamp();
    // Local bounds can change while the object stands still, so the stamp alone is not enough. The
    // stamp starts empty and differs from any real one, which makes the first call compute.
    if (boundsStamp != stamp || local.center != lastLocalBounds.center || local.extents != lastLocalBounds.extents) {
        boundsStamp = stamp;
        lastLocalBounds = local;
        worldBounds = local.Transformed(Owner().WorldMatrix());
    }
    return worldBounds;
}

int Visual::MaterialCount() const {
    return std::max(1, static_cast<int>(materials.size()));
}

Ref<Material> Visual::SharedMaterial(int index) const {
    if (index < 0 || index >= MaterialCount()) Fail("{} has no material {}", Path(), index);
    return materials.empty() ? material : materials[index];
}

std::vector<Ref<Material>> Visual::SharedMaterials() const {
    std::vector<Ref<Material>> result;
    for (int index = 0; index < MaterialCount(); ++index) result.push_back(SharedMaterial(index));
    return result;
}

void Visual::SetMaterial(Ref<Material> value, int index) {
    if (index < 0) Fail("{} has no material {}", Path(), index);
    // Once the list has an entry, the single material is ignored, so it moves to slot 0 first.
    // Setting index 2 on a visual without a list gives the old material, an empty slot and the new
    // one.
    if (materials.empty()) materials.push_back(material);
    if (index >= std::ssize(materials)) materials.resize(index + 1);
    materials[index] = value;
}

void Visual::SetMaterials(std::vector<Ref<Material>> values) {
    material = nullptr;
    materials = std::move(values);
}

Material& Visual::OwnMaterial(int index) {
    const Ref<Material> current = SharedMaterial(index);
    const auto isCurrent = [&](const auto& own) { return current == own.get(); };
    if (std::ranges::any_of(ownMaterials, isCurrent)) return *current;
    // Reached again if another material has been set since. Earlier copies stay in the list until
    // the visual goes, so references to them remain valid.
    Material& copy = *ownMaterials.emplace_back((current ? *current : DefaultMaterial()).Duplicate());
    SetMaterial(copy, index);
    return copy;
}

DrawPlacement Visual::Placement() const {
    Bounds bounds = WorldBounds();
    bounds.center += Owner().DrawOffset();
    return {.layer = Owner().Layer(), .sortingLayer = sortingLayer, .sortingOrder = sortingOrder, .bounds = bounds};
}

glm::dvec3 Visual::DrawnPosition() const {
    if (const std::uint32_t stamp = Owner().PoseStamp(); positionStamp != stamp) {
        positionStamp = stamp;
        exactPosition = ExactPosition(Owner());
    }
    return exactPosition + glm::dvec3(Owner().DrawOffset());
}

Mat4 Visual::LocalToEye(const DrawList& list) const {
    Mat4 matrix = Owner().WorldMatrix();
    if (const Quat turn = Owner().DrawTurn(); turn != Quat()) matrix = glm::mat4_cast(turn) * matrix;
    // Replaces the translation that the turn has just rotated, so it must come after it. The
    // subtraction is done in double, and only the small difference becomes float.
    matrix[3] = Vec4(DrawnPosition() - list.View().origin, 1);
    return matrix;
}

void Visual::Draw(DrawList& list) {
    list.SetRelativeTransform(LocalToEye(list));
    DrawLocal(list);
}

}  // namespace engine
