#pragma once

#include <map>
#include <vector>

#include "core/pools/pool.h"
#include "data/object_type.h"
#include "engine/scene/component.h"

/// What to pool of one kind.
struct PoolData {
    static void Describe(engine::TypeBuilder<PoolData>& type);

    ObjectType objType = ObjectType::None;
    std::vector<engine::Ref<engine::SceneObject>> obj_Prefab;
    int quantity = 0;  ///< Of each template.
};

/// The pools that a place brings with it, such as its traffic. It sits on the place's child "AdditionalItems".
class AdditionalPoolElements : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<AdditionalPoolElements>& type);

    std::vector<PoolData> additionalPoolList;
};

/// Keeps everything that a run spawns ready-made, so that nothing is created while the player drives. It sits beside
/// the spawn manager. Its objects are roots outside every scene, which broadcasts under the level root do not reach.
class QuorvelObjectsPool : public engine::Component {
public:
    using ObjectType = ::ObjectType;
    using PoolData = ::PoolData;

    static void Describe(engine::TypeBuilder<QuorvelObjectsPool>& type);
    static engine::Ref<QuorvelObjectsPool> Instance();

    static bool IsATruck(ObjectType type);
    static bool IsABonus(ObjectType type);

    void OnCreate() override;
    void OnDestroy() override;

    /// Puts a place's entries in the stead of the last place's, and builds every pool anew. There are none before.
    void AddNewItems(const std::vector<PoolData>& items);
    /// Leaves the pools empty.
    void DestroyPoolElements();

    /// An object, active with all its children. A pool that has run dry grows by one; a kind with no pool gives none.
    engine::Ref<engine::SceneObject> RequestObject(ObjectType type);
    /// The same, still inactive.
    engine::Ref<engine::SceneObject> GetUnusedObject(ObjectType type);
    static engine::Ref<engine::SceneObject> GetUnusedObjectFromPool(Pool* pool);
    /// Explosions and smoke are raised a little beyond `offset`.
    void RequestEffect(engine::Ref<engine::SceneObject> spawnTransform, engine::Vec3 offset, ObjectType type,
                       bool parentToTransform);
    /// The effect plays at `point` itself, whatever the offset.
    void RequestEffectInPoint(engine::Vec3 point, engine::Vec3 offset, ObjectType type);

    /// Takes an object back, and resets it if it is a vehicle. To hand one back twice is harmless.
    void NotifyDestroyingParent(engine::Ref<engine::SceneObject> object, ObjectType type);
    void EffectFinshed(engine::Ref<engine::SceneObject> effect);
    /// Takes back the explosions and smoke that hang on `parent`; with none, all explosions, smoke and sparks.
    void NotifyDestroyingExplosion(engine::Ref<engine::SceneObject> parent);

    int ObjectTypePrefabNumber(ObjectType type) const;
    bool IsObjectPrefabAvailable(ObjectType type) const { return ObjectTypePrefabNumber(type) > 0; }
    engine::Ref<engine::SceneObject> ObjectTypeToPrefab(ObjectType type, int index) const;

    /// Content sets what all places share. A kind occurs once, here or in the place's list.
    std::vector<PoolData> poolList;

private:
    void FillPools();
    void InitializePool(const PoolData& entry);
    engine::SceneObject& AddInstance(Pool& pool, ObjectType type, int templateIndex);
    Pool* PoolOf(ObjectType type);
    void FreeAll(ObjectType type);
    const PoolData* EntryOf(ObjectType type) const;

    std::map<ObjectType, Pool> poolsByType;
    std::vector<ObjectType> additionalObjectsType;
};
