/*
 * Keeps the player's fuel, refills it over time and runs the fuel freeze. The waiting is done by
 * two timers in the sessions manager, and their expiry comes back through OnFuelTimerExpired.
 * Refill makes up for the time since the refill was due and sets the timer for the next unit, so
 * one timer at a time serves the whole bar. The count changes in memory and is written to the
 * preferences at session end or through Store.
 */
#include "progression/economy/quorvel_fuel_manager.h"

#include <algorithm>
#include <cmath>

#include "data/config/quorvel_data_loader.h"
#include "data/profile/encrypted_player_prefs.h"
#include "data/time/date_time_manager.h"
#include "engine/engine.h"

using engine::TimeSpan;
using Timer = QuorvelSessionsManager::Timer;

ENGINE_TYPE(QuorvelFuelManager);

namespace {

// Names for the last argument of SetTimer, which would be a bare true or false at the calls.
constexpr bool kRestart = true, kKeepProgress = false;

QuorvelSessionsManager& Sessions() {
    return *QuorvelSessionsManager::Instance();
}

}  // namespace

void QuorvelFuelManager::Describe(engine::TypeBuilder<QuorvelFuelManager>& type) {
    type.Method("SetFuel", &QuorvelFuelManager::SetFuel)
        .Method("StartFuelFreeze", &QuorvelFuelManager::StartFuelFreeze)
        .Method("OnFuelTimerExpired", &QuorvelFuelManager::OnFuelTimerExpired)
        .Method("FuelManagerSessionEnd", &QuorvelFuelManager::FuelManagerSessionEnd);
}

void QuorvelFuelManager::OnCreate() {
    Manager::OnCreate();
    engine::KeepAcrossScenes(Owner());

    const config::Tables& tuning = *QuorvelDataLoader::Instance();
    maxFuel = tuning.GetFuelVisibleInBar();
    // Without a stored count, the player starts with a full bar.
    fuel = EncryptedPlayerPrefs::GetInt(kFuelKey, maxFuel);
    fuelFreezeTime = TimeSpan::FromHours(tuning.GetFuelFreezeTime());
    // Refill divides by this period, so a value of 0 must not get through.
    if (const float minutes = tuning.GetFuelSingleRefillTime(); minutes > 0) {
        fuelFillTime = TimeSpan::FromMinutes(minutes);
    } else {
        engine::LogError("the configuration's \"fuel_refill\" must last longer than 0 minutes");
    }

    // Both targets are given by name, so the names must match those registered in Describe.
    Sessions().onSessionEnd.AddTarget(Owner(), "FuelManagerSessionEnd");
    Sessions().onTimerExpired.AddTarget(Owner(), "OnFuelTimerExpired");
}

void QuorvelFuelManager::SetFuel(int value) {
    fuel = value;
    if (fuel >= maxFuel) {
        Sessions().RemoveTimer(kFuelFillTimerId);
    } else {
        // Keeps the progress, so that spending a second unit does not start the wait for the first
        // one over.
        Sessions().SetTimer(kFuelFillTimerId, fuelFillTime, kKeepProgress);
    }
}

float QuorvelFuelManager::RemainingFuelTimer() const {
    if (fuel >= maxFuel) return -1;
    Timer refill;
    // The unit being refilled counts with its remaining time, the others with a whole period. With
    // 2 of 5 units, a period of 10 minutes and 4 minutes left, this gives 4 + 2 * 10 = 24 minutes.
    const int unitsNotBegun = maxFuel - fuel - (Sessions().TryGetTimer(kFuelFillTimerId, refill) ? 1 : 0);
    return static_cast<float>(refill.remainingTime.TotalSeconds() + unitsNotBegun * fuelFillTime.TotalSeconds());
}

float QuorvelFuelManager::RemainingFuelTimerNextSlot() const {
    Timer refill;
    return Sessions().TryGetTimer(kFuelFillTimerId, refill) ? static_cast<float>(refill.remainingTime.TotalSeconds())
                                                            : 0;
}

void QuorvelFuelManager::StartFuelFreeze() {
    // FuelFreezeTimer gives -1 second when no freeze runs, which must not shorten the new one. A
    // running freeze is extended: 1 hour left plus 2 gives 3.
    const TimeSpan left = std::max(FuelFreezeTimer(), TimeSpan{});
    Sessions().SetTimer(kFuelFreezeTimerId, left + fuelFreezeTime, kRestart);
}

bool QuorvelFuelManager::IsFuelFreezeActive() const {
    return Sessions().HasTimer(kFuelFreezeTimerId);
}

TimeSpan QuorvelFuelManager::FuelFreezeTimer() const {
    Timer freeze;
    return Sessions().TryGetTimer(kFuelFreezeTimerId, freeze) ? freeze.remainingTime : TimeSpan::FromSeconds(-1);
}

void QuorvelFuelManager::OnFuelTimerExpired(const Timer& timer) {
    if (timer.id == kFuelFillTimerId) {
        // Passes on the date when the timer was due, not the present time, so Refill can count the
        // periods missed since.
        Refill(timer.expireDate);
    } else if (timer.id == kFuelFreezeTimerId && fuel < maxFuel) {
        // After a freeze, the next unit takes a whole period again.
        Sessions().SetTimer(kFuelFillTimerId, fuelFillTime, kRestart);
    }
}

void QuorvelFuelManager::Refill(engine::DateTime dueDate) {
    if (fuel >= maxFuel) return;
    const double periodSeconds = fuelFillTime.TotalSeconds();
    // The floor of 0 covers a clock that reads earlier than the due date.
    const double periodsLate =
        std::max(0.0, (DateTimeManager::Instance()->Now() - dueDate).TotalSeconds() / periodSeconds);
    // One unit for the expired timer and one for each whole period since. With a period of 10
    // minutes, 25 minutes late, 1 unit becomes 4. Capped as a double before the cast, so a very
    // long absence cannot overflow the int.
    fuel = static_cast<int>(std::min<double>(fuel + 1 + std::floor(periodsLate), maxFuel));
    if (fuel >= maxFuel) return;

    const double fraction = periodsLate - std::floor(periodsLate);
    // The part of a period already gone counts towards the next unit: 25 minutes late leaves a
    // fraction of 0.5, so 5 of the 10 minutes remain.
    const double secondsToNext = (1 - fraction) * periodSeconds;
    engine::Log("frac: {}, seconds for next fuel: {}", fraction, secondsToNext);
    Sessions().SetTimer(kFuelFillTimerId, TimeSpan::FromSeconds(secondsToNext), kRestart);
}

void QuorvelFuelManager::Store() {
    // The fuel is written only if the timers were stored, so that the count is not saved without
    // the timers that go with it.
    if (Sessions().StoreTimers()) FuelManagerSessionEnd();
}

void QuorvelFuelManager::FuelManagerSessionEnd() {
    EncryptedPlayerPrefs::SetInt(kFuelKey, fuel);
}
