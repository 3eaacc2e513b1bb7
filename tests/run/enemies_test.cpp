/*
 * Drives a player's car down a straight, empty road and checks what it meets there: police, a
 * helicopter, road blocks, road works, mud, coins and pooled effects. The fixture builds the level
 * and starts the race, and a test then brings on an encounter by calling a manager, by moving its
 * distance marks or by placing an object from the pool. EncounterLog sits both on the managers'
 * object and on the player, and writes down the messages that reach the object it is on. Pooled
 * objects are switched off and not destroyed when they leave play, so the tests look for active
 * ones.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "run/control/quorvel_gameplay.h"
#include "run/effects/effect_behaviour.h"
#include "run/enemies/police_add_ons.h"
#include "run/enemies/quorvel_enemies_manager.h"
#include "run/enemies/track_obstacles.h"
#include "run/enemies/track_obstacles_manager.h"
#include "run/pickups/bonus_behaviour.h"
#include "run/road_fixture.h"
#include "run/spawning/opponent_kinematics.h"
#include "run/spawning/quorvel_objects_pool.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "support/game_data.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/track/neverending_player.h"
#include "vehicles/track/token.h"

/// Hears what the managers and the player's car are told.
class EncounterLog : public engine::Component {
public:
    using Piece = TrackObstaclesManager::SpawnObstacleData;
    using Enemy = QuorvelEnemiesManager::EnemyData;

    // The names have to match the messages the game sends, since a mismatch leaves the record
    // empty. Spawn messages are kept as whole records in the order they came, because the tests
    // look at order and content; the others are only counted or added up.
    static void Describe(engine::TypeBuilder<EncounterLog>& type) {
        type.Method("ActivateBadGuy", [](EncounterLog& log, Enemy enemy) { log.enemies.push_back(enemy); })
            .Method("SpawnSingleObstacle", [](EncounterLog& log, Piece piece) { log.pieces.push_back(piece); })
            .Method("ActivateBlockRoad", [](EncounterLog& log, int lane) { log.blockedLanes.push_back(lane); })
            .Method("OnBonusCollected",
                    [](EncounterLog& log, BonusBehaviour::BonusData bonus) { log.coins += bonus.coinsToGain; })
            .Method("OnEndPoliceCar", [](EncounterLog& log) { ++log.policeEnded; })
            .Method("HitBarrier", [](EncounterLog& log) { ++log.barriersHit; })
            .Method("OnShooterDamage", [](EncounterLog& log) { ++log.shotsTaken; });
    }

    std::vector<Enemy> enemies;
    std::vector<Piece> pieces;
    std::vector<int> blockedLanes;
    // Heard() reads the managers' copy. Shots reach the player's copy, so shotsTaken has to be
    // read from there.
    int coins = 0, policeEnded = 0, barriersHit = 0, shotsTaken = 0;
};
ENGINE_TYPE(EncounterLog);

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vec3;
using enum ObjectType;
using EnemyType = QuorvelEnemiesManager::EnemyType;
using State = PoliceBehaviour::EnemyState;
using Place = QuorvelEnvironment::Environments;

// The short lifeTime of 3 lets a chase end soon; tests that need the car for longer raise it. The
// children supply the lights that the behaviour refers to by name, and the muzzle for the shooter
// test.
constexpr const char* kPolice = R"(
name: Police
from: bare/car
tag: Police
PoliceBehaviour: {lifeTime: 3, policeLights: PoliceLights, policeCarDestroyed: $chase/wrecked}
children: [{from: effects/police_lights}, {name: Muzzle}]
)";

// The same template serves as the small and the big coin, so a pickup is worth 5 under either
// type.
constexpr const char* kCoin = R"(
name: Coin
tag: Bonus
layer: Bonus
Body: {useGravity: false}
SphereCollider: {isTrigger: true, radius: 1, center: [0, 1, 0]}
BonusBehaviour: {coinsGiven: 5, rotationSpeed: 180, verticalSpeed: 3}
)";

// The quantities in the pool are part of the tests: with a single Sparks or BonusMoney, the next
// request has to reuse the object given back before. QuorvelGameplay is disabled here, so the
// fixture sets its state by direct calls.
constexpr const char* kGame = R"(
- name: Level
  LevelRoot: {worldBoundsMin: [-10, -10, -10], worldBoundsMax: [10, 10, 10]}
  children:
    - name: Player
      from: bare/player
      Body: {drag: 0.05}
      EncounterLog: {}
    - name: Managers
      tag: GameplayManagers
      QuorvelEnvironment: {}
      QuorvelGameplay: {enabled: false, CoinsEarnedInGameWallet: $bare/coins}
      QuorvelEnemiesManager: {}
      TrackObstaclesManager: {}
      QuorvelTutorialManager: {}
      QuorvelSpawnManager: {player: ../Player}
      EncounterLog: {}
      QuorvelObjectsPool:
        poolList:
          - {objType: TrafficVehicle, quantity: 1, obj_Prefab: [$templates/bare/car]}
          - {objType: Police, quantity: 3, obj_Prefab: [$templates/chase/police]}
          - {objType: RoadBlock, quantity: 3, obj_Prefab: [$templates/chase/road_block]}
          - {objType: Helicopter, quantity: 1, obj_Prefab: [$templates/chase/bare]}
          - {objType: BonusMoney, quantity: 1, obj_Prefab: [$templates/chase/coin]}
          - {objType: BonusMoneyBig, quantity: 2, obj_Prefab: [$templates/chase/coin]}
          - {objType: RoadWork, quantity: 9, obj_Prefab: [$templates/chase/barrier]}
          - {objType: StartGuardRail, quantity: 1, obj_Prefab: [$templates/chase/bare]}
          - {objType: CentralGuardRail, quantity: 6, obj_Prefab: [$templates/chase/mud]}
          - {objType: EndGuardRail, quantity: 1, obj_Prefab: [$templates/chase/bare]}
          - {objType: PickupCoins, quantity: 1, obj_Prefab: [$templates/effects/pickup_coins]}
          - {objType: WoodHitFx, quantity: 1, obj_Prefab: [$templates/effects/wood_hit]}
          - {objType: Sparks, quantity: 1, obj_Prefab: [$templates/effects/sparks]}
    - {name: Scores, UISharedData: {enabled: false}}
    - {name: Road, Token: {width: 17.5, lengthOrRadius: 100}}
)";

class Encounters : public testing::Test {
protected:
    /// The player cruises down the middle lane of an empty road, a ghost until made solid.
    Encounters() {
        // All content has to be written before the level loads, because kGame refers to it by
        // path.
        test::BootData(stage);
        stage.Write("assets/chase.yaml", R"(
            wrecked: {GameEvent: {}})");
        test::WriteRoadContent(stage);
        stage.Write("templates/chase/police.yaml", kPolice);
        stage.Write("templates/chase/coin.yaml", kCoin);
        stage.Write("templates/chase/bare.yaml", "{name: Bare, Body: {kinematic: true}}");
        // A road block is a police car with a different behaviour, which is why a search for
        // PoliceBehaviour finds it as well.
        stage.Write("templates/chase/road_block.yaml", "{from: chase/police, PoliceBehaviour: {behaviour: RoadBlock}}");
        // The box is a trigger, so the car passes through the barrier and the contact is reported
        // instead of being resolved as a crash.
        stage.Write("templates/chase/barrier.yaml", R"({from: chase/bare, RoadWorkBehaviour: {damageLevel: High},
            BoxCollider: {isTrigger: true, size: [3, 3, 1]}})");
        stage.Write("templates/chase/mud.yaml", R"({from: chase/bare, GuardRailBehaviour: {},
            BoxCollider: {isTrigger: true, size: [3, 3, 50]}})");
        stage.Load(kGame);
        player = stage.Get<PlayerKinematics>("Player");
        // The road is one piece placed by hand, so the player has to be told which piece it is on.
        stage.Get<NeverendingPlayer>("Player").lastToken = stage.Get<Token>("Road");
        The<QuorvelObjectsPool>().AddNewItems({});

        // The collider is off while the race begins, so nothing on the road can hit the car or be
        // collected by it. Tests about contact switch it on themselves.
        SetSolid(false);
        // 250 km/h divided by 3.6 is about 69.4 units a second, the speed behind the distances and
        // time limits in the tests.
        player->Reset(0, engine::kForward * (250 / 3.6f), Vec3(), road::kMiddleLane);
        stage.Frames();
        // The gameplay state comes first, then the car, then the spawning. The enemies manager and
        // the obstacles are not started here, so a test gets a chase or an obstacle by starting
        // it.
        The<QuorvelGameplay>().ChangeState(QuorvelGameplay::GameplayStates::Racing);
        The<QuorvelGameplay>().RaceStarted();
        player->Owner().Send("OnStartRunning");
        The<QuorvelSpawnManager>().OnStartGame();
        The<QuorvelSpawnManager>().RaceStarted();
    }

    template <class Manager>
    Manager& The() {
        return stage.Get<Manager>("Managers");
    }
    EncounterLog& Heard() { return The<EncounterLog>(); }
    QuorvelEnemiesManager& Enemies() { return The<QuorvelEnemiesManager>(); }
    void SetSolid(bool solid) { stage.Get<engine::Collider>("Player").SetEnabled(solid); }
    Vec3 PlayerAt() const { return player->Owner().Position(); }

    // The place has to be set first, since it decides which obstacles the manager brings once the
    // race starts.
    void StartIn(Place place) {
        The<QuorvelEnvironment>().currentEnvironment = place;
        The<TrackObstaclesManager>().RaceStarted();
    }

    // The object just spawned is taken from the end of the active list and then moved, so its
    // place does not depend on where the spawner put it. `ahead` is counted from the player's
    // position at the time of the call.
    SceneObject& Put(ObjectType type, int lane, float ahead) {
        The<QuorvelSpawnManager>().SpawnObject(SpawnableObjectClass(type), 1, 0, lane);
        SceneObject& object = *The<QuorvelSpawnManager>().ActiveOpponents().back();
        object.SetPosition({road::LaneX(lane), 0, PlayerAt().z + ahead});
        return object;
    }

    // Returns once the car has caught up and keeps its distance, so a test does not act on it
    // while it is still approaching. The search takes the first police car it finds, so there
    // should be no other in play.
    PoliceBehaviour& MeetSinglePolice() {
        Enemies().SpawnEnemy(EnemyType::PoliceSingle);
        PoliceBehaviour& police = *engine::FindComponent<PoliceBehaviour>();
        EXPECT_TRUE(stage.Until([&] { return police.State() == State::KeepDistance; }, 20));
        return police;
    }

    test::Stage stage;
    Ref<PlayerKinematics> player;
};

TEST_F(Encounters, AMissionBringsTwoGroupsWhoseCarsTakeTurns) {
    Enemies().OnStartGame();
    // The entry with a distance of 100 brings the first group soon. It is then changed to 3000, so
    // the second group stays far off: at the starting speed that is about 43 seconds of driving,
    // more than the 34 allowed for the first group and less than the 90 allowed for the second.
    Enemies().policeSpawnData[1] = {"three", 100, 100, 0};
    Enemies().ForcePoliceSpawn();
    Enemies().policeSpawnData[1] = {"three", 3000, 3000, 0};
    ASSERT_TRUE(stage.Until([&] { return Enemies().isPoliceActive(); }));

    // Turns are gathered frame by frame, because a car shows its turn only while it keeps its
    // distance. The set drops repeats, so {0, 1, 2} means that three different turns came up.
    std::set<int> turnsTaken;
    const auto watchTurns = [&] {
        for (const auto& car : engine::FindComponents<PoliceBehaviour>()) {
            if (car->State() == State::KeepDistance) turnsTaken.insert(car->MyTurn());
        }
        return !Enemies().isPoliceActive();
    };
    ASSERT_TRUE(stage.Until(watchTurns, 34));
    EXPECT_EQ(turnsTaken, (std::set{0, 1, 2}));
    EXPECT_EQ(Heard().policeEnded, 3);

    ASSERT_TRUE(stage.Until([&] { return Enemies().nextPoliceDistance < 0; }, 90));
    ASSERT_EQ(Heard().enemies.size(), 2u);
    EXPECT_EQ(Heard().enemies[1].quantity, 3);
}

TEST_F(Encounters, TheHelicopterWaitsForARoadClearOfPoliceAndThenForItsJingle) {
    Enemies().OnStartGame();
    // Three seconds of driving cover about 208, so the helicopter's mark at 10 is passed and the
    // police mark at 400 is still ahead. With police due that soon the helicopter does not come,
    // and its mark is moved far down the road.
    Enemies().nextHelicopterDistance = 10;
    Enemies().nextPoliceDistance = 400;
    stage.Seconds(3);
    EXPECT_TRUE(Heard().enemies.empty());
    EXPECT_GT(Enemies().nextHelicopterDistance, 900);

    // The marks are places along the run and not countdowns. Between saving at 100 and restoring
    // at 1100 the special car covered 1000, so the police mark moves from 400 to 1400.
    Enemies().SaveDistancesForSpecialCar(100);
    Enemies().RestoreDistancesForSpecialCar(1100);
    EXPECT_FLOAT_EQ(Enemies().nextPoliceDistance, 1400);
    Enemies().nextHelicopterDistance = 10;
    // With the police far away the helicopter is now allowed, but its jingle plays first: nothing
    // has come after 2.4 seconds, and it is there by 2.6.
    stage.Seconds(2.4);
    EXPECT_TRUE(Heard().enemies.empty());
    stage.Seconds(0.2);
    ASSERT_EQ(Heard().enemies.size(), 1u);
    EXPECT_EQ(Heard().enemies[0].type, Helicopter);
}

TEST_F(Encounters, ASideHitWrecksAPoliceCarWhichCountsOnce) {
    int wrecks = 0;
    stage.Asset<GameEvent>("chase/wrecked").OnEventRaised.AddListener(Heard(), [&] { ++wrecks; });
    PoliceBehaviour& police = MeetSinglePolice();
    EXPECT_TRUE(police.policeLights->GetComponent<engine::ParticleSystem>()->IsEmitting());

    // Solid only from here on, so the police car could catch up without a collision. It is set 1.9
    // to the right at the player's own speed plus 9 to the left, which makes the contact purely
    // sideways.
    SetSolid(true);
    police.Owner().SetPose(PlayerAt() + engine::kRight * 1.9f, {});
    police.GetComponent<engine::Body>()->SetVelocity(player->PlayerRigidbody()->Velocity() - engine::kRight * 9.0f);
    stage.Frames(3);
    EXPECT_TRUE(police.GetComponent<OpponentKinematics>()->IsExploded());
    // Waits for the wreck to leave the road before counting, so a second report on leaving would
    // be caught.
    ASSERT_TRUE(stage.Until([&] { return !police.Owner().IsActive(); }, 30));
    EXPECT_EQ(wrecks, 1);
    EXPECT_EQ(Heard().policeEnded, 1);
}

TEST_F(Encounters, ASaveMeSendsThePoliceOutOfPlay) {
    MeetSinglePolice();
    // The message goes to the managers' object. The car has to be signed off and out of play at
    // once, without waiting for its lifetime to end.
    The<QuorvelSpawnManager>().Owner().Send("PlayerIsResurrected");
    EXPECT_EQ(Heard().policeEnded, 1);
    EXPECT_FALSE(Enemies().isPoliceActive());
    EXPECT_FALSE(engine::FindComponent<PoliceBehaviour>());
}

TEST_F(Encounters, APoliceCarWearsItsPlacesLivery) {
    stage.Write("assets/livery.yaml", "{ny: {Material: {}}, asia: {Material: {}}, europe: {Material: {}}}");
    // Set before the car is loaded, so that it finds its place when it picks a material. Asia is
    // neither first nor last in the list, so simply taking an end of it would fail.
    The<QuorvelEnvironment>().currentEnvironment = Place::Asia;
    stage.Load(R"(
      - from: chase/police
        PoliceBehaviour: {policeMaterials: [$livery/ny, $livery/asia, $livery/europe]}
        children: [{name: police_car, MeshRenderer: {}}]
    )",
               "Parade");
    // Compares addresses, so the car must use the shared asset itself and not a copy that looks
    // the same.
    EXPECT_EQ(stage.Get<engine::Visual>("police_car").SharedMaterial().Get(),
              &stage.Asset<engine::Material>("livery/asia"));
}

TEST_F(Encounters, PoliceSteersRoundTraffic) {
    PoliceBehaviour& police = MeetSinglePolice();
    const OpponentKinematics& car = *police.GetComponent<OpponentKinematics>();
    const int lane = car.CurrentLane();
    // Lets the car settle in the middle of its lane, so that the later change of lane is due to
    // the obstacle and not the end of an earlier move.
    stage.Seconds(1);
    ASSERT_NEAR(police.Owner().Position().x, road::LaneX(lane), 0.5);
    // Put counts from the player, so the gap between player and police is added to place the
    // vehicle 8 ahead of the police car.
    Put(TrafficVehicle, lane, police.Owner().Position().z - PlayerAt().z + 8);
    stage.Frames(2);
    EXPECT_NE(car.CurrentLane(), lane);
}

TEST_F(Encounters, PoliceSeesACarJustAheadOnTheSideWhereItStands) {
    PoliceBehaviour& police = MeetSinglePolice();
    // The look runs down the middle lane, well clear of the police car itself and of the player.
    SceneObject& car = Put(TrafficVehicle, road::kMiddleLane + 1, 70);
    for (const bool right : {true, false}) {
        const int lane = road::kMiddleLane + (right ? 1 : -1);
        // Only the side changes, not the distance. The look starts 8 behind the vehicle and is 15
        // long, so it ends 7 beyond the vehicle's centre.
        car.SetPosition({road::LaneX(lane), 0, car.Position().z});
        stage.Frames();
        const Vec3 eye{road::LaneX(road::kMiddleLane), 1, car.Position().z - 8};
        const Vec3 end = eye + engine::kForward * 15.0f;
        EXPECT_TRUE(police.CheckLaneBySide(right, eye, end)) << "the car in lane " << lane << " was not seen";
        EXPECT_FALSE(police.CheckLaneBySide(!right, eye, end))
            << "a car in lane " << lane << " was seen on the other side";
    }
}

TEST_F(Encounters, AddOnsFollowAndShoot) {
    PoliceBehaviour& police = MeetSinglePolice();
    // The longer lifetime is set before the car is activated again, so that it does not leave in
    // the middle of the test.
    police.lifeTime = 30;
    police.ActivatePolice();
    const auto seeker = police.Owner().AddComponent<SeekForPlayerBehaviour>();
    seeker->SetDeactivateTime(1);
    const OpponentKinematics& car = *police.GetComponent<OpponentKinematics>();
    // The seeker has been put off for one second: after 0.9 the car still has its own lane, and
    // after 1.9 it must be in the player's.
    stage.Seconds(0.9);
    EXPECT_NE(car.CurrentLane(), player->CurrentLane());
    stage.Seconds(1);
    ASSERT_EQ(car.CurrentLane(), player->CurrentLane());

    const auto tailGun = police.Owner().AddComponent<ShooterModifiedBehaviour>();
    // The target stands 10 behind the police car, in the lane the car has just moved to.
    SceneObject& victim = Put(TrafficVehicle, road::kMiddleLane, police.Owner().Position().z - PlayerAt().z - 10);
    stage.Frames(3);
    EXPECT_TRUE(victim.GetComponent<OpponentKinematics>()->IsExploded());
    // Removed before the next gun is added, so the shot counted below can only come from that one.
    engine::DestroyNow(tailGun);

    const auto gun = police.Owner().AddComponent<ShooterBehaviour>();
    gun->shooterMuzzle = police.Owner().FindChild("Muzzle");
    stage.Frames(2);
    EXPECT_TRUE(gun->shooterMuzzle->IsActive());
    // The muzzle flash is short: it is on after two frames and off 0.3 seconds later, and the
    // player has been hit once by then.
    stage.Seconds(0.3);
    EXPECT_FALSE(gun->shooterMuzzle->IsActive());
    EXPECT_EQ(stage.Get<EncounterLog>("Player").shotsTaken, 1);
}

TEST_F(Encounters, ATrucksSideHitSendsAPoliceCarBackToItsLaneAndHoldsItsSeekerASecond) {
    PoliceBehaviour& police = MeetSinglePolice();
    police.lifeTime = 30;
    police.ActivatePolice();
    police.Owner().AddComponent<SeekForPlayerBehaviour>();
    OpponentKinematics& car = *police.GetComponent<OpponentKinematics>();
    car.vehicleId = OpponentKinematics::OpponentId::TrafficPolice;
    // If this were already the player's lane, staying in it and following the player would look
    // the same, hence the check that follows.
    const int lane = car.PreviousLane();
    ASSERT_NE(lane, player->CurrentLane());
    police.Owner().Send("OnTruckLateralcollision");
    // The seeker is held for a second after the hit, so at 0.9 the car is still in its old lane.
    // After that it has to follow the player again, which shows that the hold wears off.
    stage.Seconds(0.9);
    EXPECT_EQ(car.CurrentLane(), lane);
    EXPECT_TRUE(stage.Until([&] { return car.CurrentLane() == player->CurrentLane(); }, 3)) << car.CurrentLane();
}

TEST_F(Encounters, ARoadBlockClosesThreeLanesAndClearsUpBehind) {
    Enemies().SpawnEnemy(EnemyType::RoadBlock);
    stage.Seconds(7);
    // Three messages alone could name one lane three times; the set shows that the lanes differ.
    EXPECT_EQ(Heard().blockedLanes.size(), 3u);
    EXPECT_EQ(std::set(Heard().blockedLanes.begin(), Heard().blockedLanes.end()).size(), 3u);
    EXPECT_TRUE(engine::FindComponent<PoliceBehaviour>());
    stage.Seconds(10);
    EXPECT_FALSE(engine::FindComponent<PoliceBehaviour>());
}

TEST_F(Encounters, RoadWorksOpenWithTwoBigCoinsAndTheirBarriersSlowTheCar) {
    StartIn(Place::NY);
    const auto& obstacles = The<TrackObstaclesManager>();
    // The lane is 0 or more while a stretch of road works is being laid and negative otherwise.
    // The lane is therefore read between the two waits, and the pieces are checked once the
    // stretch is complete.
    ASSERT_TRUE(stage.Until([&] { return obstacles.RoadWorksLane() >= 0; }, 30));
    const int lane = obstacles.RoadWorksLane();
    ASSERT_TRUE(stage.Until([&] { return obstacles.RoadWorksLane() < 0; }));
    ASSERT_GT(Heard().pieces.size(), 4u);
    for (std::size_t i = 0; i < Heard().pieces.size(); ++i) {
        // The first two pieces are the coins and the rest are barriers, all in the same lane. More
        // than four pieces means at least three barriers.
        EXPECT_EQ(Heard().pieces[i].obstaclesType, i < 2 ? BonusMoneyBig : RoadWork);
        EXPECT_EQ(Heard().pieces[i].selectedLane, lane);
    }

    SetSolid(true);
    const float speed = player->Speed();
    // At about 69 units a second the car covers some 14 in 0.2 seconds, so a barrier 4 ahead is
    // reached well within the limit. The hit takes 15 percent off the speed.
    engine::FindComponent<RoadWorkBehaviour>()->Owner().SetPosition(PlayerAt() + engine::kForward * 4.0f);
    ASSERT_TRUE(stage.Until([&] { return Heard().barriersHit == 1; }, 0.2));
    EXPECT_NEAR(player->Speed(), speed * 0.85f, 1);
    EXPECT_EQ(player->Owner().GetComponentInChildren<EffectBehaviour>()->effectType, WoodHitFx);
    stage.Seconds(6);
    EXPECT_FALSE(engine::FindComponent<RoadWorkBehaviour>());
}

TEST_F(Encounters, MudRunsDownTheMiddleLaneBetweenItsCaps) {
    SetSolid(true);
    StartIn(Place::USA);
    // A reference to the live record, so the wait sees pieces as they are added. The end cap
    // arrives last, and by then the start and the middle can be checked too.
    const auto& pieces = Heard().pieces;
    ASSERT_TRUE(stage.Until([&] { return !pieces.empty() && pieces.back().obstaclesType == EndGuardRail; }));
    EXPECT_EQ(pieces.front().obstaclesType, StartGuardRail);
    EXPECT_EQ(pieces[1].obstaclesType, CentralGuardRail);
    EXPECT_EQ(pieces.back().selectedLane, road::kMiddleLane);
    EXPECT_EQ(pieces.back().zOffset, 24);

    // The place changes once the stretch is complete, since the last wait asks for no mud at all
    // on the road and another stretch would spoil it.
    The<QuorvelEnvironment>().currentEnvironment = Place::Europe;
    EXPECT_TRUE(stage.Until([&] { return player->IsOnDirt(); }));
    EXPECT_TRUE(stage.Until([&] { return !player->IsOnDirt() && !engine::FindComponent<GuardRailBehaviour>(); }, 20));
}

TEST_F(Encounters, ACoinDriftsWhileItBobsAndOnlyAMagnetFetchesItFromAnotherLane) {
    SetSolid(true);
    SceneObject& missed = Put(BonusMoney, 0, 40);
    const float startZ = missed.Position().z;
    stage.Seconds(1);
    // The coin moves at half the player's starting speed, 125 / 3.6 or about 34.7 a second. The
    // car gains as much on it, so a lead of 40 is gone after little more than a second.
    EXPECT_NEAR(missed.Position().z - startZ, 125 / 3.6f, 1);
    // Has to be over before the next Put, because the pool holds a single BonusMoney.
    ASSERT_TRUE(stage.Until([&] { return !missed.IsActive(); }));
    EXPECT_EQ(Heard().coins, 0);

    The<QuorvelGameplay>().SetMagnetActive(true);
    SceneObject& pulled = Put(BonusMoney, 4, 20);
    stage.Frames(2);
    // The magnet is on for just two frames, so a coin it has caught must keep coming after it is
    // off. Lane 4 is out of the car's own reach, so the 5 coins are due to the magnet.
    The<QuorvelGameplay>().SetMagnetActive(false);
    stage.Seconds(0.3);
    EXPECT_EQ(Heard().coins, 5);
    EXPECT_FALSE(pulled.IsActive());
    EXPECT_EQ(The<QuorvelSpawnManager>().enabledBonuses.Count(), 0);
    EXPECT_EQ(player->Owner().GetComponentInChildren<EffectBehaviour>()->effectType, PickupCoins);
}

TEST_F(Encounters, ACoinCaughtByABeamNeitherDriftsNorTurnsNorFollowsTheMagnet) {
    SceneObject& coin = Put(BonusMoney, 4, 40);
    // One frame lets the coin start drifting, so that the message has a movement to stop.
    stage.Frames();
    coin.Send("OnTrappedByUfo");
    The<QuorvelGameplay>().SetMagnetActive(true);
    const engine::Vec3 place = coin.Position();
    const engine::Quat turn = coin.Rotation();
    stage.Seconds(0.5);
    EXPECT_EQ(coin.Position(), place);
    EXPECT_EQ(coin.Rotation(), turn);
    EXPECT_EQ(coin.GetComponent<engine::Body>()->Velocity(), engine::Vec3());
    EXPECT_EQ(Heard().coins, 0);
}

TEST_F(Encounters, PickupsStopWithTheCarAndNeverBackUp) {
    const engine::Body& coin = *Put(BonusMoney, 0, 300).GetComponent<engine::Body>();
    stage.Frames();
    player->SetPlayerIsDead(true);
    // The speed is set to zero again in each step, so that nothing else can move the car in
    // between. The coin may slow down over several frames, but must not overshoot into driving
    // backwards.
    for (int step = 0; step < 10; ++step) {
        player->PlayerRigidbody()->SetVelocity({});
        stage.Frames();
        EXPECT_GE(coin.Velocity().z, 0);
    }
    EXPECT_EQ(coin.Velocity().z, 0);
}

TEST_F(Encounters, AnEffectFollowsItsParentOnlyForThatRequestAndThenGoesHome) {
    QuorvelObjectsPool& pool = The<QuorvelObjectsPool>();
    pool.RequestEffect(player->Owner(), engine::kUp, Sparks, true);
    SceneObject& effect = engine::FindComponent<EffectBehaviour>()->Owner();
    const engine::ParticleSystem& particles = *effect.GetComponent<engine::ParticleSystem>();
    stage.Frames(2);
    EXPECT_GT(particles.ParticleCount(), 0);
    // The effect outlives its particles by about half a second: 0.4 after their duration it is
    // still active and beside the car, and 0.1 later it is back in the pool.
    stage.Seconds(particles.duration + 0.4);
    EXPECT_TRUE(effect.IsActive());
    EXPECT_NEAR(effect.Position().z, PlayerAt().z, 0.1);
    stage.Seconds(0.1);
    EXPECT_FALSE(effect.IsActive());

    // The pool has one Sparks, so this is the same object as before. It has to stay at the given
    // point, or it would still be following the car from the first request.
    pool.RequestEffectInPoint({1, 2, 3}, {}, Sparks);
    stage.Frames(2);
    EXPECT_EQ(effect.Position(), Vec3(1, 2, 3));
    effect.Send("OnGameover");
    EXPECT_FALSE(effect.IsActive());
}

}  // namespace
