/*
 * Pays out currency and lifts a fuel freeze when a date saved in the preferences arrives. Both
 * assets work alike: a method works out the due date, stores it and hands a Countdown to Replace,
 * which keeps one task per asset in _countdown. Countdown awaits ReportUntil, clears the handle
 * and then acts, which for currency schedules the next span until the wallet reaches Threshold. At
 * start-up the saved date is read back, so GenerateCurrency can pay for missed spans and
 * FrozenFuel can resume or end its freeze.
 */
#include "progression/economy/rewards/timed_rewards.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/platform/clock.h"
#include "framework/preferences/player_prefs_utils.h"
#include "framework/startup/task_hosts.h"
#include "progression/economy/wallet.h"

using engine::Overload;
using engine::Task;
using engine::TimeSpan;
using Ticks = std::int64_t;

ENGINE_TYPE(GenerateCurrency);
ENGINE_TYPE(FrozenFuel);
ENGINE_TYPE(FrozenFuelItem);

namespace {

constexpr bool kPlainStore = false;
constexpr bool kSaveAtOnce = true;
constexpr Ticks kReportPeriod = TimeSpan::kTicksPerSecond;

Ticks Now() {
    return engine::DeviceClock().UtcNow().ticks;
}

// Reads the clock anew after each wait, so late wake-ups do not add up, though the end can come
// about a period after the date. A date already past ends it with no report. The event is held by
// pointer and must outlive the task.
Task ReportUntil(Ticks date, Ticks period, const engine::Event<Ticks>* timeLeft) {
    for (Ticks now = Now(); now < date; now = Now()) {
        timeLeft->Invoke(date - now);
        co_await engine::RealSeconds(static_cast<float>(TimeSpan{period}.TotalSeconds()));
    }
}

void Replace(engine::TaskHandle& running, Task countdown) {
    running.Stop();
    const engine::TaskHandle started = CoroutineHelper::Instance()->StartTask(std::move(countdown));
    // One that ended at once may have started its successor already.
    if (started.IsRunning()) running = started;
}

}  // namespace

void GenerateCurrency::Describe(engine::TypeBuilder<GenerateCurrency>& type) {
    type.Field("Wallet", &GenerateCurrency::Wallet)
        .Field("PlayerPrefsKey", &GenerateCurrency::PlayerPrefsKey)
        .Field("TimeSpanInTicks", &GenerateCurrency::TimeSpanInTicks)
        .Field("Threshold", &GenerateCurrency::Threshold)
        .Field("TimeLeft", &GenerateCurrency::TimeLeft)
        .Method("Check", &GenerateCurrency::Check)
        .Method("Generate", Overload<int>(&GenerateCurrency::Generate))
        .Method("Generate", Overload<Ticks>(&GenerateCurrency::Generate));
}

void GenerateCurrency::Check(int balance) {
    // A running countdown keeps its date, so spending again does not push the next unit back.
    if (balance < Threshold.Value() && _countdown.IsRunning()) return;
    ScheduleUnlessFull(balance, TimeSpanInTicks);
}

void GenerateCurrency::Generate(int amount) {
    Wallet->Add(amount);
    ScheduleUnlessFull(Wallet->Get(), TimeSpanInTicks);
}

void GenerateCurrency::Generate(Ticks /*elapsedTime*/) {
    const int threshold = Threshold.Value();
    if (Wallet->Get() >= threshold || !HasSpan()) return;

    const Ticks due = PlayerPrefsUtils::GetLong(PlayerPrefsKey, 0, kPlainStore);
    const Ticks overdue = (TimeSpan{Now()} - TimeSpan{due}).ticks;
    // Only a clock that ran ahead, and was set right since, leaves a date more than a span away: it counts from now,
    // so that nobody waits for the day the clock once showed.
    if (overdue < -TimeSpanInTicks) return ScheduleUnlessFull(Wallet->Get(), TimeSpanInTicks);
    if (overdue < 0) return Replace(_countdown, Countdown(due, kReportPeriod));

    const int missing = threshold - std::max(0, Wallet->Get());
    // With a span of 100 and 250 overdue, 250 / 100 + 1 gives 3 units, and the next is due in 100
    // - 50 = 50. The cut to what is missing is done in 64 bits, before the cast, because a key
    // never saved reads as 0 and makes the quotient huge.
    Wallet->Add(static_cast<int>(std::min<Ticks>(overdue / TimeSpanInTicks + 1, missing)));
    ScheduleUnlessFull(Wallet->Get(), TimeSpanInTicks - overdue % TimeSpanInTicks);
}

Task GenerateCurrency::Countdown(Ticks dateUtcInTicks, Ticks precision) {
    co_await ReportUntil(dateUtcInTicks, precision, &TimeLeft);
    // Cleared first, because Generate ends by stopping whatever _countdown holds, and that would
    // be this very task.
    _countdown = {};
    Generate(1);
}

// A span of 0 would divide by zero in the catch-up, and would make each countdown end at once and
// start the next.
bool GenerateCurrency::HasSpan() const {
    if (TimeSpanInTicks <= 0) engine::LogError("{}: TimeSpanInTicks must be above 0", Path());
    return TimeSpanInTicks > 0;
}

void GenerateCurrency::ScheduleUnlessFull(int balance, Ticks ticksFromNow) {
    if (balance >= Threshold.Value()) return std::exchange(_countdown, {}).Stop();
    if (!HasSpan()) return;
    const Ticks due = (TimeSpan{Now()} + TimeSpan{ticksFromNow}).ticks;
    PlayerPrefsUtils::SetLong(PlayerPrefsKey, due, kSaveAtOnce, kPlainStore);
    Replace(_countdown, Countdown(due, kReportPeriod));
}

void FrozenFuel::Describe(engine::TypeBuilder<FrozenFuel>& type) {
    type.Field("Encrypted", &FrozenFuel::Encrypted)
        .Field("TimespanInTicks", &FrozenFuel::TimespanInTicks)
        .Field("PlayerPrefsKey", &FrozenFuel::PlayerPrefsKey)
        .Field("BoolVariable", &FrozenFuel::BoolVariable)
        .Field("FuelFrozen", &FrozenFuel::FuelFrozen)
        .Field("FuelUnFrozen", &FrozenFuel::FuelUnFrozen)
        .Field("TimeLeft", &FrozenFuel::TimeLeft)
        .Method("Initialize", Overload<>(&FrozenFuel::Initialize))
        .Method("Initialize", Overload<Ticks>(&FrozenFuel::Initialize))
        .Method("Freeze", &FrozenFuel::Freeze);
}

void FrozenFuel::Initialize() {
    Initialize(StoredDueDate());
}

void FrozenFuel::Initialize(Ticks dueDateInTicks) {
    _countdown.Stop();
    // Set before the countdown starts: a date already past ends it at once, and the thaw must come
    // last.
    SetFrozen(dueDateInTicks > 0);
    if (dueDateInTicks > 0) Replace(_countdown, Countdown(dueDateInTicks, kReportPeriod));
}

void FrozenFuel::Freeze() {
    // While one runs, the next begins where it ends.
    const Ticks base = _countdown.IsRunning() ? StoredDueDate() : Now();
    // With a span of 10 minutes and 4 left, the new date is 14 minutes from now.
    const Ticks due = (TimeSpan{base} + TimeSpan{TimespanInTicks}).ticks;
    PlayerPrefsUtils::SetLong(PlayerPrefsKey, due, kSaveAtOnce, Encrypted);
    Initialize(due);
}

Task FrozenFuel::Countdown(Ticks dateUtcInTicks, Ticks precision) {
    co_await ReportUntil(dateUtcInTicks, precision, &TimeLeft);
    _countdown = {};
    SetFrozen(false);
}

Ticks FrozenFuel::StoredDueDate() const {
    return PlayerPrefsUtils::GetLong(PlayerPrefsKey, 0, Encrypted);
}

void FrozenFuel::SetFrozen(bool frozen) {
    BoolVariable->Set(frozen);
    (frozen ? FuelFrozen : FuelUnFrozen).Invoke();
}

void FrozenFuelItem::Describe(engine::TypeBuilder<FrozenFuelItem>& type) {
    type.Base<BasePurchasableItem>().Field("FrozenFuelManager", &FrozenFuelItem::FrozenFuelManager);
}
