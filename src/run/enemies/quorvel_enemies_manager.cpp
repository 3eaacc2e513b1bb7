/*
 * Schedules a run's police and helicopter encounters by the distance the car has driven. OnCreate
 * loads ranges and chances, OnStartGame picks configurations and draws the first distances, and
 * OnFrame compares those with the car's distance. Passing one normally uses up a draw, sets the
 * next distance and goes through SpawnEnemy, which has the enemy broadcast from the level root. A
 * schedule ends when its count has run down to 0, and its distance then becomes -1. Road blocks
 * run apart from this: SpawnEnemy starts one, and OnFrame adds its further lanes by the car's z.
 */
#include "run/enemies/quorvel_enemies_manager.h"

#include "core/level/level_root.h"
#include "core/objects/manager.h"
#include "core/util/core_utils.h"
#include "data/config/quorvel_data_loader.h"
#include "engine/engine.h"
#include "run/control/control_support.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "services/sound/quorvel_sounds.h"
#include "vehicles/player/player_kinematics.h"

ENGINE_TYPE(QuorvelEnemiesManager);
ENGINE_ENUM(QuorvelEnemiesManager::EnemyType, Helicopter, PoliceSingle, PoliceTriple, RoadBlock);

namespace {

using EnterStyle = PoliceBehaviour::EnterStyle;

constexpr std::array kPoliceEntries{"one", "three"};
constexpr std::array kHelicopterEntries{"one", "two", "three"};
constexpr std::size_t kTripleEntry = 1;
constexpr int kCarsInGroup = 3;
constexpr std::size_t kLanesInRoadBlock = 3;
constexpr float kClearMetresBeforePolice = 500;
constexpr float kJingleSeconds = 2.5f;

// A mission's counts include the first draw, which brings nobody.
constexpr int kMissionConfiguration = 2;
// The Force methods use up the first draw themselves, so 3 draws leave at most 2 police encounters
// and 6 leave at most 5 helicopters.
constexpr int kMissionPoliceDraws = 3, kMissionHelicopterDraws = 6;
// Being below 1, it shortens the gaps, for instance 1000 metres to 800, and also lets
// ScheduleHelicopter send a helicopter while police is near.
constexpr float kMissionDistanceMultiplier = 0.8f;

// The upper bound is exclusive, so the draw is 0 to 99: 100 percent always passes, 0 never does,
// and 30 passes for the values 0 to 29.
bool Chance(float percentage) {
    return static_cast<float>(engine::Random().Int(0, 100)) < percentage;
}

// Returns a position counted from 1, which the ComputeNext methods turn back into an index. The
// list must not be empty; the resize in OnCreate sees to that.
int PickFrom(const std::vector<QuorvelEnemiesManager::PoliceSpawnData>& entries) {
    return engine::Random().Int(0, static_cast<int>(entries.size())) + 1;
}

float MissionMultiplier(std::string_view name) {
    return QuorvelDataLoader::Instance()->GetMissionsModificationsData(name, kMissionDistanceMultiplier);
}

void Announce(engine::Name message, const engine::Value& argument) {
    LevelRoot::Instance()->Root().Broadcast(message, argument);
}

}  // namespace

void QuorvelEnemiesManager::PoliceSpawnData::Describe(engine::TypeBuilder<PoliceSpawnData>& type) {
    type.Field("id", &PoliceSpawnData::id)
        .Field("minSpawnDistance", &PoliceSpawnData::minSpawnDistance)
        .Field("maxSpawnDistance", &PoliceSpawnData::maxSpawnDistance)
        .Field("percentage", &PoliceSpawnData::percentage);
}

void QuorvelEnemiesManager::Describe(engine::TypeBuilder<QuorvelEnemiesManager>& type) {
    using Self = QuorvelEnemiesManager;
    type.Field("createLiveNewsFlyer", &Self::createLiveNewsFlyer)
        .Field("policeSpawnData", &Self::policeSpawnData)
        .Field("helicopterSpawnData", &Self::helicopterSpawnData)
        .Field("minRoadBlockCarDistance", &Self::minRoadBlockCarDistance)
        .Field("maxRoadBlockCarDistance", &Self::maxRoadBlockCarDistance)
        .Method("SpawnEnemy", &Self::SpawnEnemy)
        .Method("ForcePoliceSpawn", &Self::ForcePoliceSpawn)
        .Method("ForceHelicopterSpawn", &Self::ForceHelicopterSpawn)
        .Method("OnStartGame", &Self::OnStartGame)
        .Method("OnGameover", &Self::OnGameover)
        .Method("OnReset", &Self::ResetForRestart)
        .Method("RestartEnemiesManager", &Self::RestartEnemiesManager)
        .Method("OnEndPoliceCar", &Self::OnEndPoliceCar)
        .Method("SaveDistancesForSpecialCar", &Self::SaveDistancesForSpecialCar)
        .Method("RestoreDistancesForSpecialCar", &Self::RestoreDistancesForSpecialCar);
}

void QuorvelEnemiesManager::OnCreate() {
    const QuorvelDataLoader& data = *QuorvelDataLoader::Instance();
    minDistanceFromCheckpoint = static_cast<float>(data.GetEnemiesMinDistanceFromCheckpoint());
    spawnPolicePercentage = data.GetPoliceSpawnPercentage();

    // Grows the list to hold the entries read below but never shrinks it, so further rows keep
    // their values, and PickFrom can choose those as well.
    policeSpawnData.resize(std::max(policeSpawnData.size(), kPoliceEntries.size()));
    for (std::size_t i = 0; i < kPoliceEntries.size(); ++i) {
        const auto [least, most, percentage] = data.GetPoliceData(kPoliceEntries[i]);
        policeSpawnData[i] = {policeSpawnData[i].id, least, most, percentage};
    }
    helicopterSpawnData.resize(std::max(helicopterSpawnData.size(), kHelicopterEntries.size()));
    for (std::size_t i = 0; i < kHelicopterEntries.size(); ++i) {
        const auto [least, most] = data.GetHelicopterData(kHelicopterEntries[i]);
        helicopterSpawnData[i] = {helicopterSpawnData[i].id, least, most};
    }
}

void QuorvelEnemiesManager::OnFirstFrame() {
    const engine::SceneObject& managers = *FindGameplayManagers();
    gameplayManager = QuorvelGameplay::Instance();
    spawnManager = managers.GetComponent<QuorvelSpawnManager>();
    spawningActive = true;
    InitializeEnemiesList();
}

void QuorvelEnemiesManager::InitializeEnemiesList() {
    nextEnemyIdx = 0;
    Qel::Core::CoreUtils::Shuffle(enemiesList, engine::Random());
}

void QuorvelEnemiesManager::OnStartGame() {
    nextPoliceDistance = nextHelicopterDistance = -1;
    policeAlreadyActive = 0;
    roadBlockLaneDistance = -1;

    spawningActive = Chance(spawnPolicePercentage);
    if (spawningActive) {
        policeConfigurationIndex = PickFrom(policeSpawnData);
        // The draw below uses one up, so half of these runs meet no police.
        policeCount = engine::Random().Int(1, 3);
        ComputeNextPoliceDistance(true);
    }
    helicopterConfigurationIndex = PickFrom(helicopterSpawnData);
    // Configuration n allows at most n helicopters: 3 gives a count of 4, the draw below leaves 3,
    // and each spawn takes one until ScheduleHelicopter finds 0 and stops.
    helicopterCount = helicopterConfigurationIndex + 1;
    ComputeNextHelicopterDistance(true);
}

void QuorvelEnemiesManager::RestartEnemiesManager(bool) {
    if (IsEnabled()) spawningActive = true;
}

void QuorvelEnemiesManager::OnEndPoliceCar() {
    policeAlreadyActive = std::max(0, policeAlreadyActive - 1);
}

void QuorvelEnemiesManager::RestoreDistancesForSpecialCar(float carZ) {
    // Shifts a pending distance by what was driven since SaveDistancesForSpecialCar: saved at 1000
    // and restored at 1400, police due at 1500 moves to 1900. A schedule at -1 is left alone,
    // since adding to it would bring it back to life.
    const float driven = carZ - initialPlayerDistance;
    if (nextPoliceDistance > 0) nextPoliceDistance += driven;
    if (nextHelicopterDistance > 0) nextHelicopterDistance += driven;
}

// With an entry of 800 to 1200, a draw of 1000, a multiplier of 1 and the car at 3000 metres,
// police is due at 4000. With resetGame the car is not consulted at all, so the result is 1000.
void QuorvelEnemiesManager::ComputeNextPoliceDistance(bool resetGame) {
    const PoliceSpawnData& entry = policeSpawnData.at(policeConfigurationIndex - 1);
    const float gap = engine::Random().Float(entry.minSpawnDistance, entry.maxSpawnDistance) * policeMultiplier;
    --policeCount;
    nextPoliceDistance = (resetGame ? 0 : playerKin->Distance()) + gap;
}

void QuorvelEnemiesManager::ComputeNextHelicopterDistance(bool resetGame) {
    const PoliceSpawnData& entry = helicopterSpawnData.at(helicopterConfigurationIndex - 1);
    minHelicopterSpawnDistance = entry.minSpawnDistance * helicopterMultiplier;
    maxHelicopterSpawnDistance = entry.maxSpawnDistance * helicopterMultiplier;
    const float gap = engine::Random().Float(minHelicopterSpawnDistance, maxHelicopterSpawnDistance);
    --helicopterCount;
    nextHelicopterDistance = (resetGame ? 0 : playerKin->Distance()) + gap;
}

bool QuorvelEnemiesManager::CheckpointCheck() {
    return spawnManager->NextCheckpointPosition() - playerKin->Owner().Position().z > minDistanceFromCheckpoint;
}

// OnStartGame would overwrite the count and distance set here. A mission that wants both enemies
// has to call this before ForceHelicopterSpawn, because the last line cancels a pending
// helicopter.
void QuorvelEnemiesManager::ForcePoliceSpawn() {
    policeMultiplier = MissionMultiplier("police_distance_multiplier");
    forcePoliceSpawn = true;
    policeConfigurationIndex = kMissionConfiguration;
    policeCount = kMissionPoliceDraws;
    spawningActive = true;
    ComputeNextPoliceDistance(false);
    nextHelicopterDistance = -1;
}

void QuorvelEnemiesManager::ForceHelicopterSpawn() {
    helicopterMultiplier = MissionMultiplier("helicopter_distance_multiplier");
    helicopterConfigurationIndex = kMissionConfiguration;
    helicopterCount = kMissionHelicopterDraws;
    ComputeNextHelicopterDistance(false);
}

void QuorvelEnemiesManager::ResetAllForceParameters() {
    forcePoliceSpawn = false;
    helicopterMultiplier = policeMultiplier = 1;
}

void QuorvelEnemiesManager::OnFrame() {
    if (!gameplayManager->Gameplaystarted() || run_control::IsTutorialActive() || !playerKin.Find()) return;

    // While the player is out of reach the due distances stay put, so an encounter passed
    // meanwhile is handled on the first frame afterwards, unless RestoreDistancesForSpecialCar has
    // moved it. A road block that has begun goes on regardless.
    if (!IsPlayerOutOfReach()) {
        ScheduleHelicopter(playerKin->Distance());
        SchedulePolice(playerKin->Distance());
    }
    ContinueRoadBlock();
}

bool QuorvelEnemiesManager::IsPlayerOutOfReach() {
    const CarId vehicle = gameplayManager->CurrentSpecialCar();
    return playerKin->PlayerIsStopping() || playerKin->PlayerIsDead() || vehicle == CarId::Tank ||
           vehicle == CarId::Firetruck || vehicle == CarId::Ufo || vehicle == CarId::Plane;
}

void QuorvelEnemiesManager::ScheduleHelicopter(float distance) {
    if (nextHelicopterDistance <= 0 || distance <= nextHelicopterDistance) return;
    // "No police pending" counts as near too: after a run's last police, only a mission brings the helicopter.
    const bool policeNear = isPoliceActive() || nextPoliceDistance - distance < kClearMetresBeforePolice;
    // A mission's multiplier below 1 overrides nearness. Otherwise police due at 2400 with the car
    // at 2000 is 400 metres off, under the 500, and holds the helicopter back.
    const bool clear = !policeNear || helicopterMultiplier < 1;

    // When police is near, the helicopter is put off by half a freshly drawn gap without using up
    // a draw: 1000 drawn adds 500 metres. When just another helicopter is in the way, the distance
    // stays and the test repeats on the next frame.
    if (!clear || gameplayManager->IsHelicopterActive()) {
        if (!policeNear) return;
        nextHelicopterDistance += engine::Random().Float(minHelicopterSpawnDistance, maxHelicopterSpawnDistance) / 2;
    } else if (helicopterCount <= 0) {
        nextHelicopterDistance = -1;
    } else {
        ComputeNextHelicopterDistance(false);
        SpawnEnemy(EnemyType::Helicopter);
    }
}

void QuorvelEnemiesManager::SchedulePolice(float distance) {
    // The due distance is kept while a helicopter is active, so police that falls due in that time
    // comes after it.
    if (!spawningActive || gameplayManager->IsHelicopterActive()) return;
    if (nextPoliceDistance <= 0 || distance <= nextPoliceDistance) return;
    if (policeCount <= 0) {
        nextPoliceDistance = -1;
        return;
    }
    // This draw is spent even if SpawnEnemy then refuses the police, because earlier cars are
    // still active or noPoliceBoostActivated is set.
    ComputeNextPoliceDistance(false);
    const bool group = Chance(policeSpawnData[kTripleEntry].percentage) || forcePoliceSpawn;
    SpawnEnemy(group ? EnemyType::PoliceTriple : EnemyType::PoliceSingle);
}

void QuorvelEnemiesManager::SpawnEnemy(EnemyType type) {
    // The boost blocks police cars and road blocks alike while the list's current entry is Police;
    // a helicopter still gets through.
    const bool dropped = noPoliceBoostActivated && enemiesList[nextEnemyIdx] == ObjectType::Police;
    if (type == EnemyType::Helicopter) {
        AnnounceHelicopter();
    } else if (!isPoliceActive() && !dropped) {
        if (type == EnemyType::RoadBlock) StartRoadBlock();
        if (type == EnemyType::PoliceTriple) SendPolice(EnterStyle::FromBehind, kCarsInGroup);
        if (type == EnemyType::PoliceSingle) SendPolice(EnterStyle::FromFront, 1);
    }
    // The index moves on for refused enemies too. Starting over after the last entry keeps it
    // valid for the next call.
    if (++nextEnemyIdx == enemiesList.size()) InitializeEnemiesList();
}

void QuorvelEnemiesManager::SendPolice(EnterStyle style, int cars) {
    policeAlreadyActive = cars;
    Announce("ActivateBadGuy", EnemyData{ObjectType::Police, style, cars});
}

void QuorvelEnemiesManager::AnnounceHelicopter() {
    if (const auto sounds = QuorvelSounds::Instance()) {
        sounds->bgVolumeControl(true);
        sounds->PlayGeneralGameSound(QuorvelSounds::GeneralGameSounds::JingleTv);
    }
    StartTask(DelayedHelicopter());
}

engine::Task QuorvelEnemiesManager::DelayedHelicopter() {
    if (createLiveNewsFlyer) createLiveNewsFlyer->RaiseEvent();
    co_await engine::Seconds(kJingleSeconds);
    Announce("ActivateBadGuy", EnemyData{ObjectType::Helicopter, EnterStyle::FromBehind, 0});
}

void QuorvelEnemiesManager::StartRoadBlock() {
    // Shuffling all five lanes and using the first three blocks three different lanes and leaves
    // two open.
    Qel::Core::CoreUtils::Shuffle(roadBlockLanes, engine::Random());
    roadBlockLaneIndex = 0;
    BlockLane();
}

void QuorvelEnemiesManager::ContinueRoadBlock() {
    if (roadBlockLaneDistance < 0) return;
    // With a lane blocked at z 1000 and a gap of 80, the next follows once z passes 1080. After
    // the third lane one more gap has to pass before the index reaches 3 and the road block ends.
    if (playerKin->Owner().Position().z - roadBlockLaneDistance <= nextRoadWorkCarDistance) return;
    if (++roadBlockLaneIndex == kLanesInRoadBlock) {
        roadBlockLaneDistance = -1;
    } else {
        BlockLane();
    }
}

void QuorvelEnemiesManager::BlockLane() {
    nextRoadWorkCarDistance = engine::Random().Float(minRoadBlockCarDistance, maxRoadBlockCarDistance);
    roadBlockLaneDistance = playerKin->Owner().Position().z;
    Announce("ActivateBlockRoad", roadBlockLanes[roadBlockLaneIndex]);
}
