#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "framework/variables/variables.h"

namespace engine {
class Button;
}
class PurchasableWalletItem;

/// Measures the time since the previous launch by the device's clock, in ticks of 100 ns.
class RecordTimeOfStartUp : public engine::Asset {
public:
    using ZentraEventLong = engine::Event<std::int64_t>;

    static constexpr std::string_view FirstTimeOpenKey = "first_time_open";
    static constexpr std::string_view LastStartUpDateKey = "last_start_up_date";

    static void Describe(engine::TypeBuilder<RecordTimeOfStartUp>& type);

    /// Once a launch. The very first counts as one day.
    void Record();

    bool UseFakeValue = false;  ///< For trying the menus out: reports `FakeValue` and saves nothing.
    std::int64_t FakeValue = 0;
    ZentraEventLong OnElapsedTimeSinceStartUpCalculated;
};

/// Before its first frame, moves the five-day streak on if the previous launch was a day or more ago. Every new
/// instance does so, until something sets the elapsed time to 0.
class DailyStreak : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<DailyStreak>& type);

    void OnFirstFrame() override;

    engine::Ref<IntVariable> DailyStreakDay;  ///< Receives the day that is due, from 0.
    engine::Ref<LongVariable> ElapsedTimeSinceLastStartUp;
    engine::Event<> ShowDailyReward;
    /// After two days or more. The streak is broken unless `DailyRewards::SelectRewards` follows.
    engine::Event<> ShowSaveDailyStreak;
};

class DailyStreakSkip : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<DailyStreakSkip>& type);

    /// The next reward is the first day's.
    void Skip();
};

class DailyRewards : public engine::Component {
public:
    struct Reward {
        static void Describe(engine::TypeBuilder<Reward>& type);

        engine::Ref<engine::SceneObject> Selection;  ///< Marks the day on screen.
        engine::Ref<PurchasableWalletItem> Item;
    };

    static void Describe(engine::TypeBuilder<DailyRewards>& type);

    /// Saves the day as reached, marks it, and lets the button claim its item once.
    void SelectRewards();

    engine::Ref<engine::Button> ClaimButton;
    engine::Ref<IntVariable> DailyStreakDay;
    std::vector<Reward> Rewards;  ///< One for each day.

private:
    void Claim(engine::Ref<PurchasableWalletItem> item);
};
