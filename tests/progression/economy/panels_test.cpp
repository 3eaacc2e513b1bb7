/*
 * Loads small panels wired to the economy assets, sends them the messages their buttons would
 * send, and checks labels, visibility, balances and events. Vehicles reach a panel through a game
 * event that a listener on the panel answers, so a choice must be raised after the scene is
 * loaded. The experience bar is fed the same way, by the event that the level manager raises for a
 * gain.
 */
#include "economy_stage.h"
#include "engine/canvas/ui_rect.h"
#include "progression/economy/car_stats.h"
#include "progression/economy/player_level_manager.h"
#include "progression/economy/rewards/experience_bar.h"
#include "progression/economy/selected_car_stats.h"
#include "progression/economy/special_vehicle_stats.h"

namespace {

class PanelsTest : public test::EconomyStage {
protected:
    // The button's name is sent as a message, so a test names the handler method and needs no
    // button in the scene.
    void Press(engine::Name button) { stage.Object("Panel").Send(button, {}, engine::Receiver::Required); }
};

// The 680 coins are chosen to run out exactly: 300 for the car, 10 for max speed, 30 for
// resistance, 40 for turbo speed, then 100 and 200 for two steps of acceleration.
TEST_F(PanelsTest, ACarIsBoughtOnceAndThenUpgradedAsFarAsTheCoinsGo) {
    stage.Load(R"(
      - name: Panel
        GameEventListenerCarStats: {GameEvent: $e/carChosen, Response: [{call: SetCarStats}, {call: OnCarSelected}]}
        CarStatsVisuals: {_nameTextField: Name, _accelerationUpgradePriceText: Price, _wallet: $e/coins,
                          _onNotEnoughCurrencyInWallet: {target: $e/heard, call: Add, with: 1}}
        UnlockCarHandler: {_selectedCarUnlockedRef: $e/owned, _purchasePromptText: Prompt,
                           _onCantPurchaseSelectedCar: {target: $e/heard, call: Add, with: 10},
                           _onPurchasedSelectedCar: [{target: ".:CarStatsVisuals", call: UpdateVisuals},
                                                     {target: Lock, call: UpdateVisuals}]}
        children:
          - {name: Name, Label: {}}
          - {name: Prompt, Label: {}}
          - {name: Price, Label: {text: "{0}"}, ReplaceVeskTextInt: {ReplacePattern: "{0}"}}
          - {name: Lock, Label: {}, CarCostVisual: {CarStats: $e/car, PriceDescription: ., LockedVisuals: .}}
    )");
    CarStats& car = stage.Asset<CarStats>("e/car");
    // Raises `carChosen` through OnSelectedChanged. The panel's listener then hands the car to the
    // visuals first and to the unlock handler second.
    stage.Asset<SelectedCarStats>("e/selected").SetSelected(car);
    Press("IncreaseAcceleration");
    Press("PromptPurchaseSelectedCar");
    EXPECT_EQ(Text("Name") + "|" + Text("Lock") + "|" + Text("Prompt"), "Dart|300 coins|Unlock Dart for 300 coins ?");
    EXPECT_FALSE(IsActive("Price"));

    // 299 coins are one short of the price. The 10 heard next also shows that the upgrade pressed
    // on the locked car reported no lack of coins, which would have added 1.
    WalletOf("coins").Remove(1);
    Press("PurchaseSelectedCar");
    EXPECT_EQ(TakeHeard(), 10);
    WalletOf("coins").Set(680);
    Press("PurchaseSelectedCar");
    // A repeated purchase must neither charge again nor report a failure: a second 300 would leave
    // too little for the upgrades below.
    Press("PurchaseSelectedCar");
    EXPECT_TRUE(stage.Asset<BoolVariable>("e/owned").Value && IsActive("Price") && !IsActive("Lock"));

    // Acceleration comes last so that it meets the empty wallet: its third press wants 300 with 0
    // left, which is the single 1 heard. The surplus presses on the other three find no further
    // step and stay silent.
    for (const engine::Name upgrade : std::initializer_list<engine::Name>{
             "IncreaseMaxSpeed", "IncreaseResistance", "IncreaseTurboSpeed", "IncreaseAcceleration"}) {
        for (int press = 0; press < 3; ++press) Press(upgrade);
    }
    EXPECT_EQ((std::vector{car.Acceleration(), car.MaxSpeed(), car.Resistance(), car.TurboSpeed()}),
              (std::vector{3, 3, 4, 5}));
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(TakeHeard(), 1);
    EXPECT_EQ(Text("Price"), "300");
}

TEST_F(PanelsTest, ASpecialVehicleIsBoughtOnceAndUpgradedToItsTop) {
    stage.Write("assets/v.yaml", "chosen: {GameEventSpecialVehicleStats: {}}");
    stage.Load(R"(
      - name: Panel
        GameEventListenerSpecialVehicleStats: {GameEvent: $v/chosen, Response: {call: SetSpecialVehicleStats}}
        SpecialVehicleStatsVisuals: {_upgradeWallet: $e/coins, _lockedVisuals: Lock}
        children: [{name: Lock}]
    )");
    // No vehicle has been chosen yet, so the press must log an error and do no more.
    Press("IncreaseDuration");
    EXPECT_TRUE(stage.log.TakeError("no CurrentStats"));
    stage.Asset<GameEventSpecialVehicleStats>("v/chosen").RaiseEvent(stage.Asset<SpecialVehicleStats>("e/tank"));
    WalletOf("coins").Set(1000);
    // Four rounds leave room to spare for one unlock and two steps of duration, at 50 and 60. The
    // surplus presses must cost nothing, which leaves 590.
    for (int press = 0; press < 4; ++press) {
        Press("IncreaseDuration");
        Press("AttemptUnlockVehicle");
    }
    EXPECT_EQ(stage.Asset<SpecialVehicleStats>("e/tank").Duration(), 2);
    EXPECT_EQ(Coins(), 1000 - 300 - 50 - 60);
    EXPECT_FALSE(IsActive("Lock"));
}

TEST_F(PanelsTest, TheBarRollsOverEveryLevelOfAGainAndStopsFullAtTheHighest) {
    stage.Load(R"(
      - name: Panel
        Canvas: {}
        ExperienceBar: {FillRectTransform: Fill, CurrentExperienceText: Count, LevelText: Level, PlayerLevelManager: $e/levels}
        GameEventListenerXpInfo: {GameEvent: $e/xpAdded, Response: {call: AnimateExperience}}
        children: [{name: Fill, UiRect: {}}, {name: Count, Label: {}}, {name: Level, Label: {}}]
    )");
    PlayerLevelManager& levels = stage.Asset<PlayerLevelManager>("e/levels");
    // The bar is drawn by moving the right anchor, so this is the filled share from 0 to 1.
    const auto fill = [&] { return stage.Get<engine::UiRect>("Fill").AnchorMax().x; };
    levels.Load();
    levels.CurrentXP.Set(4800);
    Press("SetExperience");
    Press("SetLevel");
    EXPECT_EQ(Text("Level") + " " + Text("Count"), "1 4,800/5,000");

    // The bar works through the whole gain: 4800 + 30000 = 34800, less 5000, 10000 and 12000 for
    // levels 1 to 3, leaves 7800 of level 4's 14000. It rolls on by itself even though the manager
    // raises the level by one per gain.
    levels.UpdateExperiencePoints(IntVariable(30000));
    stage.Seconds(4);
    EXPECT_EQ(Text("Level") + " " + Text("Count"), "4 7,800/14,000");
    EXPECT_NEAR(fill(), 7800 / 14000.0f, 0.001f);

    // Level 4 is the highest, so 7800 + 30000 has no level to roll into and the bar must stop at
    // 14000, completely filled.
    stage.Get<ExperienceBar>("Panel").AnimateExperience({4, 7800, 14000, 30000});
    stage.Seconds(4);
    EXPECT_EQ(Text("Level") + " " + Text("Count"), "4 14,000/14,000");
    EXPECT_NEAR(fill(), 1, 0.001f);
}

}  // namespace
