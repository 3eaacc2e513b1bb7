#pragma once

#include <array>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "core/level/layers.h"
#include "core/math/qel_bounds.h"
#include "engine/scene/object.h"

class LevelObject;

namespace Qel::Level {

/// A cell of the level's quad tree. It counts the objects in and below it by category and by layer, so that a query
/// skips the branches that hold nothing for it.
class LevelCell {
public:
    explicit LevelCell(const Math::QelBounds& bounds = {}) : bounds(bounds) {}
    /// Leaves its objects unfiled.
    ~LevelCell();
    LevelCell(const LevelCell&) = delete;
    LevelCell& operator=(const LevelCell&) = delete;

    const Math::QelBounds& Bounds() const { return bounds; }
    LevelCell* Parent() const { return parent; }
    /// None, or four.
    std::span<const std::unique_ptr<LevelCell>> Children() const { return children; }
    /// Those filed in this cell itself, oldest first.
    std::span<LevelObject* const> Objects() const { return objects; }

    /// Quarters this cell, and each quarter again, `levels` times over. With `yUp` it halves x and z, or else x and y.
    void Subdivide(int levels, bool yUp);

    /// Takes the object from any cell that it was in.
    void AttachObject(LevelObject& obj);
    void DetachObject(LevelObject& obj);
    /// The smallest cell of the tree that contains the object, searching from here; the root for one that none does.
    LevelCell& FindObjectContainmentCell(const LevelObject& obj);

    /// For an object of this cell whose category or layers are about to change.
    void NotifyObjectCategory(engine::Name oldCat, engine::Name newCat);
    void NotifyObjectLayersMask(int oldMask, int newMask);
    int GetNumObjectsOfCategory(engine::Name category) const;
    /// An object counts once for each bit that it shares with the mask.
    int GetNumObjectsWithMask(int mask) const;

    /// Adds the matching objects of this cell, and then those of its children. `clipStatus` is that of the parent:
    /// below a cell that is inside `bbox`, nothing is tested against the box again.
    void RecurseQuery(const Math::QelBounds& bbox, Math::QelMath::ClipStatus clipStatus, engine::Name category,
                      int mask, std::vector<engine::Ref<LevelObject>>& results) const;

private:
    /// Both change this cell and all its ancestors.
    void UpdateNumObjectsOfCategory(engine::Name category, int delta);
    void UpdateNumObjectsWithMask(int mask, int delta);

    Math::QelBounds bounds;
    std::vector<LevelObject*> objects;  ///< Never stale: an object leaves its cell before its memory goes.
    std::unordered_map<engine::Name, int> numObjectsByCat;
    std::array<int, kLayerBits> numObjectsByMask{};
    LevelCell* parent = nullptr;
    std::vector<std::unique_ptr<LevelCell>> children;
};

}  // namespace Qel::Level
