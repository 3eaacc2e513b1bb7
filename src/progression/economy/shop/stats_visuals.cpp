/*
 * Draws vehicle statistics, sells upgrades and unlocks vehicles, for cars and for special
 * vehicles. The free functions at the top hold the rules that both share: PayForUpgrade takes the
 * money for a level, NextLevel keeps the level in range, and Buy pays the vehicle's own cost. A
 * statistics panel works on the vehicle in CurrentStats, which its setter replaces before
 * redrawing; an upgrade pays, writes the new level and then calls UpdateVisuals so that the next
 * price appears. UnlockCarHandler keeps its own selected car and mirrors its lock state in
 * _selectedCarUnlockedRef.
 */
#include "progression/economy/shop/stats_visuals.h"

#include "engine/engine.h"
#include "gui/effects/bar_graph.h"
#include "gui/screens/base_screen.h"
#include "progression/economy/car_stats.h"
#include "progression/economy/purchasable_item.h"
#include "progression/economy/special_vehicle_stats.h"
#include "progression/economy/wallet.h"

using engine::Ref;
using engine::TypeBuilder;
using engine::Vec2;

ENGINE_TYPE(CarStatsVisuals);
ENGINE_TYPE(CarCostVisual);
ENGINE_TYPE(UnlockCarHandler);
ENGINE_TYPE(SpecialVehicleStatsVisuals);

namespace {

// Guards the panel methods that dereference CurrentStats: with none set, they return and leave the
// screen as it was.
bool HasStats(const engine::Component& panel, Ref<VehicleStats> stats) {
    if (!stats) engine::LogError("{}: no CurrentStats", panel.Path());
    return static_cast<bool>(stats);
}

// Graph and label are both optional. The upper bound loses its fraction, so 9.8 becomes 9, and a
// price of 0 or less hides the label's whole object.
void ShowStatistic(Ref<BarGraph> graph, Ref<ReplaceVeskTextInt> priceLabel, Vec2 range, int level, int price) {
    if (graph) {
        graph->SetMaxvalue(engine::TruncateToInt(range.y));
        graph->SetValue(level);
    }
    if (priceLabel) {
        priceLabel->ReplaceTextWithFormatPattern(price);
        priceLabel->Owner().SetActive(price > 0);
    }
}

bool PayForUpgrade(int price, Ref<Wallet> wallet, const engine::Event<>& onTooDear) {
    // The marker for no upgrade is tested before the balance, so it is not charged as a price, and
    // onTooDear stays silent. A balance equal to the price is enough.
    if (price == VehicleStats::kNoUpgrade) return false;
    if (wallet->Get() < price) {
        onTooDear.Invoke();
        return false;
    }
    // The money is gone once this returns true, so the caller must raise the level.
    wallet->Remove(price);
    return true;
}

int NextLevel(int level, Vec2 range) {
    // In a range of 1 to 5, level 3 becomes 4, while level 5 becomes 6 and is cut back to 5. A
    // level of 0 in a range of 2 to 5 jumps to 2.
    return engine::TruncateToInt(engine::Clamp(level + 1.0f, range.x, range.y));
}

/// False when it is not for sale, or too dear.
bool Buy(Ref<VehicleStats> vehicle, const engine::Event<>& onTooDear) {
    // A null vehicle, one already owned and one without a cost are turned down with no event, so a
    // second press does not charge again.
    if (!vehicle || vehicle->Unlocked() || !vehicle->Cost) return false;
    if (!vehicle->Cost->CanPay()) {
        onTooDear.Invoke();
        return false;
    }
    vehicle->Cost->Pay();
    vehicle->SetUnlocked(true);
    return true;
}

}  // namespace

// Cars

/// How to reach one of a car's statistics.
struct CarStatsVisuals::Statistic {
    // The Increase methods fill this by position, and level and price have the same type, so
    // swapping them would still compile. Making such a getter const would not: a pointer to a
    // const member function does not convert to these types.
    int (CarStats::*level)();
    void (CarStats::*setLevel)(int);
    int (CarStats::*price)();
    Vec2 CarStats::*range;
};

void CarStatsVisuals::Describe(TypeBuilder<CarStatsVisuals>& type) {
    using Self = CarStatsVisuals;
    type.Field("_nameTextField", &Self::_nameTextField)
        .Field("_accelerationGraph", &Self::_accelerationGraph)
        .Field("_accelerationUpgradePriceText", &Self::_accelerationUpgradePriceText)
        .Field("_maxSpeedGraph", &Self::_maxSpeedGraph)
        .Field("_maxSpeedUpgradePriceText", &Self::_maxSpeedUpgradePriceText)
        .Field("_resistanceGraph", &Self::_resistanceGraph)
        .Field("_resistanceUpgradePriceText", &Self::_resistanceUpgradePriceText)
        .Field("_turboSpeedGraph", &Self::_turboSpeedGraph)
        .Field("_turboSpeedUpgradePriceText", &Self::_turboSpeedUpgradePriceText)
        .Field("_wallet", &Self::_wallet)
        .Field("_onNotEnoughCurrencyInWallet", &Self::_onNotEnoughCurrencyInWallet)
        .Field("CurrentStats", &Self::CurrentStats)
        .Method("SetCarStats", &Self::SetCarStats)
        .Method("UpdateVisuals", &Self::UpdateVisuals)
        .Method("IncreaseAcceleration", &Self::IncreaseAcceleration)
        .Method("IncreaseMaxSpeed", &Self::IncreaseMaxSpeed)
        .Method("IncreaseResistance", &Self::IncreaseResistance)
        .Method("IncreaseTurboSpeed", &Self::IncreaseTurboSpeed);
}

void CarStatsVisuals::SetCarStats(Ref<CarStats> stats) {
    CurrentStats = stats;
    UpdateVisuals();
}

void CarStatsVisuals::UpdateVisuals() {
    if (!HasStats(*this, CurrentStats)) return;
    CarStats& car = *CurrentStats;
    _nameTextField.SetText(car.CarName);
    ShowStatistic(_accelerationGraph, _accelerationUpgradePriceText, car.AccelerationMinMax, car.Acceleration(),
                  car.GetAccelerationUpgradePrice());
    ShowStatistic(_maxSpeedGraph, _maxSpeedUpgradePriceText, car.MaxSpeedMinMax, car.MaxSpeed(),
                  car.GetMaxSpeedUpgradePrice());
    ShowStatistic(_resistanceGraph, _resistanceUpgradePriceText, car.ResistanceMinMax, car.Resistance(),
                  car.GetResistanceUpgradePrice());
    ShowStatistic(_turboSpeedGraph, _turboSpeedUpgradePriceText, car.TurboSpeedMinMax, car.TurboSpeed(),
                  car.GetTurboSpeedUpgradePrice());
}

// This and the three methods after it differ only in the members they pass on; payment, limits and
// redrawing are in Increase.
void CarStatsVisuals::IncreaseAcceleration() {
    Increase({&CarStats::Acceleration, &CarStats::SetAcceleration, &CarStats::GetAccelerationUpgradePrice,
              &CarStats::AccelerationMinMax});
}

void CarStatsVisuals::IncreaseMaxSpeed() {
    Increase(
        {&CarStats::MaxSpeed, &CarStats::SetMaxSpeed, &CarStats::GetMaxSpeedUpgradePrice, &CarStats::MaxSpeedMinMax});
}

void CarStatsVisuals::IncreaseResistance() {
    Increase({&CarStats::Resistance, &CarStats::SetResistance, &CarStats::GetResistanceUpgradePrice,
              &CarStats::ResistanceMinMax});
}

void CarStatsVisuals::IncreaseTurboSpeed() {
    Increase({&CarStats::TurboSpeed, &CarStats::SetTurboSpeed, &CarStats::GetTurboSpeedUpgradePrice,
              &CarStats::TurboSpeedMinMax});
}

void CarStatsVisuals::Increase(const Statistic& statistic) {
    if (!HasStats(*this, CurrentStats)) return;
    CarStats& car = *CurrentStats;
    // The price is read and paid while the car is still at the old level; on a refusal neither
    // level nor display changes.
    if (!PayForUpgrade((car.*statistic.price)(), _wallet, _onNotEnoughCurrencyInWallet)) return;
    (car.*statistic.setLevel)(NextLevel((car.*statistic.level)(), car.*statistic.range));
    UpdateVisuals();
}

void CarCostVisual::Describe(TypeBuilder<CarCostVisual>& type) {
    type.Field("CarStats", &CarCostVisual::CarStats)
        .Field("PriceDescription", &CarCostVisual::PriceDescription)
        .Field("LockedVisuals", &CarCostVisual::LockedVisuals)
        .Method("UpdateVisuals", &CarCostVisual::UpdateVisuals);
}

void CarCostVisual::UpdateVisuals() {
    // Needs all three parts: with one absent, neither text nor lock changes, and nothing is
    // logged.
    if (!PriceDescription || !CarStats || !LockedVisuals) return;
    PriceDescription.SetText(CarStats->PurchasePrompt);
    LockedVisuals->SetActive(!CarStats->Unlocked());
}

void UnlockCarHandler::Describe(TypeBuilder<UnlockCarHandler>& type) {
    using Self = UnlockCarHandler;
    type.Field("_selectedCarUnlockedRef", &Self::_selectedCarUnlockedRef)
        .Field("_purchasePromptText", &Self::_purchasePromptText)
        .Field("_purchasePromptScreen", &Self::_purchasePromptScreen)
        .Field("_onCantPurchaseSelectedCar", &Self::_onCantPurchaseSelectedCar)
        .Field("_onPurchasedSelectedCar", &Self::_onPurchasedSelectedCar)
        .Field("SelectedCarStats", &Self::SelectedCarStats)
        .Method("OnCarSelected", &Self::OnCarSelected)
        .Method("PromptPurchaseSelectedCar", &Self::PromptPurchaseSelectedCar)
        .Method("PurchaseSelectedCar", &Self::PurchaseSelectedCar);
}

void UnlockCarHandler::OnCarSelected(Ref<CarStats> stats) {
    SelectedCarStats = stats;
    // A null car is accepted and counts as locked, and the two methods below then do nothing.
    _selectedCarUnlockedRef.Set(stats && stats->Unlocked());
}

void UnlockCarHandler::PromptPurchaseSelectedCar() {
    if (!SelectedCarStats || SelectedCarStats->Unlocked()) return;
    const std::string& name = SelectedCarStats->CarName;
    // A car named Comet with the prompt 500 gives "Unlock Comet for 500 ?"; an empty name drops
    // its gap too, giving "Unlock for 500 ?".
    _purchasePromptText.SetText(
        fmt::format("Unlock {}{}for {} ?", name, name.empty() ? "" : " ", SelectedCarStats->PurchasePrompt));
    if (_purchasePromptScreen) _purchasePromptScreen->Show();
}

void UnlockCarHandler::PurchaseSelectedCar() {
    if (!Buy(SelectedCarStats, _onCantPurchaseSelectedCar)) return;
    // The flag was last set when the car was selected, so it is brought up to date here, before
    // listeners of the event can read it.
    _selectedCarUnlockedRef.Set(true);
    _onPurchasedSelectedCar.Invoke();
}

// Special vehicles

void SpecialVehicleStatsVisuals::Describe(TypeBuilder<SpecialVehicleStatsVisuals>& type) {
    using Self = SpecialVehicleStatsVisuals;
    type.Field("_lockedVisuals", &Self::_lockedVisuals)
        .Field("_purchasePromptText", &Self::_purchasePromptText)
        .Field("_unlockedVisuals", &Self::_unlockedVisuals)
        .Field("_durationGraph", &Self::_durationGraph)
        .Field("_durationUpgradePriceText", &Self::_durationUpgradePriceText)
        .Field("_upgradeWallet", &Self::_upgradeWallet)
        .Field("_onNotEnoughCurrencyForUpgrade", &Self::_onNotEnoughCurrencyForUpgrade)
        .Field("_onNotEnoughCurrencyForUnlock", &Self::_onNotEnoughCurrencyForUnlock)
        .Field("CurrentStats", &Self::CurrentStats)
        .Method("SetSpecialVehicleStats", &Self::SetSpecialVehicleStats)
        .Method("UpdateVisuals", &Self::UpdateVisuals)
        .Method("IncreaseDuration", &Self::IncreaseDuration)
        .Method("AttemptUnlockVehicle", &Self::AttemptUnlockVehicle);
}

void SpecialVehicleStatsVisuals::SetSpecialVehicleStats(Ref<SpecialVehicleStats> stats) {
    CurrentStats = stats;
    UpdateVisuals();
}

void SpecialVehicleStatsVisuals::UpdateVisuals() {
    if (!HasStats(*this, CurrentStats)) return;
    SpecialVehicleStats& vehicle = *CurrentStats;
    if (_unlockedVisuals) _unlockedVisuals->SetActive(vehicle.Unlocked());
    if (_lockedVisuals) _lockedVisuals->SetActive(!vehicle.Unlocked());
    _purchasePromptText.SetText(vehicle.PurchasePrompt);
    // The duration and its price are drawn for locked vehicles too.
    ShowStatistic(_durationGraph, _durationUpgradePriceText, vehicle.DurationMinMax, vehicle.Duration(),
                  vehicle.GetDurationUpgradePrice());
}

void SpecialVehicleStatsVisuals::IncreaseDuration() {
    if (!HasStats(*this, CurrentStats)) return;
    SpecialVehicleStats& vehicle = *CurrentStats;
    // Upgrades draw on _upgradeWallet and have their own refusal event, while an unlock is paid
    // through the vehicle's Cost.
    if (!PayForUpgrade(vehicle.GetDurationUpgradePrice(), _upgradeWallet, _onNotEnoughCurrencyForUpgrade)) return;
    vehicle.SetDuration(NextLevel(vehicle.Duration(), vehicle.DurationMinMax));
    UpdateVisuals();
}

void SpecialVehicleStatsVisuals::AttemptUnlockVehicle() {
    // Buy checks for a null vehicle itself, so HasStats is not needed; after a refusal there is
    // nothing new to draw.
    if (Buy(CurrentStats, _onNotEnoughCurrencyForUnlock)) UpdateVisuals();
}
