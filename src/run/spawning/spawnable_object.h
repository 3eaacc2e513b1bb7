#pragma once

#include "data/object_type.h"
#include "engine/scene/component.h"

/// One entry of the spawn schedule: a kind of object, and how far apart they come.
struct SpawnableObjectClass {
    static constexpr float kUnscheduled = -1;

    static void Describe(engine::TypeBuilder<SpawnableObjectClass>& type);

    SpawnableObjectClass() = default;
    explicit SpawnableObjectClass(ObjectType type, int priority = 0, float startMin = 0, float startMax = 0,
                                  float endMin = 0, float endMax = 0);

    /// The player's distance at which the next one is due.
    float NextSpawnObjectDistance() const { return newObjectDistance; }
    void SetNextSpawnObjectDistance(float distance) { newObjectDistance = distance; }
    void Reset() { newObjectDistance = kUnscheduled; }

    /// The gap between two spawns is `endMinSpawnDistance`; the other three are only carried along.
    float startMinSpawnDistance = 0, startMaxSpawnDistance = 0;
    float endMinSpawnDistance = 0, endMaxSpawnDistance = 0;
    int priority = 0;  ///< The lowest wins when several fall due together. Below 999.
    ObjectType type = ObjectType::BonusTurbo;
    bool alwaysSpawn = false;         ///< With no room for it, it waits and is not dropped.
    bool avoidSpecialEvents = false;  ///< It is put off during a turbo or a ride in a special vehicle.

private:
    float newObjectDistance = 0;
};

/// Tells which pool a spawned object goes back to. The spawn manager adds it.
class SpawnableObjectType : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SpawnableObjectType>& type);

    ObjectType type = ObjectType::None;
};
