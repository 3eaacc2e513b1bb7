// The shipped scene, templates and tuning together: what no fixture can vouch for.

#include <gmock/gmock.h>

#include <set>

#include "data/places.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "progression/economy/car_stats.h"
#include "progression/economy/selected_car_stats.h"
#include "progression/economy/special_vehicle_stats.h"
#include "progression/economy/wallet.h"
#include "run/control/quorvel_gameplay.h"
#include "run/effects/effect_behaviour.h"
#include "run/enemies/quorvel_enemies_manager.h"
#include "run/spawning/opponent_kinematics.h"
#include "run/spawning/quorvel_objects_pool.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "run/spawning/road.h"
#include "services/sound/player_sounds.h"
#include "support/shipped_game.h"
#include "ui/hud/hud_support.h"
#include "vehicles/player/follow_character.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/player/slipstream_trail.h"
#include "vehicles/special/helicopter_area_behaviour.h"
#include "vehicles/special/helicopter_behaviour.h"
#include "vehicles/track/ambient_controller.h"
#include "vehicles/track/neverending_block.h"

namespace {

using config::CarId;
using engine::Key;
using engine::Ref;
using engine::SceneObject;

// Drives the shipped game through its real keys and run events, so a failure here can come from
// content and tuning as well as code. The helpers advance simulated time themselves.
class ShippedRun : public test::ShippedGame {
protected:
    // The press is queued, held for the given simulated seconds and then released. Two more frames
    // run so that the release has been handled before the caller looks at the result or taps
    // again.
    void Tap(Key key, double heldSeconds = 0) {
        engine::Input().QueueKeyDown(key);
        stage.Seconds(heldSeconds);
        engine::Input().QueueKeyUp(key);
        stage.Frames(2);
    }

    // Sends one tap, so it moves a single lane towards the target however far that is. From lane
    // 2, a target of 0 gives one Left and leads to lane 1; a distant lane needs repeated calls.
    void SteerTo(int lane) {
        if (lane != Car().CurrentLane()) Tap(lane < Car().CurrentLane() ? Key::Left : Key::Right);
    }

    /// Adds one to `times` whenever the run raises `event`, an event of assets/run.yaml.
    void Count(std::string_view event, int& times) {
        // The listener object takes its name from the event, so "finished" gives "Ear_finished",
        // which finds it again after loading. The callback holds a reference to the counter, which
        // therefore has to outlive every raise of the event.
        const std::string ear = fmt::format("Ear_{}", event);
        stage.Load(fmt::format("[{{name: {}, GameEventListener: {{GameEvent: $run/{}}}}}]", ear, event));
        stage.Get<GameEventListener>(ear).Response.AddListener([&times] { ++times; });
    }
};

TEST_F(ShippedRun, ArrowsChangeLanesAndTheVergeStopsThem) {
    CruiseAlone();
    // Starting from lane 2, the first two taps reach lanes 1 and 0. The third is made at the verge
    // and must leave the car where it is.
    for (const int lane : {1, 0, 0}) {
        Tap(Key::Left);
        stage.Seconds(0.6);
        EXPECT_NEAR(Car().Owner().Position().x, road::LaneX(lane), 0.3f);
    }
}

TEST_F(ShippedRun, AFrontHitCostsSpeedAndASideHitDoesNot) {
    CruiseAlone();
    // Speeds are compared as shares of this cruising speed, so retuning the car does not break the
    // limits.
    const float top = Speed();
    const Ref<SceneObject> neighbour = Put(ObjectType::TrafficVehicle, 3, 20);
    // The tap waits until the neighbour is less than 3.5 ahead, when the two are almost side by
    // side. Steering any earlier would end in a front hit instead.
    ASSERT_TRUE(stage.Until([&] { return neighbour->Position().z - Car().Owner().Position().z < 3.5f; }));
    Tap(Key::Right);
    stage.Seconds(0.5);
    // The shoved car ends one lane further right, from 3 to 4, while the player keeps more than
    // nine tenths of the speed.
    EXPECT_EQ(neighbour->GetComponent<OpponentKinematics>()->CurrentLane(), 4);
    EXPECT_GT(Speed(), top * 0.9f);

    // Three seconds let the side hit die away, so that the drop measured next belongs to the front
    // hit. The obstacle goes in whatever lane the car holds by now.
    stage.Seconds(3);
    Put(ObjectType::TrafficVehicle, Car().CurrentLane(), 12);
    EXPECT_TRUE(stage.Until([&] { return Speed() < top * 0.8f; }, 2));
}

// A blow in an edge lane throws the car at the rail: its outer flank sparks and grinds. Elsewhere it only crashes.
TEST_F(ShippedRun, ABlowInAnEdgeLaneScrapesTheCarAlongTheRail) {
    CruiseAlone();
    const auto& sounds = *Car().GetComponent<PlayerSounds>();
    // Both edge lanes must scrape, and lane 2 is the control that must crash without doing so.
    for (const auto& [lane, scrapes] : {std::pair(0, true), std::pair(2, false), std::pair(road::kLastLane, true)}) {
        Car().SetCurrentLane(lane);
        // The lane is set directly, without a tap, and the car needs time to get there before the
        // obstacle is placed.
        stage.Seconds(2);
        Put(ObjectType::TrafficVehicle, lane, 12);
        ASSERT_TRUE(stage.Until([] { return Car().IsOnCollisionEffect(); }, 3)) << "lane " << lane;
        int flankSparks = 0;  // The crash's own sparks fly where the cars met, and do not ride along.
        for (const auto& effect : engine::FindComponents<EffectBehaviour>()) {
            const bool riding = effect->Owner().Parent().Get() == &Car().Owner();
            if (effect->effectType == ObjectType::Sparks && riding) ++flankSparks;
        }
        // The car may play several sounds at once, so a source counts only when it is playing at
        // this moment and carries the scrape clip.
        const bool grinding = std::ranges::any_of(
            Car().Owner().GetComponents<engine::AudioSource>(),
            [&](const auto& source) { return source->IsPlaying() && source->Clip() == sounds.scrapeClip; });
        EXPECT_EQ(flankSparks > 0, scrapes) << "lane " << lane;
        EXPECT_EQ(grinding, scrapes) << "lane " << lane;
        // Effects are searched for in the whole scene, so sparks left riding on the car would
        // spoil the next lane's count. Clearing the road and waiting also ends the collision state
        // that the next pass waits for.
        Spawner().DestroyAllObjects();
        stage.Seconds(3);
    }
}

TEST_F(ShippedRun, AShieldTakesTheHitAndASlipstreamSpeedsTheCarUp) {
    CruiseAlone();
    const float top = Speed();
    // The shield lies nearer than the traffic and gets a second to be picked up, so the car is
    // protected before it meets the obstacle placed next in the same lane.
    Put(ObjectType::BonusShield, 2, 15);
    stage.Seconds(1);
    const auto car = Put(ObjectType::TrafficVehicle, 2, 40).GetComponent<OpponentKinematics>();
    ASSERT_TRUE(stage.Until([&] { return car->IsExploded(); }, 3));
    // Closing in on the car from behind has counted as one slipstream, which is why the speed is
    // above the cruise even after the hit.
    EXPECT_EQ(Controller().SlipstreamRunCount(), 1);
    EXPECT_GT(Speed(), top);
    // Until returns false when its time is up, so this states that for a whole second the speed
    // never falls below nine tenths of the cruise.
    EXPECT_FALSE(stage.Until([&] { return Speed() < top * 0.9f; }, 1));
}

TEST_F(ShippedRun, PickupsPayThreeBoltsStartATurboAndAGateExtendsTheClock) {
    CruiseAlone();
    const float top = Speed();
    // The bolts lie 10 apart in the car's own lane, and the money is nearer than all of them. By
    // the time the third bolt starts the turbo, the money has been passed and the coins can be
    // checked at once.
    for (const float ahead : {10, 20, 30}) Put(ObjectType::BonusTurbo, 2, ahead);
    Put(ObjectType::BonusMoney, 2, 5);
    ASSERT_TRUE(stage.Until([] { return Controller().IsTurboActive(); }, 2));
    EXPECT_GT(Coins(), 0);
    EXPECT_TRUE(stage.Until([&] { return Speed() > top * 1.2f; }, 3));

    const float time = Controller().GameplayTime();
    Put(ObjectType::Checkpoint, 2, 30);
    stage.Seconds(1);
    // The clock goes on running during the second of driving, so the gate has to make up for that
    // and still leave more than five seconds of gain.
    EXPECT_GT(Controller().GameplayTime(), time + 5);
}

TEST_F(ShippedRun, EveryLevelOfTheSlipstreamShowsATrail) {
    StartRun();
    const QuorvelGameplay& game = Controller();
    // Counts every emitting particle system below the car, whether or not it belongs to the trail.
    // The figure means something only against the count taken before the trail is attached.
    const auto emitting = [] {
        return std::ranges::count_if(Car().Owner().GetComponentsInChildren<engine::ParticleSystem>(),
                                     [](const auto& particles) { return particles->IsEmitting(); });
    };
    const auto without = emitting();
    // A trail of the test's own gets the six shipped effects, so each level can be stepped through
    // directly without driving behind traffic for it.
    SlipstreamTrail trail;
    trail.Attach(Car().Owner(),
                 {game.slipstreamFX_1, game.slipstreamFX_2, game.slipstreamFX_3, game.slipstreamFX_4,
                  game.slipstreamFX_5, game.slipstreamFX_6},
                 0);
    // Eleven levels are spread over six effects, so some levels have to share one. A level that
    // falls between two effects would show no more emitters than the baseline.
    constexpr int kLevels = 11;
    for (int level = 0; level < kLevels; ++level) {
        trail.StepUp(kLevels);
        EXPECT_GT(emitting(), without) << "level " << level;
    }
}

TEST_F(ShippedRun, ATurboTruckBoostsTheCarAndItsLandingWrecksWhatIsNear) {
    CruiseAlone();
    const float top = Speed();
    Put(ObjectType::TruckTurbo, 2, 40);
    // The wait ends with the jump still on and the car lower than 1, so that the landing falls
    // within the 0.3 seconds allowed for the blast below.
    ASSERT_TRUE(stage.Until([] { return Car().IsJumping() && Car().Owner().Position().y < 1; }, 4));
    EXPECT_TRUE(Car().SlipstreamOn());
    EXPECT_GT(Speed(), top * 1.2f);

    // Both cars stand outside the player's lane 2, so neither can be wrecked by a front crash. One
    // is 5 ahead and within the blast, the other 40 ahead and beyond it.
    const auto near = Put(ObjectType::TrafficVehicle, 3, 5).GetComponent<OpponentKinematics>();
    const auto far = Put(ObjectType::TrafficVehicle, 1, 40).GetComponent<OpponentKinematics>();
    EXPECT_TRUE(stage.Until([&] { return near->IsExploded(); }, 0.3));
    EXPECT_FALSE(far->IsExploded());
}

// A landing's blast and a pickup's flight go by what a driven object is called and tagged, not by the kind it was
// spawned as.
TEST_F(ShippedRun, TheBlastAndThePickupsGoByNameAndTag) {
    CruiseAlone();
    SceneObject& renamedCar = Put(ObjectType::TrafficVehicle, 0, 60);
    SceneObject& renamedPolice = Put(ObjectType::TrafficVehicle, 1, 70);
    SceneObject& untaggedPolice = Put(ObjectType::Police, 2, 60);
    // Each object loses a different clue. The first has neither the name nor the tag and is
    // spared, the second is thrown for its Police tag alone, and the third is spared although it
    // was spawned as police.
    renamedCar.SetName("Parked");
    renamedPolice.SetName("Parked");
    renamedPolice.SetTag("Police");
    untaggedPolice.SetTag("Untagged");
    EXPECT_FALSE(PlayerKinematics::ThrownByBlast(renamedCar));
    EXPECT_TRUE(PlayerKinematics::ThrownByBlast(renamedPolice));
    EXPECT_FALSE(PlayerKinematics::ThrownByBlast(untaggedPolice));

    Controller().SetMagnetActive(true);
    SceneObject& carAsPickup = Put(ObjectType::TrafficVehicle, 3, 60);
    SceneObject& car = Put(ObjectType::TrafficVehicle, 4, 60);
    // The two cars differ only in this tag, so with the magnet on, any difference in how they lie
    // comes from the tag and not from the kind.
    carAsPickup.SetTag("Bonus");
    stage.Frames(3);
    EXPECT_GT(carAsPickup.Forward().y, 0.99f);  // Lies flat, as a pickup does.
    EXPECT_LT(std::abs(car.Forward().y), 0.01f);
}

// The garage's selection is looked for in the Japanese lot first, then the American, the European and New York's.
TEST_F(ShippedRun, TheSelectedCarIsTakenFromTheFirstLotThatHoldsIt) {
    QuorvelGameplay& gameplay = Controller();
    const Ref<CarStats> selected = gameplay.SelectedCarStats->GetSelected();
    // The steps below start from the European lot holding the selection. If another lot held it,
    // the first step would prove nothing.
    ASSERT_EQ(gameplay.Cars_EU.front()->GetComponent<PlayerKinematics>()->CarStats, selected);
    // Each lot in turn is given a car with the same statistics, and the one taken is the first lot's that has it.
    const std::pair<QuorvelGameplay::Templates*, Ref<SceneObject>> steps[] = {
        {&gameplay.Cars_NY, gameplay.Cars_EU.front()},
        {&gameplay.Cars_USA, gameplay.Cars_USA.back()},
        {&gameplay.Cars_JP, gameplay.Cars_JP.back()},
    };
    // The lots are filled in reverse order of the search. New York's copy changes nothing, since
    // the European car is found before it; the American copy then wins over the European one, and
    // the Japanese over both.
    for (const auto& [lot, taken] : steps) {
        lot->back()->GetComponent<PlayerKinematics>()->CarStats = selected;
        // Runs the choice again with the changed templates, whose earlier copies stay in place so
        // that every step has rivals.
        gameplay.ReactivatePlayer();
        EXPECT_EQ(gameplay.LastUsedCar(), taken) << taken->Name();
    }
}

// The table of the places agrees with the content: each tier's lot holds its five cars in the order of their ids,
// each with its own statistics, and its heading and car names have their translations.
TEST_F(ShippedRun, EachPlaceOfTheTableHasItsLotAndItsTexts) {
    // The tier indexes both the table and the gameplay's lots, so the two must list the places in
    // the same order.
    for (int tier = 0; tier < std::ssize(places::kPlaces); ++tier) {
        const places::Place& place = places::kPlaces[static_cast<std::size_t>(tier)];
        const QuorvelGameplay::Templates& lot = Controller().GetCarsFromIndex(tier);
        ASSERT_EQ(std::ssize(lot), places::kCarsPerPlace) << place.card;
        for (int i = 0; i < places::kCarsPerPlace; ++i) {
            const PlayerKinematics& car = *lot[static_cast<std::size_t>(i)]->GetComponent<PlayerKinematics>();
            // Ids must run on without a gap from the place's first car: the third car, at i = 2,
            // has the id firstCar + 2 and the statistics file ending in 3.
            EXPECT_EQ(static_cast<int>(car.carId), static_cast<int>(place.firstCar) + i) << place.card;
            EXPECT_EQ(car.CarStats.Get(), &stage.Asset<CarStats>(fmt::format("cars/{}{}", place.carStats, i + 1)));
            // A name that still contains "CarName" is taken as a key that found no translation.
            // The heading below is checked in the same way, by differing from its key.
            EXPECT_THAT(QuorvelGameplay::GetCarName(car.carId), testing::Not(testing::HasSubstr("CarName")));
        }
        EXPECT_NE(hud::Translate(place.titleKey), place.titleKey);
    }
}

// Each parameter pairs the name of a vehicle's statistics file with the id the car carries once it
// has been boarded.
class ShippedSpecial : public ShippedRun, public testing::WithParamInterface<std::pair<const char*, CarId>> {};

TEST_P(ShippedSpecial, IsBoardedByARampWrecksTrafficAndGivesTheCarBack) {
    const auto [name, id] = GetParam();
    // Bigfoot is locked before the wanted vehicle is unlocked, so that only the vehicle under test
    // is opened here. In the other order the bigfoot case would lock its own vehicle.
    stage.Asset<SpecialVehicleStats>("specials/bigfoot").SetUnlocked(false);
    stage.Asset<SpecialVehicleStats>(fmt::format("specials/{}", name)).SetUnlocked(true);
    CruiseAlone();
    Put(ObjectType::TruckTransform, 2, 40);
    ASSERT_TRUE(stage.Until([&] { return Car().carId == id; }, 4));
    stage.Seconds(2);

    // Read after the boarding, so that coins earned on the ramp are not taken for the wreck's
    // reward.
    const int coins = Coins();
    // The tank and the fire engine shoot sideways, so their prey stands in lane 3 and Right is
    // held for a second. The others deal with what is in their own lane 2.
    const bool aims = id == CarId::Tank || id == CarId::Firetruck;
    Put(ObjectType::TrafficVehicle, aims ? 3 : 2, 45);
    if (aims) Tap(Key::Right, 1);
    EXPECT_TRUE(stage.Until([&] { return Coins() > coins; }, 3));

    const auto hull = Car().Owner().FindChild("PlayerCar")->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(stage.Until([&] { return !hull->IsEnabled(); }, 15)) << "it blinks before it goes";
    // Checked in the very frame in which the hull disappears: a part left visible would float
    // alone while the vehicle blinks. Children without a renderer pass.
    for (const Ref<SceneObject>& part : hull->Owner().Children()) {
        const auto renderer = part->GetComponent<engine::MeshRenderer>();
        EXPECT_FALSE(renderer && renderer->IsEnabled()) << part->Name();
    }

    ASSERT_TRUE(stage.Until([] { return Car().carId == CarId::Car_1_europe; }, 15));
    stage.Seconds(2);
    // Flying vehicles too have to bring the car back to the ground and to the centre of a lane,
    // not leave it where the swap took place.
    EXPECT_NEAR(Car().Owner().Position().y, 0, 0.01f);
    EXPECT_NEAR(Car().Owner().Position().x, road::LaneX(Car().CurrentLane()), 0.3f);
}

// The first half of each pair is also the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Each, ShippedSpecial,
                         testing::Values(std::pair("bigfoot", CarId::Bigfoot), std::pair("tank", CarId::Tank),
                                         std::pair("firetruck", CarId::Firetruck), std::pair("ufo", CarId::Ufo),
                                         std::pair("plane", CarId::Plane)),
                         [](const auto& entry) { return entry.param.first; });

TEST_F(ShippedRun, TheHelicoptersTargetPaysWhileTheCarIsInIt) {
    CruiseAlone();
    Controller().GetComponent<QuorvelEnemiesManager>()->SpawnEnemy(QuorvelEnemiesManager::EnemyType::Helicopter);
    ASSERT_TRUE(stage.Until([] { return bool(engine::FindComponent<HelicopterTargetBehaviour>()); }, 15));
    // The condition steers as well as checks. With a gap of -3 it taps Left once, and it taps
    // again only when the car is settled on a lane, so a change under way is not interrupted.
    EXPECT_TRUE(stage.Until([&] {
        const float gap =
            engine::FindComponent<HelicopterTargetBehaviour>()->Owner().Position().x - Car().Owner().Position().x;
        if (std::abs(gap) > 2 && Car().IsOnLane()) SteerTo(Car().CurrentLane() + (gap < 0 ? -1 : 1));
        return Coins() > 0;
    }));
}

TEST_F(ShippedRun, TheHelicopterStaysForABigfootAndLeavesForATank) {
    CruiseAlone();
    Enemies().SpawnEnemy(QuorvelEnemiesManager::EnemyType::Helicopter);
    ASSERT_TRUE(stage.Until([] { return bool(engine::FindComponent<HelicopterTargetBehaviour>()); }, 15));
    const auto helicopter = engine::FindComponent<HelicopterBehaviour>();
    // The order matters, since one helicopter serves both cases: it must still be following after
    // the bigfoot, and the tank then sends it away.
    for (const auto& [vehicle, state] : {std::pair(TruckCargo::Bigfoot, HelicopterBehaviour::State::Following),
                                         std::pair(TruckCargo::Tank, HelicopterBehaviour::State::Exiting)}) {
        Board(vehicle);
        stage.Seconds(0.5);
        EXPECT_EQ(helicopter->CurrentState(), state);
        // Puts the ordinary car back, so that the next vehicle is boarded from the same state.
        Controller().BackToDefaultCar();
    }
}

TEST_F(ShippedRun, TimeRunsOutASaveMeContinuesAndTheNextPlaceWorksAsTheFirstDid) {
    int offers = 0, finishes = 0;
    Count("offer_save_me", offers);
    Count("finished", finishes);

    for (const char* place : {"europe", "asia"}) {
        offers = finishes = 0;
        StartRun(place);
        // Offers add up within a place. The first time-out is answered with a continue and the
        // second ends the run, so a continued run has to be able to run out again.
        for (const int expected : {1, 2}) {
            // Cuts the clock to one second. The 60 seconds of the wait below leave room for the
            // car to roll almost to a stop before the offer comes.
            Controller().SetGameplayTime(1);
            ASSERT_TRUE(stage.Until([&] { return offers == expected; }, 60)) << place;
            EXPECT_LT(Speed(), 5);
            Raise(expected == 1 ? "save_me" : "terminate");
            if (expected == 1) {
                EXPECT_TRUE(stage.Until([] { return Speed() > 40; }));
            }
        }
        // Two time-outs but a single finish: the one that was continued must not count as an end.
        EXPECT_EQ(finishes, 1);
        Raise("leave");
        stage.Seconds(1);
    }
}

// A swap destroys the car, so each template has to hear the run for itself: a car deaf to the start would count the
// cruise before it, and one deaf to the clock would drive on.
TEST_F(ShippedRun, EachCarCountsFromTheStartAndEachVehicleStopsWhenTimeRunsOut) {
    int offers = 0;
    Count("offer_save_me", offers);
    // Ends the run and leaves it, so that the next car starts afresh. The counter is cleared
    // first, because the wait looks for exactly one offer.
    const auto runOutOfTime = [&](const std::string& what) {
        offers = 0;
        Controller().SetGameplayTime(1);
        EXPECT_TRUE(stage.Until([&] { return offers == 1; }, 60)) << what;
        EXPECT_LT(Speed(), 5) << what;
        Raise("terminate");
        Raise("leave");
        stage.Seconds(0.5);
    };

    // Places and car files use different names, so each place is paired with the prefix of its
    // cars: "asia" with i = 3 selects cars/oriental_3.
    const std::pair<const char*, const char*> garages[] = {
        {"europe", "europe"}, {"asia", "oriental"}, {"new_york", "muscle"}, {"usa", "american"}};
    for (const auto& [place, cars] : garages) {
        for (int i = 1; i <= 5; ++i) {
            const std::string car = fmt::format("{}_{}", cars, i);
            // The selection must be made before StartRun, and the assertion after it makes sure
            // that this car, and not an earlier one, is being tested.
            stage.Asset<SelectedCarStats>("cars/selected").SetSelected(stage.Asset<CarStats>("cars/" + car));
            StartRun(place);
            ASSERT_EQ(Car().CarStats.Get(), &stage.Asset<CarStats>("cars/" + car));
            stage.Seconds(0.1);
            // A tenth of a second covers little ground, so a distance of 20 or more can only have
            // been gathered before the start.
            EXPECT_LT(Car().Distance(), 20) << car << " counted the cruise before the start";
            runOutOfTime(car);
        }
    }

    // Goes back to an ordinary European car, so that the special vehicles do not start from the
    // last car of the loop above.
    stage.Asset<SelectedCarStats>("cars/selected").SetSelected(stage.Asset<CarStats>("cars/europe_1"));
    for (const TruckCargo vehicle :
         {TruckCargo::Bigfoot, TruckCargo::Tank, TruckCargo::Firetruck, TruckCargo::Ufo, TruckCargo::Plane}) {
        StartRun();
        Board(vehicle);
        stage.Seconds(0.5);
        ASSERT_TRUE(Car().SpecialVehicleStatsStats) << engine::EnumName(vehicle);
        // The statistics and the truck's cargo have separate types, and the cast relies on both
        // numbering the vehicles alike.
        ASSERT_EQ(static_cast<TruckCargo>(Car().SpecialVehicleStatsStats->Type), vehicle);
        runOutOfTime(std::string(engine::EnumName(vehicle)));
    }
}

// The slideshow and the final framing share one toggle, and nothing in the run's code sets it straight again.
TEST_F(ShippedRun, TheCameraShowsTheWaitFromAsideTheRaceFromBehindAndEachTimeOutFromAside) {
    int offers = 0;
    Count("offer_save_me", offers);
    // Seen from behind, the camera's source is near the middle, within 0.5 sideways, and more than
    // 8 up. Any other view counts as aside.
    const auto framedFromBehind = [] {
        const engine::Vec3 source = engine::FindComponent<FollowCharacter>()->GetSourceAndTarget().source;
        return std::abs(source.x) < 0.5f && source.y > 8;
    };
    const auto timeOut = [&](int offer) {
        Controller().SetGameplayTime(1);
        ASSERT_TRUE(stage.Until([&] { return offers == offer; }, 60));
        // Gives the camera time to swing over before its place is judged.
        stage.Seconds(3);
        EXPECT_FALSE(framedFromBehind()) << "time-out " << offer;
    };

    // One run could hide a toggle left the wrong way round at its end. The second run starts from
    // whatever the first left behind and would show every view reversed.
    for (int run = 0; run < 2; ++run) {
        offers = 0;
        Raise("set_up");
        stage.Seconds(3);
        EXPECT_FALSE(framedFromBehind()) << "run " << run;
        Raise("start");
        stage.Seconds(1);
        Raise("go");
        stage.Seconds(3);
        EXPECT_TRUE(framedFromBehind()) << "run " << run;

        timeOut(1);
        Raise("save_me");
        stage.Seconds(3);
        EXPECT_TRUE(framedFromBehind()) << "run " << run;
        timeOut(2);
        Raise("terminate");
        Raise("leave");
        stage.Seconds(0.5);
    }
}

class ShippedPlace : public ShippedRun, public testing::WithParamInterface<const char*> {};

TEST_P(ShippedPlace, TheRoadNeverShowsAGapAndWarmPoolsMakeNothing) {
    constexpr float kSeenAhead = 300, kSeenBehind = 8;
    StartRun(GetParam());
    std::set<AmbientController::AmbientName> ambients;
    for (int second = 0; second < 120; ++second) {
        // The clock is refilled every second, so the two minutes of driving cannot end in a
        // time-out.
        Controller().SetGameplayTime(100);
        stage.Seconds(1);
        ambients.insert(engine::FindComponent<AmbientController>()->CurrentAmbient());
        std::vector<std::pair<float, float>> stretches;
        for (const auto& block : engine::FindComponents<NeverendingBlock>()) {
            stretches.emplace_back(block->Owner().Position().z, block->Owner().FindChild("Exit")->Position().z);
        }
        // Sorting by start lets one pass join the blocks. With the car at 100, coverage begins at
        // 92; a block from 80 to 150 carries it to 150 and one from 150 to 260 to 260. A block
        // starting at 150.5 would not extend it, as only 0.01 of gap is forgiven.
        std::ranges::sort(stretches);
        float covered = Car().Owner().Position().z - kSeenBehind;
        for (const auto& [start, end] : stretches) {
            if (start <= covered + 0.01f) covered = std::max(covered, end);
        }
        ASSERT_GT(covered, Car().Owner().Position().z + kSeenAhead) << "after " << second << " s";
    }
    // Makes sure that the drive crossed from one surrounding into another, where a join between
    // blocks is most in question.
    EXPECT_GT(ambients.size(), 1u);
    EXPECT_EQ(stage.log.Count("POOL LIMIT REACHED"), 0);
}

// The blast and the traffic's pickup rule go by tag and name, the spawner's own rules by kind: in every place the two
// pick the same objects.
TEST_P(ShippedPlace, ASpawnedObjectsKindPicksWhatItsTagAndNameDid) {
    StartRun(GetParam());
    // Brings the police forward, so that they turn up by themselves within the 20 seconds of
    // driving.
    Enemies().nextPoliceDistance = 50;
    stage.Seconds(20);
    for (const ObjectType kind : {ObjectType::Police, ObjectType::RoadBlock, ObjectType::BlackCar, ObjectType::BlackVan,
                                  ObjectType::BlackPickup, ObjectType::TruckNormal, ObjectType::BonusMoney,
                                  ObjectType::BonusTurbo, ObjectType::RoadWork, ObjectType::Mine}) {
        Put(kind, 2, 60);
    }
    std::set<ObjectType> thrown;
    for (const Ref<SceneObject>& object : Spawner().ActiveOpponents()) {
        // The list can hold references to objects that are already gone.
        if (!object) continue;
        const ObjectType kind = object->GetComponent<SpawnableObjectType>()->type;
        const bool drives = object->GetComponent<OpponentKinematics>() != nullptr;
        // The tag and name rule is written out here independently, so that the blast's own answer
        // is compared with something other than itself.
        const bool byTagOrName =
            drives && (object->Tag() == "Police" || object->Name().find("TrafficVehicle") != std::string::npos);
        EXPECT_EQ(PlayerKinematics::ThrownByBlast(*object), byTagOrName) << object->Name();
        if (drives) {
            EXPECT_EQ(QuorvelObjectsPool::IsABonus(kind), object->Tag() == "Bonus") << object->Name();
        }
        if (byTagOrName) thrown.insert(kind);
    }
    // Without this the loop could pass on an empty road. At least ordinary traffic and police must
    // have been among the objects thrown.
    EXPECT_THAT(thrown, testing::IsSupersetOf({ObjectType::TrafficVehicle, ObjectType::Police}));
}

INSTANTIATE_TEST_SUITE_P(Each, ShippedPlace, testing::Values("europe", "asia", "new_york", "usa"),
                         [](const auto& entry) { return entry.param; });

}  // namespace
