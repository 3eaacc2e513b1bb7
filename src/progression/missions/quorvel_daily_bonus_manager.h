#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/objects/manager.h"
#include "data/records.h"

/// The classic five-day calendar of rewards, its streak, and a few flags that the popups share. Something has to call
/// `Initialize` once the profile is loaded; the days never advance by themselves.
class QuorvelDailyBonusManager : public Manager<QuorvelDailyBonusManager> {
public:
    using DailyBonus = config::DailyBonus;
    using DailyBonusData = config::DailyBonusData;

    static constexpr int MaxDailyBonusDays = 5;

    static void Describe(engine::TypeBuilder<QuorvelDailyBonusManager>& type);

    void OnCreate() override;
    void OnDestroy() override;
    void OnDailyBonusSessionBegin() {}
    void SetupDailyBonus(bool /*forceDailyBonus*/) {}

    /// Reads the calendar, and settles which booster and which car come next.
    void Initialize();
    void SetupAvailableDailyBonusCars();
    config::BoosterType CurrentRewardBooster() const { return nextBoosterToWin; }
    config::CarId CurrentRewardCar() const { return nextCarToWin; }
    /// The last one granted, or null.
    const DailyBonusData* RewardGained() const { return rewardItem ? &*rewardItem : nullptr; }

    /// Days count from 1 here. Null, with an error, for a day that the calendar lacks.
    const DailyBonusData* GetDailyBonusReward(int popupDayCounter) const;
    /// Days count from 0 here, and a negative one is the last. A mystery prize takes the place of the day's own.
    void AssignDailyBonusReward(int daysInaRow, const DailyBonusData* misteryReward = nullptr);

    int DaysRemaining() const;
    int DaysPassed() const { return MaxDailyBonusDays - DaysRemaining(); }
    int DaysInARow() const;
    void SetDaysCounter(int days);
    /// Starts again from day 1, and keeps the day that restoring the streak leads to.
    void BreakStreak(int dayMissed);
    void RestoreDailyBonusStreak();
    void TestDailyBonus(int daysCounter);
    /// Seconds from the session's begin.
    static int GetDailyBonusNotificationTime();

    /// These three flags are saved.
    bool DailyPopupHasToShow() const;
    void SetDailyPopupHasToShow(bool value);
    bool DailyBonusSequencePopupHasToShow() const;
    void SetDailyBonusSequencePopupHasToShow(bool value);
    bool ShowFirstTimeMissionPopup() const;
    void SetShowFirstTimeMissionPopup(bool value);
    bool ForceActiveMissionsUpdate() const { return forceActiveMissionsUpdate; }
    void SetForceActiveMissionsUpdate(bool value) { forceActiveMissionsUpdate = value; }
    bool NewsBadgdesActive() const { return newsBadgdesActive; }
    void SetNewsBadgdesActive(bool value) { newsBadgdesActive = value; }

    std::string streakType = "none";  ///< The streak popup records "lost" or "bought".
    int streakDays = 0;

private:
    void ChooseNextBooster();
    void ChooseNextCar();
    void Grant(const DailyBonusData& reward);

    std::optional<DailyBonusData> rewardItem;
    std::vector<DailyBonusData> bonusList;
    int dailyBonusDaysCounter = -1;
    std::vector<config::CarId> carAvailableForReward;
    config::BoosterType nextBoosterToWin = config::BoosterType::Turbo;
    config::CarId nextCarToWin = config::CarId::None;
    bool forceActiveMissionsUpdate = false, newsBadgdesActive = false;
};
