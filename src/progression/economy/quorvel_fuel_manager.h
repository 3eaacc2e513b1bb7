#pragma once

#include <string_view>

#include "core/objects/manager.h"
#include "data/time/quorvel_sessions_manager.h"

/// The profile's fuel, of which the garage takes one unit a run. It refills a unit at a time, also while the game is
/// closed, and is saved when a session ends and with the profile. Its object survives scene loads.
class QuorvelFuelManager : public Manager<QuorvelFuelManager> {
public:
    static constexpr std::string_view kFuelKey = "f";
    static constexpr std::string_view kFuelFillTimerId = "ff";
    static constexpr std::string_view kFuelFreezeTimerId = "fs";

    static void Describe(engine::TypeBuilder<QuorvelFuelManager>& type);

    void OnCreate() override;

    /// Grants can take it above the maximum.
    int Fuel() const { return fuel; }
    void SetFuel(int value);
    /// Seconds until the tank is full; -1 when it is.
    float RemainingFuelTimer() const;
    /// Seconds until the next unit; 0 when none is on its way.
    float RemainingFuelTimerNextSlot() const;

    /// While a freeze lasts, runs take no fuel. A second freeze extends the first.
    void StartFuelFreeze();
    bool IsFuelFreezeActive() const;
    /// -1 second when there is no freeze.
    engine::TimeSpan FuelFreezeTimer() const;

    /// Stores the fuel and its timers, so that a kill can't keep their price and lose them. It does not flush.
    void Store();

    void OnFuelTimerExpired(const QuorvelSessionsManager::Timer& timer);
    void FuelManagerSessionEnd();

private:
    void Refill(engine::DateTime dueDate);

    engine::TimeSpan fuelFillTime = engine::TimeSpan::FromMinutes(7);
    engine::TimeSpan fuelFreezeTime = engine::TimeSpan::FromDays(1);
    int maxFuel = 6;
    int fuel = 0;
};
