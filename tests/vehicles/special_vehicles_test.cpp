/*
 * Tries the special vehicles one at a time on a small made-up level: ramp trucks, tank, fire
 * engine, plane, UFO and helicopter. The fixture writes its own assets and templates, Drive builds
 * the level around a player with the given vehicle parts, and Put places other objects on the
 * road. Tests then send the vehicles the messages that input or the run would send, let time pass
 * and look at positions, wrecks and coins. What the vehicles announce is caught by a listener on
 * the level root and on each traffic car. Drive has to come before Put, because placed objects
 * become children of the level it loads.
 */
#include <gmock/gmock.h>

#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "progression/economy/unlocking_manager.h"
#include "progression/economy/wallet.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "run/control/quorvel_gameplay.h"
#include "run/spawning/opponent_kinematics.h"
#include "run/spawning/road.h"
#include "support/game_data.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/special/flying_behaviour.h"
#include "vehicles/special/helicopter_area_behaviour.h"
#include "vehicles/special/helicopter_behaviour.h"
#include "vehicles/special/tank_behaviour.h"
#include "vehicles/special/truck_behaviour.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vec3;
using testing::ElementsAre;
using testing::IsEmpty;
using MissionType = QuorvelSingleRunMissions::MissionType;

/// Stands under the level root, and notes what the vehicles announce.
struct VehicleNews : engine::Component {
    // The vehicles reach these handlers by message name, so each string must match the message
    // exactly. A misspelt one would leave its list or flag untouched, and a test that expects
    // silence would still pass.
    static void Describe(engine::TypeBuilder<VehicleNews>& type) {
        type.Method("OnGenericMissionEvent", [](VehicleNews& self, MissionType event) { self.events.push_back(event); })
            .Method("OnTankShot", [](VehicleNews& self, bool right) { self.shots.push_back(right); })
            .Method("OnFiretruckHit", [](VehicleNews& self) { self.soaked = true; })
            .Method("ChangeLaneForRoadWorks", [](VehicleNews& self) { self.askedToMove = true; })
            .Method("RestartEnemiesManager", [](VehicleNews& self, bool) { ++self.restarts; });
    }

    std::vector<MissionType> events;
    // True for a shot to the right and false for one to the left, in the order fired.
    std::vector<bool> shots;
    bool soaked = false, askedToMove = false;
    int restarts = 0;
};
ENGINE_TYPE(VehicleNews);

// Accepts a distance below a thousandth, since positions come out of float arithmetic, and prints
// the actual position on failure.
testing::AssertionResult IsAt(Vec3 actual, Vec3 expected) {
    if (glm::distance(actual, expected) < 1e-3f) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual.x << ", " << actual.y << ", " << actual.z;
}

/// The player's own driving is switched off: the vehicle coasts at whatever velocity the test gives it.
class SpecialVehicles : public testing::Test {
protected:
    SpecialVehicles() {
        test::BootData(stage);
        // The wallet keeps its amount in the separate balance variable, which the helicopter tests
        // read directly. The UFO is the only special vehicle listed, so it is the cargo a truck
        // can be expected to carry.
        stage.Write("assets/s.yaml", R"(
          coins: {Wallet: {Key: coins, Amount: $s/balance}}
          balance: {IntVariable: {}}
          ufo: {SpecialVehicleStats: {VehicleUniqueId: ufo, Type: Ufo, StartUnlocked: true}}
          dark: {Material: {}}
        )");
        stage.Write("templates/s/effect.yaml", "{name: Effect}");
        // Base of both the traffic car and the player. Without gravity and with its height frozen,
        // a box stays at the level where it was put unless something moves it on purpose.
        stage.Write("templates/s/box.yaml", R"(
          name: Box
          Body: {mass: 100, useGravity: false, freeze: [PositionY, Rotation]}
          BoxCollider: {size: [2, 1.5, 4.2], center: [0, 0.75, 0]}
        )");
        // Each car carries its own listener, so a test can tell which of two cars was soaked or
        // asked to move.
        stage.Write("templates/s/car.yaml", R"(
          from: s/box
          tag: Traffic
          OpponentKinematics: {_coinsEarnedInGameWallet: $s/coins}
          VehicleNews: {}
          children: [{name: arrow_left, active: false}, {name: arrow_right, active: false}]
        )");
        stage.Write("templates/s/truck.yaml", R"(
          from: models/vehicles/trucks/transform.glb
          name: Truck
          tag: Traffic
          Body: {useGravity: false, freeze: [PositionY, Rotation]}
          BoxCollider: {size: [2.8, 3, 6], center: [0, 1.5, 0]}
          OpponentKinematics: {_coinsEarnedInGameWallet: $s/coins}
          TruckBehaviour:
            truckType: Transform
            bigFootRef: $models/vehicles/special/bigfoot_display.glb
            tankRef: $models/vehicles/special/tank_display.glb
            firetruckRef: $models/vehicles/special/firetruck_display.glb
            ufoRef: $models/vehicles/special/ufo_display.glb
            planeRef: $models/vehicles/special/plane_display.glb
            lockedMaterialData: [{lockedMaterial: [$s/dark]}, {lockedMaterial: [$s/dark]}]
          children: [{name: changeCarTrigger, ChangeCarBehaviour: {}}, {name: veh_shadow, BlobShadow: {}}]
        )");
        stage.Write("templates/s/target.yaml", R"(
          from: models/vehicles/helicopter_target.glb
          layer: Ignore Raycast
          SphereCollider: {isTrigger: true}
          HelicopterTargetBehaviour: {}
        )");
        // The following time of 5 seconds is what the helicopter's tests measure their waits
        // against.
        stage.Write("templates/s/helicopter.yaml", R"(
          from: models/vehicles/helicopter.glb
          HelicopterBehaviour: {followingDuration: 5}
          HelicopterAreaBehaviour:
            _coinsEarnedInGameWallet: $s/coins
            bullseyeTargetPrefab: $templates/s/target
            coneRef: searchlight
            lightIdleDuration: 9
        )");
    }

    // The argument is a piece of YAML placed inside the player's braces, so it is written as
    // comma-separated entries and may add components, a position or children. Doubled braces come
    // out of fmt as single ones. The managers are present but switched off, so nothing spawns by
    // itself.
    void Drive(std::string_view vehicle = {}) {
        stage.Load(fmt::format(R"(
          - name: Level
            LevelRoot: {{}}
            VehicleNews: {{}}
            children:
              - {{name: Player, from: s/box, tag: Player, layer: Player, PlayerKinematics: {{enabled: false}},
                 PlayerDraft: {{enabled: false}}, {}}}
              - name: Managers
                tag: GameplayManagers
                QuorvelEnvironment: {{}}
                QuorvelGameplay: {{enabled: false}}
                QuorvelEnemiesManager: {{enabled: false}}
                QuorvelSpawnManager: {{enabled: false, specialVehiclesStats: [$s/ufo]}}
                QuorvelObjectsPool:
                  poolList:
                    - {{objType: TankExplosion, quantity: 4, obj_Prefab: &effect [$templates/s/effect]}}
                    - {{objType: AsphaltCrack, quantity: 4, obj_Prefab: *effect}}
                    - {{objType: SparksPlane, quantity: 4, obj_Prefab: *effect}}
              - {{name: Scores, UISharedData: {{enabled: false}}}}
        )",
                               vehicle));
        player = stage.Get<PlayerKinematics>("Player");
        player->SetCurrentLane(road::kMiddleLane);
        // Puts the player at the start of the middle lane, and a frame then runs so that the level
        // is settled before a test adds anything.
        player->Reset(0, {}, {}, road::kMiddleLane);
        stage.Frames();
    }

    /// Traffic drives off at its first frame, which it therefore has out of the way, before it is parked.
    SceneObject& Put(std::string_view name, int lane, float z) {
        // The copy is made 1000 ahead, so that the frame it needs for driving off cannot bring it
        // into contact with the player or with other objects.
        SceneObject& object = *engine::Clone(stage.Asset<SceneObject>(fmt::format("templates/s/{}", name)),
                                             {0, 0, 1000}, {}, stage.Object("Level"));
        if (const auto car = object.GetComponent<OpponentKinematics>()) {
            car->SetCurrentLane(lane);
            stage.Frames();
            // Stops what the first frame set in motion; otherwise the car would leave the spot
            // given to it below.
            object.GetComponent<engine::Body>()->SetVelocity({});
        }
        object.SetPosition({road::LaneX(lane), 0, z});
        return object;
    }

    // Delivers a message to the player's object and then lets time pass, with 0 for tests that go
    // on at once.
    void Send(engine::Name message, double thenSeconds) {
        player->Owner().Send(message);
        stage.Seconds(thenSeconds);
    }

    VehicleNews& News() { return stage.Get<VehicleNews>("Level"); }
    static bool IsWrecked(SceneObject& car) { return car.GetComponent<OpponentKinematics>()->IsExploded(); }

    test::Stage stage;
    Ref<PlayerKinematics> player;
};

TEST_F(SpecialVehicles, ATruckLaunchesOnlyACarThatIsCloseBehindItInItsLane) {
    Drive();
    // At 7 ahead the truck is out of reach. The second truck is nearer, at 6, but stands in lane
    // 3, so it must not launch the car either.
    SceneObject& truck = Put("truck", 2, 7);
    Put("truck", 3, 6);
    TruckBehaviour& ramp = *truck.GetComponent<TruckBehaviour>();
    ramp.OnReset();
    truck.Send("RemoveFakeCar");
    stage.Frames(2);
    const Vec3 placeholder = truck.FindChild("carPlaceholder")->Position();
    // The place of the carried car is still known after the car itself has been removed, and it
    // depends on the cargo.
    EXPECT_TRUE(IsAt(ramp.FakeCarPosition(), placeholder + Vec3(0, 0.5f, -0.4f))) << "a UFO rides that high";

    truck.SetPosition({0, 0, 6});
    // Now the distance is right, but a car that is already a plane must not be launched again.
    player->carId = config::CarId::Plane;
    stage.Frames();
    EXPECT_THAT(News().events, IsEmpty());

    player->carId = config::CarId::None;
    stage.Frames(3);
    // Three frames pass within reach of the ramp, yet the jump is announced once.
    EXPECT_THAT(News().events, ElementsAre(MissionType::Jump));
    EXPECT_EQ(player->TransformInto(), TruckCargo::Ufo);
    EXPECT_FALSE(truck.GetComponent<engine::Collider>()->IsEnabled());

    truck.Send("RemoveFakeCar");
    // Once the truck is well behind the player, its collider, switched off for the launch, has to
    // be back on for the truck's next use.
    truck.SetPosition({0, 0, -20});
    stage.Frames();
    EXPECT_FALSE(ramp.FakeCarTransform());
    EXPECT_TRUE(truck.GetComponent<engine::Collider>()->IsEnabled());
}

TEST_F(SpecialVehicles, ATruckClearsTheRunUpToItsRamp) {
    Drive();
    // The car stands in the truck's lane, 50 short of it, where it would block the run-up.
    const VehicleNews& tail = *Put("car", 0, 50).GetComponent<VehicleNews>();
    Put("truck", 0, 100).GetComponent<TruckBehaviour>()->OnReset();
    EXPECT_TRUE(stage.Until([&] { return tail.askedToMove; }, 0.6));
}

TEST_F(SpecialVehicles, TheGarageShowsALockedVehicleAloneAndAnUnlockedOneOnItsTruck) {
    Drive();
    SceneObject& truck = Put("truck", 0, 100);
    UnlockingManager::Instance()->Load();
    // Sets the lock, has the truck rebuilt for the garage and returns the vehicle on show. The
    // truck's body must be visible exactly when the vehicle is unlocked.
    const auto show = [&](TruckCargo cargo, bool locked) -> SceneObject& {
        UnlockingManager::Instance()->GetSpecialCarData(cargo)->locked = locked;
        truck.Send("InitializeTruckForGarage", cargo);
        stage.Frames(10);
        EXPECT_EQ(stage.Get<engine::Visual>("truck_body").IsEnabled(), !locked);
        return *truck.GetComponent<TruckBehaviour>()->FakeCarTransform();
    };

    const SceneObject& turret = *show(TruckCargo::Tank, true).FindChild("tank_turret");
    // After ten frames the turret has turned by about 5 degrees, so a locked tank is on display in
    // motion as well as in the dark material.
    EXPECT_NEAR(turret.LocalEuler().y, 5, 1);
    EXPECT_EQ(turret.GetComponent<engine::Visual>()->SharedMaterial()->Path(), "$s/dark");
    for (const TruckCargo cargo : {TruckCargo::Bigfoot, TruckCargo::Ufo, TruckCargo::Plane, TruckCargo::Firetruck}) {
        EXPECT_GT(show(cargo, true).LocalScale().x, 1);
    }
    EXPECT_TRUE(IsAt(show(TruckCargo::Plane, false).LocalPosition(), {0, 1.8f, -2.9f}));
    // The unlocked plane comes after locked vehicles shown enlarged, so the shadow must be back at
    // its plain size.
    EXPECT_TRUE(IsAt(stage.Object("veh_shadow").LocalScale(), Vec3(1)));

    // The number one past the last cargo has no model. The error is expected, and taking it from
    // the log keeps it from counting as an unexpected one.
    truck.Send("InitializeTruckForGarage", 5);
    EXPECT_TRUE(stage.log.TakeError("has no model for Count"));
}

TEST_F(SpecialVehicles, TheTankFiresOnceATapAndWaitsForItsTurret) {
    // The area is 60 long and centred on the player, so it reaches 30 ahead and takes in the car
    // placed at 20.
    Drive(R"(TankBehaviour: {TankMuzzle: ~Flash, minShotDistance: 5, maxShotDistance: 80},
             children: [{name: PlayerCar, children: [{name: tank_turret}]}, {name: Flash},
                        {name: Area, TankAreaBehaviour: {}, BoxCollider: {isTrigger: true, size: [20, 4, 60]}}])");
    Put("car", 2, 20);
    stage.Frames(2);
    // A car straight ahead in the middle lane counts for the side asked for with true, and not for
    // the other.
    EXPECT_TRUE(stage.Get<TankAreaBehaviour>("Area").SomeoneInside(true));
    EXPECT_FALSE(stage.Get<TankAreaBehaviour>("Area").SomeoneInside(false));

    Send("OnRightInputDown", 0.08);
    EXPECT_TRUE(stage.Object("Flash").IsActive());
    Send("OnRightInputUp", 0);
    // This tap follows the release at once, while the turret is still away from its rest, so it
    // must be dropped and not saved for later.
    Send("OnLeftInputDown", 1);
    EXPECT_THAT(News().shots, ElementsAre(true)) << "the second tap came while the turret swung back";
    EXPECT_FALSE(stage.Object("Flash").IsActive());

    Send("OnLeftInputDown", 1);
    // Of these two taps, a second apart, only one may lead to a shot.
    Send("OnLeftInputDown", 1);
    EXPECT_THAT(News().shots, ElementsAre(true, false));
}

TEST_F(SpecialVehicles, TheWaterCannonTurnsToItsLimitAndHitsWhatItPointsAt) {
    Drive("FiretruckBehaviour: {waterCannon: Cannon}, children: [{name: Cannon}]");
    const VehicleNews& left = *Put("car", 0, 20).GetComponent<VehicleNews>();
    const VehicleNews& right = *Put("car", 4, 20).GetComponent<VehicleNews>();
    stage.Frames(5);
    // At rest the cannon points straight ahead, between the two cars, and must wet neither.
    EXPECT_FALSE(left.soaked);
    Send("OnLeftInputDown", 1);
    // Angles are read from 0 to 360, so a turn of 20.5 degrees to the left shows as 339.5. A whole
    // second of input is enough to be held at the limit.
    EXPECT_NEAR(stage.Object("Cannon").Euler().y, 360 - 20.5, 0.6);
    EXPECT_TRUE(left.soaked);
    EXPECT_FALSE(right.soaked);
}

TEST_F(SpecialVehicles, ThePlaneClimbsShootsDownItsLaneAndLands) {
    Drive(R"(FlyingBehaviour: {verticalSpeed: 10}, PlaneBehaviour: {fireRate: 0.1, rafficTime: 1, rafficPauseTime: 2},
             children: [{name: PlayerCar}])");
    // At 10 a second the climb to 5 takes about half a second. Still being at 5 after 1.1 seconds
    // shows that the plane stops there.
    Send("StartFlying", 1.1);
    EXPECT_FLOAT_EQ(player->Owner().Position().y, 5);

    SceneObject &ahead = Put("car", 2, 20), &beside = Put("car", 3, 20);
    // Counting from the start, a burst lasts until 1 second and the pause until 3. The cars arrive
    // at about 1.1, so at 2.6 the lane is still quiet, and the next burst falls within the further
    // second allowed.
    stage.Seconds(1.5);
    EXPECT_FALSE(IsWrecked(ahead)) << "between bursts";
    EXPECT_TRUE(stage.Until([&] { return IsWrecked(ahead); }, 1));
    EXPECT_THAT(News().events, ElementsAre(MissionType::DestroyTraffic));
    EXPECT_FALSE(IsWrecked(beside));

    Send("EndFlying", 0);
    // 144 frames of 1/240 make 0.6 seconds, enough for the half second that coming down from 5
    // takes. Movement counted per frame and not per second would miss the ground.
    stage.Frames(144, 1.0 / 240);  // No slower for a fast screen.
    EXPECT_FLOAT_EQ(player->Owner().Position().y, 0);
    EXPECT_FALSE(player->GetComponent<FlyingBehaviour>()->IsFLying());
}

TEST_F(SpecialVehicles, TheUfoLiftsACarOnceAndGulpsIt) {
    // The hull hangs at 30 and the beam, 30 tall and centred 15 below it, reaches the ground.
    // Lengthwise it covers 1.5 either way.
    Drive(R"(position: [0, 30, 0], children: [{name: Hull, UfoBehaviour: {zMaxAngle: 0}, children: [
               {name: Beam, UfoTrigger: {}, BoxCollider: {isTrigger: true, size: [3, 30, 3], center: [0, -15, 0]}}]}])");
    // Both boxes are 4.2 long and reach into the beam: the car from -0.1 to 4.1, the crate from
    // -5.1 to -0.9. Only the car is traffic, so only it may rise.
    SceneObject &car = Put("car", 2, 2), &crate = Put("box", 2, -3);
    stage.Seconds(0.4);
    // In 0.4 seconds the car rises by 3.4, at 8.5 a second, and shrinks to 0.44 of its size, at
    // 1.4 a second.
    EXPECT_NEAR(car.Position().y, 8.5 * 0.4, 0.3);
    EXPECT_NEAR(car.LocalScale().x, 1 - 1.4 * 0.4, 0.05);
    EXPECT_EQ(crate.Position().y, 0);

    // Reports the car as having reached the hull. From here its scale must stay as it is, which
    // shows that the beam has let go.
    player->Owner().Broadcast("OnExitFromUfo", car);
    const float swallowedScale = car.LocalScale().x;
    // The hull swells past 1.25 for the gulp and must return to exactly 1, or it would grow with
    // every car taken.
    EXPECT_TRUE(stage.Until([&] { return stage.Object("Hull").LocalScale().x > 1.25f; }, 0.3));
    stage.Seconds(1);
    EXPECT_EQ(stage.Object("Hull").LocalScale().x, 1);
    EXPECT_EQ(car.LocalScale().x, swallowedScale);
}

TEST_F(SpecialVehicles, PartsFollowTheSteeringAndTheHeight) {
    Drive(R"(rotation: [0, 10, 0], children: [
               {name: Turret, PlayerTurretRotation: {playerRef: ..}}, {name: Cab, BigfootRotation: {playerRef: ..}},
               {name: PlayerCar, position: [0, 8, 0]}, {name: Shadow, PlaneShadowScaling: {}}])");
    // The player is turned by 10 degrees. The turret answers with half of that the other way, -5,
    // which reads as 355, and the cab leans by 5.5. The shadow shrinks to half with the car body
    // at a height of 8.
    EXPECT_NEAR(stage.Object("Turret").LocalEuler().y, 355, 0.1);
    EXPECT_NEAR(stage.Object("Cab").LocalEuler().z, 5.5, 0.1);
    EXPECT_NEAR(stage.Object("Shadow").LocalScale().x, 0.5, 1e-3);
}

class Helicopter : public SpecialVehicles {
protected:
    using State = HelicopterBehaviour::State;

    // The player coasts at a steady 110, as the helicopter has to overtake a moving car. Drive
    // must come first, since both the player and the level it builds are used here.
    Helicopter() {
        Drive();
        player->PlayerRigidbody()->SetVelocity(engine::kForward * 110.0f);
        flight = Put("helicopter", 2, 0).GetComponent<HelicopterBehaviour>();
    }

    bool Reaches(State state, double seconds) {
        return stage.Until([&] { return flight->CurrentState() == state; }, seconds);
    }

    void CallIn() {
        // The object is switched on before the message, because on a second visit it has been
        // hidden in between.
        flight->Owner().SetActive(true);
        flight->Owner().Send("Initialize", true);
        // A failed assertion here ends only this helper; the test that called it goes on.
        ASSERT_TRUE(Reaches(State::Following, 3));
    }

    // Moves the player sideways only, keeping its height and its progress along the road, and then
    // gives the target a second to notice it.
    void SteerIntoTarget() {
        Vec3 position = player->Owner().Position();
        position.x = flight->GetComponent<HelicopterAreaBehaviour>()->Target()->Position().x;
        player->Owner().SetPosition(position);
        stage.Seconds(1);
    }

    int Coins() { return stage.Asset<IntVariable>("s/balance").Value; }

    Ref<HelicopterBehaviour> flight;
};

TEST_F(Helicopter, OvertakesPaysInsideItsTargetAndLeaves) {
    CallIn();
    stage.Seconds(1);
    // A second after it has caught up, the helicopter keeps about 18 ahead of the car. No coins
    // may have been paid yet, as the car is still outside the target.
    EXPECT_NEAR(flight->Owner().Position().z - player->Owner().Position().z, 18, 1);
    EXPECT_TRUE(QuorvelGameplay::Instance()->IsHelicopterActive());
    EXPECT_EQ(Coins(), 0);

    SteerIntoTarget();
    const int afterASecond = Coins();
    // Comparing two later moments shows that the pay goes on for as long as the car stays inside,
    // and is not a single reward.
    stage.Seconds(1);
    EXPECT_TRUE(player->IsOnAir());
    EXPECT_GT(Coins(), afterASecond);

    // About 3 of the 5 following seconds have been used by now, so 4.1 more cover the remaining 2
    // and the flight away.
    ASSERT_TRUE(Reaches(State::Inactive, 4.1));
    EXPECT_FALSE(player->IsOnAir());
    EXPECT_FALSE(QuorvelGameplay::Instance()->IsHelicopterActive());
    EXPECT_EQ(News().restarts, 1);
}

TEST_F(Helicopter, HiddenWithTheCarInItsTargetItPaysNothingOnItsNextVisit) {
    CallIn();
    SteerIntoTarget();
    // Hiding the helicopter gives the car no chance to leave the target by itself, so the on-air
    // state has to be cleared by the hiding.
    flight->Owner().SetActive(false);
    EXPECT_FALSE(player->IsOnAir());

    const int earned = Coins();
    // Multiplying by the forward vector, component by component, keeps z and sets x and y to zero.
    // The car is back in the middle, outside the place where it was earning.
    player->Owner().SetPosition(player->Owner().Position() * engine::kForward);
    CallIn();
    stage.Seconds(1);
    EXPECT_EQ(Coins(), earned);

    // A player coming to a stop sends the helicopter off almost at once, long before its following
    // time is over.
    player->SetPlayerIsStopping(true);
    EXPECT_TRUE(Reaches(State::Exiting, 0.05));
}

}  // namespace
