/*
 * Plays whole runs through the run controller, the tutorial and the menu flow, on a small level
 * built from YAML text, and checks the clock, the pickups, the special vehicles and the places
 * that get loaded. The RunControl fixture writes the assets, loads the level, waits for the run to
 * go idle and sets up a race, so a test starts with a car standing ready in Europe. What the run
 * announces ends up as counts in RunDiary, which sits on the same object as the managers. The
 * tests compare those counts with the state they read from the run, and step the stage between an
 * action and its check when the effect needs an update.
 */
#include <gtest/gtest.h>

#include "core/level/level_root.h"
#include "core/time/time_manager.h"
#include "data/config/quorvel_data_loader.h"
#include "data/profile/player_persistent_data.h"
#include "engine/physics/body.h"
#include "engine/platform/screen.h"
#include "progression/economy/car_stats.h"
#include "progression/economy/selected_car_stats.h"
#include "progression/economy/wallet.h"
#include "run/control/horrible_helper.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "run/pickups/bonus_behaviour.h"
#include "run/spawning/quorvel_objects_pool.h"
#include "support/stage.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/special/truck_behaviour.h"

namespace {

using States = QuorvelGameplay::GameplayStates;
using Tap = QuorvelTutorialManager::TutorialActions;
using Place = QuorvelEnvironment::Environments;
using config::BoosterType;

/// Writes down the messages and events that a run sends out.
class RunDiary : public engine::Component {
public:
    // The strings are the names by which messages and the calls in kGame find these methods. If a
    // name stops matching its sender, the count stays at zero, so a check that expects zero would
    // go on passing.
    static void Describe(engine::TypeBuilder<RunDiary>& type) {
        type.Method("Note", &RunDiary::Note)
            .Method("OnGameover", [](RunDiary& self) { self.Note("gameover"); })
            .Method("RestartEnemiesManager", [](RunDiary& self, bool) { self.Note("restart"); })
            .Method("SaveDistancesForSpecialCar", [](RunDiary& self, float) { self.Note("save"); })
            .Method("RestoreDistancesForSpecialCar", [](RunDiary& self, float) { self.Note("restore"); })
            .Method("OnTankActivated", [](RunDiary& self, bool on) { self.Note(on ? "tank on" : "tank off"); });
    }

    // A first note creates its entry at zero and then raises it to one, so no name has to be
    // registered beforehand.
    void Note(std::string what) { ++counts[what]; }

    std::map<std::string, int> counts;
};

ENGINE_TYPE(RunDiary);

// Written out as assets/control.yaml, so an entry is reached as $control/ and its key. `nowhere`
// is a valid state without an entry in kGame's EnvironmentDataList, which is how a test provokes
// the error for an unlisted place.
constexpr const char* kAssets = R"(
coins: {Wallet: {Key: coins, Amount: $control/balance}}
balance: {IntVariable: {}}
stats: {CarStats: {CarUniqueId: car}}
selection: {SelectedCarStats: {}}
ready: {BoolVariable: {}}
europe: {StateVariable: {}}
asia: {StateVariable: {}}
nowhere: {StateVariable: {}}
garage: {StateReference: {Value: $control/europe}}
ran_out: {GameEvent: {}}
checkpoint: {GameEvent: {}}
left_arrow: {GameEventBool: {}}
)";

// The params are defaults that a template built on this one can replace. `control/own` passes only
// stats and so stays Car_1_europe, while the special vehicles pass only an id and keep null stats.
constexpr const char* kCar = R"(
params: {id: Car_1_europe, stats: null}
name: Car
Body: {useGravity: false, mass: 100, freeze: [PositionY, Rotation]}
BoxCollider: {size: [2, 1.5, 4]}
NeverendingPlayer: {}
PlayerDraft: {}
PlayerKinematics: {carId: $(id), CarStats: $(stats)}
)";

// This text goes through fmt::format, so the single pair of braces takes the postfix and the
// doubled braces come out as one literal pair. With "eu" the root becomes Root_eu and the
// component's settings become {}.
constexpr const char* kPlace = R"(
- name: Root_{}
  children:
    - name: AdditionalItems
      AdditionalPoolElements: {{}}
)";

// The diary shares an object with the managers, so messages sent to that object reach it too. Mind
// the two similar notes: PreRunReadyToShow writes "loaded" and OnEnvironmentLoaded writes "ready".
// The car named Placeholder carries the Player tag from the start, so a swap has to remove the old
// car for the count of tagged objects to stay at one.
constexpr const char* kGame = R"(
- name: Services
  TimeManager: {}
  QuorvelDataLoader: {configuration: $config/config.xml, localization: $config/translations.xml}
- name: Level
  LevelRoot: {worldBoundsMin: [-10, -10, -10], worldBoundsMax: [10, 10, 10]}
  children:
    - {name: Placeholder, from: control/own, tag: Player}
    - {name: Camera, tag: MainCamera, Camera: {}}
    - name: GameplayManagers
      tag: GameplayManagers
      components:
        - RunDiary
        - QuorvelEnvironment
        - QuorvelEconomy
        - QuorvelObjectsPool:
            poolList:
              - {objType: Smoke, quantity: 1, obj_Prefab: [$templates/control/smoke]}
        - QuorvelSpawnManager
        - QuorvelEnemiesManager
        - TrackObstaclesManager
        - QuorvelTutorialManager: {activateLeftArrow: $control/left_arrow}
        - QuorvelGameplay:
            CoinsEarnedInGameWallet: $control/coins
            SelectedCarStats: $control/selection
            OnTimeRanOut: $control/ran_out
            OnCheckpointReached: $control/checkpoint
            Cars_EU: [$templates/control/own]
            carsList: [$templates/control/own, $templates/control/Bigfoot, $templates/control/Tank,
                       $templates/control/Firetruck, $templates/control/Ufo, $templates/control/Plane]
        - GameEventListener: {GameEvent: $control/ran_out, ZentraEvent: {call: Note, with: ran out}}
        - +GameEventListener: {GameEvent: $control/checkpoint, ZentraEvent: {call: Note, with: checkpoint}}
- name: Flow
  QuorvelCore: {}
  UISharedData: {}
  HorribleHelper:
    ReadyToShowPreRun: $control/ready
    GarageState: $control/garage
    FirstLevel: scene_eu
    EnvironmentDataList:
      - {State: $control/europe, Scene: scene_eu, Environment: Europe}
      - {State: $control/asia, Scene: scene_as, Environment: Asia, Config: ForwardBackward}
    PreRunReadyToShow: {target: ~GameplayManagers, call: Note, with: loaded}
    OnEnvironmentLoaded: {target: ~GameplayManagers, call: Note, with: ready}
    OnShowSaveMe: {target: ~GameplayManagers, call: Note, with: offer}
    OnRunEnded: {target: ~GameplayManagers, call: Note, with: ended}
)";

/// A run with no road and no traffic, set up in Europe.
class RunControl : public testing::Test {
protected:
    void SetUp() override {
        stage.Write("assets/control.yaml", kAssets);
        stage.Write("templates/control/car.yaml", kCar);
        stage.Write("templates/control/own.yaml", "{from: control/car, with: {stats: $control/stats}}");
        stage.Write("templates/control/smoke.yaml", "{name: Smoke}");
        // The doubled braces again become single ones: for Tank the file reads {from: control/car,
        // with: {id: Tank}}. The file name and the id are the same word, and kGame's carsList
        // refers to the file name.
        for (const char* id : {"Bigfoot", "Tank", "Firetruck", "Ufo", "Plane"}) {
            stage.Write(fmt::format("templates/control/{}.yaml", id),
                        fmt::format("{{from: control/car, with: {{id: {}}}}}", id));
        }
        for (const char* postfix : {"eu", "as"}) {
            stage.Write(fmt::format("scenes/places/scene_{}.yaml", postfix),
                        fmt::format(fmt::runtime(kPlace), postfix));
        }
        // Done before the level loads, so that the garage's choice is already there whenever the
        // run picks its car. Without it the selection stays empty, which is the case
        // RunWithoutGarageCar needs.
        if (garageCarSelected) {
            stage.Asset<SelectedCarStats>("control/selection").SetSelected(stage.Asset<CarStats>("control/stats"));
        }
        stage.Load(kGame);
        run = QuorvelGameplay::Instance();
        tutorial = QuorvelTutorialManager::Instance();
        flow = stage.Get<HorribleHelper>("Flow");
        // A fatal failure here also keeps the test body from running, so no test works on a run
        // that never became idle.
        ASSERT_TRUE(stage.Until([&] { return run->GameState() == States::Offgame; }, 1));

        // Short, round values that the tests count on: the first grant is 60 seconds, and a
        // special vehicle lasts 5 + 1 + 4 = 10 seconds. They are set on the live component, before
        // the environment is set up and the race starts.
        run->checkpointTimeList = {60, 40, 30};
        run->specialCarTime = 5, run->specialCarDeltaTime = 1, run->specialCarBoostTime = 4;
        flow->SetupRacingEnvironment();
        stage.Frames(2);
    }

    // The order matters: the flow starts the run, the boosters are equipped by a broadcast through
    // the level, and only then does the race start and put them to use. The frame at the end lets
    // the start take effect before the first check.
    void Start(std::initializer_list<BoosterType> boosters = {}) {
        flow->StartRun();
        for (const BoosterType booster : boosters) LevelRoot::Broadcast("OnEquipBooster", booster);
        run->RaceStarted();
        stage.Frames();
    }

    // The vehicle is chosen through a static value that outlives a single run, so it is written
    // anew before the booster is equipped. TruckCargo::None leaves the choice to the run.
    void StartAs(TruckCargo vehicle) {
        TruckBehaviour::randomTruckFromInAppPage() = vehicle;
        Start({BoosterType::SpecialCar});
    }

    // Takes the same way in as a real pickup, a message to the run's object, but needs no pickup
    // on the road. Kinds that pay nothing can leave the coins at zero.
    void Collect(ObjectType kind, int coins = 0) {
        BonusBehaviour::BonusData bonus;
        bonus.type = kind;
        bonus.coinsToGain = coins;
        run->Owner().Send("OnBonusCollected", bonus, engine::Receiver::Required);
    }

    // Emptying the clock does not by itself stop a turbo or a special vehicle. The two frames give
    // the run time to notice the zero.
    void RunOutOfTime() {
        run->SetGameplayTime(0);
        stage.Frames(2);
    }

    /// The game seconds until `done`.
    float SecondsUntil(const std::function<bool()>& done) {
        // Measured on the master clock, so the result is exact only to about a frame, hence the
        // tolerances where it is compared. If `done` does not come true within the limit, the wait
        // itself fails the test and the value returned means little.
        const float start = TimeManager::Master().TotalTime();
        EXPECT_TRUE(stage.Until(done, 30));
        return TimeManager::Master().TotalTime() - start;
    }

    // The frames matter as much as the call: a tap right after a popup appears does not close it,
    // while one after these five frames does.
    void OpenPopup() {
        tutorial->ShowPopup();
        stage.Frames(5);
    }

    // Looking up an unknown name adds it with a count of zero, so an event that has not happened
    // reads as 0.
    int Seen(const std::string& what) { return run->GetComponent<RunDiary>()->counts[what]; }
    void Forget() { run->GetComponent<RunDiary>()->counts.clear(); }
    // Looked up again on each call because a special vehicle replaces the player's car. A
    // reference kept across such a swap would still point at the earlier car.
    PlayerKinematics& Car() { return *run->PlayerKinematics(); }
    static float TurboSeconds() { return QuorvelDataLoader::Instance()->GetTurboDuration(); }

    // Read in SetUp, so a derived fixture has to change it in its constructor; a change in the
    // test body comes too late.
    bool garageCarSelected = true;
    // Declared ahead of the references into it, so it is destroyed after them.
    test::Stage stage;
    engine::Ref<QuorvelGameplay> run;
    engine::Ref<QuorvelTutorialManager> tutorial;
    engine::Ref<HorribleHelper> flow;
};

TEST_F(RunControl, CheckpointsGrantTheListAndThenLessAndLess) {
    run->checkpointInitTime = 28, run->checkpointDecreaseTime = 3, run->checkpointMinTime = 20;
    Start();
    // The clock does not run at once: it still shows 60 after 1.3 seconds and about 59 after 2.5,
    // so it sets off roughly 1.5 seconds into the race.
    stage.Seconds(1.3);
    EXPECT_EQ(run->GameplayTime(), 60);
    stage.Seconds(1.2);
    EXPECT_NEAR(run->GameplayTime(), 59, 0.05);
    EXPECT_EQ(Seen("checkpoint"), 0);

    // A grant is added to the 0.9 seconds left and the sum comes out whole: 0.9 + 40 gives 41,
    // then 0.9 + 30 gives 31. With the list used up, grants start at 28 and drop by 3, to 25 and
    // 22. The next would be 19, but the minimum holds it at 20, so the last two results are both
    // 21.
    for (const float expected : {41.f, 31.f, 29.f, 26.f, 23.f, 21.f, 21.f}) {
        run->SetGameplayTime(0.9f);
        run->Owner().Send("OnUpdateGameplayTime", false);
        EXPECT_EQ(run->GameplayTime(), expected);
    }
    EXPECT_EQ(Seen("checkpoint"), 7);

    // With an empty list the first grant is already the initial 28. The reset also has to undo the
    // decreases from the checkpoints above, or the result would be 20.
    run->checkpointTimeList.clear();
    run->OnResetGameplayTime();
    EXPECT_EQ(run->GameplayTime(), 28);
}

TEST_F(RunControl, StatesPauseAndAnnounce) {
    EXPECT_EQ(run->GameState(), States::ReadyToRace);
    // Clears what the setup itself announced, so that the counts below belong to this race.
    Forget();
    Start();
    stage.Seconds(2);
    run->ChangeState(States::Paused);
    const float held = run->GameplayTime();
    stage.Seconds(1);
    EXPECT_EQ(run->GameplayTime(), held);
    run->ChangeState(States::Racing);
    // One restart for the start of the race and none for coming back from the pause, although both
    // enter Racing.
    EXPECT_EQ(Seen("restart"), 1);

    // Game over is entered from the pause, so this also checks that the time is released on that
    // way out. A pause left behind would freeze whatever follows.
    run->ChangeState(States::Paused);
    run->ChangeState(States::GameOver);
    EXPECT_FALSE(TimeManager::Master().IsPaused());
    EXPECT_EQ(Seen("gameover"), 1);
    EXPECT_FALSE(run->Gameplaystarted());
}

TEST_F(RunControl, ThreeBoltsMakeATurboThatOutlastsTheClock) {
    Start();
    // The check comes before each bolt, so it covers the state after none, one and two of them.
    // The third starts the turbo and sets the counter back to 0.
    for (int bolt = 0; bolt < 3; ++bolt) {
        EXPECT_FALSE(run->IsTurboActive());
        Collect(ObjectType::BonusTurbo);
    }
    EXPECT_TRUE(Car().TurboOn());
    EXPECT_EQ(run->TurboCounter(), 0);

    // The clock is empty from here on, yet the run lasts until the turbo is over. The extra second
    // afterwards shows that the end is announced once and not again on later frames.
    run->SetGameplayTime(0);
    EXPECT_NEAR(SecondsUntil([&] { return !run->Gameplaystarted(); }), TurboSeconds(), 0.1);
    stage.Seconds(1);
    EXPECT_EQ(Seen("ran out"), 1);
    EXPECT_EQ(Seen("restore"), 1);
}

TEST_F(RunControl, PickupsPayUnlessTheCarIsDead) {
    // Doubling applies to both kinds of coin: (1 + 5) * 2 = 12.
    Start({BoosterType::DoubleCoins});
    Collect(ObjectType::BonusMoney, 1);
    Collect(ObjectType::BonusMoneyBig, 5);
    Collect(ObjectType::BonusShield);
    EXPECT_TRUE(Car().ShieldOn());
    Collect(ObjectType::BonusMagnet);
    // The second magnet is caught while the first still works, and the 8 seconds are counted from
    // that second catch.
    stage.Seconds(5);
    Collect(ObjectType::BonusMagnet);
    EXPECT_NEAR(SecondsUntil([&] { return !run->MagnetActive(); }), 8, 0.05);

    // The coin caught after the death must change neither the run's count nor the wallet, so both
    // stay at 12.
    Car().OnDead();
    Collect(ObjectType::BonusMoney, 1);
    EXPECT_EQ(run->CoinsCollected(), 12);
    EXPECT_EQ(stage.Asset<Wallet>("control/coins").Get(), 12);
}

TEST_F(RunControl, EverySavedRunCanTimeOutAndBeSavedAgain) {
    Start();
    RunOutOfTime();
    // The truck turbo begins when the clock is already empty, and the extended play ends before
    // that turbo does. None of this may keep the saved run from timing out a second time.
    run->ActivateTruckTurbo(true);  // Caught while coasting.
    run->EndExtendGameplay();
    run->OnTruckTurboEnd();
    flow->OnPlayerEndedRun();
    flow->SavePlayer();
    EXPECT_NEAR(SecondsUntil([&] { return Seen("ran out") == 2; }), 11, 0.05);

    // The second end again leads to an offer and not to the end of the run. Paying with a bolt
    // then gives a clock of 5 and a turbo.
    flow->OnPlayerEndedRun();
    EXPECT_EQ(Seen("offer"), 2);
    EXPECT_EQ(Seen("ended"), 0);
    run->OnSaveMeBoltPressed(4);
    EXPECT_EQ(run->GameplayTime(), 5);
    EXPECT_TRUE(Car().TurboOn());
    // After this call the next end of the run goes straight to "ended", with no further offer.
    flow->TerminateRun();
    flow->OnPlayerEndedRun();
    EXPECT_EQ(Seen("ended"), 1);
}

TEST_F(RunControl, StartBoostersPairTheirSavesAndAlwaysGiveAVehicle) {
    // A turbo from the start saves the distances once and restores them once when it is over, so
    // the two calls stay paired.
    Start({BoosterType::Turbo});
    EXPECT_EQ(Seen("save"), 1);
    SecondsUntil([&] { return !run->IsTurboActive(); });
    EXPECT_EQ(Seen("restore"), 1);

    flow->SetupRacingEnvironment();
    // No vehicle was chosen, yet the booster has been spent, so the run has to pick one itself.
    StartAs(TruckCargo::None);
    EXPECT_TRUE(run->IsSpecialCarActive());
    EXPECT_TRUE(QuorvelGameplay::IsSpecialCar(Car().carId));
}

TEST_F(RunControl, EachVehicleLastsItsTimeAndHandsTheRunBack) {
    // The flag says whether the vehicle brings its own magnet, which has to go again together with
    // the vehicle.
    const std::tuple<TruckCargo, CarId, bool> vehicles[] = {{TruckCargo::Bigfoot, CarId::Bigfoot, false},
                                                            {TruckCargo::Tank, CarId::Tank, true},
                                                            {TruckCargo::Firetruck, CarId::Firetruck, true},
                                                            {TruckCargo::Ufo, CarId::Ufo, false},
                                                            {TruckCargo::Plane, CarId::Plane, true}};
    for (const auto& [cargo, id, magnet] : vehicles) {
        flow->SetupRacingEnvironment();
        StartAs(cargo);
        EXPECT_EQ(Car().carId, id);
        EXPECT_EQ(run->MagnetActive(), magnet);
        const engine::Vec3 start = Car().StartDistance();

        // 5 + 1 + 4 makes 10 seconds. The car handed back keeps the start distance, so the swap
        // does not falsify the distance driven, and after the two flying vehicles it comes back in
        // the air.
        EXPECT_NEAR(SecondsUntil([&] { return !run->IsSpecialCarActive(); }), 5 + 1 + 4, 0.1);
        EXPECT_EQ(Car().carId, CarId::Car_1_europe);
        EXPECT_EQ(Car().StartDistance(), start);
        EXPECT_EQ(Car().IsJumping(), id == CarId::Ufo || id == CarId::Plane);
        EXPECT_FALSE(run->MagnetActive());
        EXPECT_EQ(engine::FindAllWithTag("Player").size(), 1u);
    }
    // Counted over all five vehicles, so the other four must not send the tank's messages.
    EXPECT_EQ(Seen("tank on"), 1);
    EXPECT_EQ(Seen("tank off"), 1);
}

TEST_F(RunControl, AVehicleThatOutlastsTheClockHandsBackACarThatSlowsToAStop) {
    StartAs(TruckCargo::Bigfoot);
    // The clock empties while the vehicle is still active. The car that comes back must already be
    // slowing down, or it would drive on without any time left.
    RunOutOfTime();
    SecondsUntil([&] { return !run->IsSpecialCarActive(); });
    EXPECT_EQ(Car().carId, CarId::Car_1_europe);
    EXPECT_TRUE(Car().PlayerIsStopping());
}

/// The garage's choice matches none of its cars, so the run keeps the default car.
class RunWithoutGarageCar : public RunControl {
protected:
    // Runs before SetUp, which reads the flag.
    RunWithoutGarageCar() { garageCarSelected = false; }
};

TEST_F(RunWithoutGarageCar, AVehicleGivesBackTheDefaultCar) {
    // No car is remembered, so the way back from the vehicle has to fall back on the default car.
    EXPECT_FALSE(run->LastUsedCar());
    StartAs(TruckCargo::Bigfoot);
    ASSERT_EQ(Car().carId, CarId::Bigfoot);
    SecondsUntil([&] { return !run->IsSpecialCarActive(); });
    EXPECT_EQ(Car().carId, CarId::Car_1_europe);
    EXPECT_EQ(engine::FindAllWithTag("Player").size(), 1u);
}

TEST_F(RunControl, LeavingATankEarlyFreesItsLanesAndItsEffects) {
    StartAs(TruckCargo::Tank);
    // The pool holds a single Smoke, which now hangs on the tank as its first child. If it were
    // not taken off before the tank goes, it would be destroyed along with it.
    QuorvelObjectsPool::Instance()->RequestEffect(Car().Owner(), {}, ObjectType::Smoke, true);
    const engine::Ref<engine::SceneObject> smoke = Car().Owner().Child(0);
    Car().SetCurrentLane(4);
    RunOutOfTime();
    run->SetGameplayTime(0);
    run->BackToDefaultCar();
    stage.Frames();

    // The tank has to sign off even though it is left early. The pool then hands out the same
    // smoke object, which shows that it came back alive, and the new car takes over lane 4.
    EXPECT_EQ(Seen("tank off"), 1);
    EXPECT_EQ(Car().CurrentLane(), 4);
    EXPECT_EQ(QuorvelObjectsPool::Instance()->GetUnusedObject(ObjectType::Smoke), smoke);
    EXPECT_TRUE(smoke);
}

TEST_F(RunControl, AQuitRunIsFollowedByOneInAnotherPlace) {
    EXPECT_EQ(Seen("ready"), 1);
    EXPECT_EQ(Seen("loaded"), 0);
    StartAs(TruckCargo::Bigfoot);
    run->ChangeState(States::Offgame);

    auto& garage = stage.Asset<StateReference>("control/garage");
    // An unlisted state must end in a logged error that names the list. Taking the error out of
    // the log shows that it was expected.
    garage.Value = stage.Asset<StateVariable>("control/nowhere");
    flow->SetupRacingEnvironment();
    EXPECT_TRUE(stage.log.TakeError("EnvironmentDataList"));

    garage.Value = stage.Asset<StateVariable>("control/asia");
    flow->SetupRacingEnvironment();
    // Loading needs some frames, so the test waits for the second "ready". The old scene must be
    // gone by then, and the vehicle from the run that was quit must have given way to the default
    // car.
    ASSERT_TRUE(stage.Until([&] { return Seen("ready") == 2; }, 1));
    EXPECT_EQ(Seen("loaded"), 1);
    EXPECT_FALSE(engine::Scenes().Find("scene_eu"));
    EXPECT_EQ(run->EnvironmentSceneGo->Name(), "Root_as");
    EXPECT_EQ(Car().carId, CarId::Car_1_europe);
    // Asia's entry carries the ForwardBackward config, under which lane 3 counts as the wrong
    // direction and lane 2 does not.
    EXPECT_TRUE(run->IsInWrongDirection(3));
    EXPECT_FALSE(run->IsInWrongDirection(2));

    Start();
    // The new run begins with the first grant again, so nothing of the quit run's checkpoints is
    // left.
    EXPECT_EQ(run->GameplayTime(), 60);
    EXPECT_EQ(run->CheckpointCounter(), 1);
}

TEST_F(RunControl, TheGarageLoadsAPlaceOnce) {
    run->GetComponent<QuorvelEnvironment>()->currentEnvironment = Place::Asia;
    // The second request asks for the place that is already there, and must leave the same root
    // and the same last scene.
    for (int request = 0; request < 2; ++request) {
        run->Owner().Send("LoadNewLevel", false);
        stage.Frames(3);
        EXPECT_EQ(run->EnvironmentSceneGo->Name(), "Root_as");
        EXPECT_EQ(engine::Scenes().Loaded().back(), engine::Scenes().Find("scene_as"));
    }
    EXPECT_FALSE(engine::FindObject("Root_eu"));
}

TEST_F(RunControl, TiersAndNames) {
    EXPECT_EQ(QuorvelGameplay::EnvironmentFromIdx(1), Place::Asia);
    // An index outside the list falls back to Europe, but the way back gives -1 for None, so the
    // two functions are not exact inverses.
    EXPECT_EQ(QuorvelGameplay::EnvironmentFromIdx(-1), Place::Europe);
    EXPECT_EQ(QuorvelGameplay::EnvironmentIdx(Place::USA), 3);
    EXPECT_EQ(QuorvelGameplay::EnvironmentIdx(Place::None), -1);
    for (const auto& [car, key] :
         {std::pair{CarId::Car_1_american, "usaCarName1"}, {CarId::Car_5_muscle, "nyCarName5"}, {CarId::Ufo, "ufo"}}) {
        EXPECT_EQ(QuorvelGameplay::GetCarName(car), QuorvelDataLoader::Instance()->GetLocaleString(key));
    }
    EXPECT_EQ(QuorvelGameplay::GetCarName(CarId::None), "");
}

TEST_F(RunControl, TheTutorialSwitchOutlastsAProfileLoad) {
    PlayerPersistentData& profile = *PlayerPersistentData::Instance();
    for (const bool active : {true, false}) {
        tutorial->SetTutorialActive(active);
        profile.Save(false);
        // The switch is flipped after saving, so the expected value can only come from the load.
        tutorial->SetTutorialActive(!active);
        profile.Load();
        EXPECT_EQ(tutorial->TutorialActive(), active);
    }
}

TEST_F(RunControl, TheTutorialGoesThroughItsSteps) {
    bool leftArrow = false;
    stage.Asset<GameEventBool>("control/left_arrow").OnEventRaised.AddListener([&](bool on) { leftArrow = on; });
    Start();
    tutorial->SetTutorialActive(true);
    tutorial->InitializeIfActive();
    stage.Seconds(3);
    // Without the tutorial the clock would be below 60 after three seconds; the lessons hold it.
    EXPECT_EQ(run->GameplayTime(), 60);
    EXPECT_FALSE(tutorial->AvoidSpawnTraffic()) << "the road's own traffic keeps coming through the lane lessons";
    // Four pairs make eight taps, which complete the lane lessons. The ninth tap comes right after
    // the popup opens and must not close it.
    for (int pair = 0; pair < 4; ++pair) {
        tutorial->OnInputProcessed(Tap::TapLeft);
        EXPECT_FALSE(tutorial->IsTutorialOnScreen());
        tutorial->OnInputProcessed(Tap::TapRight);
    }
    tutorial->OnInputProcessed(Tap::TapRight);
    EXPECT_TRUE(TimeManager::Master().IsPaused()) << "the popup closed before it could be read";

    // The game stays as it was through a second opening, and through a trip to the background.
    OpenPopup();
    stage.app->SetPaused(true);
    EXPECT_FALSE(engine::Screen().keepAwake);
    stage.app->SetPaused(false);
    tutorial->OnInputProcessed(Tap::TapRight);
    EXPECT_FALSE(TimeManager::Master().IsPaused());
    EXPECT_TRUE(tutorial->DeactivatePlayerInputs());
    EXPECT_FALSE(leftArrow);

    // From lane 4 the arrow points left, so a tap to the right is ignored and the popup stays. The
    // tap to the left closes it and gives a lane change of -1.
    Car().SetCurrentLane(4);
    OpenPopup();
    EXPECT_TRUE(leftArrow);
    tutorial->OnInputProcessed(Tap::TapRight);
    EXPECT_TRUE(tutorial->IsTutorialOnScreen());
    tutorial->OnInputProcessed(Tap::TapLeft);
    EXPECT_EQ(tutorial->PlayerLaneDelta(), -1);

    OpenPopup();
    tutorial->OnInputProcessed(Tap::TapLeft);
    run->ActivateTurbo();
    EXPECT_FALSE(tutorial->DeactivatePlayerInputs());
    // The turbo of the lesson lasts 0.7 of the usual time. After the last steps the same call has
    // to give the full time again, and the clock has to run.
    EXPECT_NEAR(SecondsUntil([&] { return !run->IsTurboActive(); }), 0.7 * TurboSeconds(), 0.05);

    for (int step = 0; step < 2; ++step) {
        OpenPopup();
        tutorial->OnInputProcessed(Tap::TapRight);
    }
    EXPECT_FALSE(tutorial->TutorialActive());
    run->ActivateTurbo();
    EXPECT_NEAR(SecondsUntil([&] { return !run->IsTurboActive(); }), TurboSeconds(), 0.05);
    EXPECT_LT(run->GameplayTime(), 60);
}

}  // namespace
