#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "framework/variables/states.h"
#include "framework/variables/variables.h"

/// Turns the time since the last launch into whole days of the player's calendar. Given the time itself, the streak
/// would never pay somebody who plays every morning and every evening.
class CalendarDaysAway : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<CalendarDaysAway>& type);

    void Measure(std::int64_t ticksAway) const;

    engine::Event<std::int64_t> onTicks;
};

/// Sends a score to the leaderboard that is named like the current state of `board`.
class ScoreReport : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScoreReport>& type);

    void Report() const;

    engine::Ref<StateReference> board;
    IntReference score;
};

/// Asks the game services whether the player has an achievement.
class CheckAchievement : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CheckAchievement>& type);

    void Check() const;

    std::string achievement;  ///< Its name in `GooglePlayGamesSettings`.
    engine::Event<> onEarned, onMissing;
};
