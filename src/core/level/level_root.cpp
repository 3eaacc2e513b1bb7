/*
 * Owns the quad tree of a level and answers queries from it. The component registers itself as the
 * unique instance when created, but the tree exists only after `Initialize`, which needs the
 * layers, world bounds and tree in place before it files the first object. Objects reach the tree
 * through `Instance`.
 */
#include "core/level/level_root.h"

#include "core/objects/unique_instance.h"
#include "engine/engine.h"

using Qel::Core::UniqueInstance;
using Qel::Level::LevelCell;
using Qel::Math::QelBounds;

ENGINE_TYPE(LevelRoot);

void LevelRoot::Describe(engine::TypeBuilder<LevelRoot>& type) {
    type.Field("worldBoundsMin", &LevelRoot::worldBoundsMin)
        .Field("worldBoundsMax", &LevelRoot::worldBoundsMax)
        .Field("layersName", &LevelRoot::layersName)
        .Method("Initialize", &LevelRoot::Initialize);
}

engine::Ref<LevelRoot> LevelRoot::Instance() {
    return UniqueInstance<LevelRoot>::Get();
}

void LevelRoot::Broadcast(engine::Name message, const engine::Value& argument) {
    if (const engine::Ref<LevelRoot> level = Instance()) level->Root().Broadcast(message, argument);
}

void LevelRoot::Initialize() {
    constexpr int kTreeDepth = 5;
    layers = {};
    for (const std::string& name : layersName) layers.Register(name);
    worldBounds = QelBounds::FromMinMax(worldBoundsMin, worldBoundsMax);
    rootCell = BuildQuadTree(worldBounds, kTreeDepth, true);

    // The list is taken once for both passes, so an object made by an "OnInit" handler or the
    // course builder gets neither call here.
    const Objects objects = Owner().GetComponentsInChildren<LevelObject>(engine::Inactive::Include);
    for (const engine::Ref<LevelObject>& object : objects) {
        if (object) object->Initialize();
    }
    if (const auto builder = engine::FindComponent<Qel::Level::ICourseBuilder>()) builder->BuildCourse();
    // A second pass, so that a handler can query the whole level; during "OnInit" the objects
    // later in the list are not filed yet.
    for (const engine::Ref<LevelObject>& object : objects) {
        if (object) object->Owner().Send("OnPostInit");
    }
}

std::unique_ptr<LevelCell> LevelRoot::BuildQuadTree(const QelBounds& bounds, int depth, bool yUp) {
    auto root = std::make_unique<LevelCell>(bounds);
    // The root counts as a level, so a depth of 5 quarters four times: 1 + 4 + 16 + 64 + 256 = 341
    // cells.
    root->Subdivide(depth - 1, yUp);
    return root;
}

LevelRoot::Objects LevelRoot::Query(const QelBounds& bbox, engine::Name category, int mask) const {
    Objects results;
    // The root has no parent to pass on a status; `Overlapping` makes it test itself against the
    // box.
    if (rootCell) rootCell->RecurseQuery(bbox, Qel::Math::QelMath::ClipStatus::Overlapping, category, mask, results);
    return results;
}

void LevelRoot::OnCreate() {
    UniqueInstance<LevelRoot>::Register(*this);
}

void LevelRoot::OnDestroy() {
    UniqueInstance<LevelRoot>::Unregister(*this);
}
