/*
 * Indexes level objects in a tree of boxes, so that a query can skip whole branches. An object is
 * attached to one cell at a time, and cell and object point at each other without owning. Every
 * cell counts the objects in itself and below it by category and by layer bit, and each change is
 * carried up to the root. The counts stay right only if a filed object reports a new category or
 * mask through the notify methods, with the old value.
 */
#include "core/level/level_cell.h"

#include <algorithm>
#include <bit>

#include "core/level/level_object.h"

namespace Qel::Level {
namespace {

using Math::QelBounds;
using Math::QelVector3;
using Math::QelMath::ClipStatus;
using Math::QelMath::GetClipStatus;

/// Calls `visit` with the position of each set bit.
template <class Visit>
void ForEachBit(int mask, Visit visit) {
    // `bits & (bits - 1)` clears the lowest set bit: 1010 visits position 1, becomes 1000 and
    // visits 3. The unsigned type keeps the subtraction defined when only the sign bit is set.
    for (auto bits = static_cast<std::uint32_t>(mask); bits != 0; bits &= bits - 1) visit(std::countr_zero(bits));
}

// Moves one corner to the middle on one axis: a box from 0 to 8 becomes 4 to 8 for the high half
// and 0 to 4 for the low one.
void KeepHalf(QelBounds& box, float QelVector3::*axis, bool high) {
    const float middle = box.center().*axis;
    QelVector3& corner = high ? box.min : box.max;
    corner.*axis = middle;
}

// `kAnyLayer` needs its own test, because an object on no layer has no bit that could match it.
bool Matches(const LevelObject& object, engine::Name category, int mask) {
    return (mask == kAnyLayer || (object.LayersMask() & mask)) && (category.Empty() || object.Category() == category);
}

}  // namespace

LevelCell::~LevelCell() {
    // The objects can outlive the cell, and would otherwise keep a dangling pointer to it.
    for (LevelObject* object : objects) object->cell = nullptr;
}

// Splits two axes only, so each quarter keeps the full extent of the third. A call with 3 levels
// makes 4 + 16 + 64 = 84 cells below this one.
void LevelCell::Subdivide(int levels, bool yUp) {
    if (levels <= 0) return;
    constexpr std::pair<bool, bool> kQuarters[] = {{false, false}, {true, false}, {true, true}, {false, true}};
    for (const auto& [highX, highSecond] : kQuarters) {
        QelBounds quarter = bounds;
        KeepHalf(quarter, &QelVector3::x, highX);
        KeepHalf(quarter, yUp ? &QelVector3::z : &QelVector3::y, highSecond);
        // Each child is allocated on its own, so its address, which its children keep as `parent`,
        // survives the growth of the vector.
        LevelCell& child = *children.emplace_back(std::make_unique<LevelCell>(quarter));
        child.parent = this;
        child.Subdivide(levels - 1, yUp);
    }
}

void LevelCell::AttachObject(LevelObject& obj) {
    // Leaving the old cell first takes the object out of the counts on that branch, so it is not
    // counted twice.
    if (obj.cell) obj.cell->DetachObject(obj);
    obj.cell = this;
    objects.push_back(&obj);
    UpdateNumObjectsOfCategory(obj.Category(), 1);
    UpdateNumObjectsWithMask(obj.LayersMask(), 1);
}

void LevelCell::DetachObject(LevelObject& obj) {
    // An object that is not in this cell must not lower the counts. For one that is, the category
    // and mask subtracted below have to be those that were last counted.
    if (std::erase(objects, &obj) == 0) return;
    obj.cell = nullptr;
    UpdateNumObjectsOfCategory(obj.Category(), -1);
    UpdateNumObjectsWithMask(obj.LayersMask(), -1);
}

// Climbs until a cell encloses the object or the root is reached, then descends as long as one
// child encloses it whole. An object across the border between quarters therefore stays with their
// parent.
LevelCell& LevelCell::FindObjectContainmentCell(const LevelObject& obj) {
    if (parent && !bounds.Contains(obj.Bounds())) return parent->FindObjectContainmentCell(obj);
    for (const std::unique_ptr<LevelCell>& child : children) {
        if (child->bounds.Contains(obj.Bounds())) return child->FindObjectContainmentCell(obj);
    }
    return *this;
}

void LevelCell::NotifyObjectCategory(engine::Name oldCat, engine::Name newCat) {
    UpdateNumObjectsOfCategory(oldCat, -1);
    UpdateNumObjectsOfCategory(newCat, 1);
}

void LevelCell::NotifyObjectLayersMask(int oldMask, int newMask) {
    UpdateNumObjectsWithMask(oldMask, -1);
    UpdateNumObjectsWithMask(newMask, 1);
}

void LevelCell::UpdateNumObjectsOfCategory(engine::Name category, int delta) {
    if (category.Empty()) return;
    for (LevelCell* cell = this; cell; cell = cell->parent) cell->numObjectsByCat[category] += delta;
}

void LevelCell::UpdateNumObjectsWithMask(int mask, int delta) {
    for (LevelCell* cell = this; cell; cell = cell->parent) {
        ForEachBit(mask, [&](int bit) { cell->numObjectsByMask[bit] += delta; });
    }
}

int LevelCell::GetNumObjectsOfCategory(engine::Name category) const {
    const auto found = numObjectsByCat.find(category);
    return found == numObjectsByCat.end() ? 0 : found->second;
}

// An object with several of the bits is counted once for each: one on bits 0 and 2 adds 2 for the
// mask 5. `RecurseQuery` only compares the sum with zero.
int LevelCell::GetNumObjectsWithMask(int mask) const {
    int count = 0;
    ForEachBit(mask, [&](int bit) { count += numObjectsByMask[bit]; });
    return count;
}

void LevelCell::RecurseQuery(const QelBounds& bbox, ClipStatus clipStatus, engine::Name category, int mask,
                             std::vector<engine::Ref<LevelObject>>& results) const {
    // The counts include all cells below, so a zero rules out the whole branch before any geometry
    // is tested.
    if (!category.Empty() && GetNumObjectsOfCategory(category) == 0) return;
    if (mask != kAnyLayer && GetNumObjectsWithMask(mask) == 0) return;
    // Once a cell is wholly inside the box, so are its children, and the status is passed down
    // without another test.
    if (clipStatus == ClipStatus::Overlapping) clipStatus = GetClipStatus(bbox, bounds);
    if (clipStatus == ClipStatus::Outside) return;

    for (LevelObject* object : objects) {
        // One that was never active gets no OnDestroy, and stays filed to the end of the frame that destroyed it.
        if (object->IsDestroyed() || !Matches(*object, category, mask)) continue;
        // Objects in a cell that is wholly inside need no test of their own; in an overlapping
        // cell each one's bounds decide.
        if (clipStatus == ClipStatus::Inside || bbox.Intersect(object->Bounds())) results.emplace_back(object);
    }
    for (const std::unique_ptr<LevelCell>& child : children) {
        child->RecurseQuery(bbox, clipStatus, category, mask, results);
    }
}

}  // namespace Qel::Level
