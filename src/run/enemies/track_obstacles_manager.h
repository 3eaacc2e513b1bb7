#pragma once

#include "data/object_type.h"
#include "engine/scene/component.h"
#include "run/player_car_link.h"

class QuorvelEnvironment;
class QuorvelGameplay;
class QuorvelSpawnManager;

/// Schedules New York's road works and the USA's central mud strip, and has the spawn manager lay them piece by piece
/// ahead of the car. It stands on the object tagged "GameplayManagers".
class TrackObstaclesManager : public engine::Component {
public:
    /// Goes with "SpawnSingleObstacle".
    struct SpawnObstacleData {
        ObjectType obstaclesType = ObjectType::None;
        int selectedLane = 0;
        float zOffset = 0;  ///< Metres beyond the usual spawn distance.
    };

    static void Describe(engine::TypeBuilder<TrackObstaclesManager>& type);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    /// The scene wires this to the start of a run.
    void RaceStarted();
    /// Each ends the running stretch at once and schedules the next.
    void StopRoadWorks();
    void StopGuardRail();
    /// The lane that is closed now, or -1.
    int RoadWorksLane() const { return roadWorksLane; }

    /// Ranges in metres, from the configuration.
    float roadWorksMinLenght = 0, roadWorksMaxLenght = 0;
    float roadWorksMinDistance = 0, roadWorksMaxDistance = 0;
    float guardRailMinLenght = 0, guardRailMaxLenght = 0;
    float guardRailHoleMinDistance = 0, guardRailHoleMaxDistance = 0;
    /// Metres from piece to piece.
    float roadWorksObstaclesFixedDistance = 14;
    float roadGuardRailFixedDistance = 49;

private:
    float CarZ();
    bool IsStretchDue(float z) const;
    bool IsPieceDue(float z) const { return nextObstacleDistance > 0 && z > nextObstacleDistance; }
    void UpdateRoadWorks(float z);
    void StartRoadWorks(float z);
    void PlaceRoadWorksPiece(float z);
    void UpdateMud(float z);
    void StartMud(float z);
    void Lay(ObjectType piece, float zOffset = 0);
    void EndStretch();

    engine::Ref<QuorvelSpawnManager> spawnManager;
    engine::Ref<QuorvelGameplay> gameplayManager;
    engine::Ref<QuorvelEnvironment> environmentManager;
    PlayerCarLink playerKin;

    // These three are values of the car's z.
    float nextRoadWorksDistance = 0;
    float nextObstacleDistance = -1;
    float roadWorksEndDistance = -1;  ///< Negative while no stretch runs.
    int roadWorksLane = -1;
    int firstTwoBigCoinCounter = 0;
};
