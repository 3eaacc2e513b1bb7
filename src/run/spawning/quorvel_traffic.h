#pragma once

#include <vector>

#include "engine/scene/component.h"

class PlayerKinematics;

/// A simple stand-alone spawner, with no schedule and no pools: cars in random lanes, closer together the farther the
/// player gets, and now and then a pickup car in the place of one.
class QuorvelTraffic : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<QuorvelTraffic>& type);

    void OnPhysicsStep() override;
    void OnStartGame();
    void OnGameover();
    void DestroyAllVehicles();

    std::vector<engine::Ref<engine::SceneObject>> trafficVehicles;
    engine::Ref<PlayerKinematics> player;
    /// A gap goes from its end minimum, at z `startDistanceLane`, to its start minimum at `endDistanceLane`.
    float startMinSpawnDistance = 15, startMaxSpawnDistance = 40;
    float endMinSpawnDistance = 50, endMaxSpawnDistance = 95;
    float startDistanceLane = 500, endDistanceLane = 3500;
    engine::Ref<engine::SceneObject> bonusPrefab;
    float startBonusMinSpawnDistance = 15, startBonusMaxSpawnDistance = 40;
    float endBonusMinSpawnDistance = 50, endBonusMaxSpawnDistance = 95;

private:
    static constexpr float kUnscheduled = -1;

    void SpawnAndSchedule(float playerZ);
    void CreateCar(bool isBonus);
    bool IsSpent(const engine::SceneObject& car) const;

    std::vector<engine::Ref<engine::SceneObject>> opponents;
    float newVehicleDistance = kUnscheduled, newBonusDistance = kUnscheduled;
    bool started = false;
};
