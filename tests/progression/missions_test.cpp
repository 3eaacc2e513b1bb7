/*
 * Drives the mission system and the profile rewards through a running copy of the game, checking
 * how goals count, finish, get paid, grow and come back after a restart. Mission tests first place
 * a chosen mission into the slot of a place, then feed it events, lanes or frames, and read its
 * counter. Saved state is the shared channel: tests write preference keys and then call Init or
 * Relaunch so that the managers read them. Payment follows a fixed order, in which a mission is
 * passed, its reward is marked as taken, and the slot is evaluated again. The reward tests use the
 * plain fixture and compare holdings taken before and after each step.
 */
#include <gmock/gmock.h>

#include "data/profile/encrypted_player_prefs.h"
#include "data/profile/player_persistent_data.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "menus/garage/ui_garage_page.h"
#include "progression/economy/quorvel_booster.h"
#include "progression/economy/quorvel_fuel_manager.h"
#include "progression/economy/quorvel_weekly_challenges.h"
#include "progression/economy/unlocking_manager.h"
#include "progression/economy/wallet.h"
#include "progression/missions/mission_visuals.h"
#include "progression/missions/quorvel_achievements.h"
#include "progression/missions/quorvel_consumable_bonus_manager.h"
#include "progression/missions/quorvel_daily_bonus_manager.h"
#include "progression/missions/quorvel_rank_manager.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/ui_shared_data.h"
#include "run/enemies/quorvel_enemies_manager.h"
#include "run/spawning/opponent_kinematics.h"
#include "support/shipped_game.h"
#include "support/test_paths.h"
#include "vehicles/player/player_draft.h"
#include "vehicles/player/player_kinematics.h"

namespace {

namespace Prefs = EncryptedPlayerPrefs;
using config::CarId;
using missions::DriverMission;
using missions::MissionType;
using Place = QuorvelEnvironment::Environments;

// Fixture for the mission tests. Its helpers are static and keep no state, so everything they
// change lives in the game's singletons and saved preferences.
class Missions : public test::ShippedGame {
protected:
    // The instance is looked up on every call instead of being kept, so the tests can go on using
    // it after Relaunch().
    static QuorvelSingleRunMissions& Manager() { return *QuorvelSingleRunMissions::Instance(); }

    /// Puts a mission into a place's slot the way a saved game does.
    static DriverMission& Hold(const std::string& id, Place place) {
        // The slot number is the index of the place in this array. The place has to be listed
        // there, because an unlisted one would give an index one past the end.
        const auto& places = QuorvelSingleRunMissions::kSlotEnvironments;
        const int slot = static_cast<int>(std::ranges::find(places, place) - places.begin());
        // Clears the saved slots of the missions now held, so that none of them competes for the
        // slot written below. Every slot must hold a mission here, as the pointers are followed
        // unchecked.
        for (DriverMission* held : Manager().ActiveMissions()) held->SetActive(-1);
        // The link is stored in both directions: the slot names the mission, and the mission's
        // "_a" key names the slot. Both must be written before Init(false), which restores the
        // slots from them.
        Prefs::SetString(fmt::format("actm_id_{}", slot), id);
        Prefs::SetInt(id + "_a", slot);
        Manager().Init(false);
        // The current place decides which slot CurrentTierMission() returns, so it is set before
        // the mission is fetched.
        Manager().GetComponent<QuorvelEnvironment>()->currentEnvironment = place;
        Manager().OnInitGameplayTime();
        return *Manager().CurrentTierMission();
    }

    // Pays and closes a mission that has been passed. The reward is marked as taken first, so that
    // the evaluation finds it paid and can put another mission in the slot.
    static void Settle(DriverMission& mission) {
        Manager().SetRewardTaken(mission);
        Manager().EvaluateMissionPassed(mission);
    }

    /// One step toward a mission that counts events, as the run reports it. False for one that counts time or distance.
    static bool Report(const DriverMission& mission) {
        using Category = missions::MissionCategory;
        // Lane passed for a kill that must count in the USA, where Hold() has put the mission
        // under test.
        constexpr int kOncomingInUsa = 0;
        const CarId vehicle = mission.lockedBy ? mission.lockedBy->lockByVehicle : CarId::None;
        // Returns before anything is sent, so a caller that loops on Report() makes no step for
        // time and distance missions.
        if (mission.unit != missions::MissionUnit::Times) return false;
        if (mission.category == Category::ReachCombo) {
            Manager().Owner().Send("OnReachCombo", missions::ComboOf(mission.type));
        } else if (mission.category == Category::DestroyPolice) {
            Manager().Owner().Send("OnDestroyspecificCar", OpponentKinematics::OpponentId::TrafficPolice);
        } else if (mission.category == Category::DestroyCarsInTurboWrongLane) {
            // Two kills are reported, the first in a lane that must not count. The caller expects
            // one step per call, so a mission that accepted both would finish too early and fail.
            Manager().OnDestroyCarsTurboWrongLane(mission.type, 4);
            Manager().OnDestroyCarsTurboWrongLane(mission.type, kOncomingInUsa);
        } else if (mission.category == Category::DestroyCarsWithSpecialInWrongLane) {
            // The same pairing as for the turbo kills: lane 2 must be ignored and the oncoming
            // lane must count, here for the vehicle that the mission is locked to.
            Manager().OnDestroyCarsSpecialWrongLane(vehicle, 2);
            Manager().OnDestroyCarsSpecialWrongLane(vehicle, kOncomingInUsa);
        } else if (vehicle != CarId::None) {
            // Reached by missions tied to a vehicle whose category has no branch of its own above,
            // so the vehicle alone identifies the event.
            Manager().OnDestroyCarsSpecialVehicle(vehicle);
        } else {
            Manager().Owner().Send("OnGenericMissionEvent", mission.type);
        }
        // True means that an event was sent, not that the counter moved.
        return true;
    }
};

TEST_F(Missions, EachEventMissionCompletesAtItsGoalAndReadsAsASentence) {
    for (const missions::MissionDefinition& definition : missions::MainCatalogue()) {
        DriverMission& mission = Hold(definition.id, Place::USA);
        ASSERT_EQ(mission.id, definition.id);
        // Identifiers use underscores and sentences do not, so one left in the joined text shows
        // that a key was printed in place of words.
        EXPECT_THAT(mission.description + mission.MissionPrefix() + mission.MissionPostfix(),
                    testing::Not(testing::HasSubstr("_")));
        // The limit of 100 steps ends the loop for a mission that never finishes. Zero steps means
        // that Report() had nothing to send, and the checks below are then skipped.
        int steps = 0;
        while (!mission.Done() && steps < 100 && Report(mission)) ++steps;
        if (steps > 0) {
            // Equality shows that each report moves the counter by exactly one. A goal of 4 must
            // take four reports, neither three nor five.
            EXPECT_EQ(steps, mission.checkCounter) << mission.id;
            EXPECT_TRUE(mission.JustPassed()) << mission.id;
        }
    }
}

// Sets each mission just short of its goal and lets a few frames decide whether the lane, ride or
// jump it asks for is being met.
TEST_F(Missions, DistanceAndTimeCountOnlyWhereTheMissionSays) {
    StartRun("usa");
    struct Case {
        const char* id;
        int lane;
        bool counts;
    };
    // Lane 1 serves the left mission, lane 2 the central one and lane 3 the right one. The tank
    // and jump missions must stand still without a tank or a jump. Keep dm_onair last, since the
    // check after the loop goes on with it.
    for (const Case& entry : {Case{"dm_runfor", 3, true},
                              {"dm_avoid_barriers", 3, true},
                              {"dm_runrightfor", 3, true},
                              {"dm_runleftfor", 3, false},
                              {"dm_runleftfor", 1, true},
                              {"dm_runcentralfor", 1, false},
                              {"dm_run_fast_lane_for", 1, false},
                              {"dm_runcentralfor", 2, true},
                              {"dm_run_with_tank", 2, false},
                              {"dm_onair", 2, false}}) {
        Car().SetCurrentLane(entry.lane);
        DriverMission& mission = Hold(entry.id, Place::USA);
        stage.Frames();
        // A goal of 3000 leaves the counter at 2999.9, so five frames are enough if the mission
        // counts at all, while one that does not count stays unfinished.
        mission.SetCounter(static_cast<float>(mission.checkCounter) - 0.1f);
        stage.Frames(5);
        EXPECT_EQ(mission.Done(), entry.counts) << entry.id << " in lane " << entry.lane;
    }
    // The mission held is still dm_onair from the last case. The same counter that stood still on
    // the road must now reach its goal in the air.
    Car().SetIsOnAir(true);
    stage.Frames(10);
    EXPECT_TRUE(Manager().CurrentTierMission()->Done());
}

TEST_F(Missions, EachRideAndTheFastLaneCountTheirOwnDistance) {
    CruiseAlone("usa");
    // Leaves five units to go and waits briefly, so the ride has to add real distance. The counter
    // is set after a frame has passed with the mission in place.
    const auto completes = [&](const char* id) {
        DriverMission& mission = Hold(id, Place::USA);
        stage.Frames();
        mission.SetCounter(static_cast<float>(mission.checkCounter) - 5);
        return stage.Until([&] { return mission.Done(); }, 2);
    };
    Car().GetComponent<PlayerDraft>()->StartUSADraftAction();
    EXPECT_TRUE(completes("dm_run_fast_lane_for"));
    for (const auto& [id, vehicle] : {std::pair("dm_run_with_bigfoot", TruckCargo::Bigfoot),
                                      {"dm_run_with_tank", TruckCargo::Tank},
                                      {"dm_run_with_firetruck", TruckCargo::Firetruck},
                                      {"dm_run_with_ufo", TruckCargo::Ufo},
                                      {"dm_run_with_plane", TruckCargo::Plane}}) {
        Board(vehicle);
        EXPECT_TRUE(completes(id)) << id;
        Hold("dm_run_fast_lane_for", Place::USA);  // It asks every vehicle for its slipstream.
        // The ride must be over before the next pass boards another vehicle.
        ASSERT_TRUE(stage.Until([] { return !Controller().IsSpecialCarActive(); }));
    }
}

TEST_F(Missions, ARealRunReportsItsCheckpointsCoinsAndSlipstreams) {
    for (const char* id : {"dm_ckp", "dm_boncoins", "dm_reachcombo4_session"}) {
        const DriverMission& mission = Hold(id, Place::Europe);
        StartRun();
        // Plenty of time on the clock keeps the run from ending during the long wait below.
        Controller().SetGameplayTime(1000);
        // Missions that answer true here get four multiplier steps by hand. The others must earn
        // their count from the run itself.
        if (mission.IsANonRepeatibleMission()) {
            for (int draft = 0; draft < 4; ++draft) UISharedData::Find()->IncreaseScoreMultiplier();
        }
        EXPECT_TRUE(stage.Until([&] { return mission.Counter() > 0; }, 120)) << id;
    }
}

TEST_F(Missions, OnlyAReachComboIdWidensTheComboWindow) {
    // The accepted form is "reachcombo", directly followed by digits and then an underscore. The
    // search must go on after a failed match: in "reachcomboreachcombo7_x" the second occurrence
    // is the one that fits.
    const std::pair<const char*, bool> ids[] = {
        {"dm_reachcombo4_session", true},
        {"reachcombo15_", true},
        {"reachcomboreachcombo7_x", true},
        {"dm_reachcombo_session", false},
        {"dm_reachcombo4", false},
        {"dm_reachcombo4x_session", false},
        {"dm_reach_combo4_session", false},
        {"dm_reachcombo_4_session", false},
        {"dm_ckp", false},
    };
    for (const auto& [id, widens] : ids) {
        // The window is read again for each id because every widening is saved. Starting from 3,
        // the first three ids bring it to 6, and the rest must leave it there.
        const int before = Prefs::GetInt("maxrc_idx", 3);
        // The mission is built with nothing but an id, so the decision can rest on the text alone.
        Manager().TryIncrementReachComboMissionWindow(DriverMission(missions::MissionDefinition{.id = id}));
        EXPECT_EQ(Prefs::GetInt("maxrc_idx", 3), before + (widens ? 1 : 0)) << id;
    }
}

TEST_F(Missions, ANewPlayerGetsAnEasyOneUntilTheFirstIsPaid) {
    StartRun();
    std::set<std::string> completed;
    // Init() may offer an easy mission that was already seen, so it is repeated until four
    // different ones have come up, with 60 launches as the limit.
    for (int launch = 0; launch < 60 && completed.size() < 4; ++launch) {
        Manager().Init(false);
        DriverMission& mission = *Manager().CurrentTierMission();
        ASSERT_TRUE(mission.id.ends_with("_first"));
        if (!completed.insert(mission.id).second) continue;
        Manager().OnInitGameplayTime();
        // One unit is left. An event mission finishes with the report below, while for time or
        // distance Report() sends nothing and the running stage covers the rest.
        mission.SetCounter(static_cast<float>(mission.checkCounter) - 1);
        Report(mission);
        EXPECT_TRUE(stage.Until([&] { return mission.Done(); }, 5)) << mission.id;
    }
    EXPECT_EQ(completed.size(), 4u);

    // Completing the easy missions was not enough to end the offer. It ends once one is paid,
    // which the relaunch then confirms from saved data.
    Settle(*Manager().CurrentTierMission());
    Manager().ResetMissionsData();
    Relaunch();
    EXPECT_FALSE(Manager().ActiveMissions()[0]->id.ends_with("_first"));
}

TEST_F(Missions, ProgressAndBoostersOutlastASaveMeButNotABarrierOrANewRun) {
    DriverMission& mission = Hold("dm_avoid_barriers", Place::NY);
    QuorvelBooster::Instance()->EquippingBooster(config::BoosterType::DoubleExp, true);
    CruiseAlone("new_york");
    EXPECT_GT(mission.Counter(), 50);
    Manager().Owner().Send("HitBarrier");
    EXPECT_EQ(mission.Counter(), 0);

    // Running the clock down brings up the save-me offer.
    Controller().SetGameplayTime(0.1f);
    ASSERT_TRUE(stage.Until([] { return Controller().FirstTimeSaveMeShown(); }));
    // Kept for two comparisons: the counter must pass this value after the rescue and must be
    // below it in a new run.
    const float reached = mission.Counter();
    Raise("save_me");
    stage.Seconds(3);
    EXPECT_GT(mission.Counter(), reached);

    stage.Write("assets/result.yaml", "total: IntVariable");
    stage.Load("- EndRunMissionsVisuals: {DistanceTravelled: 2345, TotalXPEarned: $result/total}");
    stage.Frames();
    // The distance gives one point per ten units, cut to a whole number before the booster doubles
    // it: 2345 gives 234 and then 468, not 469.
    EXPECT_EQ(stage.Asset<IntVariable>("result/total").Value, 2 * 234);

    Raise("terminate");
    Raise("leave");
    StartRun("new_york");
    // Compared with the old value and not with zero, because the new run may already have covered
    // some distance.
    EXPECT_LT(mission.Counter(), reached);
    EXPECT_EQ(Controller().ExperienceMultiplier(), 1);
}

// Saves one wish for a place and two for bought vehicles, then works through 40 missions to see
// the wishes used up and how the diamond rewards are spread.
TEST_F(Missions, AWishIsUsedOnceAndADiamondNeverComesTwiceRunning) {
    Hold("dm_jump", Place::Europe);
    for (const CarId vehicle : {CarId::Tank, CarId::Plane}) UnlockingManager::Instance()->BuySpecialCar(vehicle);
    Manager().AddMissionTierConstrain(Place::Asia);
    Manager().UpdateActiveMissions(false);
    Manager().Init(false);

    int diamonds = 0;
    bool lastGaveOne = false;
    for (int round = 0; round < 40; ++round) {
        // The place wish is spent by the first mission and the vehicle wishes by the next two. The
        // vehicle count at the start of rounds 0 to 3 is therefore 2, 2, 1, 0.
        EXPECT_EQ(engine::Preferences().GetInt("fstc_id_count"), round == 0) << round;
        EXPECT_EQ(engine::Preferences().GetInt("fssvc_id_count"), std::clamp(3 - round, 0, 2)) << round;
        Manager().BuyCurrentTierMission();
        Settle(*Manager().CurrentTierMission());
        // Settle() has closed the previous mission, so this asks the one that took its place.
        const bool givesOne = Manager().CurrentTierMission()->DiamondRewardActive();
        EXPECT_FALSE(givesOne && lastGaveOne);
        // The assignment inside the sum also remembers the answer for the next round, and a true
        // value adds one.
        diamonds += lastGaveOne = givesOne;
    }
    // Without this check, the rule about consecutive diamonds would also hold if none were ever
    // given.
    EXPECT_GT(diamonds, 0);
}

TEST_F(Missions, ACarThatIsShotOrBeamedUpCountsOnce) {
    CruiseAlone();
    for (const auto& [id, vehicle] :
         {std::pair("dm_des_with_plane", TruckCargo::Plane), std::pair("dm_destraff", TruckCargo::Plane),
          std::pair("dm_des_with_ufo", TruckCargo::Ufo)}) {
        const DriverMission& mission = Hold(id, Place::Europe);
        Board(vehicle);
        stage.Seconds(1);
        // Taken just before the target is placed, so a rise in coins marks the moment the target
        // is destroyed.
        const int coins = Coins();
        // The message keeps the target from changing lanes, so it stays in front of the player.
        Put(ObjectType::TrafficVehicle, Car().CurrentLane(), 45).Send("OnPauseChangeLaneUpdate");
        ASSERT_TRUE(stage.Until([&] { return Coins() > coins; }, 4)) << id;
        // A second hit on the same car would arrive in this extra second and show up as a count of
        // 2.
        stage.Seconds(1);
        EXPECT_EQ(mission.Counter(), 1) << id;
        ASSERT_TRUE(stage.Until([] { return !Controller().IsSpecialCarActive(); }));
    }
}

TEST_F(Missions, ARunBringsTheEnemyThatItsMissionNeeds) {
    Hold("dm_despolice_session_medium", Place::Europe);
    StartRun();
    // The police mission switches the flag on when the run starts. The next run, with another
    // mission, must switch it off again.
    EXPECT_TRUE(Enemies().forcePoliceSpawn);

    Hold("dm_onair", Place::Europe);
    StartRun();
    EXPECT_FALSE(Enemies().forcePoliceSpawn);
    Enemies().nextPoliceDistance = -1;  // In any other run, this keeps the helicopter away.
    Controller().SetGameplayTime(1000);
    // The helicopter has to come, leave and come back, because a mission that counts jumps needs
    // more than one chance.
    for (const bool overhead : {true, false, true}) {
        ASSERT_TRUE(stage.Until([&] { return Controller().IsHelicopterActive() == overhead; }, 120));
    }
}

// Passes mission after mission across the four slots until every catalogue entry has been offered,
// with the vehicle locks opened beforehand by buying the cars.
TEST_F(Missions, EveryOneComesUpOnceItsLocksAreOpen) {
    for (const CarId id : {CarId::Tank, CarId::Firetruck, CarId::Ufo, CarId::Plane})
        UnlockingManager::Instance()->BuySpecialCar(id);
    std::set<std::string> offered;
    for (int round = 0; round < 1500 && offered.size() < missions::MainCatalogue().size(); ++round) {
        const Place place = QuorvelSingleRunMissions::kSlotEnvironments[round % 4];
        Manager().GetComponent<QuorvelEnvironment>()->currentEnvironment = place;
        DriverMission& mission = *Manager().CurrentTierMission();
        // Every offer must suit the place it is made for and fit the current combo sequence, not
        // just be new.
        ASSERT_TRUE(mission.MatchSpecificTier(place) && mission.MatchReachComboSequence()) << mission.id;
        // The easy missions for new players are left out, so that the total compares with the main
        // catalogue.
        if (!mission.id.ends_with("_first")) offered.insert(mission.id);
        Manager().BuyCurrentTierMission();
        EXPECT_TRUE(mission.JustPassed());
        Settle(mission);
    }
    // The loop stops at the size of the catalogue, so 42 fixes that size as well as showing that
    // nothing was left out.
    EXPECT_EQ(offered.size(), 42u);
}

TEST_F(Missions, EachGoalStartsGrowsAndStopsAtItsOwnFigures) {
    struct Case {
        const char* id;
        int start, increment, cap;
    };
    for (const Case& entry : {Case{"dm_runfor", 3000, 500, 25000},
                              {"dm_jump", 4, 1, 25},
                              {"dm_onair", 4, 1, 12},
                              {"dm_ckp", 4, 1, 15},
                              {"dm_boncoins", 50, 10, 400},
                              {"dm_bonbigcoins", 12, 2, 100},
                              {"dm_run_fast_lane_for", 2000, 250, 12000},
                              {"dm_runcentralfor", 2000, 250, 18000},
                              {"dm_runleftfor", 2000, 250, 18000},
                              {"dm_runrightfor", 2000, 250, 18000},
                              {"dm_avoid_barriers", 3000, 250, 25000},
                              {"dm_destraff", 30, 3, 250},
                              {"dm_des_in_turbo", 15, 3, 200},
                              {"dm_des_in_turbo_w_lane", 8, 2, 150},
                              {"dm_despolice_session_medium", 1, 1, 6},
                              {"dm_run_with_tank", 600, 200, 9000},
                              {"dm_des_with_ufo", 9, 3, 180},
                              {"dm_des_plane_w_lane", 4, 2, 120}}) {
        for (const int level : {0, 1}) {
            // The level is saved before Hold(), whose Init() computes the goal from it. For
            // dm_runfor, level 0 gives 3000 and level 1 gives 3500.
            Prefs::SetInt(std::string(entry.id) + "_ci", level);
            EXPECT_EQ(Hold(entry.id, Place::NY).checkCounter, entry.start + level * entry.increment)
                << entry.id << " at level " << level;
        }
        // Where whole steps meet the cap, the goal stops there; where they pass it by, it grows on.
        const int steps = (entry.cap - entry.start) / entry.increment;
        // For dm_runfor, 44 steps of 500 lead from 3000 to exactly 25000, so it lands. For
        // dm_destraff, 73 steps of 3 lead from 30 to 249, which misses 250, and two more updates
        // give 255.
        const bool lands = entry.start + steps * entry.increment == entry.cap;
        Prefs::SetInt(std::string(entry.id) + "_ci", steps);
        DriverMission& mission = Hold(entry.id, Place::NY);
        for (int i = 0; i < 2; ++i) mission.updateMission(true);
        EXPECT_EQ(mission.checkCounter, lands ? entry.cap : entry.start + (steps + 2) * entry.increment) << entry.id;
    }
}

TEST_F(Missions, AGoalWhoseStepsPassItsCapGrowsOnAndSlotsSurviveARestart) {
    Prefs::SetInt("dm_destraff_ci", 73);
    DriverMission& mission = Hold("dm_destraff", Place::Europe);
    EXPECT_EQ(mission.checkCounter, 249);
    for (int i = 0; i < 2; ++i) mission.updateMission(true);
    // The level rises with every update, from 73 to 75, and the goal follows it: 30 + 75 * 3 =
    // 255.
    EXPECT_EQ(std::pair(mission.checkCounter, mission.CurrentLevel()), std::pair(255, 75));

    std::vector<std::string> held;
    for (const DriverMission* entry : Manager().ActiveMissions()) held.push_back(entry->id);
    // 77 is not a slot, so the saved link of slot 1 no longer holds. The relaunch must fill that
    // slot with some mission and leave the other three as they were.
    Prefs::SetInt(held[1] + "_a", 77);
    Prefs::SetInt(held[3] + "_jp", 1);
    Relaunch();
    for (const int slot : {0, 2, 3}) EXPECT_EQ(Manager().ActiveMissions()[slot]->id, held[slot]);
    EXPECT_TRUE(Manager().ActiveMissions()[1]);
    EXPECT_THAT(Manager().MissionPassedIngame(), testing::ElementsAre(3)) << "the slot that was passed, past a gap";
}

TEST_F(Missions, WithNothingLeftToOfferASlotStaysEmptyUntilAMissionComesBack) {
    Prefs::SetInt("ftgs_id", 0);
    for (const missions::MissionDefinition& definition : missions::MainCatalogue()) {
        // Takes every catalogue mission out of the offer and out of its slot. Setting one "_d" key
        // back to 0 later is what lets that mission return.
        Prefs::SetInt(definition.id + "_d", 1);
        Prefs::SetInt(definition.id + "_a", -1);
    }
    Manager().Init(false);
    EXPECT_THAT(Manager().ActiveMissions(), testing::Each(nullptr));

    // From here on, each call meets an empty slot. Each must carry on without a mission and log
    // what it skipped, as checked below.
    StartRun();
    Manager().Owner().Send("HitBarrier");
    Manager().OnDestroyCarsTurboWrongLane(MissionType::DestroyCarsInTurboWrongLane, 0);
    Manager().BuyCurrentTierMission();
    stage.Write("assets/result.yaml", "total: IntVariable");
    const auto scene = stage.Load(R"(
      - EndRunMissionsVisuals: {DistanceTravelled: 2345, TotalXPEarned: $result/total,
                                SkipCost: {PurchasableWalletItemCost: {Data: {Price: 7, Wallet: $wallets/diamonds}}}}
    )");
    stage.Frames();
    scene->Roots()[0]->GetComponent<EndRunMissionsVisuals>()->SkipMission();
    EXPECT_EQ(stage.Asset<IntVariable>("result/total").Value, 234);
    // With no mission to skip, the price of 7 must not be taken.
    EXPECT_EQ(stage.Asset<Wallet>("wallets/diamonds").Get(), 10);
    for (const char* skipped : {"start of a run", "barrier", "oncoming lane", "skip"}) {
        EXPECT_GT(stage.log.Count(skipped), 0) << skipped;
    }
    EXPECT_EQ(stage.log.Count("holds no mission"), 2);

    Prefs::SetInt("dm_jump_d", 0);
    Relaunch();
    // The one mission made available again goes to the first slot, and the other three stay empty
    // instead of repeating it.
    EXPECT_EQ(Manager().ActiveMissions()[0]->id, "dm_jump");
    EXPECT_EQ(std::ranges::count(Manager().ActiveMissions(), nullptr), 3);
}

TEST_F(Missions, TheResultsPayOnceAndASkipCostsItsPrice) {
    stage.Write("assets/result.yaml", R"(
      total: IntVariable
      experience: IntVariable
      level: {PlayerLevelManager: {Level: {Variable: {IntVariable: {}}, UseConstant: false}, MaxLevel: 9, CurrentXP: $result/experience,
                                   XPThreshold: {Variable: {IntVariable: {}}, UseConstant: false}}}
    )");
    // Each call loads a fresh results screen over the same assets and profile, so showing it twice
    // tests whether the payment is remembered outside the screen.
    const auto showResults = [&] {
        const auto scene = stage.Load(R"(
          - EndRunMissionsVisuals: {ExpRewarded: $run/experience_paid, DistanceTravelled: 2345, TotalXPEarned: $result/total,
                                    PlayerLevelManager: $result/level,
                                    SkipCost: {PurchasableWalletItemCost: {Data: {Price: 7, Wallet: $wallets/diamonds}}}}
        )");
        stage.Frames();
        return scene->Roots()[0]->GetComponent<EndRunMissionsVisuals>();
    };
    DriverMission& mission = Hold("dm_jump", Place::Europe);
    const int reward = mission.Reward().GetRewardPassed();
    Manager().CheatPassMission();
    showResults();
    const auto results = showResults();
    // Experience is paid once although the screen was shown twice: 234 for the distance plus the
    // mission's reward.
    EXPECT_EQ(stage.Asset<IntVariable>("result/experience").Value, 234 + reward);
    // The goal of dm_jump has moved up one step, from 4 to 5, which also shows that the pass was
    // handled once.
    EXPECT_EQ(std::pair(Manager().MissionPassedCounter(), mission.checkCounter), std::pair(1, 5));

    stage.Asset<Wallet>("wallets/diamonds").Set(10);
    results->SkipMission();
    // The repeated skip must change nothing: the balance goes from 10 to 3 and the passed count
    // from 1 to 2.
    results->SkipMission();
    EXPECT_EQ(std::pair(Manager().MissionPassedCounter(), stage.Asset<Wallet>("wallets/diamonds").Get()),
              std::pair(2, 3));
}

using Rewards = test::ShippedGame;

TEST_F(Rewards, AchievementsReportOnlyACompletionDuringARun) {
    constexpr auto kType = QuorvelAchievements::AchievementType::BUY_CAR;
    QuorvelAchievements& achievements = *QuorvelAchievements::Instance();
    // Replaces any entry of this type, so the goal is known to be 10 and each event of 5 is worth
    // half.
    achievements.achievements.insert_or_assign(kType, QuorvelAchievements::Achievement(1, "", kType, 10));
    std::string reports;
    achievements.onProgress.AddListener(
        [&](const std::string& id, float percent) { reports += fmt::format("{}={} ", id, percent); });

    achievements.OnRunStarted();
    achievements.AchievementEvent(kType, 5);
    // Half the goal is not reported while the run is still going.
    EXPECT_EQ(reports, "");
    achievements.OnRunFinished();
    achievements.OnRunStarted();
    achievements.AchievementEvent(kType, 5);
    achievements.OnAchievementProgressSent(kType);
    achievements.LoadAchievements();
    achievements.AchievementEvent(kType, 5);
    achievements.OnRunFinished();
    // The 50 is sent once the first run is over and the 100 once when the goal is reached. The
    // third event, after the completion was acknowledged and reloaded, adds no report.
    EXPECT_EQ(reports, "BUY_CAR_1=50 BUY_CAR_1=100 ");
}

TEST_F(Rewards, RanksListWhatIsLockedAndALevelBoughtEarlyGivesDiamonds) {
    PlayerPersistentData& profile = *PlayerPersistentData::Instance();
    QuorvelRankManager& ranks = stage.Add<QuorvelRankManager>();
    profile.SetLevel(3);
    // Takes no level, so it has to follow SetLevel() for the threshold to belong to level 3.
    profile.SetNextLevelExperienceThreshold();
    profile.SetExperience(5000);
    EXPECT_FLOAT_EQ(ranks.CurrentRank(), 3.42f);
    EXPECT_EQ(ranks.UnlockableItems().size(), 8u);
    EXPECT_TRUE(std::ranges::is_sorted(ranks.UnlockableItems(), {}, &QuorvelRankManager::Unlockable::rankLevel));

    QuorvelConsumableBonusManager& bonuses = *QuorvelConsumableBonusManager::Instance();
    const float coins = profile.Coins();
    profile.SetLevel(2);
    // The quantity is copied before the bonus is taken, as the offer may change afterwards.
    const auto pack = static_cast<float>(bonuses.IsConsumableBounsAvailable()->quantity);
    bonuses.TakeConsumableBonusReward();
    EXPECT_EQ(profile.Coins(), coins + pack);
    // Packs fuel, spins, diamonds and the freeze flag into whole numbers, so that one subtraction
    // shows what was gained. The flag counts as 0 or 1.
    const auto holdings = [&] {
        const QuorvelFuelManager& tank = *QuorvelFuelManager::Instance();
        return glm::ivec4(tank.Fuel(), profile.ExtraSpin(), profile.Diamonds(), tank.IsFuelFreezeActive());
    };
    const glm::ivec4 before = holdings();
    for (int level = 3; level <= 10; ++level) {
        // Levels are raised one at a time with the bonus taken at each, so no level's bonus is
        // passed over.
        profile.SetLevel(level);
        bonuses.TakeConsumableBonusReward();
    }
    EXPECT_EQ(holdings() - before, glm::ivec4(6, 3, 10, 1));
    const auto next = bonuses.GetNextConsumableBonusQuantityAndLevel(*bonuses.GetCurrentConsumableBonus(2));
    EXPECT_EQ(next, (std::array{1000 + 6 * 500, 6 * 3})) << "five were taken";
    bonuses.SaveConsumables();
    bonuses.LoadConsumables(2);
    EXPECT_EQ(bonuses.GetConsumableBonusList().back().type, config::ConsumableType::FuelPack);

    bonuses.OnSpecialVehicleBought(10);
    // Buying the vehicle early leaves nothing to give at level 10, so the bonus there turns into
    // diamonds.
    EXPECT_EQ(bonuses.GetCurrentConsumableBonus(10)->type, config::ConsumableType::OnlyDiamonds);
    EXPECT_EQ(bonuses.GetCurrentConsumableBonus(10)->quantity, bonuses.GetDiamondsForLevelUp(10));
}

TEST_F(Rewards, ALevelsCarGiftUnlocksTheCarOnceAndThenPaysDiamonds) {
    constexpr int kGiftLevel = 7, kBoughtLevel = 12;  // Car_3_oriental and Car_3_muscle unlock there.
    std::string tuning = engine::ReadFile(test::SourceDir() / "content/config/config.xml");
    // Both edits rely on text found in the shipped configuration. If either piece is absent, the
    // string call throws and the test stops instead of running on unchanged data.
    tuning.insert(tuning.find("</level_bonuses>"), fmt::format(R"(<bonus level="{}" type="Other" quantity="1"/>
                                                                 <bonus level="{}" type="Other" quantity="1"/>)",
                                                               kGiftLevel, kBoughtLevel));
    const std::string gems = R"(<bonus level="7" type="GemsPack" quantity="10"/>)";
    tuning.erase(tuning.find(gems), gems.size());
    stage.Write("config/config.xml", tuning);
    // This car is unlocked before the relaunch, so that loading the bonuses finds the level 12
    // gift already had.
    PlayerPersistentData::Instance()->GetPlayerData(CarId::Car_3_muscle).UnlockCar();
    Relaunch();
    stage.Add<QuorvelRankManager>();
    PlayerPersistentData& profile = *PlayerPersistentData::Instance();
    // Returns a copy and looks the manager up each time, so it works on both sides of a relaunch.
    const auto gift = [](int level) {
        return *QuorvelConsumableBonusManager::Instance()->GetCurrentConsumableBonus(level);
    };
    ASSERT_EQ(gift(kBoughtLevel).type, config::ConsumableType::OnlyDiamonds) << "its car was had another way";
    EXPECT_EQ(gift(kBoughtLevel).quantity,
              QuorvelConsumableBonusManager::Instance()->GetDiamondsForLevelUp(kBoughtLevel));
    ASSERT_EQ(gift(kGiftLevel).type, config::ConsumableType::Other);
    ASSERT_EQ(profile.IsCarLocked(kGiftLevel), 1);

    const int counter = engine::Preferences().GetInt("cbm_contr", 1);
    const float diamonds = profile.Diamonds();
    profile.SetLevel(kGiftLevel);
    QuorvelConsumableBonusManager::Instance()->TakeConsumableBonusReward();
    EXPECT_EQ(profile.IsCarLocked(kGiftLevel), 0);
    EXPECT_TRUE(profile.GetPlayerData(CarId::Car_3_oriental).canBeBought);
    EXPECT_FALSE(profile.GetPlayerData(CarId::Car_3_oriental).owned) << "a gift lets the car be bought";
    // The car is the whole gift, so no diamonds may come with it.
    EXPECT_EQ(profile.Diamonds(), diamonds);
    EXPECT_EQ(engine::Preferences().GetInt("cbm_contr", 1), counter + 1);

    Relaunch();
    // Now that the car is unlocked, loading swaps the gift for diamonds, just as it did for the
    // other car.
    EXPECT_EQ(gift(kGiftLevel).type, config::ConsumableType::OnlyDiamonds) << "the gift was kept";
}

TEST_F(Rewards, TheDailyCalendarGivesEachCarOnceAndSurvivesADamagedEntry) {
    PlayerPersistentData& profile = *PlayerPersistentData::Instance();
    QuorvelDailyBonusManager& daily = *QuorvelDailyBonusManager::Instance();
    daily.AssignDailyBonusReward(0);
    // Days are counted from 0 in the call and from 1 in the message. Nothing has been initialised
    // yet, so the day is missing and the error is expected.
    EXPECT_TRUE(stage.log.TakeError("has no day 1"));

    // The saved name matches no car. Initialize() must recover by starting at the first car in the
    // list below.
    Prefs::SetString("nextCarToWin", "Wheelbarrow");
    const config::DailyBonusData car{config::DailyBonus::SpecialCar, 1};
    for (const CarId expected :
         {CarId::Car_3_europe, CarId::Car_3_oriental, CarId::Car_3_muscle, CarId::Car_3_american}) {
        daily.Initialize();
        // The bonus is handed over directly, so the day of -1 is not looked up in the calendar.
        daily.AssignDailyBonusReward(-1, &car);
        EXPECT_TRUE(profile.GetPlayerData(expected).canBeBought);
        EXPECT_EQ(UIGaragePage::lastWonCarId(), expected);
    }
    daily.Initialize();
    daily.AssignDailyBonusReward(-1, &car);
    // All four cars have been given, so a fifth car day falls back to another kind of bonus.
    EXPECT_EQ(daily.RewardGained()->bonusType, config::DailyBonus::Mistery);

    const int fuel = QuorvelFuelManager::Instance()->Fuel();
    daily.AssignDailyBonusReward(1);
    // Day index 1 in the call is day 2 in the lookup, so both lines refer to the same reward.
    EXPECT_EQ(QuorvelFuelManager::Instance()->Fuel(), fuel + daily.GetDailyBonusReward(2)->quantity);

    const config::DailyBonusData boost{config::DailyBonus::Boost, 1};
    daily.AssignDailyBonusReward(0, &boost);
    EXPECT_TRUE(QuorvelBooster::Instance()->IsBoosterEquipped(daily.CurrentRewardBooster()));
    EXPECT_EQ(Prefs::GetString("nextBoosterToWin"), "");
}

TEST_F(Rewards, TheShippedGameKeepsItsWeekThroughARestart) {
    // Fetched anew on each use, because the component read after the relaunch must be the one that
    // loaded the saved week.
    const auto week = [] { return Controller().GetComponent<QuorvelWeeklyChallenges>(); };
    week()->UpdateWeeklyChallenges(1200, 0);
    Relaunch();
    EXPECT_EQ(std::pair(week()->WeeklyMeters().currentValue, week()->WeeklyMeters().goalValue),
              std::pair(1200, 140000));
}

}  // namespace
