/*
 * Three pieces that scenes reach through the field and method names given in each `Describe`.
 * Elapsed ticks go in at `Measure` and come out as whole calendar days, `Report` sends a score on
 * at once, and `Check` answers by raising one of two events. Nothing is remembered between calls.
 */
#include "app/glue/record_glue.h"

#include "engine/engine.h"
#include "engine/platform/clock.h"
#include "engine/platform/game_services.h"
#include "services/social/social_services.h"

ENGINE_TYPE(CalendarDaysAway);
ENGINE_TYPE(ScoreReport);
ENGINE_TYPE(CheckAchievement);

void CalendarDaysAway::Describe(engine::TypeBuilder<CalendarDaysAway>& type) {
    type.Field("onTicks", &CalendarDaysAway::onTicks).Method("Measure", &CalendarDaysAway::Measure);
}

void CalendarDaysAway::Measure(std::int64_t ticksAway) const {
    constexpr std::int64_t kDay = engine::TimeSpan::kTicksPerDay;
    const engine::DateTime now = engine::DeviceClock().LocalNow();
    const engine::DateTime then = now - engine::TimeSpan{ticksAway};
    // Each date is cut to its day before subtracting, so this counts midnights passed, not hours:
    // 23:00 to 01:00 gives one day, 08:00 to 20:00 none. The product turns the count back into
    // ticks.
    onTicks.Invoke((now.ticks / kDay - then.ticks / kDay) * kDay);
}

void ScoreReport::Describe(engine::TypeBuilder<ScoreReport>& type) {
    type.Field("board", &ScoreReport::board).Field("score", &ScoreReport::score).Method("Report", &ScoreReport::Report);
}

void ScoreReport::Report() const {
    SocialServices::Instance()->ReportScore(score.Value(), std::string(board->Value->Name()));
}

void CheckAchievement::Describe(engine::TypeBuilder<CheckAchievement>& type) {
    type.Field("achievement", &CheckAchievement::achievement)
        .Field("onEarned", &CheckAchievement::onEarned)
        .Field("onMissing", &CheckAchievement::onMissing)
        .Method("Check", &CheckAchievement::Check);
}

void CheckAchievement::Check() const {
    constexpr double kWholePercent = 100;
    const std::string id = GooglePlayGamesSettings::Instance()->AchievementsIds().Find(achievement);
    // An unknown name raises neither event.
    if (id.empty()) return engine::LogError("{}: the game services know no achievement '{}'", Path(), achievement);
    (engine::Shared<engine::GameServices>().Progress(id) >= kWholePercent ? onEarned : onMissing).Invoke();
}
