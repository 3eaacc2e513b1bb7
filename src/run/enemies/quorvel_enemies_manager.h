#pragma once

#include <array>
#include <string>
#include <vector>

#include "run/enemies/police_behaviour.h"

/// Decides, by the distance driven, when the police and the news helicopter come, and asks the spawn manager for them.
/// It stands on the object tagged "GameplayManagers".
class QuorvelEnemiesManager : public engine::Component {
public:
    enum class EnemyType { Helicopter, PoliceSingle, PoliceTriple, RoadBlock };

    /// Goes with "ActivateBadGuy".
    struct EnemyData {
        ObjectType type = ObjectType::Police;
        PoliceBehaviour::EnterStyle enterStyle = PoliceBehaviour::EnterStyle::FromBehind;
        int quantity = 0;  ///< Police cars; 0 for the helicopter.
    };

    /// The range of metres from one encounter to the next.
    struct PoliceSpawnData {
        static void Describe(engine::TypeBuilder<PoliceSpawnData>& type);

        std::string id;
        float minSpawnDistance = 0, maxSpawnDistance = 0;
        float percentage = 0;
    };

    static void Describe(engine::TypeBuilder<QuorvelEnemiesManager>& type);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    bool isPoliceActive() const { return policeAlreadyActive > 0; }
    /// Police and road blocks are refused while police is in play.
    void SpawnEnemy(EnemyType type);
    /// Each draw uses up one of the run's count. With `resetGame` it is measured from the start, not from the car.
    void ComputeNextPoliceDistance(bool resetGame);
    void ComputeNextHelicopterDistance(bool resetGame);
    /// Whether the next checkpoint is further off than `minDistanceFromCheckpoint`.
    bool CheckpointCheck();

    /// For missions that need that enemy; call them after "OnStartGame".
    void ForcePoliceSpawn();
    void ForceHelicopterSpawn();
    void ResetAllForceParameters();
    /// Calls off a helicopter that has been announced.
    void ResetForRestart() { StopAllTasks(); }

    void OnStartGame();
    void OnGameover() { noPoliceBoostActivated = false; }
    void RestartEnemiesManager(bool);
    void OnEndPoliceCar();
    /// What is driven between these two brings no enemy nearer.
    void SaveDistancesForSpecialCar(float carZ) { initialPlayerDistance = carZ; }
    void RestoreDistancesForSpecialCar(float carZ);

    float minDistanceFromCheckpoint = -1;
    engine::Ref<GameEvent> createLiveNewsFlyer;
    /// The configuration fills the first two and the first three.
    std::vector<PoliceSpawnData> policeSpawnData, helicopterSpawnData;
    float minRoadBlockCarDistance = 60, maxRoadBlockCarDistance = 100;  ///< Metres between two blocked lanes.
    float nextPoliceDistance = -1, nextHelicopterDistance = -1;         ///< Nothing is due unless above 0.
    float spawnPolicePercentage = 100;                                  ///< Of runs.
    bool noPoliceBoostActivated = false;
    bool forcePoliceSpawn = false;  ///< Every encounter has three cars.
    float helicopterMultiplier = 1, policeMultiplier = 1;

private:
    void InitializeEnemiesList();
    bool IsPlayerOutOfReach();
    void ScheduleHelicopter(float distance);
    void SchedulePolice(float distance);
    void StartRoadBlock();
    void ContinueRoadBlock();
    void BlockLane();
    void SendPolice(PoliceBehaviour::EnterStyle style, int cars);
    void AnnounceHelicopter();
    engine::Task DelayedHelicopter();

    engine::Ref<QuorvelGameplay> gameplayManager;
    engine::Ref<QuorvelSpawnManager> spawnManager;
    PlayerCarLink playerKin;

    std::vector<ObjectType> enemiesList{ObjectType::Police};
    std::size_t nextEnemyIdx = 0;
    bool spawningActive = true;
    int policeConfigurationIndex = 1, helicopterConfigurationIndex = 1;  ///< From 1.
    int policeCount = -1, helicopterCount = -1;                          ///< Draws left.
    int policeAlreadyActive = 0;
    float minHelicopterSpawnDistance = 0, maxHelicopterSpawnDistance = 0;
    float initialPlayerDistance = 0;

    std::array<int, 5> roadBlockLanes{0, 1, 2, 3, 4};
    std::size_t roadBlockLaneIndex = 0;
    float roadBlockLaneDistance = -1;  ///< The car's z when the last lane was blocked; negative with no road block.
    float nextRoadWorkCarDistance = -1;
};
