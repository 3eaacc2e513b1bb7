/*
 * Writes a set of linked economy assets to a fresh Stage and gives derived test fixtures short
 * ways to read and change them. The asset text wires wallets, prices, items, levels and vehicles
 * together by `$e/` references, so one call in a test can run through several of them. What their
 * events do is observed through the wallet `heard`, into which tests and assets route calls with
 * chosen amounts. Balances come from the wallets themselves, and labels and visibility from
 * whatever scene the test has loaded.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/canvas/label.h"
#include "progression/economy/wallet.h"
#include "support/stage.h"

namespace test {

/// A few wallets and what they buy, in assets/e.yaml. The wallet `heard` is for wiring events to.
class EconomyStage : public testing::Test {
protected:
    static constexpr double kMinute = 60, kHour = 60 * kMinute, kDay = 24 * kHour;

    EconomyStage() { stage.Write("assets/e.yaml", kAssets); }

    Wallet& WalletOf(const std::string& name) { return stage.Asset<Wallet>("e/" + name); }
    int Coins() { return WalletOf("coins").Get(); }
    /// What events have added since the last call.
    int TakeHeard() {
        // Reading and then zeroing makes each call report a fresh sum. Amounts from several events
        // add up, so tests give them weights such as 1, 10 and 100: a result of 110 then means the
        // second and third fired once each and the first did not.
        const int heard = WalletOf("heard").Get();
        WalletOf("heard").Set(0);
        return heard;
    }
    std::string Text(std::string_view object) { return stage.Get<engine::Label>(object).Text(); }
    bool IsActive(std::string_view object) { return stage.Object(object).IsActiveSelf(); }
    // The clock moves after the restart, so the time counts as spent away and no frame runs during
    // it. Fetch assets again afterwards instead of keeping references from before.
    void RestartAfter(double seconds) {
        stage.Restart();
        stage.clock.Advance(seconds);
    }

    Stage stage;

private:
    // Spans are in ticks of 100 ns: 6000000000 is the ten minutes per unit of fuel, 36000000000
    // the one hour of a freeze. `fuel` calls `refill` on a change of balance, and `launch` sets
    // `elapsed` before it lets `refill` catch up. Tests rely on these numbers, so changing a price
    // or a range here changes expected sums elsewhere.
    static constexpr const char* kAssets = R"(
heard: {Wallet: {Key: heard, Amount: {Variable: {IntVariable: {}}, UseConstant: false}}}
coinCount: {IntVariable: {}}
coins: {Wallet: {Key: coins, Amount: $e/coinCount, DefaultValue: 300, IsEncrypted: true}}
fuelCount: {IntVariable: {}}
fuel: {Wallet: {Key: fuel, Amount: $e/fuelCount, DefaultValue: 5, AmountChangedEvent: {target: $e/refill, call: Check}}}
refill: {GenerateCurrency: {Wallet: $e/fuel, PlayerPrefsKey: fuel_due, TimeSpanInTicks: 6000000000, Threshold: 5}}
frozen: {BoolVariable: {}}
freeze: {FrozenFuel: {PlayerPrefsKey: thaw, TimespanInTicks: 36000000000, BoolVariable: $e/frozen}}
freezeItem: {FrozenFuelItem: {FrozenFuelManager: $e/freeze}}
elapsed: {LongVariable: {}}
day: {IntVariable: {}}
launch:
  RecordTimeOfStartUp:
    OnElapsedTimeSinceStartUpCalculated: [{target: $e/elapsed, call: Set}, {target: $e/refill, call: Generate(long)}]

question: {StringVariable: {}}
purchaser: {DigitalCurrencyPurchaser: {PurchaseConfirmation: {target: $e/question, call: Set}}}
price: {PurchasableWalletItemCost: {Data: {Price: 300, Wallet: $e/coins}}}
canister: {PurchasableWalletItem: {Data: {Title: Canister, ConfirmationText: "Buy fuel?"}, RewardData: {Quantity: 2, Wallet: $e/fuel}}}
hasTurbo: {BoolVariable: {}}
turbo: {PurchasablePowerUpItem: {RewardData: {PowerUp: $e/hasTurbo}}}
sack: {CurrencyReward: {Amount: 500, Wallet: $e/coins}}
store:
  RealCurrencyPurchaser:
    DigitalCurrencyPurchaser: $e/purchaser
    InAppPurchaseItems: [{Id: sack, GooglePlayId: play.sack, SuccessfulPurchase: {target: $e/sack, call: Invoke}}]
    OnInAppPurchaseFailed: {target: $e/heard, call: Add, with: 1}

level: {IntVariable: {}}
xp: {IntVariable: {}}
threshold: {IntVariable: {}}
xpAdded: {GameEventXpInfo: {}}
levels:
  PlayerLevelManager: {Level: $e/level, CurrentXP: $e/xp, XPThreshold: $e/threshold, MaxLevel: 4, XpAdded: $e/xpAdded,
                       NewLevelUpdateEvent: {target: $e/heard, call: Add}}

owned: {BoolVariable: {}}
car:
  CarStats: {CarUniqueId: dart, CarName: Dart, PurchasePrompt: 300 coins, Cost: $e/price,
             AccelerationMinMax: [1, 5], AccelerationUpgradePrices: [100, 200, 300],
             MaxSpeedMinMax: [2, 3], MaxSpeedUpgradePrices: [10, 20], ResistanceMinMax: [3, 9], ResistanceUpgradePrices: [30],
             TurboSpeedMinMax: [4, 9], TurboSpeedUpgradePrices: [40]}
carChosen: {GameEventCarStats: {}}
selected: {SelectedCarStats: {OnSelectedChanged: {target: $e/carChosen, call: RaiseEvent}}}
tank:
  SpecialVehicleStats: {VehicleUniqueId: tank, Type: Tank, PurchasePrompt: "300", Cost: $e/price,
                        DurationMinMax: [0, 2], DurationUpgradePrices: [50, 60]}
)";
};

}  // namespace test
