#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/collections/intrusive_list.h"
#include "data/truck_types.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "run/spawning/quorvel_utils.h"
#include "run/spawning/road.h"
#include "run/spawning/spawnable_object.h"

class BonusBehaviour;
class OpponentKinematics;
class PlayerKinematics;
class QuorvelGameplay;
class SpecialVehicleStats;
class TrackObstaclesManager;

/// Fills the road ahead of the player from the pools, and clears it behind. It sits on the object tagged
/// "GameplayManagers". Each physics step it moves the traffic, then the pickups, and then spawns what is due.
class QuorvelSpawnManager : public engine::Component {
public:
    using Objects = std::vector<engine::Ref<engine::SceneObject>>;

    static void Describe(engine::TypeBuilder<QuorvelSpawnManager>& type);

    static bool IsABonus(ObjectType type);
    template <class Items>
    static void Shuffle(Items& items) {
        QuorvelUtils::Shuffle(items);
    }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnDestroy() override;

    // The course of a run

    void OnStartGame();
    /// For content to call as the race begins.
    void RaceStarted();
    void OnGameover();
    void OnChangePlayerCar();
    /// Clears the road of vehicles and road blocks after a save-me.
    void PlayerIsResurrected();
    /// Makes the traffic denser, at each checkpoint.
    void OnChangeVehicleSpawnData();
    void UpdateTrafficDataByPlayerLevel();
    void DestroyAllObjects();
    /// Between these two, the entries that avoid special events stand still.
    void SaveDistancesForSpecialCar(float playerDistance) { initialPlayerDistance = playerDistance; }
    void RestoreDistancesForSpecialCar(float playerDistance);

    /// A factor on the gap between traffic cars.
    float TurboTrafficMultiplier() const { return turboTrafficMultiplier; }
    void SetTurboTrafficMultiplier(float multiplier) { turboTrafficMultiplier = multiplier; }
    /// The player's distance at which the next checkpoint appears on the horizon.
    float NextCheckpointPosition() const { return nextCheckpointPosition; }
    /// What has been spawned, oldest first. One that went back to the pool by itself may linger, inactive.
    const Objects& ActiveOpponents() const { return opponents; }

    // Spawning

    /// A row on the horizon, in a free lane unless one is forced. Gives the last object's car, if it is one.
    engine::Ref<OpponentKinematics> SpawnObject(const SpawnableObjectClass& entry, int quantity = 1,
                                                float distanceBetween = 0, int forceLane = road::kNoLane,
                                                engine::Vec3 positionOffset = {});
    /// `startDistance` counts from the horizon.
    void SpawnTrafficRandomly(float startDistance, int quantity, int distanceBetween);
    /// A transform truck now, if a lane is reserved for one.
    void ForceSpawn();
    /// Police cars or the helicopter. As a message, it takes a `QuorvelEnemiesManager::EnemyData`.
    void ActivateBadGuy(ObjectType type, bool fromFront, int quantity);
    void ActivateNextPoliceCar(int lastPoliceIndex);
    /// As a message, it takes a `TrackObstaclesManager::SpawnObstacleData`.
    void SpawnSingleObstacle(ObjectType type, int lane, float zOffset);
    /// Closes the lane at once, and puts up the block when the lane has had time to empty.
    engine::Task ActivateBlockRoad(int lane);
    void OnTutorialChange(QuorvelTutorialManager::TutorialType step);

    // Lanes

    /// Not taken by a coming truck, by road works or by the tank.
    bool LaneIsFree(int lane) const;
    /// Any open lane, or -1. A bad guy never gets the player's, and nobody else that of a truck due shortly.
    int ChooseFreeLane(bool isBadGuy, bool isTruck) const;
    void AvoidLaneForRoadWork(int lane);
    /// Keeps the middle lane clear for the tank.
    void OnTankActivated(bool active);

    // Trucks

    /// The lane reserved for the next truck, or -1.
    int TruckLane() const { return nextTruckLane; }
    bool TruckWillSpawnShortly() const;
    bool TruckWillSpawnShortlyHere(int lane) const { return lane == nextTruckLane && TruckWillSpawnShortly(); }
    /// How many are on the road.
    int IsTruckOnScreen() const { return isTruckOnScreen; }
    void SetIsTruckOnScreen(int count) { isTruckOnScreen = count; }
    void TruckRemoved() { --isTruckOnScreen; }
    std::vector<int> GetLanesOccuppiedByTrucks() const;
    /// Scales the distances between turbo trucks, until the next is called.
    void MoreTrucksActivated(float multiplier);
    void MoreTrucksDectivated();

    // Special vehicles

    /// Deals the unlocked vehicles like a pack of cards, unless one is favoured. The bigfoot when none is unlocked.
    TruckCargo GetNextSpecialVehicles();
    void ResetAvailableSpecialVehicles();
    void MoreSpecialVehiclesActivated(TruckCargo carId) { moreSpecialVehicle = carId; }
    void ResetSpecialVehiclesActivated() { moreSpecialVehicle = TruckCargo::None; }
    /// Destroys the oldest car within that range on one side of the middle lane. False when there is none.
    bool ShotNearestTrafficVehicle(bool shotRight, float minShotDistance, float maxShotDistance);

    // These two pass a broadcast on to the traffic, which is outside the level root.
    void OnTankShot(bool rightDirection);
    void OnPauseChangeLaneUpdate();

    engine::Ref<PlayerKinematics> player;
    /// The schedule. The configuration sets the distances of checkpoints, pickups and traffic.
    std::vector<SpawnableObjectClass> objectsToSpawn;
    std::vector<engine::Ref<SpecialVehicleStats>> specialVehiclesStats;
    int objectDistanceForRemoving = 30;  ///< Behind the player, for all but traffic.
    int checkpointDistance = 1000;       ///< From the configuration.
    /// Set as a race begins, and cleared by its first transform truck.
    bool firstSpecialVehicleInSession = true;

    /// The enabled cars and pickups, which add and remove themselves.
    Qel::Core::IntrusiveList<OpponentKinematics> enabledOpponents;
    Qel::Core::IntrusiveList<BonusBehaviour> enabledBonuses;

private:
    /// An entry's start minimum, start maximum, end minimum and end maximum.
    using Distances = std::array<float, 4>;
    using TrafficDirection = QuorvelEnvironment::TrafficDirectionConfiguration;

    static constexpr float kLaneOpen = -1;

    static Distances DistancesOf(const SpawnableObjectClass& entry);
    static void SetDistances(SpawnableObjectClass& entry, const Distances& distances);
    static ObjectType TypeOf(const engine::SceneObject& spawned);
    engine::Vec3 PlayerPosition() const;
    SpawnableObjectClass* TrafficEntry();
    void RestartTraffic();

    void StepTutorial(QuorvelTutorialManager& tutorial);
    void SpawnTutorialTrucks(QuorvelTutorialManager& tutorial);
    void StageTutorialSlipstream();
    void CarryScheduleOverToDistance();
    void LookAheadForTruck(float distance);
    bool IsTruckDueWithin(float range, float distance) const;
    void ScheduleEntries(float distance, bool inTutorial);
    void Reschedule(SpawnableObjectClass& entry, float distance);
    float GapOf(const SpawnableObjectClass& entry) const;
    bool HasRoomToSpawn(float distance) const;
    void SpawnDueEntries(float distance);

    int LaneFor(ObjectType type) const;
    engine::Ref<engine::SceneObject> Place(ObjectType type, engine::Vec3 position, float yawDegrees = 0);
    void PutInLane(engine::SceneObject& object, ObjectType type, int lane);
    void Track(engine::SceneObject& object);
    void CloseLane(int lane, float seconds);
    void ReleaseHelicopter();
    void ReleasePolice(ObjectType type, bool fromFront, int quantity);
    void LaunchBadGuy(engine::SceneObject& badGuy) const;
    void SendToTraffic(engine::Name message, const engine::Value& argument = {}) const;
    void ScaleTurboTrucks(float factor);
    TruckCargo DealSpecialVehicle();
    TruckCargo DrawFavouredVehicle() const;

    void RecycleSome();
    bool IsSpent(const engine::SceneObject& object) const;
    void Recycle(std::size_t index);
    void RecallHelicopter();

    engine::Ref<QuorvelGameplay> gameplayManager;
    engine::Ref<QuorvelEnvironment> environmentManager;
    engine::Ref<TrackObstaclesManager> trackObstaclesManager;

    bool started = false;
    Objects opponents;
    engine::Ref<engine::SceneObject> helicopterOpponent;
    std::vector<std::size_t> wantToSpawn;  ///< The entries of the schedule that are due.
    /// The seconds for which each lane stays closed to new spawns.
    std::array<float, road::kLaneCount> freeLanes{kLaneOpen, kLaneOpen, kLaneOpen, kLaneOpen, kLaneOpen};
    float lastPositionSpawn = 0;
    bool scheduledAlongTheRoad = false;  ///< The last step scheduled by the car's place on the road, as lessons do.
    engine::Ref<OpponentKinematics> lastOpponentSpawn;
    float nextCheckpointPosition = SpawnableObjectClass::kUnscheduled;
    float initialPlayerDistance = 0;

    /// The traffic's distances start at the first, and shrink by the second down to the third.
    Distances backupTrafficValues{}, trafficDecrements{}, trafficLimits{};
    float turboTrafficMultiplier = 1;
    std::optional<TrafficDirection> backupLanesConfig;  ///< Held while the tank's layout is in force.

    int nextTruckLane = road::kNoLane;
    bool truckIsComing = false;
    int isTruckOnScreen = 0;
    bool moreTrucks = false;
    float currentTruckMultiplier = 1, helicopterMultiplier = 1;

    std::vector<TruckCargo> availableSpecialVehicles;
    TruckCargo lastSpecialVehiclesSpawned = TruckCargo::None;
    TruckCargo moreSpecialVehicle = TruckCargo::None;

    float updateTimer = 0.1f;    ///< Seconds to the next recycling pass,
    std::size_t carCounter = 0;  ///< and where in `opponents` it starts.
};
