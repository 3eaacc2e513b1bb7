#pragma once

#include "framework/bindings/text_bindings.h"
#include "framework/bindings/text_field.h"

namespace Brindlewick::Gui::Runtime {
class SimpleScreen;
}
class BarGraph;
class CarStats;
class SpecialVehicleStats;
class Wallet;

// The garage's panels. Their labels, graphs and objects are all optional. An upgrade's price label is active only
// while there is an upgrade to pay for.

/// Shows a car's four statistics, and sells their upgrades.
class CarStatsVisuals : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CarStatsVisuals>& type);

    void SetCarStats(engine::Ref<CarStats> stats);
    void UpdateVisuals();
    /// Each does nothing for a locked car, or at the highest level.
    void IncreaseAcceleration();
    void IncreaseMaxSpeed();
    void IncreaseResistance();
    void IncreaseTurboSpeed();

    engine::Event<> _onNotEnoughCurrencyInWallet;
    engine::Ref<CarStats> CurrentStats;

private:
    struct Statistic;

    void Increase(const Statistic& statistic);

    TextField _nameTextField;
    engine::Ref<BarGraph> _accelerationGraph, _maxSpeedGraph, _resistanceGraph, _turboSpeedGraph;
    engine::Ref<ReplaceVeskTextInt> _accelerationUpgradePriceText, _maxSpeedUpgradePriceText;
    engine::Ref<ReplaceVeskTextInt> _resistanceUpgradePriceText, _turboSpeedUpgradePriceText;
    engine::Ref<Wallet> _wallet;
};

/// A car's price and lock, brought up to date whenever it is enabled. It needs all three of its fields.
class CarCostVisual : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CarCostVisual>& type);

    void OnEnable() override { UpdateVisuals(); }
    void UpdateVisuals();

    engine::Ref<::CarStats> CarStats;
    TextField PriceDescription;
    engine::Ref<engine::SceneObject> LockedVisuals;
};

/// Sells the selected car.
class UnlockCarHandler : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UnlockCarHandler>& type);

    void OnCarSelected(engine::Ref<CarStats> stats);
    void PromptPurchaseSelectedCar();
    void PurchaseSelectedCar();

    engine::Event<> _onCantPurchaseSelectedCar, _onPurchasedSelectedCar;
    engine::Ref<CarStats> SelectedCarStats;

private:
    BoolReference _selectedCarUnlockedRef;  ///< A variable, kept true while the selected car is owned.
    TextField _purchasePromptText;
    engine::Ref<Brindlewick::Gui::Runtime::SimpleScreen> _purchasePromptScreen;
};

/// Shows a special vehicle, and sells it and its upgrades.
class SpecialVehicleStatsVisuals : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SpecialVehicleStatsVisuals>& type);

    void SetSpecialVehicleStats(engine::Ref<SpecialVehicleStats> stats);
    void UpdateVisuals();
    void IncreaseDuration();
    void AttemptUnlockVehicle();

    engine::Event<> _onNotEnoughCurrencyForUpgrade, _onNotEnoughCurrencyForUnlock;
    engine::Ref<SpecialVehicleStats> CurrentStats;

private:
    engine::Ref<engine::SceneObject> _lockedVisuals, _unlockedVisuals;
    TextField _purchasePromptText;
    engine::Ref<BarGraph> _durationGraph;
    engine::Ref<ReplaceVeskTextInt> _durationUpgradePriceText;
    engine::Ref<Wallet> _upgradeWallet;
};
