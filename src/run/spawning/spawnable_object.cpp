/*
 * Registers the object kinds, the schedule entry and the pool tag with the engine's type system,
 * and builds schedule entries. An entry made from a type starts unscheduled and gets its due
 * distance later through SetNextSpawnObjectDistance.
 */
#include "run/spawning/spawnable_object.h"

#include "engine/engine.h"

ENGINE_ENUM(ObjectType, None, BonusTurbo, BonusTime, BonusMoney, BonusMagnet, BonusShield, TrafficVehicle, Explosion,
            Smoke, Sparks, Checkpoint, RoadWork, TruckNormal, TruckTurbo, TruckTransform, BonusMoneyBig, BlackCar,
            BlackVan, BlackPickup, Helicopter, HelicopterExplosion, ElectricBomb, FrozenBlast, HellBurst, NoGravBeam,
            Mine, FrontCollision, SideCollision, PickupCoins, PickupMagnet, PickupShield, PickupBolt, AsphaltCrack,
            TankExplosion, Police, SparksPlane, RoadBlock, StartGuardRail, CentralGuardRail, EndGuardRail, WoodHitFx,
            CarExplosion, Count);
ENGINE_TYPE(SpawnableObjectType);

// `alwaysSpawn` and `avoidSpecialEvents` are not parameters, so they stay false until they are set
// on the finished entry.
SpawnableObjectClass::SpawnableObjectClass(ObjectType type, int priority, float startMin, float startMax, float endMin,
                                           float endMax)
    : startMinSpawnDistance(startMin),
      startMaxSpawnDistance(startMax),
      endMinSpawnDistance(endMin),
      endMaxSpawnDistance(endMax),
      priority(priority),
      type(type),
      newObjectDistance(kUnscheduled) {}

// The due distance is left out, as it is the state of a run and not a setting. The compiler checks
// the member pointers but not the quoted names, so a misspelt name still builds.
void SpawnableObjectClass::Describe(engine::TypeBuilder<SpawnableObjectClass>& type) {
    using Self = SpawnableObjectClass;
    type.Field("type", &Self::type)
        .Field("priority", &Self::priority)
        .Field("startMinSpawnDistance", &Self::startMinSpawnDistance)
        .Field("startMaxSpawnDistance", &Self::startMaxSpawnDistance)
        .Field("endMinSpawnDistance", &Self::endMinSpawnDistance)
        .Field("endMaxSpawnDistance", &Self::endMaxSpawnDistance)
        .Field("alwaysSpawn", &Self::alwaysSpawn)
        .Field("avoidSpecialEvents", &Self::avoidSpecialEvents);
}

void SpawnableObjectType::Describe(engine::TypeBuilder<SpawnableObjectType>& type) {
    type.Field("type", &SpawnableObjectType::type);
}
