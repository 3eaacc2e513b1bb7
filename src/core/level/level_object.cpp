/*
 * Keeps level objects filed in the quad-tree cell that fits their bounds. Filing starts from the
 * tree of the current `LevelRoot`; after that, a change of category, mask or box goes through the
 * object's cell, so that the tree's counts keep up. Movable objects measure and file themselves
 * again on each frame.
 */
#include "core/level/level_object.h"

#include "core/level/level_cell.h"
#include "core/level/level_root.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/visual.h"

using Qel::Level::LevelCell;
using Qel::Math::QelBounds;

ENGINE_TYPE(LevelObject);
ENGINE_TYPE(MovableLevelObject);

namespace {

// Null while there is no level, and also while the level has yet to build its tree.
LevelCell* RootCellOfLevel() {
    const engine::Ref<LevelRoot> level = LevelRoot::Instance();
    return level ? level->RootCell() : nullptr;
}

}  // namespace

void LevelObject::Describe(engine::TypeBuilder<LevelObject>& type) {
    type.Field("category", &LevelObject::category).Field("layersMask", &LevelObject::layersMask);
}

void LevelObject::Initialize() {
    LevelCell* root = RootCellOfLevel();
    if (!root) engine::Fail("{} can't be filed before a LevelRoot is initialised", Path());
    ReadMatrices();
    bounds = MeasureBounds();
    // The search goes by the bounds, so they are measured first. "OnInit" comes last, because
    // `SetBounds` in a handler refiles only an object that has a cell.
    root->FindObjectContainmentCell(*this).AttachObject(*this);
    Owner().Send("OnInit");
}

void LevelObject::SetCategory(engine::Name value) {
    // Told before the field changes, since the cell needs the old value to take the object out of
    // its counts.
    if (cell) cell->NotifyObjectCategory(category, value);
    category = value;
}

void LevelObject::SetLayersMask(int value) {
    if (cell) cell->NotifyObjectLayersMask(layersMask, value);
    layersMask = value;
}

void LevelObject::SetBounds(const QelBounds& value) {
    bounds = value;
    if (!cell) return;
    LevelCell& home = cell->FindObjectContainmentCell(*this);
    if (&home != cell) home.AttachObject(*this);
}

void LevelObject::ReadMatrices() {
    localToWorld = Owner().WorldMatrix();
    worldToLocal = glm::inverse(Owner().WorldMatrix());
}

QelBounds LevelObject::MeasureBounds() const {
    if (const auto visual = GetComponent<engine::Visual>()) return visual->WorldBounds();
    if (const auto collider = GetComponent<engine::Collider>()) return collider->WorldBounds();
    return {Owner().Position(), Qel::Math::QelVector3::zero};
}

// Runs from both `OnDestroy` and the destructor, so it must accept an object without a cell.
void LevelObject::Unfile() {
    if (cell) cell->DetachObject(*this);
}

void MovableLevelObject::Initialize() {
    LevelObject::Initialize();
    RememberMatrices();
}

void MovableLevelObject::OnFrame() {
    if (!Cell()) {
        // The root is a stopover: `SetBounds` below moves the object on to the cell that fits.
        if (LevelCell* root = RootCellOfLevel()) root->AttachObject(*this);
        // A newcomer was here all along, and has not just come from the origin across every checkline on the way.
        ReadMatrices();
    }
    SetBounds(MeasureBounds());
    // Must come before `ReadMatrices`, which overwrites the last frame's matrices: an object that
    // went from x = 1 to x = 3 remembers 1.
    RememberMatrices();
    ReadMatrices();
}

void MovableLevelObject::RememberMatrices() {
    prevLocalToWorld = LocalToWorld();
    prevWorldToLocal = WorldToLocal();
}
