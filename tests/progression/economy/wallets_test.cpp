/*
 * Drives wallets, the shop, upgrades, experience, timed rewards and the fortune wheel through the
 * shared economy assets and small scenes. Events are wired to the wallet `heard` with distinct
 * amounts, so one sum tells which of them fired. Restarts and a clock set by hand stand in for
 * closing the game, waiting, and wrong dates. A launch first restarts the stage and then runs the
 * startup assets, and what it pays depends on what was saved before. The wheel's tests use the
 * simulated physics body and touch input.
 */
#include <array>
#include <cmath>
#include <set>

#include "economy_stage.h"
#include "engine/canvas/controls.h"
#include "engine/input/input.h"
#include "engine/physics/body_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/platform/screen.h"
#include "framework/preferences/player_prefs_utils.h"
#include "progression/economy/car_stats.h"
#include "progression/economy/digital_currency_purchaser.h"
#include "progression/economy/player_level_manager.h"
#include "progression/economy/rewards/daily_streak.h"
#include "progression/economy/rewards/fortune_wheel.h"
#include "progression/economy/rewards/timed_rewards.h"
#include "progression/economy/shop/level_visuals.h"
#include "progression/economy/shop/real_currency_purchaser.h"
#include "progression/economy/shop_button.h"
#include "progression/economy/special_vehicle_stats.h"
#include "support/scripted_platform.h"

namespace {

using WalletTest = test::EconomyStage;

TEST_F(WalletTest, AChangeBeforeAnyReadStartsFromTheSavedBalance) {
    // No read comes first, so Add itself has to fetch the starting 300. The saved balance is then
    // 350.
    WalletOf("coins").Add(50);
    stage.Restart();

    std::vector<int> announced;
    Wallet& coins = WalletOf("coins");
    coins.AmountChangedEvent.AddListener([&](int balance) { announced.push_back(balance); });
    // Adding nothing must not announce anything, which is why a single balance is expected: 350 -
    // 400 = -50. Remove doesn't stop at zero; checking funds is left to the caller.
    coins.Add(0);
    coins.Remove(IntVariable(400));
    EXPECT_EQ(announced, std::vector{-50});
    EXPECT_EQ(stage.Asset<IntVariable>("e/coinCount").Value, -50);
}

TEST_F(WalletTest, ARewardCanBeAnEventThatPaysAnother) {
    stage.Write("assets/r.yaml", "{won: {GameEvent: {}}, prize: {GameEventReward: {GameEvent: $r/won}}}");
    // The reward raises `won`, this listener answers by invoking `sack`, and the sack pays 500 on
    // top of the 300.
    stage.Load("- GameEventListener: {GameEvent: $r/won, ZentraEvent: {target: $e/sack, call: Invoke}}");
    stage.Asset<ICallable>("r/prize").Invoke();
    EXPECT_EQ(Coins(), 800);
}

class ShopTest : public test::EconomyStage {
protected:
    // Builds a button that sells the canister for 300 coins and a pack sold through the store. In
    // `heard`, 1 is a failed store purchase, 10 is too few coins and 100 is a completed direct
    // purchase.
    ShopButton& OpenShop() {
        stage.Load(R"(
          - name: Button
            ShopButton: {DigitalCurrencyPurchaser: $e/purchaser, PurchasableItem: $e/canister, PurchasableItemCost: $e/price,
                         ReplacePrice: Price, Description: Title,
                         InsufficientFunds: {target: $e/heard, call: Add, with: 10},
                         DirectPurchaseSuccess: {target: $e/heard, call: Add, with: 100}}
            children:
              - {name: Price, Label: {text: "{0} coins"}, ReplaceVeskTextInt: {ReplacePattern: "{0}", FormatPattern: N0}}
              - {name: Title, Label: {}}
          - {name: Pack, Label: {}, IAPButton: {ProductId: sack, RealCurrencyPurchaser: $e/store, Pricetext: .}}
        )");
        stage.Frames();
        return stage.Get<ShopButton>("Button");
    }
    DigitalCurrencyPurchaser& Purchaser() { return stage.Asset<DigitalCurrencyPurchaser>("e/purchaser"); }
    RealCurrencyPurchaser& Store() { return stage.Asset<RealCurrencyPurchaser>("e/store"); }
    std::string Question() { return stage.Asset<StringVariable>("e/question").Value; }
};

TEST_F(ShopTest, AConfirmedPurchaseIsPaidOnceAndKept) {
    ShopButton& button = OpenShop();
    EXPECT_EQ(Text("Title") + ", " + Text("Price"), "Canister, 300 coins");

    button.Purchase();
    EXPECT_EQ(Question(), "Buy fuel?");
    // Dropping the pending item makes the confirmation after it do nothing, so no coins are taken.
    Purchaser().ResetPurchasableItem();
    Purchaser().ConfirmPurchase();
    EXPECT_EQ(Coins(), 300);

    button.Purchase();
    Purchaser().ConfirmPurchase();
    // The first confirmation uses up the pending purchase. A second must not charge again or add
    // another 2 to the 5 units of fuel.
    Purchaser().ConfirmPurchase();
    stage.Restart();
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(WalletOf("fuel").Get(), 7);
}

TEST_F(ShopTest, OnlyAnAdvertBuysWithoutFunds) {
    ShopButton& button = OpenShop();
    button.PurchasableItem = stage.Asset<BasePurchasableItem>("e/turbo");
    // Skips the question and pays at once with the 300 coins, which leaves 0 for the attempts
    // below.
    button.PurchaseDirectly();
    EXPECT_EQ(TakeHeard(), 100);
    EXPECT_TRUE(stage.Asset<BoolVariable>("e/hasTurbo").Value);

    button.PurchaseDirectly();
    button.Purchase();
    // Both routes check the funds and report 10 each.
    EXPECT_EQ(TakeHeard(), 20);
    EXPECT_EQ(Coins(), 0);
    // The advert route leaves out the check of funds but still charges the price, so the balance
    // drops to -300.
    button.PurchaseDirectlyAdvert();
    EXPECT_EQ(Coins(), -300);
}

// No store is provided here, so a press must end in the failure event, with a placeholder in place
// of a price.
TEST_F(ShopTest, WithoutAStoreNothingIsSold) {
    Store().Load();
    OpenShop();
    stage.Get<Game::IAPButton>("Pack").Purchase();
    EXPECT_EQ(TakeHeard(), 1);
    EXPECT_EQ(Coins(), 300);
    EXPECT_EQ(Store().GetLocalizedPrice("sack"), "Unavailable");
}

TEST_F(ShopTest, AStorePurchaseGrantsAndResumesWhatWasTooDear) {
    const auto platform = std::make_shared<test::ScriptedStore>();
    // Provided before Load, since Load is where the purchaser registers its products with the
    // store.
    engine::Provide<engine::InAppStore>(platform);
    Store().Load();
    EXPECT_EQ(platform->registered.at(0).storeIds.at("GooglePlay"), "play.sack");
    // Opening delivers the product's price text. The scene is built afterwards, so the pack's
    // label can show it from the start.
    platform->Open({{.id = "sack", .priceText = "$0.99"}});
    const ShopButton& button = OpenShop();
    EXPECT_EQ(Text("Pack"), "$0.99");

    WalletOf("coins").Set(0);
    // With 0 coins the canister can't be paid for. The purchaser keeps it in mind without asking,
    // so the question stays empty until coins arrive.
    Purchaser().StartPurchase(button.PurchasableItem, button.PurchasableItemCost);
    stage.Get<Game::IAPButton>("Pack").Purchase();
    EXPECT_EQ(platform->purchases, std::vector<std::string>{"sack"});
    // A cancelled purchase counts as failed and must grant nothing.
    platform->Decline("sack", engine::PurchaseFailure::UserCancelled);
    EXPECT_EQ(TakeHeard(), 1);
    // An id that matches no configured product stays pending and is logged, so it is not reported
    // as delivered.
    EXPECT_EQ(platform->Approve("crate"), engine::PurchaseProcessing::Pending);
    EXPECT_TRUE(stage.log.TakeError("crate"));
    EXPECT_EQ(Question(), "");

    // The sack pays 500, which covers the canister's 300, so the purchase that was waiting now
    // asks its question.
    EXPECT_EQ(platform->Approve("sack"), engine::PurchaseProcessing::Complete);
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(Question(), "Buy fuel?");
}

// The card's events weigh 1 for play, 10 for the prompt, 100 for too little money and 1000 for a
// forced unlock.
TEST_F(ShopTest, APlaceIsBoughtOnceAndStaysOpen) {
    const auto showCard = [&]() -> LevelVisuals& {
        stage.Load(R"(
          - name: Card
            LevelVisuals: {_levelUniqueId: asia, _levelCost: $e/price, _lockedVisuals: Lock,
                           _onPlay: {target: $e/heard, call: Add, with: 1},
                           _onPurchasePrompt: {target: $e/heard, call: Add, with: 10},
                           _onNotEnoughMoney: {target: $e/heard, call: Add, with: 100},
                           _onForceUnlocked: {target: $e/heard, call: Add, with: 1000}}
            children: [{name: Lock}]
          - {name: Home, LevelVisuals: {_levelUniqueId: europe}}
        )");
        stage.Frames();
        return stage.Get<LevelVisuals>("Card");
    };
    LevelVisuals& card = showCard();
    EXPECT_FALSE(stage.Get<LevelVisuals>("Home").Locked);
    WalletOf("coins").Set(299);
    card.OnLevelPressed();
    card.OnUnlockLevel();
    // One coin short, the press prompts (10) and the unlock fails (100).
    EXPECT_EQ(TakeHeard(), 110);

    WalletOf("coins").Set(1000);
    card.OnUnlockLevel();
    // The place is open after the first unlock, so neither the repeat nor ForceUnlock may take
    // another 300.
    card.OnUnlockLevel();
    card.ForceUnlock();
    EXPECT_EQ(Coins(), 700);

    stage.Restart();
    showCard().OnLevelPressed();
    // A press on the reopened card goes straight to play, with no prompt.
    EXPECT_EQ(TakeHeard(), 1);
    EXPECT_FALSE(IsActive("Lock"));
}

using ProgressTest = test::EconomyStage;

TEST_F(ProgressTest, UpgradePricesFollowTheLevelsWhichSurviveARestart) {
    CarStats& car = stage.Asset<CarStats>("e/car");
    EXPECT_EQ(car.GetAccelerationUpgradePrice(), -1) << "locked";
    car.SetUnlocked(true);
    // The price for a step is found by how far the level lies above the minimum: level 3 of a
    // range from 1 is the third price, 300. Level 4 has no price left, though the range goes on to
    // 5. It is tested last so that 4 is the level saved for the restart.
    for (const auto& [level, price] : {std::pair{1, 100}, {3, 300}, {5, -1}, {4, -1}}) {
        car.SetAcceleration(level);
        EXPECT_EQ(car.GetAccelerationUpgradePrice(), price) << level;
    }
    // The opposite case: the range 2 to 3 is used up while the price 20 is still in the list.
    car.SetMaxSpeed(3);
    EXPECT_EQ(car.GetMaxSpeedUpgradePrice(), -1) << "the range ends before the list";
    // The level is saved even for a vehicle that is still locked, and saving it must not unlock
    // the vehicle.
    stage.Asset<SpecialVehicleStats>("e/tank").SetDuration(1);

    stage.Restart();
    CarStats& again = stage.Asset<CarStats>("e/car");
    // Acceleration and max speed come back as set. Resistance and turbo speed were never changed
    // and stand at their minimum.
    EXPECT_EQ((std::vector{again.Acceleration(), again.MaxSpeed(), again.Resistance(), again.TurboSpeed()}),
              (std::vector{4, 3, 3, 4}));
    EXPECT_TRUE(again.Unlocked());
    EXPECT_EQ(stage.Asset<SpecialVehicleStats>("e/tank").Duration(), 1);
    EXPECT_FALSE(stage.Asset<SpecialVehicleStats>("e/tank").Unlocked());
}

// Each row is one run after a restart, without a call to Load, so the update has to fetch the
// saved progress itself.
TEST_F(ProgressTest, ExperienceGainsOneLevelARunEvenWhenNobodyLoadedIt) {
    const struct {
        int gain, level, experience, threshold, announcedLevel;
    } runs[] = {{4800, 1, 4800, 5000, 0},
                {1000, 2, 800, 10000, 2},
                {30000, 3, 12000, 12000, 3},
                {0, 4, 0, 14000, 4},
                {99000, 4, 14000, 14000, 0}};
    // The event must carry the experience from before the gain, because a bar animates from there.
    // The exchange checks the previous row's result and stores this row's for the next.
    int experienceBefore = 0;
    for (const auto& run : runs) {
        stage.Restart();
        XpInfo told;
        PlayerLevelManager& levels = stage.Asset<PlayerLevelManager>("e/levels");
        levels.XpAdded->OnEventRaised.AddListener([&](XpInfo info) { told = info; });
        // In the third run 800 + 30000 less the 10000 of level 2 leaves 20800, which is cut to
        // level 3's 12000, as a run gives one level. That full bar then turns into level 4 in the
        // next run, even with a gain of 0. At level 4, the highest, experience stops at 14000 and
        // no level is announced.
        levels.UpdateExperiencePoints(IntVariable(run.gain));
        EXPECT_EQ(told.CurrentXp, std::exchange(experienceBefore, run.experience));
        EXPECT_EQ(
            (std::vector{levels.Level.Value(), levels.CurrentXP.Value(), levels.XPThreshold.Value(), TakeHeard()}),
            (std::vector{run.level, run.experience, run.threshold, run.announcedLevel}));
    }
}

TEST_F(ProgressTest, ExperienceAtTheTopOfItsRangeStopsThereAndStillLevelsUp) {
    PlayerLevelManager& levels = stage.Asset<PlayerLevelManager>("e/levels");
    levels.Load();
    levels.CurrentXP.Set(std::numeric_limits<int>::max());
    // The sum would go past the largest int and could turn negative. It has to stop at the top
    // instead, then give one level and be cut to level 2's 10000.
    levels.UpdateExperiencePoints(IntVariable(1));
    EXPECT_EQ((std::vector{levels.Level.Value(), levels.CurrentXP.Value(), TakeHeard()}), (std::vector{2, 10000, 2}));
}

// Simulates launches at chosen times and reads what the refill, the freeze and the daily gift make
// of them. A test calls LaunchAfter before DailyGift, because the gift depends on the elapsed time
// that the launch records.
class TimedRewardsTest : public test::EconomyStage {
protected:
    // None also states an expectation: no offer to keep the streak may appear.
    enum Answer { None, BuyBack, Refuse };

    void LaunchAfter(double seconds) {
        RestartAfter(seconds);
        // The freeze is set up before the launch time is recorded; Record then passes on the
        // elapsed time and triggers the catch-up of fuel.
        stage.Asset<FrozenFuel>("e/freeze").Initialize();
        stage.Asset<RecordTimeOfStartUp>("e/launch").Record();
    }
    void SetClock(engine::DateTime date) { stage.clock.SetUtcNow(date); }
    // Runs real frames of one second each, so countdowns tick as they do in play, unlike time
    // skipped by a launch.
    void Minutes(int count) { stage.Frames(count * 60, 1); }
    int Fuel() { return WalletOf("fuel").Get(); }
    bool Frozen() { return stage.Asset<BoolVariable>("e/frozen").Value; }
    /// Ticks from now to the refill's saved date.
    std::int64_t RefillDueIn() { return PlayerPrefsUtils::GetLong("fuel_due", 0, false) - stage.clock.UtcNow().ticks; }

    /// Opens the daily gift of this launch, answers the offer to keep the streak if it comes, and claims what the
    /// button gives: day n pays n.
    int DailyGift(Answer answer = None) {
        std::string rewards;
        for (int day = 1; day <= 5; ++day) {
            rewards += fmt::format(
                "{{Selection: Mark, Item: {{PurchasableWalletItem: {{RewardData: {{Quantity: {}, Wallet: "
                "$e/heard}}}}}}}}, ",
                day);
        }
        // SelectRewards is wired twice on purpose, and the button is clicked twice below: a gift
        // must still be paid once.
        stage.Load(R"(
          - name: Daily
            Button: {}
            DailyStreak: {DailyStreakDay: $e/day, ElapsedTimeSinceLastStartUp: $e/elapsed,
                          ShowDailyReward: [{call: SelectRewards}, {call: SelectRewards}],
                          ShowSaveDailyStreak: {target: Offer, set: active, with: true}}
            DailyStreakSkip: {}
            children: [{name: Offer, active: false}, {name: Mark, active: false}]
            DailyRewards: {ClaimButton: ., DailyStreakDay: $e/day, Rewards: [)" +
                   rewards + "]}");
        stage.Frames();
        EXPECT_EQ(IsActive("Offer"), answer != None);
        // Accepting the offer selects the reward with the streak kept, while Skip gives it up.
        if (answer != None)
            stage.Object("Daily").Send(answer == BuyBack ? engine::Name("SelectRewards") : engine::Name("Skip"));
        stage.Get<engine::Button>("Daily").Click();
        stage.Get<engine::Button>("Daily").Click();
        const int paid = TakeHeard();
        // The mark belongs to the selected day, so it must stay hidden when there is nothing to
        // claim.
        EXPECT_EQ(IsActive("Mark"), paid > 0);
        return paid;
    }
};

TEST_F(TimedRewardsTest, FuelComesBackOneUnitASpanWhetherTheGameRunsOrNot) {
    LaunchAfter(0);
    WalletOf("fuel").Remove(1);
    Minutes(6);
    // Six minutes of the ten are gone by now. The unit due at minute 10 must still come then, so
    // minute 11 shows 1.
    WalletOf("fuel").Remove(4);
    Minutes(5);
    EXPECT_EQ(Fuel(), 1) << "spending more does not restart the span";
    Minutes(10);
    EXPECT_EQ(Fuel(), 2) << "one countdown at a time";

    // This is minute 25 since the first spending. The next unit is due at minute 30, so nothing is
    // added.
    LaunchAfter(4 * kMinute);
    EXPECT_EQ(Fuel(), 2);
    // At minute 45 the units due at 30 and 40 are paid, and the next is due at 50.
    LaunchAfter(20 * kMinute);
    EXPECT_EQ(Fuel(), 4);
    LaunchAfter(0);
    Minutes(4);
    EXPECT_EQ(Fuel(), 4) << "nothing is paid twice";
    // Minute 51 passes the due date at 50, which two launches in between have not moved.
    Minutes(2);
    EXPECT_EQ(Fuel(), 5) << "the begun span counts";
    Minutes(11);
    EXPECT_EQ(Fuel(), 5);
}

TEST_F(TimedRewardsTest, TheCatchUpPaysEachSpanPastTheDueDateUpToTheThreshold) {
    const struct {
        int balance, paid;
        double nextDueMinutes;  ///< 0: no countdown.
    } cases[] = {{2, 3, 0}, {0, 4, 5}, {4, 1, 0}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.balance);
        // A day away fills the tank left by the case before, so each case starts without a
        // countdown.
        LaunchAfter(kDay);
        WalletOf("fuel").Set(test.balance);
        // The first unit was due after 10 minutes, so 45 minutes cover those due at 10, 20, 30 and
        // 40. From 0 all four are paid; from 2 or 4 the threshold of 5 stops it sooner.
        LaunchAfter(45 * kMinute);
        EXPECT_EQ(Fuel(), test.balance + test.paid) << "35 minutes past the date";
        if (test.nextDueMinutes > 0) {
            // The next date follows from the old one, at minute 50, and not from the launch, so
            // the 5 minutes already waited are kept.
            EXPECT_EQ(RefillDueIn(), engine::TimeSpan::FromMinutes(test.nextDueMinutes).ticks);
        }
        Minutes(5);
        EXPECT_EQ(Fuel(), 5);
        WalletOf("fuel").Remove(1);
        // Nine minutes are just short of a new span, so a unit here could only come from an old
        // countdown that was still running.
        Minutes(9);
        EXPECT_EQ(Fuel(), 4) << "a full tank left no countdown behind to pay early";
    }
}

TEST_F(TimedRewardsTest, AClockThatRanAYearAheadCostsOneLaunchOnceItIsSetRight) {
    const engine::DateTime today = stage.clock.UtcNow();
    SetClock(today + engine::TimeSpan::FromDays(365));
    LaunchAfter(0);
    EXPECT_EQ(DailyGift(), 1) << "the first launch";
    // Emptying the tank saves a refill date that is a year ahead of the true one.
    WalletOf("fuel").Set(0);

    // The clock now stands before the last launch, so the elapsed time is negative and the saved
    // date is a year off. Waiting for it would block the refill for that long; it has to start
    // over from now.
    SetClock(today);
    LaunchAfter(0);
    EXPECT_EQ(DailyGift(), 0) << "the time back to the true date measures nothing";
    EXPECT_EQ(Fuel(), 0);
    Minutes(10);
    EXPECT_EQ(Fuel(), 1) << "the first unit comes a span from now";

    // The launch without a gift did not break the streak, which carries on with day 2.
    for (const int day : {2, 3, 4}) {
        LaunchAfter(kDay);
        EXPECT_EQ(DailyGift(), day) << "each day's launch moves the streak on";
        EXPECT_EQ(Fuel(), 5);
    }
}

TEST_F(TimedRewardsTest, ALaunchInTheFarFutureHoldsNothingBackOnceTheDateIsTrue) {
    const engine::DateTime today = stage.clock.UtcNow();
    LaunchAfter(0);
    EXPECT_EQ(DailyGift(), 1);

    // The gap is far beyond the two days that a streak lasts, so the offer appears and is refused.
    SetClock(engine::DateTime::FromCalendar(2099, 6, 1));
    LaunchAfter(0);
    EXPECT_EQ(DailyGift(Refuse), 0) << "73 years away: the streak is offered back";
    // The refill date saved now lies in 2099 and must not hold back the launches that follow.
    WalletOf("fuel").Set(0);

    SetClock(today + engine::TimeSpan::FromHours(1));
    LaunchAfter(0);
    EXPECT_EQ(DailyGift(), 0);
    // Ten minutes are one full span, counted from the launch with the corrected date.
    LaunchAfter(10 * kMinute);
    EXPECT_EQ(Fuel(), 1) << "a span's refill";
    LaunchAfter(kDay);
    EXPECT_EQ(DailyGift(), 1) << "the next day's gift, the streak begun anew";
    EXPECT_EQ(Fuel(), 5);
}

TEST_F(TimedRewardsTest, AGeneratorWithoutASpanSaysSo) {
    // With a span of 0 the number of units due can't be worked out, so the generator must log the
    // field's name and pay nothing.
    stage.Asset<GenerateCurrency>("e/refill").TimeSpanInTicks = 0;
    WalletOf("fuel").Set(0);
    stage.Asset<RecordTimeOfStartUp>("e/launch").Record();
    EXPECT_TRUE(stage.log.TakeError("TimeSpanInTicks"));
    EXPECT_EQ(Fuel(), 0);
}

TEST_F(TimedRewardsTest, FreezesAddUpAndOneAfterAnExpiredOneCountsFromNow) {
    const auto buy = [&] { stage.Asset<FrozenFuelItem>("e/freezeItem").ClaimItem(); };
    LaunchAfter(0);
    EXPECT_FALSE(Frozen());
    buy();
    // The second hour is added to the end of the first, 120 minutes in all: still frozen at 119,
    // over at 121.
    buy();
    LaunchAfter(119 * kMinute);
    EXPECT_TRUE(Frozen()) << "two hours from the first";
    Minutes(2);
    EXPECT_FALSE(Frozen());

    LaunchAfter(kDay);
    EXPECT_FALSE(Frozen());
    // The old end is long past. An hour added to that would be over already, so the new freeze has
    // to count from now and last between 59 and 61 minutes.
    buy();
    LaunchAfter(59 * kMinute);
    EXPECT_TRUE(Frozen());
    Minutes(2);
    EXPECT_FALSE(Frozen());
}

TEST_F(TimedRewardsTest, TheStreakAdvancesBreaksAndTakesTheClockAsItComes) {
    // Each gap is measured from the previous launch, whether or not it paid: 12 hours pay nothing,
    // and 36 more still advance the streak. Below 24 hours there is no gift, from 24 the next
    // day's, and from 48 the offer. Day 5 is followed by day 1 again. A clock set back by 30 hours
    // pays nothing and leaves the streak as it was.
    const struct {
        double hoursAway;
        Answer answer;
        int paid;
    } launches[] = {{0, None, 1},  {12, None, 0}, {36, None, 2}, {-30, None, 0},  {30, None, 3}, {50, BuyBack, 4},
                    {24, None, 5}, {47, None, 1}, {25, None, 2}, {48, Refuse, 0}, {25, None, 1}};
    for (const auto& launch : launches) {
        SCOPED_TRACE(launch.hoursAway);
        stage.clock.SetUtcNow(stage.clock.UtcNow() + engine::TimeSpan::FromHours(launch.hoursAway));
        LaunchAfter(0);
        EXPECT_EQ(DailyGift(launch.answer), launch.paid);
    }
}

/// A wheel on a canvas. Prize `Pn` pays n.
class FortuneWheelTest : public test::EconomyStage {
protected:
    using State = FortuneWheelController::State;

    // Runs after the base constructor has written the assets that this scene refers to. The
    // finished event adds one coin, which serves as a counter of completed spins next to the 300
    // coins at the start.
    void SetUp() override {
        stage.Write("templates/prize.yaml", R"(
            params: {pays: 0}
            name: Prize
            active: false
            UiRect: {}
            FortuneWheelReward: {Wallet: $e/heard, _reward: $(pays)}
            FortuneWheelPrize: {_onPrizeSelected: {call: Claim}}
        )");
        std::string prizes;
        // The eight cheap and default prizes take the wheel's eight slots of 45 degrees, which
        // leaves none for P9.
        for (int n = 1; n <= 9; ++n) prizes += fmt::format("{{name: P{0}, from: prize, with: {{pays: {0}}}}}, ", n);
        stage.Load(R"(
          - name: Screen
            Canvas: {}
            children:
              - name: Wheel
                UiRect: {size: 800}
                Body2D: {inertia: 1, angularDrag: 1.5, gravityScale: 0}
                Hinge2D: {}
                CircleCollider2D: {radius: 400, isTrigger: true}
                FortuneWheelController:
                  {_wheelRigidbody: ., _wheelCenter: ., _dragAreaCollider: ., _minSwipeDistanceForSpin: 100,
                   _cheapPrizes: [P1, P2, P3, P4, P5], _defaultPrizes: [P6, P7, P8], _expensivePrizes: [P9],
                   _onWheelSpinFinished: {target: $e/coins, call: Add, with: 1}}
                children: [)" +
                   prizes + "]");
        stage.Frames(2);
    }

    FortuneWheelController& Wheel() { return stage.Get<FortuneWheelController>("Wheel"); }
    // The winner is judged independently of the controller: the prize whose own up direction
    // points highest stands at the top. P9 is left out because it has no slot.
    int UprightPrize() {
        int best = 1;
        const auto height = [&](int n) { return stage.Object(fmt::format("P{}", n)).Up().y; };
        for (int n = 2; n <= 8; ++n) best = height(n) > height(best) ? n : best;
        return best;
    }
    // Moves a finger around the screen's centre at a radius of 150 pixels, one step a frame,
    // starting on the right. Positive degrees run anticlockwise. The angle per frame sets the
    // speed, and the number of frames the length.
    void Swipe(float degreesPerFrame, int frames) {
        const auto at = [](float degrees) {
            const float radians = degrees * engine::kDegreesToRadians;
            return engine::Screen().Size() / 2.0f + 150.0f * engine::Vec2(std::cos(radians), std::sin(radians));
        };
        engine::Input().QueueTouchDown(at(0));
        stage.Frames();
        for (int frame = 1; frame <= frames; ++frame) {
            engine::Input().QueueTouchMove(at(frame * degreesPerFrame));
            stage.Frames();
        }
        engine::Input().QueueTouchUp(at(frames * degreesPerFrame));
        stage.Frames();
    }
};

TEST_F(FortuneWheelTest, EachSpinPaysThePrizeThatComesToRestAtTheTop) {
    EXPECT_FALSE(IsActive("P9")) << "the expensive prize finds no slot";
    std::set<int> won;
    for (int spin = 1; spin <= 8; ++spin) {
        Wheel().SpinWheel();
        // A spin uses up its readiness, so the wheel must refuse until it is made ready again, in
        // later rounds too.
        ASSERT_EQ(Wheel().CurrentState(), State::Default) << "not paid for";
        Wheel().SetReadyToSpin();
        Wheel().SpinWheel();
        ASSERT_TRUE(stage.Until([&] { return Coins() == 300 + spin; }));
        // The extra half second would let a second payment or a late movement show up in the
        // checks that follow.
        stage.Seconds(0.5);
        EXPECT_EQ(TakeHeard(), UprightPrize());
        won.insert(UprightPrize());
    }
    // More than two different winners in eight spins shows that the spins don't keep ending in the
    // same place.
    EXPECT_GT(won.size(), 2u);
    EXPECT_LT(glm::distance(engine::Vec2(stage.Object("Wheel").Position()), engine::Screen().Size() / 2.0f), 1);
}

TEST_F(FortuneWheelTest, AStoppedWheelPaysThePrizeWithinHalfASlotOfThePointerAndStaysWhereItStopped) {
    // Read while the wheel is still at its starting angle, so a prize's own angle gives its slot.
    // The remainder by 8 brings an angle just below 360, which rounds to 8, back to slot 0.
    std::array<int, 8> prizeInSlot{};
    for (int n = 1; n <= 8; ++n) {
        const float degrees = engine::Repeat(stage.Object(fmt::format("P{}", n)).Euler().z, 360);
        prizeInSlot.at(static_cast<std::size_t>(std::lround(degrees / 45)) % 8) = n;
    }
    // Slot s lies s × 45 degrees on from the wheel's angle.
    const struct {
        float stop;
        int slot;
    } cases[] = {
        {0, 0},
        {22.4f, 0},
        {-22.4f, 0},
        {22.6f, 7},
        {-22.6f, 1},
        {200, 4},
        {-157.6f, 4},
        // On the line between two prizes the earlier slot wins.
        {22.5f, 0},
        {-22.5f, 0},
        {67.5f, 6},
    };
    auto& body = stage.Get<engine::Body2D>("Wheel");
    for (const auto& [stop, slot] : cases) {
        Wheel().SetReadyToSpin();
        // Places the wheel by hand, and the spin of speed 0 then makes the controller settle on
        // that spot. At a stop of 200 the pointer is at -200, or 160 degrees on the wheel; 160 /
        // 45 is 3.6, so slot 4 wins.
        body.SetRotation(stop);
        Wheel().SpinWheel(0);
        stage.Seconds(1);
        EXPECT_EQ(Wheel().CurrentState(), State::Default) << stop;
        EXPECT_EQ(TakeHeard(), prizeInSlot[slot]) << stop;
        // DeltaAngle compares across the full turn, so 200 and -160 count as the same place.
        EXPECT_NEAR(engine::DeltaAngle(stop, body.Rotation()), 0, 0.01) << stop << ": nothing turns it afterwards";
    }
}

TEST_F(FortuneWheelTest, OnlyALongFastClockwiseSwipeSpinsAndACancelledSpinPaysNothing) {
    Wheel().SetReadyToSpin();
    // Each swipe fails for one reason: the first runs anticlockwise, the second covers 100 degrees
    // but slowly, and the third spans about 52 pixels, under the minimum of 100.
    for (const auto& [degreesPerFrame, frames] : {std::pair{20.0f, 6}, {-5.0f, 20}, {-20.0f, 1}}) {
        Swipe(degreesPerFrame, frames);
        EXPECT_EQ(Wheel().CurrentState(), State::ReadyToSpin) << degreesPerFrame;
    }
    Swipe(-20, 6);
    EXPECT_EQ(Wheel().CurrentState(), State::Spinning);
    // Clockwise is negative here, and the fast swipe has to pass its speed on to the wheel.
    EXPECT_NEAR(stage.Get<engine::Body2D>("Wheel").AngularVelocity(), -800, 30);

    Wheel().CancelSpin();
    stage.Seconds(6);
    // A cancelled spin still reports that it has finished, which adds the one coin, but claims no
    // prize.
    EXPECT_EQ(Coins(), 301);
    EXPECT_EQ(TakeHeard(), 0);
}

TEST_F(FortuneWheelTest, BulbsAlternateOnOneClockHoweverLateTheyStart) {
    stage.Load("[{name: A, FortuneWheelBulbVisuals: {LitBulb: LitA, Interval: 1}, children: [{name: LitA}]}]", "Early");
    stage.Seconds(6.2);
    // B is loaded more than six seconds after A, in the middle of an interval. If it counted from
    // its own start, the two would drift out of step.
    stage.Load(
        "[{name: B, FortuneWheelBulbVisuals: {LitBulb: LitB, Interval: 1}, children: [{name: LitB, active: false}]}]",
        "Late");
    // The short waits catch a wrong state in the first frames after loading. Two seconds are a
    // full cycle of on and off, so the same bulbs must be lit again.
    for (const double wait : {0.02, 0.02, 0.02, 2.0}) {
        stage.Seconds(wait);
        EXPECT_TRUE(IsActive("LitB") && !IsActive("LitA"));
    }
    stage.Seconds(1);
    EXPECT_TRUE(IsActive("LitA") && !IsActive("LitB"));

    auto& bulb = stage.Get<FortuneWheelBulbVisuals>("A");
    // With the alternation off, just a contact lights the bulb. It has to stay lit for a moment
    // after the contact ends, past 0.1 seconds, and be out by 0.3.
    bulb.SetAnimated(false);
    bulb.OnContactBegin2D({});
    bulb.OnContactEnd2D({});
    stage.Seconds(0.1);
    EXPECT_TRUE(IsActive("LitA"));
    stage.Seconds(0.2);
    EXPECT_FALSE(IsActive("LitA"));
}

}  // namespace
