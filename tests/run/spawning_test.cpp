/*
 * Runs the road's spawning in a small level built from written assets: the fixture loads the scene
 * and keeps references to the spawner, the pool and the player, and the tests move time or
 * distance on and look at what stands on the road. Objects leave the pool through the spawner, are
 * listed as active opponents or bonuses, and go back when passed, wrecked or cleared. Race has to
 * come before DriveTo, since it gives the player its speed. The Crashes tests share the fixture
 * and check wrecks and the coins they pay.
 */
#include <gtest/gtest.h>

#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "progression/economy/special_vehicle_stats.h"
#include "progression/economy/wallet.h"
#include "run/control/quorvel_gameplay.h"
#include "run/enemies/quorvel_enemies_manager.h"
#include "run/road_fixture.h"
#include "run/spawning/opponent_kinematics.h"
#include "run/spawning/quorvel_objects_pool.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "run/spawning/quorvel_traffic.h"
#include "support/game_data.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/track/neverending_player.h"
#include "vehicles/track/token.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vec3;
using enum ObjectType;
using Direction = QuorvelEnvironment::TrafficDirectionConfiguration;

constexpr const char* kAssets = R"(
tank: {SpecialVehicleStats: {VehicleUniqueId: tank, Type: Tank, StartUnlocked: true}}
ufo: {SpecialVehicleStats: {VehicleUniqueId: ufo, Type: Ufo, StartUnlocked: true}}
bigfoot: {SpecialVehicleStats: {VehicleUniqueId: bigfoot, Type: Bigfoot}}
)";

constexpr const char* kCoin = R"(
name: Coin
tag: Bonus
layer: Bonus
Body: {useGravity: false}
BonusBehaviour: {}
)";

// Several quantities matter to the tests: a second request for the one Helicopter must grow the
// pool, and five RoadWork close every lane once. The gameplay and enemies managers are disabled,
// so the tests set states and send messages themselves.
constexpr const char* kGame = R"(
- name: Level
  LevelRoot: {worldBoundsMin: [-10, -10, -10], worldBoundsMax: [10, 10, 10]}
  children:
    - name: Player
      from: bare/player
    - name: Managers
      tag: GameplayManagers
      QuorvelEnvironment: {}
      QuorvelGameplay: {enabled: false}
      QuorvelEnemiesManager: {enabled: false}
      QuorvelTutorialManager: {}
      QuorvelObjectsPool:
        poolList:
          - {objType: TruckNormal, quantity: 2, obj_Prefab: [$templates/bare/car]}
          - {objType: Helicopter, quantity: 1, obj_Prefab: [$templates/spawning/bare]}
          - {objType: Police, quantity: 3, obj_Prefab: [$templates/spawning/police]}
          - {objType: BonusMoney, quantity: 15, obj_Prefab: [$templates/spawning/coin]}
          - {objType: BonusMoneyBig, quantity: 5, obj_Prefab: [$templates/spawning/coin]}
          - {objType: Checkpoint, quantity: 2, obj_Prefab: [$templates/spawning/gate]}
          - {objType: RoadBlock, quantity: 1, obj_Prefab: [$templates/spawning/gate]}
          - {objType: RoadWork, quantity: 5, obj_Prefab: [$templates/spawning/gate]}
          - {objType: Explosion, quantity: 1, obj_Prefab: [$templates/spawning/bare]}
          - {objType: Smoke, quantity: 1, obj_Prefab: [$templates/spawning/bare]}
          - {objType: CarExplosion, quantity: 1, obj_Prefab: [$templates/spawning/bare]}
      QuorvelSpawnManager:
        player: ../Player
        specialVehiclesStats: [$spawning/bigfoot, $spawning/tank, $spawning/ufo]
    - {name: Scores, UISharedData: {enabled: false}}
    - {name: Road, Token: {width: 17.5, lengthOrRadius: 100}}
)";

class Spawning : public testing::Test {
protected:
    Spawning() {
        stage.Write("assets/spawning.yaml", kAssets);
        test::WriteRoadContent(stage);
        stage.Write("templates/spawning/coin.yaml", kCoin);
        stage.Write("templates/spawning/police.yaml",
                    "{name: Police, from: bare/car, tag: Police, PoliceBehaviour: {}}");
        stage.Write("templates/spawning/gate.yaml", "{name: Gate, Body: {kinematic: true}}");
        stage.Write("templates/spawning/bare.yaml", "{name: Bare}");
        Boot();
    }

    /// Builds the road in the application as it stands: once at first, and again in each that follows it.
    void Boot() {
        test::BootData(stage);
        stage.Load(kGame);
        spawner = stage.Get<QuorvelSpawnManager>("Managers");
        pool = stage.Get<QuorvelObjectsPool>("Managers");
        player = stage.Get<PlayerKinematics>("Player");
        carModel = stage.Asset<SceneObject>("templates/bare/car");
        stage.Get<NeverendingPlayer>("Player").lastToken = stage.Get<Token>("Road");
        // The level's own list has no TrafficVehicle, so the cars are added here; a later
        // AddNewItems with other items takes them away again.
        pool->AddNewItems({{TrafficVehicle, {carModel, carModel}, 8}});
    }

    /// The player cruises down the middle lane at 250 km/h, a ghost unless `solid`.
    void Race(std::vector<SpawnableObjectClass> schedule = {}, bool solid = false) {
        stage.Get<engine::Collider>("Player").SetEnabled(solid);
        // Speeds are in metres per second: 250 / 3.6 is about 69.4, so the longest drive of 1700 m
        // takes about 25 seconds.
        player->Reset(0, engine::kForward * (250 / 3.6f), Vec3(), road::kMiddleLane);
        Game().ChangeState(QuorvelGameplay::GameplayStates::Racing);
        Game().RaceStarted();
        player->Owner().Send("OnStartRunning");
        // The schedule goes in before OnStartGame, because that call puts the entries' spawn
        // distances back to their starting values.
        spawner->objectsToSpawn = std::move(schedule);
        spawner->OnStartGame();
        spawner->RaceStarted();
        stage.Frames();
    }

    void DriveTo(float distance) {
        // ASSERT_TRUE in a helper leaves only the helper: if the distance is not reached in time,
        // the test is marked as failed but its body goes on.
        ASSERT_TRUE(stage.Until([&] { return player->Distance() >= distance; }, 60));
    }

    OpponentKinematics& PutCar(int lane, float ahead) {
        // SpawnObject counts its offset from the horizon, so the horizon is taken off: 15 ahead
        // becomes 15 - kSpawnHorizon, which lands the car 15 m in front of the player. The lane
        // must be free, since the result is dereferenced at once.
        OpponentKinematics& car = *spawner->SpawnObject(SpawnableObjectClass(TrafficVehicle), 1, 0, lane,
                                                        {0, 0, ahead - road::kSpawnHorizon});
        stage.Frames();
        car.OnPauseChangeLaneUpdate();
        return car;
    }

    std::vector<Ref<SceneObject>> OnRoad(ObjectType type) {
        std::vector<Ref<SceneObject>> found;
        for (const auto& object : spawner->ActiveOpponents()) {
            if (object->GetComponent<SpawnableObjectType>()->type == type) found.push_back(object);
        }
        return found;
    }

    float Ahead(Ref<SceneObject> object) { return object->Position().z - player->Owner().Position().z; }
    int Coins() { return stage.Asset<Wallet>("bare/coins").Get(); }
    // The pool logs this line when it has to grow, so zero means that the prepared objects were
    // enough.
    int Growths() { return stage.log.Count("POOL LIMIT REACHED"); }
    QuorvelGameplay& Game() { return stage.Get<QuorvelGameplay>("Managers"); }
    QuorvelEnvironment& Place() { return stage.Get<QuorvelEnvironment>("Managers"); }

    test::Stage stage;
    Ref<QuorvelSpawnManager> spawner;
    Ref<QuorvelObjectsPool> pool;
    Ref<PlayerKinematics> player;
    Ref<SceneObject> carModel;
};

// The first request takes the one prepared helicopter, the second makes Helicopter_1_0 and logs
// the growth. A type without a pool yields an empty reference.
TEST_F(Spawning, PoolsGrowWhenDryAndChangeWithThePlace) {
    const Ref<SceneObject> first = pool->RequestObject(Helicopter);
    EXPECT_EQ(first->Name(), "Helicopter_0_0");
    EXPECT_EQ(pool->RequestObject(Helicopter)->Name(), "Helicopter_1_0");
    EXPECT_EQ(Growths(), 1);
    EXPECT_FALSE(pool->RequestObject(Mine));
    pool->NotifyDestroyingParent(first, Mine);
    EXPECT_TRUE(stage.log.TakeError("NO OBJECTS FOUND IN POOL"));

    const Ref<SceneObject> car = pool->RequestObject(TrafficVehicle);
    // New items replace those added before: the old car is destroyed even while handed out, and
    // its type can no longer be requested. Helicopter is in the level's own list, so it is still
    // on offer, but as a new object.
    pool->AddNewItems({{BlackVan, {carModel}, 1}});
    stage.Frames();
    EXPECT_FALSE(car || first);
    EXPECT_FALSE(pool->RequestObject(TrafficVehicle));
    EXPECT_TRUE(pool->RequestObject(BlackVan) && pool->RequestObject(Helicopter));
}

TEST_F(Spawning, EffectsComeHomeWithTheirCarOrAllAtOnce) {
    const Ref<SceneObject> car = pool->RequestObject(TrafficVehicle);
    // The first round returns the effects of one car; the second passes an empty reference, which
    // returns them all. With one of each effect prepared, the second round avoids growth only if
    // the first gave them back. What remains are the car's own two children.
    for (const Ref<SceneObject> which : {car, Ref<SceneObject>()}) {
        for (const ObjectType effect : {Explosion, Smoke, CarExplosion}) pool->RequestEffect(car, {}, effect, true);
        EXPECT_FLOAT_EQ(car->FindChild("Explosion_0_0")->Position().y, 0.5f);
        pool->NotifyDestroyingExplosion(which);
        EXPECT_EQ(car->ChildCount(), 2);
    }
    EXPECT_EQ(Growths(), 0);
}

TEST_F(Spawning, ALongRunKeepsTheRoadFilledFromWarmPools) {
    SpawnableObjectClass coins(BonusMoney);
    coins.alwaysSpawn = true;
    Race({SpawnableObjectClass(TrafficVehicle, 9), coins, SpawnableObjectClass(Checkpoint)});
    DriveTo(810);
    EXPECT_NEAR(OnRoad(Checkpoint).at(0)->Position().z, 1000, 6);
    DriveTo(1700);
    EXPECT_TRUE(OnRoad(Checkpoint).empty());
    EXPECT_GE(OnRoad(TrafficVehicle).size(), 4u);
    EXPECT_GE(OnRoad(BonusMoney).size(), 8u);
    for (const auto& car : OnRoad(TrafficVehicle)) EXPECT_GT(Ahead(car), -15);
    EXPECT_EQ(stage.log.Count("REACHED FOR: TrafficVehicle"), 0);

    // A resurrected player finds the cars gone but the bonuses still there, while the end of the
    // game clears both lists.
    spawner->Owner().Send("PlayerIsResurrected");
    EXPECT_TRUE(OnRoad(TrafficVehicle).empty());
    EXPECT_FALSE(OnRoad(BonusMoney).empty());
    spawner->Owner().Send("OnGameover");
    EXPECT_EQ(spawner->enabledOpponents.Count() + spawner->enabledBonuses.Count(), 0);
}

TEST_F(Spawning, CheckpointsTightenTheTrafficDownToItsLimit) {
    Race({SpawnableObjectClass(TrafficVehicle)});
    const float& gap = spawner->objectsToSpawn[0].endMinSpawnDistance;
    const float first = gap;
    spawner->OnChangeVehicleSpawnData();
    EXPECT_LT(gap, first);
    // A hundred more steps must not bring the gap to zero or below, and OnStartGame must undo all
    // of them exactly.
    for (int i = 0; i < 100; ++i) spawner->OnChangeVehicleSpawnData();
    EXPECT_GT(gap, 0);
    spawner->OnStartGame();
    EXPECT_EQ(gap, first);
}

TEST_F(Spawning, WithEveryLaneClosedOnlyCheckpointsAndPoliceCome) {
    Race();
    // One road work per lane leaves none free. Cars and trucks are then skipped, while a
    // checkpoint and police from behind still come.
    for (int lane = 0; lane < road::kLaneCount; ++lane) spawner->SpawnSingleObstacle(RoadWork, lane, 0);
    for (const ObjectType type : {TrafficVehicle, TruckNormal, Checkpoint})
        spawner->SpawnObject(SpawnableObjectClass(type));
    EXPECT_TRUE(OnRoad(TrafficVehicle).empty() && OnRoad(TruckNormal).empty());
    EXPECT_EQ(OnRoad(Checkpoint).size(), 1u);

    spawner->Owner().Send("ActivateBadGuy",
                          QuorvelEnemiesManager::EnemyData{Police, PoliceBehaviour::EnterStyle::FromBehind, 2});
    const auto police = OnRoad(Police);
    EXPECT_NEAR(Ahead(police.at(0)), -10, 3);
    EXPECT_NEAR(Ahead(police.at(1)), -50, 3);
    EXPECT_EQ(police[0]->GetComponent<PoliceBehaviour>()->MyTurn(), 1);
    EXPECT_NE(police[0]->GetComponent<OpponentKinematics>()->CurrentLane(), player->CurrentLane());

    stage.Seconds(2.1);
    EXPECT_NE(spawner->ChooseFreeLane(false, false), road::kNoLane);
}

TEST_F(Spawning, EveryLaneThatAPlaceLeavesOpenIsOffered) {
    Race();
    struct Case {
        Direction direction;
        bool isBadGuy, isTruck;
        std::set<int> lanes;
    };
    // Race has put the player in the middle lane, so a bad guy is offered every lane but 2. Where
    // traffic runs both ways trucks keep to one side, which depends on the setting: lanes 0 to 2
    // with ForwardBackward, 3 and 4 with AvoidCentralLaneForwardBackward.
    const Case cases[] = {
        {Direction::AllForward, false, false, {0, 1, 2, 3, 4}},
        {Direction::AllForward, false, true, {0, 1, 2, 3, 4}},
        {Direction::AllForward, true, false, {0, 1, 3, 4}},  // Never the player's own lane.
        {Direction::ForwardBackward, false, false, {0, 1, 2, 3, 4}},
        {Direction::ForwardBackward, false, true, {0, 1, 2}},
        {Direction::AvoidCentralLane, false, false, {0, 1, 3, 4}},
        {Direction::AvoidCentralLane, false, true, {0, 1, 3, 4}},
        {Direction::AvoidCentralLaneForwardBackward, false, false, {0, 1, 3, 4}},
        {Direction::AvoidCentralLaneForwardBackward, false, true, {3, 4}},
    };
    for (const Case& each : cases) {
        Place().currentTrafficDirection = each.direction;
        std::set<int> offered;
        // The choice is random, so the whole set is collected. With five equally likely lanes, the
        // chance that 200 draws miss one is about 5 * 0.8^200, far below one in a billion.
        for (int draw = 0; draw < 200; ++draw) offered.insert(spawner->ChooseFreeLane(each.isBadGuy, each.isTruck));
        EXPECT_EQ(offered, each.lanes) << engine::EnumName(each.direction) << (each.isBadGuy ? ", a bad guy" : "")
                                       << (each.isTruck ? ", a truck" : "");
    }
}

TEST_F(Spawning, TrucksKeepComingAfterOneIsSkipped) {
    Place().currentTrafficDirection = Direction::AvoidCentralLaneForwardBackward;
    Race({SpawnableObjectClass(TruckNormal, 0, 0, 0, 300, 0)});
    DriveTo(200);
    // A truck is due about every 300 m, and here only in lanes 3 and 4. The one at 300 finds both
    // closed and is skipped; by 560 a lane is reserved for the one at 600, and at 610 that truck
    // holds exactly this lane.
    for (const int lane : {3, 4}) spawner->SpawnSingleObstacle(RoadWork, lane, 0);
    DriveTo(320);
    EXPECT_EQ(spawner->IsTruckOnScreen(), 0);
    DriveTo(560);
    const int reserved = spawner->TruckLane();
    EXPECT_GE(reserved, 3);
    EXPECT_FALSE(spawner->LaneIsFree(reserved));
    DriveTo(610);
    EXPECT_EQ(spawner->GetLanesOccuppiedByTrucks(), std::vector{reserved});

    // Handed back by hand and again by the recycling, the truck may lower the count only once: 1
    // becomes 0, not -1.
    pool->NotifyDestroyingParent(OnRoad(TruckNormal).at(0), TruckNormal);
    stage.Seconds(0.2);  // The recycling hands it back a second time.
    EXPECT_EQ(spawner->IsTruckOnScreen(), 0);

    const float due = spawner->objectsToSpawn[0].NextSpawnObjectDistance();
    spawner->MoreTrucksDectivated();
    EXPECT_EQ(spawner->objectsToSpawn[0].NextSpawnObjectDistance(), due);
}

TEST_F(Spawning, QuittingFreesTheHelicopter) {
    Race();
    // The pool holds one helicopter, so the second round stays free of growth only if OnGameover
    // returned the first.
    for (int run = 0; run < 2; ++run) {
        spawner->ActivateBadGuy(Helicopter, false, 0);
        Game().SetIsHelicopterActive(true);
        spawner->OnGameover();
        EXPECT_FALSE(Game().IsHelicopterActive());
    }
    EXPECT_EQ(Growths(), 0);
}

TEST_F(Spawning, EachTankRideRestoresItsOwnPlacesLanes) {
    // The second activation comes while the tank's own lanes are in force and must not save them
    // as the place's. The second place shows that nothing is left over from the first.
    for (const Direction own : {Direction::AvoidCentralLaneForwardBackward, Direction::AllForward}) {
        Place().currentTrafficDirection = own;
        spawner->OnTankActivated(true);
        spawner->OnTankActivated(true);
        EXPECT_FALSE(spawner->LaneIsFree(road::kMiddleLane));
        spawner->OnTankActivated(false);
        EXPECT_EQ(Place().currentTrafficDirection, own);
    }
}

TEST_F(Spawning, OnlyUnlockedVehiclesAreDealtAndNeverTwiceRunning) {
    TruckCargo last = TruckCargo::None;
    for (int i = 0; i < 20; ++i) {
        const TruckCargo next = spawner->GetNextSpecialVehicles();
        // std::exchange returns the previous vehicle for the comparison and stores the new one for
        // the next round. With only tank and ufo unlocked, no repeats means that the two
        // alternate.
        EXPECT_NE(next, std::exchange(last, next));
        EXPECT_NE(next, TruckCargo::Bigfoot);
    }
    spawner->MoreSpecialVehiclesActivated(TruckCargo::Bigfoot);
    for (int i = 0; i < 20; ++i) EXPECT_NE(spawner->GetNextSpecialVehicles(), TruckCargo::Bigfoot);

    // With the tank as the only vehicle in the list, the rule against repeats gives way and it is
    // dealt each time.
    spawner->specialVehiclesStats = {stage.Asset<SpecialVehicleStats>("spawning/tank")};
    spawner->ResetAvailableSpecialVehicles();
    spawner->MoreSpecialVehiclesActivated(TruckCargo::Tank);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(spawner->GetNextSpecialVehicles(), TruckCargo::Tank);
}

TEST_F(Spawning, ARoadBlockMakesTheCarsInItsLaneBlinkAndLeave) {
    Race();
    // Lane 0 is the lowest, so a car can only leave it for a higher one, with the right arrow
    // blinking. Once it is settled there, the arrow must be off again.
    spawner->Owner().Send("ActivateBlockRoad", 0);
    stage.Seconds(3.9);
    OpponentKinematics& car = PutCar(0, 190);
    EXPECT_TRUE(stage.Until([&] { return car.Owner().FindChild("arrow_right")->IsActive(); }, 2));
    EXPECT_FLOAT_EQ(OnRoad(RoadBlock).at(0)->Position().x, road::LaneX(0));
    stage.Seconds(5.2);
    EXPECT_GT(car.CurrentLane(), 0);
    EXPECT_NEAR(car.Owner().Position().x, road::LaneX(car.CurrentLane()), 0.2);
    EXPECT_FALSE(car.Owner().FindChild("arrow_right")->IsActive());
}

TEST_F(Spawning, TheTutorialStagesItsSlipstream) {
    Race();
    auto& tutorial = stage.Get<QuorvelTutorialManager>("Managers");
    tutorial.SetTutorialActive(true);
    // Traffic is put on the road first, so that a single car afterwards proves that the lesson
    // cleared it before staging its own.
    spawner->SpawnTrafficRandomly(0, 4, 28);
    spawner->Owner().Send("OnTutorialChange", QuorvelTutorialManager::TutorialType::SingleSlipstream);
    ASSERT_EQ(OnRoad(TrafficVehicle).size(), 1u);
    EXPECT_NEAR(Ahead(OnRoad(TrafficVehicle)[0]), 80, 1);
    EXPECT_TRUE(tutorial.IsCurrentTutorialCar(OnRoad(TrafficVehicle)[0]->GetComponent<OpponentKinematics>()));
    EXPECT_EQ(OnRoad(BonusMoney).size(), 10u);
}

TEST_F(Spawning, TheLessonsOfASecondApplicationBringTheirTrafficToItsOwnRoad) {
    // The second round fails if the tutorial still works with the first application's spawner,
    // because its eight cars would then be missing from the new road.
    for (int application = 1; application <= 2; ++application) {
        if (application == 2) {
            stage.Restart();
            Boot();
        }
        Race();
        auto& tutorial = stage.Get<QuorvelTutorialManager>("Managers");
        tutorial.SetTutorialActive(true);
        tutorial.Initialize();
        EXPECT_EQ(OnRoad(TrafficVehicle).size(), 8u) << "in application " << application;
    }
}

TEST_F(Spawning, TrafficFollowsOnFromTheLessonsWhereverTheRaceStarted) {
    // Behind the menus the car rolls on down the road, so that a first run's race starts far from its beginning.
    player->Owner().SetPosition({0, 0, 1500});
    Race({SpawnableObjectClass(TrafficVehicle)});
    player->RaceStarted();
    auto& tutorial = stage.Get<QuorvelTutorialManager>("Managers");
    tutorial.SetTutorialActive(true);
    DriveTo(400);
    tutorial.SetTutorialActive(false);
    const float lessonsEnd = player->Distance();
    const auto newestAhead = [&] {
        float newest = -1000;
        for (const auto& car : OnRoad(TrafficVehicle)) newest = std::max(newest, Ahead(car));
        return newest;
    };
    // From the end of the lessons on, new cars keep coming in at the horizon.
    DriveTo(lessonsEnd + 200);
    EXPECT_GT(newestAhead(), road::kSpawnHorizon - 30);
}

TEST_F(Spawning, TheSimpleSpawnerMakesAndDestroysItsOwnCars) {
    // Race gets no schedule, so the three cars counted below are those of QuorvelTraffic, which
    // enters them in the spawner's list and takes them out when the game ends.
    Race();
    auto& traffic = stage.Add<QuorvelTraffic>();
    traffic.player = player;
    traffic.trafficVehicles = {carModel};
    traffic.OnStartGame();
    DriveTo(170);
    EXPECT_EQ(spawner->enabledOpponents.Count(), 3);
    traffic.OnGameover();
    stage.Frames();
    EXPECT_EQ(spawner->enabledOpponents.Count(), 0);
}

TEST_F(Spawning, AboutOneCarInFiveChangesLaneButNoneWithOncomingTraffic) {
    Race();
    const auto changersAmongFifty = [&] {
        int changers = 0;
        for (int i = 0; i < 50; ++i) {
            spawner->DestroyAllObjects();
            const auto car = spawner->SpawnObject(SpawnableObjectClass(TrafficVehicle), 1, 0, 1, {0, 0, -110});
            changers += stage.Until([&] { return car->CurrentLane() != 1; }, 1.2);
        }
        return changers;
    };
    // One in five of fifty is 10, and the tolerance of 7 accepts 3 to 17, about two and a half
    // standard deviations either way.
    EXPECT_NEAR(changersAmongFifty(), 10, 7);
    Place().currentTrafficDirection = Direction::ForwardBackward;
    EXPECT_EQ(changersAmongFifty(), 0);
}

TEST_F(Spawning, MoreTrucksKeepsItsFirstFactorAndGivesTheScheduleBack) {
    Race({SpawnableObjectClass(TruckTurbo, 0, 1000, 1000, 1000, 1000)});
    const SpawnableObjectClass& trucks = spawner->objectsToSpawn[0];
    spawner->MoreTrucksDectivated();
    EXPECT_EQ(trucks.NextSpawnObjectDistance(), 999);
    // The second factor is ignored while the first is in force: 1000 * 0.25 puts the next truck
    // 250 m on, where 0.5 would give 500. Deactivating counts the full 1000 from the current
    // distance.
    for (const float factor : {0.25f, 0.5f}) spawner->MoreTrucksActivated(factor);
    EXPECT_FLOAT_EQ(trucks.NextSpawnObjectDistance(), player->Distance() + 250);
    spawner->MoreTrucksDectivated();
    EXPECT_FLOAT_EQ(trucks.NextSpawnObjectDistance(), player->Distance() + 1000);
}

using Crashes = Spawning;

TEST_F(Crashes, ABumpMakesACarSwerveButAHeadOnWrecksIt) {
    Race({}, true);
    // A bump from behind sets sideAcc to 20, adds smoke and pays nothing. The reference is still
    // good after DestroyAllObjects because the car goes back to the pool, where sideAcc returns to
    // 180.
    OpponentKinematics& bumped = PutCar(2, 15);
    ASSERT_TRUE(stage.Until([&] { return bumped.sideAcc == 20; }, 2));
    EXPECT_TRUE(bumped.Owner().FindChild("Smoke_0_0"));
    EXPECT_EQ(Coins(), 0);
    spawner->DestroyAllObjects();
    EXPECT_EQ(bumped.sideAcc, 180);

    Place().currentEnvironment = QuorvelEnvironment::Environments::Asia;
    Place().currentTrafficDirection = Direction::ForwardBackward;
    player->SetCurrentLane(4);
    stage.Seconds(2);
    OpponentKinematics& oncoming = PutCar(4, 40);
    // -120 / 3.6 is about -33.3 m/s, against the player's direction. With the player at 69.4 m/s
    // the gap closes at over 100 m/s, so 40 m last less than half a second.
    EXPECT_NEAR(oncoming.OpponentRigidbody()->Velocity().z, -120 / 3.6, 1.5);
    EXPECT_TRUE(stage.Until([&] { return oncoming.IsExploded(); }, 1));
    EXPECT_GT(Coins(), 0);
}

TEST_F(Crashes, ASideHitPushesACarOverOrOffTheEdge) {
    Race({}, true);
    // Lane 3 comes first because the wallet is not emptied in between: its car is pushed to lane 4
    // and pays nothing, while the car already in lane 4 has no lane further out, wrecks and pays.
    for (const int lane : {3, 4}) {
        spawner->DestroyAllObjects();
        player->SetCurrentLane(lane - 1);
        stage.Seconds(1);
        OpponentKinematics& car = PutCar(lane, 0);
        // Equal speeds keep the two side by side, so that the lane change meets the car's side.
        car.OpponentRigidbody()->SetVelocity(player->PlayerRigidbody()->Velocity());
        player->SetCurrentLane(lane);
        EXPECT_TRUE(stage.Until([&] { return car.CurrentLane() != lane || car.IsExploded(); }, 1));
        EXPECT_EQ(car.CurrentLane(), 4);
        EXPECT_EQ(car.IsExploded(), lane == 4);
        EXPECT_EQ(Coins() > 0, lane == 4);
        // A car that is only pushed smokes, wherever along its side it was hit.
        EXPECT_TRUE(lane == 4 || car.Owner().FindChild("Smoke_0_0")) << lane;
    }
}

// A truck is spared only by a car that lifts off it or jumps over it.
TEST_F(Crashes, PassingThroughACarOrATruckWrecksItAndItIsRecycled) {
    Race({}, true);
    stage.Get<engine::Collider>("Player").SetTrigger(true);
    for (const bool truck : {false, true}) {
        const int coins = Coins();
        OpponentKinematics& car = PutCar(2, 10);
        car.SetIsTruck(truck);
        ASSERT_TRUE(stage.Until([&] { return car.IsExploded(); }, 1)) << truck;
        EXPECT_GT(Coins(), coins);
        ASSERT_TRUE(stage.Until([&] { return !car.Owner().IsActive(); }, 3));
        // Recycling must undo the wreck: the car is whole again and the effects hung on it are
        // gone.
        EXPECT_FALSE(car.IsExploded());
        EXPECT_EQ(car.Owner().ChildCount(), 2);
        car.SetIsTruck(false);
    }
}

TEST_F(Crashes, ShotsPayOnceForEachCarOnTheirSide) {
    Race();
    OpponentKinematics &left = PutCar(0, 60), &middle = PutCar(2, 60), &right = PutCar(4, 60);
    // A shot reaches only cars that have entered the area, on the chosen side: false takes lane 0,
    // true lane 4, and the middle belongs to neither. A second shot finds the left car already
    // wrecked.
    for (OpponentKinematics* car : {&left, &middle, &right}) car->OnTankShotAreaEnter();
    spawner->OnTankShot(false);
    const int reward = Coins();
    spawner->OnTankShot(false);
    EXPECT_EQ(Coins(), reward);
    EXPECT_TRUE(left.IsExploded());
    EXPECT_FALSE(middle.IsExploded() || right.IsExploded());
    right.Owner().Send("OnReset");  // As when the pool hands it out again: it has left the area.
    spawner->OnTankShot(true);
    EXPECT_FALSE(right.IsExploded());
    EXPECT_EQ(Coins(), reward);
    right.OnTankShotAreaEnter();

    // The car, put 60 m ahead, lies short of a range from 100 to 200, so the first call finds
    // none. From 10 on it is hit, and the repeat finds it wrecked and pays nothing.
    EXPECT_FALSE(spawner->ShotNearestTrafficVehicle(true, 100, 200));
    EXPECT_TRUE(spawner->ShotNearestTrafficVehicle(true, 10, 200));
    EXPECT_FALSE(spawner->ShotNearestTrafficVehicle(true, 10, 200));
    EXPECT_EQ(Coins(), 2 * reward);

    middle.OnFiretruckHit();
    EXPECT_EQ(Coins(), 2 * reward);
    EXPECT_TRUE(stage.Until([&] { return middle.IsExploded(); }, 1));
    stage.Seconds(0.5);  // However long it lies off the road, it pays once.
    EXPECT_EQ(Coins(), 3 * reward);
}

}  // namespace
