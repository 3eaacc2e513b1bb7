/*
 * Offers the classic screens' rewards and works the popups around them. The calendar button and
 * the rank-up announcer compare the present day or level with a number kept in the stored
 * preferences, and write it before they open anything, so that one reward isn't offered twice.
 * MissionDesk watches the current mission each frame and hands it in through a task. PopupCloser
 * and ScrollerFade serve the popups themselves, closing them and fading their texts.
 */
#include "app/classic/reward_glue.h"

#include "data/config/quorvel_data_loader.h"
#include "data/profile/encrypted_player_prefs.h"
#include "data/profile/player_persistent_data.h"
#include "data/time/date_time_manager.h"
#include "engine/engine.h"
#include "menus/popups/mission_popups.h"
#include "menus/popups/popup_support.h"
#include "menus/popups/ui_new_missions_panel.h"
#include "menus/popups/ui_rank_feedback_popup.h"
#include "menus/popups/ui_wheel_popup.h"
#include "progression/missions/quorvel_daily_bonus_manager.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_popup.h"
#include "ui/core/ui_scroller.h"
#include "ui/core/ui_text_field.h"

namespace Prefs = EncryptedPlayerPrefs;
using missions::DriverMission;

namespace {

// The names under which the day and the level are stored; renaming one would lose track of what
// was already given.
constexpr std::string_view kCalendarDayKey = "calendar_day", kAnnouncedLevelKey = "announced_level";
constexpr float kDateCheckSeconds = 5;
constexpr float kCompletedSeconds = 1.5f;

// Counts whole calendar days, not spans of 24 hours: a calendar opened at 23:59 is ready again at
// 00:01.
int Today() {
    return static_cast<int>(DateTimeManager::Instance()->Now().ticks / engine::TimeSpan::kTicksPerDay);
}

// Negative when the clock has been set back, which both callers treat as no prize waiting.
int DaysSinceCalendar() {
    return Today() - Prefs::GetInt(kCalendarDayKey);
}

// The popup must be known by this name and carry a Body on its object, as both lookups are used
// unchecked.
template <class Body>
Body& Push(std::string_view popup) {
    UIManager::Instance()->PushPopup(popup, true);
    return *UIManager::Instance()->FindPopup(popup)->GetComponent<Body>();
}

}  // namespace

ENGINE_TYPE(DailyCalendarButton);
ENGINE_TYPE(RankUpAnnouncer);
ENGINE_TYPE(MissionDesk);
ENGINE_TYPE(PopupCloser);
ENGINE_TYPE(ScrollerFade);

void DailyCalendarButton::Describe(engine::TypeBuilder<DailyCalendarButton>& type) {
    type.Field("badge", &DailyCalendarButton::badge).Method("Open", &DailyCalendarButton::Open);
}

// Looks again every few seconds of real time, so a midnight that passes while the button is on
// screen brings the prize without reopening the page.
engine::Task DailyCalendarButton::WatchDate() {
    co_await engine::NextFrame();
    while (true) {
        ShowAvailability();
        co_await engine::RealSeconds(kDateCheckSeconds);
    }
}

void DailyCalendarButton::ShowAvailability() const {
    using enum UIButton::StateType;
    const bool waiting = DaysSinceCalendar() > 0;
    UIButton& button = *GetComponent<UIButton>();
    badge->SetActive(waiting);
    // True only when the button disagrees with the prize: waiting but disabled, or enabled with
    // nothing waiting. Setting the state on every check would knock a button that is being pressed
    // back to Normal.
    if (waiting == (button.State() == Disabled)) button.SetState(waiting ? Normal : Disabled);
}

void DailyCalendarButton::Open() {
    const int daysAway = DaysSinceCalendar();
    if (daysAway <= 0) return;
    // Stored before any popup opens, so a second press finds 0 days and stops above.
    Prefs::SetInt(kCalendarDayKey, Today());
    ShowAvailability();

    QuorvelDailyBonusManager& calendar = *QuorvelDailyBonusManager::Instance();
    calendar.Initialize();
    // Runs from 1 to the maximum and starts over: if that were 5, a row of 4 days would give 5,
    // and a row of 5 would give 1.
    const int nextDay = calendar.DaysInARow() % QuorvelDailyBonusManager::MaxDailyBonusDays + 1;
    // One day away means that yesterday's calendar was opened; from two on, a day was missed. With
    // nextDay at 1 there is no streak to lose, so the counter is simply set.
    if (daysAway > 1 && nextDay > 1) {
        calendar.BreakStreak(nextDay);
        UIManager::Instance()->PushPopup("StreakPopup", true);
    } else {
        calendar.SetDaysCounter(nextDay);
    }
    // Queued rather than pushed, so that it waits behind the streak popup if that one is open.
    UIManager::Instance()->EnqueuePopup("DailyBonusPopup");
}

void RankUpAnnouncer::Describe(engine::TypeBuilder<RankUpAnnouncer>& type) {
    type.Method("Announce", &RankUpAnnouncer::Announce);
}

// The fallback of 1 keeps a new player at level 1 from being congratulated. A rise from 2 to 4
// between two visits opens one popup, for 4.
engine::Task RankUpAnnouncer::AnnounceIfNew() const {
    co_await engine::NextFrame();
    if (PlayerPersistentData::Instance()->Level() > Prefs::GetInt(kAnnouncedLevelKey, 1)) Announce();
}

// Opens the popup whatever was announced before; the check for a new level is AnnounceIfNew's.
void RankUpAnnouncer::Announce() const {
    const int level = PlayerPersistentData::Instance()->Level();
    Prefs::SetInt(kAnnouncedLevelKey, level);
    const auto& popup = Push<UIRankFeedbackPopup>("RankUpPopup");
    popup.SetText(fmt::format("{} {}", popups::Translate("rank_up_title"), level), popups::Translate("you_win"), "1",
                  false);
    popup.StartFireworks();
}

void MissionDesk::Describe(engine::TypeBuilder<MissionDesk>& type) {
    type.Method("OfferSkip", &MissionDesk::OfferSkip);
}

// Makes no offer for a mission that is done or being handed in, as there is nothing left to skip.
void MissionDesk::OfferSkip() const {
    const DriverMission* mission = hud::CurrentMission();
    if (!mission || mission->Done() || handingIn.IsRunning()) return;
    const int perLevel = QuorvelDataLoader::Instance()->GetSkipPopupData("diamonds_to_skip_multiplier", 1);
    // The added 1 keeps level 0 from costing nothing: with a multiplier of 3, level 0 costs 3 and
    // level 2 costs 9.
    Push<UISkipMissionPopup>("SkipMissionPopup").SetupPopup(2, perLevel * (mission->CurrentLevel() + 1));
}

// The mission can stay done with its reward untaken for many frames, so the running handle is what
// keeps each of them from starting another hand-in.
void MissionDesk::OnFrame() {
    const DriverMission* mission = hud::CurrentMission();
    if (mission && mission->Done() && !mission->RewardTaken() && !handingIn.IsRunning())
        handingIn = StartTask(HandIn());
}

engine::Task MissionDesk::HandIn() const {
    UINewMissionsPanel& panel = *GetComponent<UINewMissionsPanel>();
    panel.StartMissionRewardAnimation(QuorvelSingleRunMissions::Instance()->CurrentTierMission());
    co_await engine::Seconds(kCompletedSeconds);
    // The mission is asked for again after the wait, because the current one may be another by
    // now.
    panel.UpdatePanel(QuorvelSingleRunMissions::Instance()->CurrentTierMission());
}

void PopupCloser::Describe(engine::TypeBuilder<PopupCloser>& type) {
    // One method under two names: the back key reaches the front popup as the OnBackButtonAction
    // message, which ClassicFlow::GoBack sends.
    type.Method("Close", &PopupCloser::Close).Method("OnBackButtonAction", &PopupCloser::Close);
}

// The spinning test covers the button and the back key alike; popups without a wheel skip it.
void PopupCloser::Close() const {
    if (const auto wheel = GetComponent<UIWheelPopup>(); wheel && wheel->IsSpinning()) return;
    UIManager::Instance()->RemovePopupFromStack(*GetComponent<UIPopup>());
}

void ScrollerFade::Describe(engine::TypeBuilder<ScrollerFade>& type) {
    type.Field("margin", &ScrollerFade::margin);
}

// The texts are gathered once, so any added later are not faded. They are set to apply always
// because OnFrame changes only their colour and never asks them to apply it.
void ScrollerFade::OnFirstFrame() {
    texts = Owner().GetComponentsInChildren<UITextField>();
    for (const auto& text : texts) text->ApplyParametersType = UITextField::ApplyTypes::ALWAYS_APPLY;
}

void ScrollerFade::OnFrame() {
    const engine::Rect view = GetComponent<UIScroller>()->ScrollArea();
    for (const auto& text : texts) {
        const float y = Owner().PointToLocal(text->Owner().Position()).y;
        // How far the text's outer edge lies within the view, negative once it sticks out. With a
        // view 6 high and a text 1 high, a text 2.5 from the middle gives 0.
        const float inside = (view.height - text->GetTextBounds().height) / 2 - std::abs(y - view.Center().y);
        // Opaque while wholly inside, and gone once it sticks out by the margin: with 0.3,
        // sticking out by 0.15 gives an alpha of 0.5. The margin divides, so it must stay above 0.
        text->color.a = engine::Clamp01(1 + inside / margin);
    }
}
