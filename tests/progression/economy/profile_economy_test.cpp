/*
 * Runs the Quorvel economy managers on a small tuning file and checks prices, boosters, fuel,
 * special vehicles, weekly goals and spin prizes. The fixture writes the tuning, boots the data,
 * loads the managers into a scene and sends Load; a simulated restart repeats the boot with the
 * clock moved on. Managers are reached through their static instances, and saved state is what
 * links one boot to the next. Expected values follow from the tuning, so the two have to be
 * changed together.
 */
#include <gtest/gtest.h>

#include <set>

#include "progression/economy/quorvel_booster.h"
#include "progression/economy/quorvel_economy.h"
#include "progression/economy/quorvel_fuel_manager.h"
#include "progression/economy/quorvel_spin_game_manager.h"
#include "progression/economy/quorvel_weekly_challenges.h"
#include "progression/economy/unlocking_manager.h"
#include "support/game_data.h"

namespace {

using config::BoosterType;
using config::CarId;

// The refill time has to match the tuning's `fuel_refill` of 7 minutes, 7 × 60 = 420.
constexpr double kRefillSeconds = 420, kDaySeconds = 86400;

// Round averages keep expected values easy to follow: Turbo at 0.5 of 1000 coins costs 500.
// `visible_fuel` makes 6 a full tank, and `force_spawn_counter` gives 3 forced spawns.
constexpr const char* kTuning = R"(<config version="1">
  <general>
    <avg_coins_per_run value="1000"/> <avg_xp_per_run value="2000"/>
    <missions_xp increment="100"/> <missions_cost increment="50"/>
    <visible_fuel value="6"/> <fuel_refill duration_minutes="7"/>
    <fuel_freeze duration_hours="24" notification_advance_seconds="0"/>
    <weekly_challemge_reward quantity="25"/>
  </general>
  <special_cars>
    <General duration="8" delta_time="1" boost_duration="6" force_spawn_counter="3"/>
    <Bigfoot unlock_xp_level="0" price="0" multiplier="1"/> <Tank unlock_xp_level="3" price="20" multiplier="1.5"/>
    <Firetruck unlock_xp_level="5" price="30" multiplier="1"/> <Ufo unlock_xp_level="8" price="45" multiplier="1"/>
    <Plane unlock_xp_level="12" price="60" multiplier="1"/>
  </special_cars>
  <save_me>
    <Duration seconds="6"/> <Cost diamonds="2,4"/> <Time multiplier="0.5005" upgrade="2" seconds="15"/>
  </save_me>
  <boosts>
    <Turbo multiplier="0.5"/> <Shield multiplier="0.25"/> <SpecialCar multiplier="1"/> <MoreCheckpointTime multiplier="1"/>
    <DoubleCoins value="2"/> <DoubleExp value="3"/> <SurprisePack value="30"/> <MultiplePack value="60"/>
  </boosts>
  <cars_update>
    <car id="Car_1_europe" acceleration="1.5" max_speed="1" resistance="1" turbo_speed="1"/>
    <car id="Car_1_american" acceleration="1" max_speed="1.5" resistance="1" turbo_speed="1"/>
    <car id="Car_2_american" acceleration="1" max_speed="1" resistance="1" turbo_speed="1.5" discount="15"/>
  </cars_update>
</config>)";

// Stands in for the parts of a run that react to boosters, by noting the OnEquipBooster messages
// in the order in which they arrive.
class BoosterListener : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BoosterListener>& type) {
        // Registered under the name of the message, which is how a message sent to the object
        // finds it.
        type.Method("OnEquipBooster",
                    [](BoosterListener& self, BoosterType booster) { self.heard.push_back(booster); });
    }

    std::vector<BoosterType> heard;
};
ENGINE_TYPE(BoosterListener);

class ProfileEconomyTest : public testing::Test {
protected:
    // The tuning must be in place before the boot, since the managers take their numbers from it.
    ProfileEconomyTest() {
        stage.Write("config/config.xml", kTuning);
        Boot();
    }

    // Also runs after a restart, so it must not set any saved state, or tests of what survives
    // would prove nothing. The frames after Load give the managers time to settle before a test
    // reads them.
    void Boot() {
        test::BootData(stage);
        stage.Load(R"(
          - {name: Economy, QuorvelEconomy: {}}
          - {name: Fuel, QuorvelFuelManager: {}}
          - {name: Level, LevelRoot: {}, BoosterListener: {}, EquipBooster: {}, QuorvelWeeklyChallenges: {}, QuorvelSpinGameManager: {}}
        )");
        stage.Object("Level").Send("Load");
        stage.Frames(5);
    }
    void RestartAfter(double seconds) {
        stage.Restart();
        // Moved before Boot, so that the managers already see the time away when they load.
        stage.clock.Advance(seconds);
        Boot();
    }
    // Returns the boosters that this run switched on. The exchange empties the listener, so a
    // second call reports its own run and not the first one again.
    std::vector<BoosterType> StartRun() {
        Boosters().ActivateEquippedBoosters();
        return std::exchange(stage.Get<BoosterListener>("Level").heard, {});
    }
    // The instance is looked up anew on each call, so these accessors keep working after a
    // restart, unlike a pointer held by a test.
    static QuorvelBooster& Boosters() { return *QuorvelBooster::Instance(); }
    static QuorvelFuelManager& Tank() { return *QuorvelFuelManager::Instance(); }
    static PlayerPersistentData& Profile() { return *PlayerPersistentData::Instance(); }
    QuorvelWeeklyChallenges& Week() { return stage.Get<QuorvelWeeklyChallenges>("Level"); }

    test::Stage stage;
};

TEST_F(ProfileEconomyTest, PricesGrowFromTheAverageRun) {
    const QuorvelEconomy& economy = *QuorvelEconomy::Instance();
    // The middle price, 6700, comes up again in the garage test, where a Tank upgraded once has to
    // ask for it.
    for (const auto& [level, price] : {std::pair{1, 2700}, {2, 6700}, {3, 14200}}) {
        EXPECT_EQ(economy.GetSpecialVehicleUpgradePrice(CarId::Tank, level), price);
    }
    EXPECT_EQ(economy.GetCarUpgradeCost({.carId = CarId::Car_1_europe}, "acceleration"), 1900);
    EXPECT_EQ(economy.GetCarUpgradeCost({.carId = CarId::Car_1_europe, .acceleration = 1}, "acceleration"), 2200);
    // This and the next case share a multiplier of 1.5 and level 3 and differ by the discount:
    // 6900 less 15 percent is 5865, which is 5900 in hundreds.
    EXPECT_EQ(economy.GetCarUpgradeCost({.carId = CarId::Car_1_american, .maxSpeed = 3}, "maxSpeed"), 6900);
    EXPECT_EQ(economy.GetCarUpgradeCost({.carId = CarId::Car_2_american, .turboSpeed = 3}, "turboSpeed"), 5900);
    // 0.5005 of the average 1000 coins is 500.5, and the price has to be a whole 500.
    EXPECT_EQ(economy.GetSaveMeCost(config::SaveMeButtonType::Time), 500);
    // Mission 2 adds two increments to the averages: 1000 + 2 × 50 coins and 2000 + 2 × 100
    // experience.
    EXPECT_EQ(economy.GetMissionData(2).cost, 1100);
    EXPECT_EQ(economy.GetMissionData(2).rewardXP, 2200);

    // A stat name that the economy doesn't know has to be logged by name, so that a misspelt one
    // is noticed.
    economy.GetCarUpgradeCost({.carId = CarId::Car_1_europe}, "grip");
    EXPECT_TRUE(stage.log.TakeError("grip"));
}

// Turbo takes 500 of the 800 coins, so SpecialCar at 1000 is out of reach, and DoubleExp takes the
// 3 diamonds. The refused purchases must leave both balances alone.
TEST_F(ProfileEconomyTest, ABoosterIsPaidOnceUsedOnceAndNeverLost) {
    Profile().SetCoins(800);
    Profile().SetDiamonds(3);
    EXPECT_TRUE(Boosters().OnBuyBooster(BoosterType::Turbo, 1, false));
    EXPECT_FALSE(Boosters().OnBuyBooster(BoosterType::Turbo, 1, true)) << "already held";
    EXPECT_FALSE(Boosters().OnBuyBooster(BoosterType::SpecialCar, 1, false)) << "too dear";
    EXPECT_TRUE(Boosters().OnBuyBooster(BoosterType::DoubleExp, 1, false));
    EXPECT_EQ(Profile().Coins(), 300);
    EXPECT_EQ(Profile().Diamonds(), 0);

    // None is held, so Shield can't be equipped directly, yet the EquipShield message below does
    // bring it into the run.
    EXPECT_FALSE(Boosters().GetBoosterById(BoosterType::Shield)->TryEquipping());
    EXPECT_TRUE(Boosters().GetBoosterById(BoosterType::Turbo)->TryEquipping());
    stage.Object("Level").Send("EquipShield");
    EXPECT_EQ(StartRun(), (std::vector{BoosterType::Turbo, BoosterType::Shield}));
    EXPECT_TRUE(StartRun().empty());

    // DoubleExp was bought but not equipped, so the first run left it out. After a restart it is
    // equipped without being asked for, and once used it must not come back.
    RestartAfter(0);
    EXPECT_EQ(StartRun(), std::vector{BoosterType::DoubleExp});
    RestartAfter(0);
    EXPECT_TRUE(StartRun().empty());
    for (const auto& booster : Boosters().boosters) {
        EXPECT_FALSE(booster.displayedName.starts_with("booster_") || booster.description.starts_with("booster_"));
    }
}

TEST_F(ProfileEconomyTest, PacksActAtOnceOrCostNothing) {
    Profile().SetCoins(100);
    EXPECT_FALSE(Boosters().OnBuyBooster(BoosterType::SurprisePack, 1, false));
    EXPECT_TRUE(stage.log.TakeError("InAppPage"));

    // Shield is equipped and Turbo acquired beforehand, to overlap with what the pack gives.
    Boosters().EquippingBooster(BoosterType::Shield, true);
    Boosters().OnBuyBooster(BoosterType::Turbo, 1, true);
    EXPECT_TRUE(Boosters().OnBuyBooster(BoosterType::MultiplePack, 1, false));
    // Just the pack's 60 is gone, so neither the refused SurprisePack nor the Turbo bought with
    // `true` took coins.
    EXPECT_EQ(Profile().Coins(), 40);
    // Six is the number of boosts in the tuning without the two packs, so the Shield and Turbo
    // from before don't count twice.
    EXPECT_EQ(StartRun().size(), 6u);
}

TEST_F(ProfileEconomyTest, FuelKeepsItsRhythmThroughSpendingAndRestarts) {
    // -1 means that the tank is full and nothing is counting down.
    EXPECT_EQ(Tank().RemainingFuelTimer(), -1);
    Tank().SetFuel(5);
    stage.Frames(330, 1);
    // Spending more must not restart the running countdown: 90 of its 420 seconds are left, and
    // four further units follow at 420 each to reach 6.
    Tank().SetFuel(1);
    EXPECT_NEAR(Tank().RemainingFuelTimer(), 90 + 4 * kRefillSeconds, 1);
    stage.Frames(91, 1);
    EXPECT_EQ(Tank().Fuel(), 2);

    // 945 seconds away pay two units, from 2 to 4, and leave a quarter of the third span used. The
    // tolerance covers the odd second and the frames of the boot.
    RestartAfter(2.25 * kRefillSeconds);
    EXPECT_EQ(Tank().Fuel(), 4);
    EXPECT_NEAR(Tank().RemainingFuelTimerNextSlot(), 0.75 * kRefillSeconds, 3);
    // A restart with no time passed must not pay the same units again.
    RestartAfter(0);
    EXPECT_EQ(Tank().Fuel(), 4);
    RestartAfter(kDaySeconds);
    EXPECT_EQ(Tank().Fuel(), 6);
    EXPECT_EQ(Tank().RemainingFuelTimerNextSlot(), 0);
}

TEST_F(ProfileEconomyTest, ASecondFreezeExtendsTheFirst) {
    Tank().StartFuelFreeze();
    // Two freezes of 24 hours make 48. After 36 hours 12 remain, and a further day ends them.
    Tank().StartFuelFreeze();
    RestartAfter(1.5 * kDaySeconds);
    EXPECT_NEAR(Tank().FuelFreezeTimer().TotalHours(), 12, 0.01);
    RestartAfter(kDaySeconds);
    EXPECT_FALSE(Tank().IsFuelFreezeActive());
}

TEST_F(ProfileEconomyTest, ASpecialVehicleIsOfferedBoughtAndForcedOntoTrucks) {
    UnlockingManager* garage = UnlockingManager::Instance();
    garage->Load();
    EXPECT_FALSE(garage->IsCarLocked(TruckCargo::Bigfoot));
    EXPECT_TRUE(garage->IsCarLocked(CarId::Car_1_europe));
    // With a number the answer has three values: -1 for one that matches no vehicle, and 0 below
    // for one that is open.
    EXPECT_EQ(garage->IsCarLocked(7), -1);
    EXPECT_EQ(garage->GetUnlockedVehicleByXP(), TruckCargo::None);
    EXPECT_FALSE(garage->ForceSpawnSpecialVehicleCounter());

    // Level 5 meets the requirement of both Tank (3) and Firetruck (5), and the one with the lower
    // requirement is offered.
    Profile().SetLevel(5);
    EXPECT_EQ(garage->GetUnlockedVehicleByXP(), TruckCargo::Tank);
    garage->UnlockSpecialCar(CarId::Firetruck);
    garage->BuySpecialCar(CarId::Tank);
    // The purchase logs this error but still goes through, as the upgrade and the forced spawns
    // below show.
    EXPECT_TRUE(stage.log.TakeError("QuorvelConsumableBonusManager"));
    garage->UpgradeSpecialCarLevel(CarId::Tank);
    // Uses up one of the 3 forced spawns before saving, so two must be left after the restart.
    EXPECT_TRUE(garage->ForceSpawnSpecialVehicleCounter());
    garage->Save();

    RestartAfter(0);
    // The old pointer belongs to the state before the restart, so it is fetched again and loaded.
    garage = UnlockingManager::Instance();
    garage->Load();
    EXPECT_EQ(garage->IsCarLocked(3), 0);
    EXPECT_EQ(garage->GetSpecialCarData(CarId::Tank)->upgradeCost(), 6700);
    EXPECT_TRUE(garage->GetSpecialCarData(TruckCargo::Firetruck)->canBeBought);
    for (const bool forced : {true, true, false}) EXPECT_EQ(garage->ForceSpawnSpecialVehicleCounter(), forced);
}

TEST_F(ProfileEconomyTest, AWeekKeepsItsProgressAndTheNextAsksForMore) {
    // The coins go far past the goal and must be stored as the goal, 140000. The meters stay below
    // theirs.
    Week().UpdateWeeklyChallenges(1000, 999999);
    Week().WeeklyCoins().SetRewardTaken(true);
    stage.Object("Level").Send("Save");
    RestartAfter(6 * kDaySeconds);
    EXPECT_EQ(Week().WeeklyMeters().currentValue, 1000);
    EXPECT_EQ(Week().WeeklyCoins().currentValue, 140000);
    EXPECT_TRUE(Week().WeeklyCoins().RewardTaken());
    EXPECT_EQ(Week().WeeklyCoins().Description(), "Challenge completed!");
    EXPECT_NEAR(Week().WeeklyChallengeTimer().TotalDays(), 1, 0.01);

    // Fourteen weeks take the goal past its ceiling: 140000 + 12 × 5000 is 200000, and weeks 13
    // and 14 must not raise it further. Each pass spends 7.5 days paused, enough to end a week,
    // and adds a single step.
    for (int week = 1; week <= 14; ++week) {
        stage.app->SetPaused(true);
        stage.clock.Advance(7.5 * kDaySeconds);
        stage.app->SetPaused(false);
        stage.Object("Level").Send("Load");
        stage.Frames(5);
        EXPECT_EQ(Week().WeeklyMeters().goalValue, std::min(140000 + 5000 * week, 200000));
        EXPECT_FALSE(Week().WeeklyCoins().Passed() || Week().WeeklyCoins().RewardTaken());
    }
}

TEST_F(ProfileEconomyTest, TheSpinGameReachesEveryRowOfItsTier) {
    using Grant = std::array<int, 4>;
    std::set<Grant> seen;
    for (int spin = 0; spin < 60; ++spin) {
        // Everything a spin can pay is zeroed first, so the four readings after it are exactly
        // what was granted.
        Profile().SetExtraSpin(0);
        Profile().SetCoins(0);
        Profile().SetDiamonds(0);
        Tank().SetFuel(0);
        QuorvelSpinGameManager::Instance()->SpinGameReward(QuorvelSpinGameManager::SpinPrizes::Medium);
        seen.insert({Profile().ExtraSpin(), static_cast<int>(Profile().Coins()), Profile().Diamonds(), Tank().Fuel()});
    }
    // Comparing sets checks two things at once: each row comes up within the sixty spins, and no
    // spin pays a mixture or some other amount.
    EXPECT_EQ(seen, (std::set<Grant>{{2, 0, 0, 0}, {0, 500, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 3}}));
}

}  // namespace
