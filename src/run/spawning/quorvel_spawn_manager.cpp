// The course of a run, the schedule, and recycling.

#include "run/spawning/quorvel_spawn_manager.h"

#include <algorithm>

#include "core/time/time_manager.h"
#include "data/config/quorvel_data_loader.h"
#include "engine/engine.h"
#include "engine/physics/body.h"
#include "progression/economy/special_vehicle_stats.h"
#include "run/control/control_support.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/ui_shared_data.h"
#include "run/enemies/quorvel_enemies_manager.h"
#include "run/enemies/track_obstacles_manager.h"
#include "run/pickups/bonus_behaviour.h"
#include "run/spawning/opponent_kinematics.h"
#include "run/spawning/quorvel_objects_pool.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/special/helicopter_area_behaviour.h"

ENGINE_TYPE(QuorvelSpawnManager);

using engine::Ref;
using engine::SceneObject;

namespace {

constexpr int kAfterThePlayer = 10;  // A script order.
constexpr float kUnscheduled = SpawnableObjectClass::kUnscheduled;
constexpr std::array kDistanceKeys{"start_min_spawn_distance", "start_max_spawn_distance", "end_min_spawn_distance",
                                   "end_max_spawn_distance"};

/// The stretch that stays empty at the start of a run, and after a save-me.
constexpr float kBreathingSpace = 80;
// HasRoomToSpawn wants strictly more than this since the last spawn.
constexpr float kLeastSpawnSpacing = 15;
/// The last car must have come this near before anything follows it.
constexpr float kHorizonClearAt = 195;
constexpr float kTruckComingRange = 80;
// Start value of the search in SpawnDueEntries, where a lower number wins. An entry with a
// priority of 999 or more is never picked on priority.
constexpr int kWorstPriority = 999;
constexpr int kCoinsInRow = 5;
constexpr float kCoinSpacing = 5;

constexpr float kRecyclePeriodSeconds = 0.01f;
// With the period above, a pass runs at most once per frame. At 60 frames a second each frame
// makes a pass, so a list of 30 objects takes 8 frames to go through.
constexpr std::size_t kExaminedPerPass = 4;
// Traffic has its own limits behind and ahead of the player; other kinds without police behaviour
// use objectDistanceForRemoving.
constexpr float kTrafficRemovedBehind = 8, kTrafficRemovedAhead = 250, kRemovedAbove = 10;

/// A node may leave the list in its own step.
template <class T>
void StepEach(const Qel::Core::IntrusiveList<T>& list) {
    for (Ref<T> node = list.Head(); node;) {
        // Read before the step, because a node that unlinks itself would no longer lead to the
        // rest of the list.
        const Ref<T> next = node->next;
        node->MyFixedUpdate();
        node = next;
    }
}

// Fills the array in the order of kDistanceKeys, which has to match the indices used by
// DistancesOf and SetDistances. With the prefix "max_" the first key read is
// "max_start_min_spawn_distance".
template <class Read>
std::array<float, 4> ReadDistances(const std::string& keyPrefix, Read read) {
    std::array<float, 4> distances{};
    std::ranges::transform(kDistanceKeys, distances.begin(), [&](const char* key) { return read(keyPrefix + key); });
    return distances;
}

// Kinds that stay on the road when PlayerIsResurrected clears it: gates, road works with their
// guard rails, and bonuses.
bool SurvivesSaveMe(ObjectType type) {
    using enum ObjectType;
    return type == Checkpoint || type == RoadWork || type == StartGuardRail || type == CentralGuardRail ||
           type == EndGuardRail || QuorvelObjectsPool::IsABonus(type);
}

}  // namespace

// The registered strings are the names by which messages arrive. The pool's Send("TruckRemoved")
// to its owner is one of them, so a name here must change together with its senders.
void QuorvelSpawnManager::Describe(engine::TypeBuilder<QuorvelSpawnManager>& type) {
    using Self = QuorvelSpawnManager;
    type.ScriptOrder(kAfterThePlayer)
        .Field("player", &Self::player)
        .Field("objectsToSpawn", &Self::objectsToSpawn)
        .Field("specialVehiclesStats", &Self::specialVehiclesStats)
        .Field("objectDistanceForRemoving", &Self::objectDistanceForRemoving)
        .Method("OnStartGame", &Self::OnStartGame)
        .Method("RaceStarted", &Self::RaceStarted)
        .Method("OnGameover", &Self::OnGameover)
        .Method("OnChangePlayerCar", &Self::OnChangePlayerCar)
        .Method("PlayerIsResurrected", &Self::PlayerIsResurrected)
        .Method("OnChangeVehicleSpawnData", &Self::OnChangeVehicleSpawnData)
        .Method("SaveDistancesForSpecialCar", &Self::SaveDistancesForSpecialCar)
        .Method("RestoreDistancesForSpecialCar", &Self::RestoreDistancesForSpecialCar)
        .Method("ForceSpawn", &Self::ForceSpawn)
        .Method("ActivateNextPoliceCar", &Self::ActivateNextPoliceCar)
        .Method("ActivateBlockRoad", &Self::ActivateBlockRoad)
        .Method("OnTutorialChange", &Self::OnTutorialChange)
        .Method("AvoidLaneForRoadWork", &Self::AvoidLaneForRoadWork)
        .Method("OnTankActivated", &Self::OnTankActivated)
        .Method("TruckRemoved", &Self::TruckRemoved)
        .Method("MoreTrucksActivated", &Self::MoreTrucksActivated)
        .Method("MoreTrucksDectivated", &Self::MoreTrucksDectivated)
        .Method("OnTankShot", &Self::OnTankShot)
        .Method("OnPauseChangeLaneUpdate", &Self::OnPauseChangeLaneUpdate);
    // The message carries one struct, while the method takes separate arguments; the enter style
    // shrinks to whether the enemy comes from the front.
    type.Method("ActivateBadGuy", [](Self& self, const QuorvelEnemiesManager::EnemyData& enemy) {
        self.ActivateBadGuy(enemy.type, enemy.enterStyle == PoliceBehaviour::EnterStyle::FromFront, enemy.quantity);
    });
    type.Method("SpawnSingleObstacle", [](Self& self, const TrackObstaclesManager::SpawnObstacleData& obstacle) {
        self.SpawnSingleObstacle(obstacle.obstaclesType, obstacle.selectedLane, obstacle.zOffset);
    });
}

bool QuorvelSpawnManager::IsABonus(ObjectType type) {
    return QuorvelObjectsPool::IsABonus(type);
}

// The object must carry a SpawnableObjectType, as the component is dereferenced unchecked.
ObjectType QuorvelSpawnManager::TypeOf(const SceneObject& spawned) {
    return spawned.GetComponent<SpawnableObjectType>()->type;
}

QuorvelSpawnManager::Distances QuorvelSpawnManager::DistancesOf(const SpawnableObjectClass& entry) {
    return {entry.startMinSpawnDistance, entry.startMaxSpawnDistance, entry.endMinSpawnDistance,
            entry.endMaxSpawnDistance};
}

void QuorvelSpawnManager::SetDistances(SpawnableObjectClass& entry, const Distances& distances) {
    entry.startMinSpawnDistance = distances[0];
    entry.startMaxSpawnDistance = distances[1];
    entry.endMinSpawnDistance = distances[2];
    entry.endMaxSpawnDistance = distances[3];
}

// Needs a player. OnPhysicsStep and OnFrame check for one before they reach the code that calls
// this.
engine::Vec3 QuorvelSpawnManager::PlayerPosition() const {
    return player->Owner().Position();
}

SpawnableObjectClass* QuorvelSpawnManager::TrafficEntry() {
    const auto found = std::ranges::find(objectsToSpawn, ObjectType::TrafficVehicle, &SpawnableObjectClass::type);
    return found == objectsToSpawn.end() ? nullptr : &*found;
}

// The course of a run

void QuorvelSpawnManager::OnCreate() {
    gameplayManager = QuorvelGameplay::Instance();
    environmentManager = GetComponent<QuorvelEnvironment>();
    trackObstaclesManager = GetComponent<TrackObstaclesManager>();
    // Has to be read before UpdateTrafficDataByPlayerLevel, which writes it into the checkpoint
    // entry.
    checkpointDistance = QuorvelDataLoader::Instance()->GetCheckpointDistance();
    UpdateTrafficDataByPlayerLevel();
}

void QuorvelSpawnManager::OnFirstFrame() {
    ResetAvailableSpecialVehicles();
}

void QuorvelSpawnManager::OnDestroy() {
    enabledOpponents.Clear();
    enabledBonuses.Clear();
}

// Loads the starting distances, the limits and the steps for traffic, then writes fresh distances
// into the checkpoint, traffic and bonus entries. Other kinds, trucks among them, keep the
// distances they have. OnChangeVehicleSpawnData later moves traffic from the starting values
// towards the limits.
void QuorvelSpawnManager::UpdateTrafficDataByPlayerLevel() {
    const QuorvelDataLoader& data = *QuorvelDataLoader::Instance();
    const auto readTraffic = [&](std::string_view group, const std::string& keyPrefix) {
        return ReadDistances(keyPrefix, [&](const std::string& key) { return data.GetTrafficData(group, key); });
    };
    backupTrafficValues = readTraffic("init", "");
    trafficLimits = readTraffic("limit", "max_");
    trafficDecrements = readTraffic("increment", "delta_");

    for (SpawnableObjectClass& entry : objectsToSpawn) {
        if (entry.type == ObjectType::Checkpoint) {
            const auto gap = static_cast<float>(checkpointDistance);
            // All four are equal because the gates stand at a fixed spacing; GapOf reads the third
            // of them.
            SetDistances(entry, {gap, gap, gap, gap});
        } else if (entry.type == ObjectType::TrafficVehicle) {
            SetDistances(entry, backupTrafficValues);
        } else if (IsABonus(entry.type)) {
            const std::string kind = engine::EnumName(entry.type);
            SetDistances(entry,
                         ReadDistances("", [&](const std::string& key) { return data.GetPowerUpsData(kind, key); }));
        }
    }
}

void QuorvelSpawnManager::RestartTraffic() {
    // Poses as a spawn at 80, so with the least spacing of 15 the first real one needs a distance
    // beyond 95. Clearing lastOpponentSpawn lifts the horizon test, which would otherwise measure
    // against a car of the previous run.
    lastPositionSpawn = kBreathingSpace;
    lastOpponentSpawn = nullptr;
    if (SpawnableObjectClass* traffic = TrafficEntry()) {
        SetDistances(*traffic, backupTrafficValues);
        traffic->Reset();
    }
}

void QuorvelSpawnManager::OnStartGame() {
    engine::Log("#QuorvelSpawnManager# OnStartGame");
    started = true;
    scheduledAlongTheRoad = false;
    RestartTraffic();
    for (SpawnableObjectClass& entry : objectsToSpawn) entry.Reset();
    // Holds indices of entries that were due but not yet spawned; left in place, they would turn
    // up in the new run.
    wantToSpawn.clear();
    freeLanes.fill(kLaneOpen);
    nextTruckLane = road::kNoLane;
    ResetAvailableSpecialVehicles();
}

// Resets only the traffic and truck entries. Bonuses and checkpoints keep the schedule they have
// had since OnStartGame, though their distances are read anew.
void QuorvelSpawnManager::RaceStarted() {
    engine::Log("#QuorvelSpawnManager# RaceStarted");
    firstSpecialVehicleInSession = true;
    UpdateTrafficDataByPlayerLevel();
    RestartTraffic();
    for (SpawnableObjectClass& entry : objectsToSpawn) {
        if (QuorvelObjectsPool::IsATruck(entry.type)) entry.Reset();
    }
}

void QuorvelSpawnManager::OnGameover() {
    engine::Log("#QuorvelSpawnManager# OnGameOver");
    // Ends scheduling in OnPhysicsStep, which still steps the enabled opponents and bonuses.
    started = false;
    StopAllTasks();  // A road block that is still to go up.
    DestroyAllObjects();
}

void QuorvelSpawnManager::OnChangePlayerCar() {
    // With no tagged car the old reference stays. If the car has no PlayerKinematics, `player`
    // becomes null and OnPhysicsStep tries again on its next step.
    if (const Ref<SceneObject> car = engine::FindWithTag("Player")) player = car->GetComponent<PlayerKinematics>();
}

void QuorvelSpawnManager::PlayerIsResurrected() {
    engine::Log("#QuorvelSpawnManager# PlayerIsResurrected");
    // Moves the last spawn forward: after one at 500 it counts as 580, and the next has to wait
    // until the distance passes 595. Checkpoints skip that test and still appear.
    lastPositionSpawn += kBreathingSpace;
    QuorvelObjectsPool::Instance()->NotifyDestroyingExplosion(nullptr);
    // Runs backwards because Recycle erases the entry at `i`, which shifts those after it. Entries
    // whose object is gone are left for RecycleSome.
    for (std::size_t i = opponents.size(); i-- > 0;) {
        const Ref<SceneObject> object = opponents[i];
        if (!object || SurvivesSaveMe(TypeOf(*object))) continue;
        object->Send("DectivatePolice");
        Recycle(i);
    }
}

void QuorvelSpawnManager::OnChangeVehicleSpawnData() {
    SpawnableObjectClass* traffic = TrafficEntry();
    if (!traffic) return;
    Distances distances = DistancesOf(*traffic);
    for (std::size_t i = 0; i < distances.size(); ++i) {
        // Shortens the gap step by step, but never below its limit nor above its starting value.
        // With a start of 40, a step of 6 and a limit of 30, successive calls give 34, 30 and 30.
        distances[i] = engine::Clamp(distances[i] - trafficDecrements[i], trafficLimits[i], backupTrafficValues[i]);
    }
    SetDistances(*traffic, distances);
}

void QuorvelSpawnManager::RestoreDistancesForSpecialCar(float playerDistance) {
    for (SpawnableObjectClass& entry : objectsToSpawn) {
        if (!entry.avoidSpecialEvents || entry.NextSpawnObjectDistance() == kUnscheduled) continue;
        // Shifts the due distance by the length of the event, so that the remaining way is the
        // same as before it. An entry due at 700 when the event began at 600 is due at 1000 if the
        // event ends at 900, still 100 ahead. Entries that kept running through the event are not
        // touched.
        entry.SetNextSpawnObjectDistance(entry.NextSpawnObjectDistance() + playerDistance - initialPlayerDistance);
    }
}

// The schedule

void QuorvelSpawnManager::OnPhysicsStep() {
    StepEach(enabledOpponents);
    StepEach(enabledBonuses);
    if (!player) OnChangePlayerCar();
    if (!player) return;

    const Ref<QuorvelTutorialManager> tutorial = QuorvelTutorialManager::Instance();
    const bool inTutorial = run_control::IsTutorialActive();
    const float distance = inTutorial ? PlayerPosition().z : player->Distance();
    // True only on the first step after a tutorial. The conversion must come before any return
    // below, since the flag is already overwritten, and before the due distances are compared with
    // `distance`.
    if (std::exchange(scheduledAlongTheRoad, inTutorial) && !inTutorial) CarryScheduleOverToDistance();
    if (inTutorial) {
        StepTutorial(*tutorial);
        if (tutorial->AvoidSpawnTraffic()) return;
    } else {
        if (!gameplayManager->Gameplaystarted() && !player->PlayerIsStopping()) return;
        LookAheadForTruck(distance);
    }
    if (!started) return;
    ScheduleEntries(distance, inTutorial);
    SpawnDueEntries(distance);
}

// The lessons schedule by the car's place on the road, and the run after them by the distance that it has driven since
// the start. The two differ by where the start was, which is as far down the road as the car rolled on behind the
// menus: what the lessons scheduled and their last spawn would stand that much ahead, and the road run empty.
void QuorvelSpawnManager::CarryScheduleOverToDistance() {
    const float startZ = player->StartDistance().z;
    for (SpawnableObjectClass& entry : objectsToSpawn) {
        // The unscheduled mark is not a distance; shifted, it would pass for a real one. With the
        // start at 120, an entry due at 400 on the road becomes due at 280.
        if (entry.NextSpawnObjectDistance() != kUnscheduled) {
            entry.SetNextSpawnObjectDistance(entry.NextSpawnObjectDistance() - startZ);
        }
    }
    lastPositionSpawn -= startZ;
}

// Both ends are open: at a distance of 500 and a range of 80, a truck due at 500 or at 580 does
// not count, one due at 579 does.
bool QuorvelSpawnManager::IsTruckDueWithin(float range, float distance) const {
    return std::ranges::any_of(objectsToSpawn, [&](const SpawnableObjectClass& entry) {
        const float due = entry.NextSpawnObjectDistance();
        return QuorvelObjectsPool::IsATruck(entry.type) && due != kUnscheduled && due > distance &&
               due - distance < range;
    });
}

void QuorvelSpawnManager::LookAheadForTruck(float distance) {
    truckIsComing = IsTruckDueWithin(kTruckComingRange, distance);
    // The lane is chosen once and then held, so it does not jump about from step to step while the
    // truck draws near.
    if (truckIsComing && nextTruckLane == road::kNoLane) nextTruckLane = ChooseFreeLane(false, true);
}

// Queues the entries whose due distance has been reached and moves each on to its next one. An
// entry without a schedule only receives one here and is not queued. Nothing is spawned until
// SpawnDueEntries runs.
void QuorvelSpawnManager::ScheduleEntries(float distance, bool inTutorial) {
    const bool inTurbo = player->TurboOn();
    const bool inSpecialEvent = inTurbo || gameplayManager->IsSpecialCarActive();
    for (std::size_t i = 0; i < objectsToSpawn.size(); ++i) {
        SpawnableObjectClass& entry = objectsToSpawn[i];
        if (inTutorial && entry.type != ObjectType::TrafficVehicle) continue;
        // Leaves the due distance standing still during the event; RestoreDistancesForSpecialCar
        // moves it on afterwards.
        if (inSpecialEvent && entry.avoidSpecialEvents) continue;
        const bool scheduled = entry.NextSpawnObjectDistance() != kUnscheduled;
        if (scheduled && distance < entry.NextSpawnObjectDistance()) continue;

        // A turbo bonus during turbo, or a truck during a special event, loses its turn but is
        // still rescheduled, so it does not burst out the moment the event ends.
        const bool useless = (inTurbo && entry.type == ObjectType::BonusTurbo) ||
                             (inSpecialEvent && QuorvelObjectsPool::IsATruck(entry.type));
        if (scheduled && !useless) wantToSpawn.push_back(i);
        Reschedule(entry, distance);
    }
}

void QuorvelSpawnManager::Reschedule(SpawnableObjectClass& entry, float distance) {
    const bool isCheckpoint = entry.type == ObjectType::Checkpoint;
    float from = entry.NextSpawnObjectDistance();
    if (isCheckpoint && from == kUnscheduled) {
        // The first gate itself is to stand one gap away, so it is due a horizon earlier.
        from = distance - road::kSpawnHorizon;
        // The HUD counts from the start, but after a tutorial the gates begin later.
        if (const auto shown = UISharedData::Find()) {
            shown->SetMaxCheckpointDistance(engine::TruncateToInt(distance) + checkpointDistance);
        }
    }
    // Counts on from the previous due distance and not from the current one, so overshoot does not
    // add up: an entry due at 300 with a gap of 50 is next due at 350, even if the step that
    // noticed it was at 301.
    entry.SetNextSpawnObjectDistance(from + GapOf(entry));
    if (isCheckpoint) nextCheckpointPosition = entry.NextSpawnObjectDistance();
}

// Only the end minimum sets the gap. A multiplier of 2 doubles the gap and so halves how often
// that kind comes up; traffic and TruckTurbo each have their own.
float QuorvelSpawnManager::GapOf(const SpawnableObjectClass& entry) const {
    switch (entry.type) {
        case ObjectType::TrafficVehicle: return entry.endMinSpawnDistance * turboTrafficMultiplier;
        case ObjectType::TruckTurbo: return entry.endMinSpawnDistance * helicopterMultiplier;
        default: return entry.endMinSpawnDistance;
    }
}

// Needs both enough way driven since the last spawn and a last car that is no longer far ahead.
// After a spawn at 600 a distance of 615 is still refused, and beyond it the car must be less than
// 195 ahead of the player.
bool QuorvelSpawnManager::HasRoomToSpawn(float distance) const {
    if (distance - lastPositionSpawn <= kLeastSpawnSpacing) return false;
    return !lastOpponentSpawn || lastOpponentSpawn->Owner().Position().z - PlayerPosition().z < kHorizonClearAt;
}

// Spawns at most one ordinary entry per step, plus a checkpoint. An entry with alwaysSpawn beats
// every priority, and if several are due the last in the queue is taken. Those not chosen are
// dropped and wait for their next due distance.
void QuorvelSpawnManager::SpawnDueEntries(float distance) {
    std::optional<std::size_t> checkpoint, insistent, best;
    int bestPriority = kWorstPriority;
    for (const std::size_t index : wantToSpawn) {
        const SpawnableObjectClass& entry = objectsToSpawn[index];
        if (entry.type == ObjectType::Checkpoint) {
            checkpoint = index;
        } else if (entry.alwaysSpawn) {
            // The strict comparison keeps the first of equals: with priorities 5, 2 and 2 the
            // second entry wins.
            insistent = index;
        } else if (entry.priority < bestPriority) {
            best = index;
            bestPriority = entry.priority;
        }
    }
    // Emptied before the choice is made, so that an insistent entry put back below survives into
    // the next step.
    wantToSpawn.clear();

    const std::optional<std::size_t> chosen = insistent ? insistent : best;
    if (chosen && HasRoomToSpawn(distance)) {
        const SpawnableObjectClass& entry = objectsToSpawn[*chosen];
        lastOpponentSpawn =
            entry.type == ObjectType::BonusMoney ? SpawnObject(entry, kCoinsInRow, kCoinSpacing) : SpawnObject(entry);
        lastPositionSpawn = distance;
    } else if (insistent) {
        // Without room, only an insistent entry is kept for another try.
        wantToSpawn.push_back(*insistent);
    }
    // Ignores the room test and leaves lastPositionSpawn alone, so gates neither wait for traffic
    // nor hold it up.
    if (checkpoint) SpawnObject(objectsToSpawn[*checkpoint]);
}

// Recycling

void QuorvelSpawnManager::OnFrame() {
    if (const Ref<QuorvelTutorialManager> tutorial = QuorvelTutorialManager::Instance()) {
        tutorial->UpdateSkippableTutorialTimer();
    }
    const float dt = TimeManager::Master().DeltaTime();
    updateTimer -= dt;
    if (updateTimer < 0) {
        updateTimer = kRecyclePeriodSeconds;
        if (player) RecycleSome();
    }
    for (float& closedSeconds : freeLanes) {
        // Counts down until the value falls below zero and then leaves it there.
        if (closedSeconds >= 0) closedSeconds -= dt;
    }
}

// Examines a few objects per pass and goes on from carCounter next time, which spreads the work
// over frames. The size is read anew on every turn because Recycle shortens the list. After a
// removal the following object slides into this index and is looked at in the next round.
void QuorvelSpawnManager::RecycleSome() {
    const std::size_t end = carCounter + kExaminedPerPass;
    for (; carCounter < std::min(end, opponents.size()); ++carCounter) {
        const Ref<SceneObject> object = opponents[carCounter];
        if (object && !IsSpent(*object)) continue;
        if (object) object->Send("DectivatePolice");
        Recycle(carCounter);
    }
    if (carCounter >= opponents.size()) carCounter = 0;
}

// The order of the tests matters: a turbo bonus goes during turbo wherever it is, an object
// without a Body then stays whatever its position, and police decide for themselves before the
// distance rules apply.
bool QuorvelSpawnManager::IsSpent(const SceneObject& object) const {
    const ObjectType type = TypeOf(object);
    if (type == ObjectType::BonusTurbo && player->TurboOn()) return true;
    if (!object.GetComponent<engine::Body>()) return false;
    if (object.Position().y > kRemovedAbove) return true;
    if (const auto police = object.GetComponent<PoliceBehaviour>()) return police->CanBeDestroyed();

    const float ahead = object.Position().z - PlayerPosition().z;
    if (type != ObjectType::TrafficVehicle) return -ahead > static_cast<float>(objectDistanceForRemoving);
    // A car at 500 with the player at 510 is 10 behind, more than 8, and goes. Other kinds may
    // have a longer way to fall back.
    if (-ahead > kTrafficRemovedBehind) return true;
    // The opening traffic starts beyond the horizon, so nothing counts as run away until the player is there.
    return ahead >= kTrafficRemovedAhead && player->Distance() > road::kSpawnHorizon &&
           object.GetComponent<OpponentKinematics>()->MinDistanceFromFromPlayer() > 0;
}

void QuorvelSpawnManager::Recycle(std::size_t index) {
    const Ref<SceneObject> object = opponents[index];
    opponents.erase(opponents.begin() + static_cast<std::ptrdiff_t>(index));
    if (!object) return;
    QuorvelObjectsPool& pool = *QuorvelObjectsPool::Instance();
    // Effects must come off before the object is shelved. Otherwise they would be switched off
    // along with it as its children, while their own pool went on counting them as used.
    pool.NotifyDestroyingExplosion(object);
    pool.NotifyDestroyingParent(object, TypeOf(*object));
}

void QuorvelSpawnManager::DestroyAllObjects() {
    QuorvelObjectsPool::Instance()->NotifyDestroyingExplosion(nullptr);
    while (!opponents.empty()) Recycle(opponents.size() - 1);
    isTruckOnScreen = 0;  // Trucks that went with their pool were never counted out.
    RecallHelicopter();
}

void QuorvelSpawnManager::RecallHelicopter() {
    // Emptying the member first means that a second call finds no helicopter to hand back. The
    // active flag below is cleared separately, even when there was none.
    if (const Ref<SceneObject> helicopter = std::exchange(helicopterOpponent, nullptr)) {
        if (const auto area = helicopter->GetComponent<HelicopterAreaBehaviour>()) area->StopShooting();
        QuorvelObjectsPool::Instance()->NotifyDestroyingParent(helicopter, ObjectType::Helicopter);
    }
    if (gameplayManager->IsHelicopterActive()) gameplayManager->SetIsHelicopterActive(false);
}
