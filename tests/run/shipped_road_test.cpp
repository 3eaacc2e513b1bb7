// What the road throws at the player, with the shipped templates and tuning.

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "progression/economy/special_vehicle_stats.h"
#include "run/control/horrible_helper.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/ui_shared_data.h"
#include "run/enemies/quorvel_enemies_manager.h"
#include "run/enemies/track_obstacles.h"
#include "run/enemies/track_obstacles_manager.h"
#include "run/spawning/opponent_kinematics.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "support/shipped_game.h"
#include "ui/hud/hud_support.h"
#include "vehicles/player/player_inputs.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/special/truck_behaviour.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using enum ObjectType;
using EnemyType = QuorvelEnemiesManager::EnemyType;

// Adds to the shipped game the means to find an object on the road, measure the way to it and
// steer at it. The helpers ask for the car and the spawner on each call and keep nothing, so they
// stay right when a test starts another run.
class ShippedRoad : public test::ShippedGame {
protected:
    // Measured along z from origin to origin, positive in front of the car; the gap between the
    // bodies is smaller.
    static float Ahead(const SceneObject& object) { return object.Position().z - Car().Owner().Position().z; }

    /// The oldest of that kind on the road.
    static Ref<SceneObject> First(ObjectType type) {
        // New objects join the list at its end, so the first match is the oldest. Inactive ones
        // are passed over, and with no match the result is null: wait for the object before using
        // it.
        for (const Ref<SceneObject>& object : Spawner().ActiveOpponents()) {
            if (object->IsActive() && object->GetComponent<SpawnableObjectType>()->type == type) return object;
        }
        return nullptr;
    }

    static void SteerTo(const SceneObject& object) {
        // Takes the lane whose centre is nearest to the object's x, so it also works for one that
        // stands between lanes; on a tie the lower lane wins. This only sets the lane, and the car
        // needs some frames to get there.
        const auto miss = [&](int lane) { return std::abs(road::LaneX(lane) - object.Position().x); };
        Car().SetCurrentLane(std::ranges::min(std::views::iota(0, road::kLaneCount), {}, miss));
    }
};

TEST_F(ShippedRoad, APoliceCarSoundsItsSirenAndPaysWhenRammed) {
    CruiseAlone();
    Enemies().SpawnEnemy(EnemyType::PoliceSingle);
    // The new enemy is the last in the list only until something else spawns, so it is fetched
    // before any frame runs.
    const auto police = Spawner().ActiveOpponents().back()->GetComponent<PoliceBehaviour>();
    ASSERT_TRUE(stage.Until([&] { return police->State() == PoliceBehaviour::EnemyState::KeepDistance; }, 20));
    EXPECT_TRUE(police->GetComponent<engine::AudioSource>()->IsPlaying());

    const auto car = police->GetComponent<OpponentKinematics>();
    // The player waits beside the police car, on the side towards the middle, so that the lane
    // exists: from lane 0 it takes lane 1, and from the middle lane the one below.
    const int side = car->CurrentLane() < road::kMiddleLane ? 1 : -1;
    Car().SetCurrentLane(car->CurrentLane() + side);
    ASSERT_TRUE(stage.Until([&] { return Ahead(police->Owner()) < 4; }, 20)) << "it drops back after its turn";
    // Steering at it only once it is less than 4 ahead makes the ramming follow within the second
    // allowed below.
    SteerTo(police->Owner());
    ASSERT_TRUE(stage.Until([&] { return car->IsExploded(); }, 1));
    EXPECT_GE(Coins(), 100);
    // The siren has to stop with the explosion, not only when the wreck is removed.
    EXPECT_FALSE(police->GetComponent<engine::AudioSource>()->IsPlaying());
    // Both are waited for: the manager must count the police as gone, and the car must have left
    // the road.
    EXPECT_TRUE(stage.Until([] { return !Enemies().isPoliceActive() && !First(Police); }, 60));
}

TEST_F(ShippedRoad, ARoadBlockStandsStillUntilItIsHit) {
    CruiseAlone();
    Enemies().SpawnEnemy(EnemyType::RoadBlock);
    ASSERT_TRUE(stage.Until([] { return bool(First(RoadBlock)); }));
    const SceneObject& block = *First(RoadBlock);
    // The place is kept from the block's first appearance, to be compared after the whole
    // approach.
    const engine::Vec3 place = block.Position();
    SteerTo(block);
    ASSERT_TRUE(stage.Until([&] { return Ahead(block) < 10; }));
    // Read while the block is still ahead, before a hit can move it; the comparison is exact, so
    // the slightest drift fails.
    EXPECT_EQ(block.Position(), place);
    EXPECT_TRUE(stage.Until([&] { return Coins() >= 100; }, 1));
    EXPECT_TRUE(stage.Until([] { return !First(RoadBlock); }, 20));
}

// Out of time, the car coasts to a stop; the gate that it reaches first still counts. The HUD counts down to the next
// gate's distance, which only each gate passed moves on, by the spacing of the gates; the spawner puts each gate where
// that count ends, so the metres that the HUD and the save-me offer give are the way to the gate's line.
TEST_F(ShippedRoad, AGateCountsTheCarWhereTheOfferSaysItIs) {
    CruiseAlone("europe", {Checkpoint});
    // Held by reference, so the distances read below are the current ones and not those at the
    // start.
    const UISharedData& shown = *UISharedData::Find();
    const int spacing = shown.BaseCheckPointDistance();
    ASSERT_EQ(shown.MaxCheckpointDistance(), spacing);
    ASSERT_TRUE(stage.Until([] { return bool(First(Checkpoint)); }, 60));
    const SceneObject& gate = *First(Checkpoint);
    const auto& trigger = *gate.GetComponent<engine::BoxCollider>();
    const auto& body = *Car().GetComponent<engine::BoxCollider>();
    const auto noseToLine = [&] {
        // The line is the near face of the gate's trigger: its centre less half its depth. The
        // nose is the front face of the car's box, its centre plus half its length. Both boxes are
        // taken as unscaled and facing along z. With a line at 99, a car at 90 and a box 4 long
        // about its origin, the nose is at 92 and the way left is 7.
        const float line = gate.Position().z + trigger.center.z - trigger.size.z / 2;
        return line - (Car().Owner().Position().z + body.center.z + body.size.z / 2);
    };
    const auto shownMeters = [&] { return hud::Meters(static_cast<float>(shown.CheckpointDistance())); };
    // Kept before time runs out, so the checks below look for a change and do not rest on a fixed
    // count.
    const int counted = Controller().CheckpointCounter();
    EXPECT_EQ(shown.MaxCheckpointDistance(), spacing) << "placing a gate moves nothing";

    // With no time left the car loses its speed by itself; the wait allows 15 seconds for it to
    // come to a stop.
    Controller().SetGameplayTime(0);
    ASSERT_TRUE(stage.Until([] { return Car().PlayerIsDead(); }, 15));
    ASSERT_GT(noseToLine(), 1.5f) << "the gate stands too near for this car to stop short of it";
    EXPECT_EQ(Controller().CheckpointCounter(), counted);
    // The count is in whole units and the measured way is not, so they may differ by a little over
    // one.
    EXPECT_NEAR(static_cast<float>(shown.CheckpointDistance()), noseToLine(), 1.2f) << "a whole unit counted off";
    EXPECT_NEAR(shownMeters(), hud::Meters(noseToLine()), 1);
    EXPECT_TRUE(hud::StoppedJustShortOfCheckpoint());

    // The push is raised as an event, as the offer would raise it, so the car moves on without new
    // time being set here.
    Raise("save_me_push");
    ASSERT_TRUE(stage.Until([&] { return Controller().CheckpointCounter() > counted; }, 5))
        << "a push carries it through";
    EXPECT_NEAR(noseToLine(), 0, 1.5f) << "the nose meets the line as the gate counts";
    // Passing the gate moves the target on by one spacing: from 500, say, to 1000.
    EXPECT_EQ(shown.MaxCheckpointDistance(), 2 * spacing);
}

// Seen from behind, a transform truck and what it carries must read as one model. Each vehicle rides at its lift and
// set-back from the truck's placeholder, at its own size and facing forward: what rolls stands on the flat bed, or as
// high above it as it is lifted, inside the bed's width; the UFO hovers just clear of it; nothing but the tank's gun,
// which passes over the cab's roof, reaches the exhaust stacks behind the cab.
TEST_F(ShippedRoad, EveryCargoRidesOnTheBedClearOfTheCab) {
    // These are measured from the truck's origin, which is why its position is taken off every box
    // before comparing.
    constexpr float kBedTop = 1.47f, kBedHalfWidth = 1.5f, kStacksBack = 0.32f,
                    kCabRoof = 2.85f;  // Of the truck's model.
    // How far each vehicle rides from the truck's placeholder: up in y, and towards the rear with
    // a negative z.
    const std::map<TruckCargo, engine::Vec3> fromPlaceholder{{TruckCargo::Bigfoot, {}},
                                                             {TruckCargo::Tank, {}},
                                                             {TruckCargo::Firetruck, {0, 0.2f, -0.6f}},
                                                             {TruckCargo::Ufo, {0, 0.5f, -0.4f}},
                                                             {TruckCargo::Plane, {0, 0.4f, -0.7f}}};
    // The bigfoot is not unlocked here, yet it is one of the five cargoes expected below.
    for (const char* vehicle : {"tank", "firetruck", "ufo", "plane"}) {
        stage.Asset<SpecialVehicleStats>(std::string("specials/") + vehicle).SetUnlocked(true);
    }
    CruiseAlone();
    // The spawner's choice of vehicles is renewed after the unlocking; done the other way round,
    // it would not take the four in.
    Spawner().ResetAvailableSpecialVehicles();

    std::set<TruckCargo> seen;
    // The spawner chooses the cargo, so trucks are put out until all five kinds have come, but at
    // most 20 to keep the test finite.
    for (int truck = 0; truck < 20 && seen.size() < 5; ++truck) {
        const SceneObject& carrier = Put(TruckTransform, road::kMiddleLane, 150);
        const auto& ride = *carrier.GetComponent<TruckBehaviour>();
        const TruckCargo kind = ride.CarOverTruckType();
        seen.insert(kind);
        const SceneObject& cargo = *ride.FakeCarTransform();
        EXPECT_EQ(cargo.LocalScale(), engine::Vec3(1)) << "at its own size";
        // Null for a cargo without a turret, and then every part counts as hull.
        const Ref<SceneObject> turret = cargo.FindChild("tank_turret");
        // Empty until the first part sets them. A box that began at zero size would stretch to the
        // world's origin and spoil the measures.
        std::optional<engine::Bounds> body, whole;  // The hull is all but the turret.
        for (const auto& part : cargo.GetComponentsInChildren<engine::MeshRenderer>()) {
            const engine::Bounds bounds = part->WorldBounds();
            const auto add = [&](std::optional<engine::Bounds>& box) {
                if (box) {
                    box->Encapsulate(bounds);
                } else {
                    box = bounds;
                }
            };
            add(whole);
            // Only the mesh on the turret object itself is left out; one on a child of it would
            // count as hull.
            if (&part->Owner() != turret.Get()) add(body);
        }
        ASSERT_TRUE(body && whole);
        // The lowest point is taken from the whole vehicle, but the foremost from the hull alone,
        // because the gun may reach forward over the cab.
        const engine::Vec3 at = carrier.Position(), low = whole->Min() - at, ahead = body->Max() - at;
        const std::string name(engine::EnumName(kind));
        const engine::Vec3 lift = ride.FakeCarPosition() - carrier.FindChild("carPlaceholder")->Position();
        EXPECT_LT(glm::distance(lift, fromPlaceholder.at(kind)), 0.001f) << name;
        // The UFO has to hang between 1.47 and 1.67, touching nothing. The others stand at the
        // bed's height plus their lift, so the plane's lowest point is at 1.47 + 0.4 = 1.87.
        if (kind == TruckCargo::Ufo) {
            EXPECT_GT(low.y, kBedTop) << "the UFO hovers";
            EXPECT_LT(low.y, kBedTop + 0.2f) << "the UFO hovers just over the bed";
        } else {
            EXPECT_NEAR(low.y, kBedTop + lift.y, 0.05f) << name << " stands on its wheels, as high as it rides";
        }
        EXPECT_LT(ahead.z, kStacksBack) << name;
        if (turret) {
            // The muzzle has to be above 2.85 + 0.2 = 3.05, measured from the truck's origin.
            EXPECT_GT(turret->FindChild("muzzle")->Position().y - at.y, kCabRoof + 0.2f)
                << "the gun passes over the cab";
        }
        const bool flies = kind == TruckCargo::Ufo || kind == TruckCargo::Plane;
        if (!flies) {
            // The larger overhang of the two sides counts, so a vehicle that sits off centre fails
            // as well. Flyers are let off, as they may reach past the bed.
            EXPECT_LE(std::max(-low.x, whole->Max().x - at.x), kBedHalfWidth) << name;
        }
        // Clears the road for the next truck; the references to this one and its cargo must not be
        // used afterwards.
        Spawner().DestroyAllObjects();
    }
    // Without this, a kind that never turned up would go unchecked and the test would still pass.
    EXPECT_EQ(seen.size(), 5U);
}

// What a transform truck carries, and the garage shows, is the vehicle that the player turns into, at its own size,
// footing and facing: the truck and the garage place it, and nothing in the display model makes up for where they do.
TEST_F(ShippedRoad, EachCargoIsTheVehicleThatItTurnsInto) {
    const auto extent = [&](const std::string& model) {
        // Every model is cloned in the same way and left unmoved, so the world bounds of two
        // models can be compared directly.
        SceneObject& shown = *engine::Clone(stage.Asset<SceneObject>("models/vehicles/special/" + model + ".glb"));
        std::optional<engine::Bounds> all;
        for (const auto& part : shown.GetComponentsInChildren<engine::MeshRenderer>()) {
            if (all) {
                all->Encapsulate(part->WorldBounds());
            } else {
                all = part->WorldBounds();
            }
        }
        engine::DestroyNow(shown);
        // Throws when the model has no mesh, so an empty model fails the test instead of matching
        // another empty one.
        return all.value();
    };
    for (const std::string vehicle : {"bigfoot", "tank", "firetruck", "ufo", "plane"}) {
        const engine::Bounds display = extent(vehicle + "_display"), driven = extent(vehicle);
        // Comparing both corners, and not only the size, also finds a model that is raised or
        // shifted against the other.
        EXPECT_LT(glm::distance(display.Min(), driven.Min()), 0.01f) << vehicle;
        EXPECT_LT(glm::distance(display.Max(), driven.Max()), 0.01f) << vehicle;
    }
}

TEST_F(ShippedRoad, NewYorksBarriersAndTheUsasMudSlowTheCar) {
    for (const auto& [place, obstacle] : {std::pair("new_york", RoadWork), std::pair("usa", CentralGuardRail)}) {
        Spawner().objectsToSpawn.clear();
        StartRun(place);
        // The waits below can add up to 132 seconds for each place, so the run gets time enough
        // not to end during them.
        Controller().SetGameplayTime(1000);
        Spawner().DestroyAllObjects();
        Car().SetCurrentLane(road::kLastLane);
        // Lets the car gain speed on the cleared road, so that a later drop can be told from a
        // slow start.
        stage.Seconds(6);
        // More than 100 ahead leaves room to change lanes. As the oldest obstacle is the one
        // looked at, one that is already too near is waited out.
        ASSERT_TRUE(stage.Until([&] { return First(obstacle) && Ahead(*First(obstacle)) > 100; }, 120)) << place;
        const float top = Speed();
        SteerTo(*First(obstacle));
        // A tenth of the speed has to go: from 50, for instance, to below 45.
        EXPECT_TRUE(stage.Until([&] { return Speed() < top * 0.9f; }, 6)) << place;
    }
}

TEST_F(ShippedRoad, ATrucksFlankTurnsTheCarBackAndALandingCrushesACar) {
    CruiseAlone();
    const SceneObject& truck = Put(TruckNormal, 3, 30);
    // The truck's origin is now level with the car's, so a step to the right meets its flank and
    // not its rear.
    ASSERT_TRUE(stage.Until([&] { return Ahead(truck) < 1; }));
    Car().SetForceOneLaneDx(true);
    stage.Seconds(1);
    // The car set out from lane 2 and has to be back there; a lane change that went through would
    // leave it in 3.
    EXPECT_EQ(Car().CurrentLane(), 2);

    // This truck stands in the car's own lane, and driving up to it sends the car into a jump.
    Put(TruckNormal, 2, 30);
    ASSERT_TRUE(stage.Until([] { return Car().IsJumping(); }));
    ASSERT_TRUE(stage.Until([] { return Car().Owner().Position().y < 1.4f; }));
    const int coins = Coins();
    // Put only 3 ahead and given 0.2 seconds to blow up, so that the landing itself has to hit it.
    const auto victim = Put(TrafficVehicle, 2, 3).GetComponent<OpponentKinematics>();
    EXPECT_TRUE(stage.Until([&] { return victim->IsExploded(); }, 0.2));
    EXPECT_GT(Coins(), coins);
}

TEST_F(ShippedRoad, APoliceCarThatSwervesIntoATrucksFlankGoesBackToItsLane) {
    CruiseAlone();
    // The player keeps to the first lane, out of the way of what happens between the police car
    // and the truck.
    Car().SetCurrentLane(road::kFirstLane);
    Enemies().SpawnEnemy(EnemyType::PoliceSingle);
    const auto police = Spawner().ActiveOpponents().back()->GetComponent<PoliceBehaviour>();
    ASSERT_TRUE(stage.Until([&] { return police->State() == PoliceBehaviour::EnemyState::KeepDistance; }, 20));
    const auto car = police->GetComponent<OpponentKinematics>();
    // At least two lanes from the player, so that even the lane below, which the truck may take,
    // is not the player's. With a first lane of 0, a police car in 1 goes to 2.
    const int lane = std::max(car->CurrentLane(), road::kFirstLane + 2);
    car->SetCurrentLane(lane);
    stage.Seconds(1);

    // The truck goes into the next lane up, or the one below when the police car is already in the
    // last.
    const int truckLane = lane == road::kLastLane ? lane - 1 : lane + 1;
    // At the police car's own distance, so the two are side by side and the swerve meets the
    // flank.
    Put(TruckNormal, truckLane, Ahead(police->Owner()));
    // The lane to go back to is set before the swerve, which starts right after it.
    car->SetPreviousLane(lane);
    car->SetCurrentLane(truckLane);
    ASSERT_TRUE(stage.Until([&] { return car->CurrentLane() == lane; }, 2)) << "the truck's flank sends it back";
    EXPECT_FALSE(car->IsExploded());
}

TEST_F(ShippedRoad, AForcedTruckNeedsAReservedLane) {
    CruiseAlone();
    // No truck has been on the road yet, so no lane is reserved and forcing a spawn brings
    // nothing.
    Spawner().ForceSpawn();
    EXPECT_FALSE(First(TruckTransform));
    Put(TruckNormal, 0, 50);  // Each truck reserves a lane for the next.
    // Read before the spawn: the forced truck reserves a lane of its own, and this value would
    // then be that of the next one.
    const int lane = Spawner().TruckLane();
    Spawner().ForceSpawn();
    EXPECT_EQ(First(TruckTransform)->GetComponent<OpponentKinematics>()->CurrentLane(), lane);
}

TEST_F(ShippedRoad, FlyersCollectFromTheAirAndOnlyThePlaneDrawsInBolts) {
    CruiseAlone();
    // The UFO goes first because nothing here sets the turbo counter back: it has to read 0 after
    // the UFO and 1 after the plane.
    for (const TruckCargo flyer : {TruckCargo::Ufo, TruckCargo::Plane}) {
        Board(flyer);
        stage.Seconds(1);
        const int coins = Coins();
        // The money lies in lane 2 and the bolt in lane 0, so a flyer over the middle can only get
        // the bolt by drawing it in.
        Put(BonusMoney, 2, 20);
        Put(BonusTurbo, 0, 20);
        stage.Seconds(2);
        EXPECT_GT(Coins(), coins);
        EXPECT_EQ(Controller().TurboCounter(), flyer == TruckCargo::Plane ? 1 : 0);
        // The ride has to be over before the next one is boarded, or the two would overlap.
        ASSERT_TRUE(stage.Until([] { return !Controller().IsSpecialCarActive(); }));
    }
}

TEST_F(ShippedRoad, HeadlightsAreLitInATunnelAndOutAfterIt) {
    const auto isLit = [](const SceneObject& car) { return car.FindChild("Headlights")->IsActive(); };
    CruiseAlone();
    EXPECT_FALSE(isLit(Car().Owner()));
    ASSERT_TRUE(stage.Until([&] { return isLit(Car().Owner()); }, 200));
    // Put on the road while the player is in the tunnel, so this car has to light up by itself and
    // not with the player's.
    const SceneObject& traffic = Put(TrafficVehicle, 0, 50);
    stage.Seconds(0.2);
    EXPECT_TRUE(isLit(traffic));
    EXPECT_TRUE(stage.Until([&] { return !isLit(Car().Owner()); }, 60));
}

TEST_F(ShippedRoad, ARunGivenUpInATankLeavesNothingToTheNext) {
    CruiseAlone();
    Board(TruckCargo::Tank);
    stage.Seconds(1);
    // The run is given up with a tank, a turbo, a shield and a helicopter all under way. They
    // leave their marks in the car, the controller and the spawner, which is why all three are
    // asked below.
    Controller().ActivateTurbo();
    Controller().OnBonusCollected(BonusShield, 0);
    Enemies().SpawnEnemy(EnemyType::Helicopter);
    Raise("terminate");

    StartRun();
    // Takes the new run's own traffic away, so that a middle lane still taken points to something
    // left over.
    Spawner().DestroyAllObjects();
    // Gives anything still running from the old run 3 seconds to show itself before the checks.
    stage.Seconds(3);
    EXPECT_EQ(Car().carId, CarId::Car_1_europe);
    EXPECT_TRUE(Spawner().LaneIsFree(road::kMiddleLane));
    EXPECT_FALSE(Car().TurboOn());
    EXPECT_FALSE(Car().ShieldOn());
    EXPECT_FALSE(Controller().MagnetActive());
    EXPECT_FALSE(Controller().IsHelicopterActive());
    // A multiplier of 1 leaves traffic as it is; any other value would be the old turbo still at
    // work.
    EXPECT_EQ(Spawner().TurboTrafficMultiplier(), 1);
}

TEST_F(ShippedRoad, ACarThatIsOnlyShownSetsNothingOff) {
    CruiseAlone();
    stage.Load(
        R"([{name: Fireworks, ExplosionTriggerBehaviour: {}, BoxCollider: {isTrigger: true, size: [20, 5, 5]}}])");
    // The shown car comes first because the log is counted from the start: it must hold no entry
    // after that round and exactly one after the driven round.
    for (const bool driven : {false, true}) {
        HorribleHelper::ActivatePlayer(Car().Owner(), driven);
        EXPECT_EQ(Car().GetComponent<PlayerInputs>()->IsEnabled(), driven);
        // The trigger is set 10 ahead of the car again in each round, as the car may have moved
        // since. It is 5 deep, so its near face is 7.5 from the car's origin.
        stage.Object("Fireworks").SetPosition(Car().Owner().Position() + engine::kForward * 10.0f);
        stage.Seconds(0.5);
        EXPECT_EQ(stage.log.Count("ASSET COLLISION"), driven ? 1 : 0);
    }
}

}  // namespace
