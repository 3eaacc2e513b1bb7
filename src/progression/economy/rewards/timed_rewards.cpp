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
    if (overdue < 0) return Replace(_countdown, Countdown(due, kReportPeriod));

    const int missing = threshold - std::max(0, Wallet->Get());
    Wallet->Add(static_cast<int>(std::min<Ticks>(overdue / TimeSpanInTicks + 1, missing)));
    ScheduleUnlessFull(Wallet->Get(), TimeSpanInTicks - overdue % TimeSpanInTicks);
}

Task GenerateCurrency::Countdown(Ticks dateUtcInTicks, Ticks precision) {
    co_await ReportUntil(dateUtcInTicks, precision, &TimeLeft);
    _countdown = {};
    Generate(1);
}

Ticks GenerateCurrency::PaidUntil() const {
    // The next span begins no earlier than this: so a clock wound on fills the wallet once, and one set back must
    // run on past that time before it pays anything more.
    const Ticks saved = PlayerPrefsUtils::GetLong(PlayerPrefsKey, 0, kPlainStore);
    return std::max(Now(), _countdown.IsRunning() ? saved - TimeSpanInTicks : saved);
}

bool GenerateCurrency::HasSpan() const {
    if (TimeSpanInTicks <= 0) engine::LogError("{}: TimeSpanInTicks must be above 0", Path());
    return TimeSpanInTicks > 0;
}

void GenerateCurrency::ScheduleUnlessFull(int balance, Ticks ticksFromNow) {
    const Ticks paidUntil = PaidUntil();
    if (balance >= Threshold.Value()) {
        std::exchange(_countdown, {}).Stop();
        return PlayerPrefsUtils::SetLong(PlayerPrefsKey, paidUntil, kSaveAtOnce, kPlainStore);
    }
    if (!HasSpan()) return;
    const Ticks due = paidUntil + ticksFromNow;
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
    SetFrozen(dueDateInTicks > 0);
    if (dueDateInTicks > 0) Replace(_countdown, Countdown(dueDateInTicks, kReportPeriod));
}

void FrozenFuel::Freeze() {
    const Ticks due = std::max(Now(), StoredDueDate()) + TimespanInTicks;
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
