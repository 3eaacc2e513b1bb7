#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/task.h"
#include "framework/variables/variables.h"
#include "progression/economy/purchasable_item.h"

// Times are ticks of 100 ns, and dates come from the device's clock. Countdowns run in real time on the
// `CoroutineHelper`, so they outlast the menus.

/// Refills a wallet by one unit a span while it is below `Threshold`, also while the game is closed.
class GenerateCurrency : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<GenerateCurrency>& type);

    /// For the wallet's `AmountChangedEvent`: starts or stops the countdown.
    void Check(int balance);
    /// Adds `amount` now, and begins the span anew.
    void Generate(int amount);
    /// For the start-up, before the wallet changes: pays what fell due since the saved date. The argument only lets
    /// `RecordTimeOfStartUp` call it.
    void Generate(std::int64_t elapsedTime);
    /// Reports the time left every `precision` until the date, and then generates one unit.
    engine::Task Countdown(std::int64_t dateUtcInTicks, std::int64_t precision);

    engine::Ref<::Wallet> Wallet;
    std::string PlayerPrefsKey;  ///< Of the next unit's date, in the plain store.
    std::int64_t TimeSpanInTicks = 0;
    IntReference Threshold;
    engine::Event<std::int64_t> TimeLeft;  ///< Once a second.

private:
    bool HasSpan() const;
    void ScheduleUnlessFull(int balance, std::int64_t ticksFromNow);

    engine::TaskHandle _countdown;
};

/// A time in which runs take no fuel. It only holds a flag up: the menus decide what that means.
class FrozenFuel : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<FrozenFuel>& type);

    /// For the start-up: takes up the saved freeze.
    void Initialize();
    void Initialize(std::int64_t dueDateInTicks);
    /// A freeze that is still running is extended.
    void Freeze();
    /// Reports the time left every `precision` until the date, and then thaws.
    engine::Task Countdown(std::int64_t dateUtcInTicks, std::int64_t precision);

    bool Encrypted = false;  ///< Uses the secondary store.
    std::int64_t TimespanInTicks = 0;
    std::string PlayerPrefsKey;
    engine::Ref<::BoolVariable> BoolVariable;  ///< True while frozen.
    engine::Event<> FuelFrozen, FuelUnFrozen;
    engine::Event<std::int64_t> TimeLeft;  ///< Once a second.

private:
    std::int64_t StoredDueDate() const;
    void SetFrozen(bool frozen);

    engine::TaskHandle _countdown;
};

class FrozenFuelItem : public BasePurchasableItem {
public:
    static void Describe(engine::TypeBuilder<FrozenFuelItem>& type);

    engine::Ref<FrozenFuel> FrozenFuelManager;

protected:
    void Claim() override { FrozenFuelManager->Freeze(); }
};
