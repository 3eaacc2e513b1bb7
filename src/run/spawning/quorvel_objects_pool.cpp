/*
 * Lends out ready-made clones of scene templates, grouped by kind, and makes a new one only when a
 * kind has run dry. AddNewItems merges a place's entries into poolList and rebuilds the map of
 * pools from it, with InitializePool and AddInstance filling each pool with inactive clones.
 * RequestObject marks a clone as used and activates it; NotifyDestroyingParent and FreeAll mark it
 * free and deactivate it again. Until AddNewItems has run, the map is empty and a request returns
 * null.
 */
#include "run/spawning/quorvel_objects_pool.h"

#include <algorithm>

#include "core/objects/unique_instance.h"
#include "engine/engine.h"
#include "run/effects/effect_behaviour.h"

ENGINE_TYPE(AdditionalPoolElements);
ENGINE_TYPE(QuorvelObjectsPool);

using engine::Ref;
using engine::SceneObject;
using Registration = Qel::Core::UniqueInstance<QuorvelObjectsPool>;

namespace {

/// The effects whose templates are bare particles, and get their `EffectBehaviour` from the pool.
bool IsExplosionLike(ObjectType type) {
    using enum ObjectType;
    return type == Explosion || type == Smoke || type == Sparks || type == HelicopterExplosion ||
           type == TankExplosion || type == CarExplosion;
}

bool IsVehicle(ObjectType type) {
    using enum ObjectType;
    return type == TrafficVehicle || type == Helicopter || type == Police || QuorvelObjectsPool::IsATruck(type);
}

// Height that RequestEffect adds to the caller's offset. An Explosion asked for at a height of 1
// is spawned at 1.5, while Sparks stay at 1.
float LiftOf(ObjectType effect) {
    switch (effect) {
        case ObjectType::TankExplosion: return 0.1f;
        case ObjectType::Explosion: return 0.5f;
        case ObjectType::Smoke: return 1;
        default: return 0;
    }
}

// Compares by address, so an object that this pool does not hold counts as not free.
bool IsFree(const Pool& pool, const SceneObject& object) {
    return std::ranges::any_of(
        pool.Entries(), [&](const Pool::PoolObject& entry) { return entry.isFree && entry.gameObject == &object; });
}

void Shelve(Pool& pool, SceneObject& object) {
    pool.SetFreeObject(object);
    object.SetActiveWithChildren(false);
    engine::KeepAcrossScenes(object);  // It may have hung on something in a scene.
}

}  // namespace

void PoolData::Describe(engine::TypeBuilder<PoolData>& type) {
    type.Field("objType", &PoolData::objType)
        .Field("obj_Prefab", &PoolData::obj_Prefab)
        .Field("quantity", &PoolData::quantity);
}

void AdditionalPoolElements::Describe(engine::TypeBuilder<AdditionalPoolElements>& type) {
    type.Field("additionalPoolList", &AdditionalPoolElements::additionalPoolList);
}

void QuorvelObjectsPool::Describe(engine::TypeBuilder<QuorvelObjectsPool>& type) {
    type.Field("poolList", &QuorvelObjectsPool::poolList);
}

Ref<QuorvelObjectsPool> QuorvelObjectsPool::Instance() {
    return Registration::Get();
}

bool QuorvelObjectsPool::IsATruck(ObjectType type) {
    return type == ObjectType::TruckNormal || type == ObjectType::TruckTurbo || type == ObjectType::TruckTransform;
}

// Relies on the declaration order of ObjectType: a value inserted between BonusTurbo and
// BonusShield becomes a bonus too. BonusMoneyBig is tested by itself.
bool QuorvelObjectsPool::IsABonus(ObjectType type) {
    return (type >= ObjectType::BonusTurbo && type <= ObjectType::BonusShield) || type == ObjectType::BonusMoneyBig;
}

void QuorvelObjectsPool::OnCreate() {
    Registration::Register(*this);
}

void QuorvelObjectsPool::OnDestroy() {
    DestroyPoolElements();
    Registration::Unregister(*this);
}

void QuorvelObjectsPool::AddNewItems(const std::vector<PoolData>& items) {
    DestroyPoolElements();
    // Drops what the last call added, so that only the shared entries stay. This has to happen
    // before additionalObjectsType is cleared, because that list is the sole record of which kinds
    // came from a place.
    std::erase_if(poolList,
                  [&](const PoolData& entry) { return std::ranges::count(additionalObjectsType, entry.objType) > 0; });
    additionalObjectsType.clear();
    for (const PoolData& entry : items) {
        // Looks in poolList as it grows, so this catches a clash with a shared entry as well as a
        // repeat within `items`. The first entry wins.
        if (EntryOf(entry.objType)) {
            engine::LogError("{}: {} is pooled twice", Path(), engine::EnumName(entry.objType));
            continue;
        }
        additionalObjectsType.push_back(entry.objType);
        poolList.push_back(entry);
    }
    FillPools();
}

void QuorvelObjectsPool::DestroyPoolElements() {
    for (auto& [type, pool] : poolsByType) {
        for (const Pool::PoolObject& entry : pool.Entries()) engine::Destroy(entry.gameObject);
        // The map key stays with an empty pool behind it. NotifyDestroyingParent recognises that
        // state and ignores objects that are handed back late.
        pool = Pool();
    }
}

void QuorvelObjectsPool::FillPools() {
    poolsByType.clear();
    for (const PoolData& entry : poolList) InitializePool(entry);
}

void QuorvelObjectsPool::InitializePool(const PoolData& entry) {
    const int templates = static_cast<int>(entry.obj_Prefab.size());
    if (entry.quantity <= 0 || templates == 0) return;
    // The quantity counts per template: 3 of each of 2 templates makes a pool for 6, filled with
    // three clones of template 0 and then three of template 1.
    const auto [place, isNew] = poolsByType.try_emplace(entry.objType, entry.quantity * templates);
    if (!isNew) return engine::LogError("{}: {} is pooled twice", Path(), engine::EnumName(entry.objType));
    for (int index = 0; index < templates; ++index) {
        for (int i = 0; i < entry.quantity; ++i) AddInstance(place->second, entry.objType, index);
    }
}

// `templateIndex` must lie between 0 and ObjectTypePrefabNumber(type) - 1, since
// ObjectTypeToPrefab returns null outside that range and the result is dereferenced at once.
SceneObject& QuorvelObjectsPool::AddInstance(Pool& pool, ObjectType type, int templateIndex) {
    SceneObject& object = *engine::Clone(*ObjectTypeToPrefab(type, templateIndex), {}, engine::FromEuler({}));
    // The middle number is the pool's size before the clone joins it, so the first is 0 and names
    // within a pool differ.
    object.SetName(fmt::format("{}_{}_{}", engine::EnumName(type), pool.Entries().size(), templateIndex));
    if (IsExplosionLike(type)) object.GetOrAddComponent<EffectBehaviour>()->effectType = type;
    engine::KeepAcrossScenes(object);
    object.SetActiveWithChildren(false);
    pool.AddObject(object);
    return object;
}

Pool* QuorvelObjectsPool::PoolOf(ObjectType type) {
    const auto found = poolsByType.find(type);
    return found == poolsByType.end() ? nullptr : &found->second;
}

const PoolData* QuorvelObjectsPool::EntryOf(ObjectType type) const {
    const auto found = std::ranges::find(poolList, type, &PoolData::objType);
    return found == poolList.end() ? nullptr : &*found;
}

int QuorvelObjectsPool::ObjectTypePrefabNumber(ObjectType type) const {
    const PoolData* entry = EntryOf(type);
    return entry ? static_cast<int>(entry->obj_Prefab.size()) : 0;
}

Ref<SceneObject> QuorvelObjectsPool::ObjectTypeToPrefab(ObjectType type, int index) const {
    if (index < 0 || index >= ObjectTypePrefabNumber(type)) return nullptr;
    return EntryOf(type)->obj_Prefab[index];
}

Ref<SceneObject> QuorvelObjectsPool::GetUnusedObjectFromPool(Pool* pool) {
    return pool ? pool->GetFreeObject() : nullptr;
}

Ref<SceneObject> QuorvelObjectsPool::GetUnusedObject(ObjectType type) {
    Pool* pool = PoolOf(type);
    if (!pool) return nullptr;
    if (const Ref<SceneObject> free = GetUnusedObjectFromPool(pool)) return free;

    engine::Log("********************** POOL LIMIT REACHED FOR: {}. INCREASING POOL SIZE...", engine::EnumName(type));
    // Traffic grows by a random template to keep the cars varied; every other kind grows by its
    // first.
    const int index = type == ObjectType::TrafficVehicle ? engine::Random().Int(0, ObjectTypePrefabNumber(type)) : 0;
    SceneObject& grown = AddInstance(*pool, type, index);
    // The clone goes straight to the caller and not through GetFreeObject, so it has to be marked
    // as used here, or a later request could hand out the same object.
    pool->SetUsedObject(grown);
    return grown;
}

Ref<SceneObject> QuorvelObjectsPool::RequestObject(ObjectType type) {
    const Ref<SceneObject> object = GetUnusedObject(type);
    if (object) object->SetActiveWithChildren(true);
    return object;
}

void QuorvelObjectsPool::RequestEffect(Ref<SceneObject> spawnTransform, engine::Vec3 offset, ObjectType type,
                                       bool parentToTransform) {
    const Ref<SceneObject> effect = RequestObject(type);
    if (!effect) return;
    effect->Send("Spawn", EffectBehaviour::EffectSpawnParameters(spawnTransform, offset + engine::kUp * LiftOf(type),
                                                                 parentToTransform));
}

void QuorvelObjectsPool::RequestEffectInPoint(engine::Vec3 point, engine::Vec3 /*offset*/, ObjectType type) {
    if (const Ref<SceneObject> effect = RequestObject(type)) effect->Send("SpawnInPoint", point);
}

void QuorvelObjectsPool::EffectFinshed(Ref<SceneObject> effect) {
    NotifyDestroyingParent(effect, effect->GetComponent<EffectBehaviour>()->effectType);
}

void QuorvelObjectsPool::NotifyDestroyingParent(Ref<SceneObject> object, ObjectType type) {
    if (!object) return;
    Pool* pool = PoolOf(type);
    if (!pool) return engine::LogError("ERROR - NO OBJECTS FOUND IN POOL");
    // An empty pool has been destroyed, and its objects go at the end of this frame.
    if (pool->Entries().empty() || IsFree(*pool, *object)) return;

    // Both messages go out before Shelve deactivates the object. The early return for free objects
    // above keeps a truck that is handed back twice from being counted out twice.
    if (IsVehicle(type)) object->Send("OnResetVehicle");
    if (IsATruck(type)) Owner().Send("TruckRemoved");
    Shelve(*pool, *object);
}

void QuorvelObjectsPool::NotifyDestroyingExplosion(Ref<SceneObject> parent) {
    using enum ObjectType;
    if (!parent) {
        // HelicopterExplosion and TankExplosion are not part of this sweep.
        for (const ObjectType type : {Explosion, Smoke, Sparks, CarExplosion}) FreeAll(type);
        return;
    }
    // Runs backwards because shelving an effect detaches it from `parent`, which shifts the
    // children after it. Only direct children are looked at.
    for (int i = parent->ChildCount() - 1; i >= 0; --i) {
        const Ref<EffectBehaviour> effect = parent->Child(i).GetComponent<EffectBehaviour>();
        if (effect && IsExplosionLike(effect->effectType)) NotifyDestroyingParent(effect->Owner(), effect->effectType);
    }
}

void QuorvelObjectsPool::FreeAll(ObjectType type) {
    Pool* pool = PoolOf(type);
    if (!pool) return;
    for (const Pool::PoolObject& entry : pool->Entries()) {
        if (!entry.isFree && entry.gameObject) Shelve(*pool, *entry.gameObject);
    }
}
