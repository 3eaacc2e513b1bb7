/*
 * Turns the time between two launches into a daily reward. The recorder reports the elapsed ticks
 * through an event; the streak component reads them from a shared variable, which must be filled
 * before its first frame, and works out the day that is due. It then offers the reward or a chance
 * to save the streak. The rewards component reads that day, saves it and arms the claim button.
 */
#include "progression/economy/rewards/daily_streak.h"

#include "engine/canvas/controls.h"
#include "engine/engine.h"
#include "engine/platform/clock.h"
#include "framework/preferences/player_prefs_utils.h"
#include "progression/economy/purchasable_item.h"

using engine::TypeBuilder;

ENGINE_TYPE(RecordTimeOfStartUp);
ENGINE_TYPE(DailyStreak);
ENGINE_TYPE(DailyStreakSkip);
ENGINE_TYPE(DailyRewards);

namespace {

// Reads and writes here pass the same flag, so a value is looked up where it was stored.
constexpr bool kSecondaryStore = true;
constexpr bool kSaveAtOnce = true;
constexpr std::int64_t kDay = engine::TimeSpan::kTicksPerDay;

constexpr std::string_view kStreakDayKey = "daily_streak_day";
constexpr int kStreakLength = 5;
// One below the first day, so that the usual step of +1 lands on day 0.
constexpr int kNoStreak = -1;

void SaveStreakDay(int day) {
    PlayerPrefsUtils::SetInt(kStreakDayKey, day, kSaveAtOnce, kSecondaryStore);
}

}  // namespace

void RecordTimeOfStartUp::Describe(TypeBuilder<RecordTimeOfStartUp>& type) {
    type.Field("UseFakeValue", &RecordTimeOfStartUp::UseFakeValue)
        .Field("FakeValue", &RecordTimeOfStartUp::FakeValue)
        .Field("OnElapsedTimeSinceStartUpCalculated", &RecordTimeOfStartUp::OnElapsedTimeSinceStartUpCalculated)
        .Method("Record", &RecordTimeOfStartUp::Record);
}

void RecordTimeOfStartUp::Record() {
    if (UseFakeValue) return OnElapsedTimeSinceStartUpCalculated.Invoke(FakeValue);

    const engine::DateTime now = engine::DeviceClock().UtcNow();
    const engine::DateTime previous{PlayerPrefsUtils::GetLong(LastStartUpDateKey, 0, kSecondaryStore)};
    // Has to be read before the flag is cleared on the next line.
    const bool firstLaunch = PlayerPrefsUtils::GetBool(FirstTimeOpenKey, true, kSecondaryStore);
    if (firstLaunch) PlayerPrefsUtils::SetBool(FirstTimeOpenKey, false, kSaveAtOnce, kSecondaryStore);
    // The clock is taken as it comes: one set back measures a negative time, and the next launch measures from it, so
    // a clock that ran ahead and was set right costs one launch's step and no more.
    PlayerPrefsUtils::SetLong(LastStartUpDateKey, now.ticks, kSaveAtOnce, kSecondaryStore);
    // On a first launch `previous` is date 0, and the real difference would look like a long
    // absence. Exactly one day leads to the ordinary reward instead.
    OnElapsedTimeSinceStartUpCalculated.Invoke(firstLaunch ? kDay : (now - previous).ticks);
}

void DailyStreak::Describe(TypeBuilder<DailyStreak>& type) {
    type.Field("DailyStreakDay", &DailyStreak::DailyStreakDay)
        .Field("ElapsedTimeSinceLastStartUp", &DailyStreak::ElapsedTimeSinceLastStartUp)
        .Field("ShowDailyReward", &DailyStreak::ShowDailyReward)
        .Field("ShowSaveDailyStreak", &DailyStreak::ShowSaveDailyStreak);
}

void DailyStreak::OnFirstFrame() {
    const std::int64_t elapsed = ElapsedTimeSinceLastStartUp->Value;
    // Also stops here for a negative time, when the clock was set back.
    if (elapsed < kDay) return;

    // The stored day is the last one reached: 2 gives 3, 4 wraps to 0. It is set before the events
    // because `SelectRewards` reads it.
    DailyStreakDay->Set((PlayerPrefsUtils::GetInt(kStreakDayKey, kNoStreak, kSecondaryStore) + 1) % kStreakLength);
    if (elapsed < 2 * kDay) return ShowDailyReward.Invoke();
    // Only the stored day is dropped; the variable keeps the day due. With 2 stored, the variable
    // holds 3, and `SelectRewards` would write 3 over the -1.
    SaveStreakDay(kNoStreak);
    ShowSaveDailyStreak.Invoke();
}

void DailyStreakSkip::Describe(TypeBuilder<DailyStreakSkip>& type) {
    type.Method("Skip", &DailyStreakSkip::Skip);
}

void DailyStreakSkip::Skip() {
    SaveStreakDay(kNoStreak);
}

void DailyRewards::Reward::Describe(TypeBuilder<Reward>& type) {
    type.Field("Selection", &Reward::Selection).Field("Item", &Reward::Item);
}

void DailyRewards::Describe(TypeBuilder<DailyRewards>& type) {
    type.Field("ClaimButton", &DailyRewards::ClaimButton)
        .Field("DailyStreakDay", &DailyRewards::DailyStreakDay)
        .Field("Rewards", &DailyRewards::Rewards)
        .Method("SelectRewards", &DailyRewards::SelectRewards);
}

void DailyRewards::SelectRewards() {
    const int day = DailyStreakDay->Value;
    if (day < 0 || day >= std::ssize(Rewards)) return engine::LogError("{}: no reward for day {}", Path(), day);

    // The day counts as reached once it is selected, whether or not the button is pressed.
    SaveStreakDay(day);
    const Reward& reward = Rewards[day];
    if (reward.Selection) reward.Selection->SetActive(true);
    // Selecting twice must not leave two listeners, which would claim twice.
    ClaimButton->onClick.RemoveListeners(*this);
    ClaimButton->onClick.AddListener(*this, [this, item = reward.Item] { Claim(item); });
}

// The item is taken by value, because removing the listener may destroy the copy it captured. The
// removal comes before the claim, so a second press finds nothing to run.
void DailyRewards::Claim(engine::Ref<PurchasableWalletItem> item) {
    ClaimButton->onClick.RemoveListeners(*this);
    item->ClaimItem();
}
