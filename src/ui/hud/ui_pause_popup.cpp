/*
 * Handles the buttons of the pause popup and the mission row that slides across it. The button
 * handlers end the mission session and the tutorial's slow motion where the run is left, then pass
 * control to UIRoot, which closes the popup. The mission part works in two steps: Initialize
 * builds, parks and fills the rows, and StartIngameMissionAnimation then runs them as tasks in
 * real time. Initialize has to come first, because ShowRows clears the news flag that the badge is
 * filled from.
 */
#include "ui/hud/ui_pause_popup.h"

#include "core/objects/manager.h"
#include "engine/engine.h"
#include "engine/tween/tween.h"
#include "progression/missions/quorvel_daily_bonus_manager.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/hud_support.h"
#include "ui/hud/ui_enter_exit_animations.h"
#include "ui/hud/ui_ingame_page.h"
#include "ui/hud/ui_root.h"

using engine::Ref;
using engine::SceneObject;

ENGINE_TYPE(UIPausePopup);
ENGINE_TYPE(UIIngameMissionsAnimation);

// The popup

void UIPausePopup::Describe(engine::TypeBuilder<UIPausePopup>& type) {
    type.Field("closeButton", &UIPausePopup::closeButton)
        .Field("replayButton", &UIPausePopup::replayButton)
        .Field("resumeButton", &UIPausePopup::resumeButton)
        .Field("helpButton", &UIPausePopup::helpButton)
        .Field("layout1", &UIPausePopup::layout1)
        .Field("layout2", &UIPausePopup::layout2)
        .Method("OnShow", &UIPausePopup::OnShow)
        .Method("Signal_OnResumeRelease", &UIPausePopup::Signal_OnResumeRelease)
        .Method("Signal_OnRestartRelease", &UIPausePopup::Signal_OnRestartRelease)
        .Method("Signal_OnQuitRelease", &UIPausePopup::Signal_OnQuitRelease)
        .Method("Signal_OnHelpRelease", [](UIPausePopup&) {})
        .Method("OnBackButtonAction", &UIPausePopup::OnBackButtonAction);
}

// Chooses the layout anew on each showing, since the tutorial may have started or ended in
// between. Only the height of the buttons changes, to 0 in the tutorial; x and z stay, and
// unassigned buttons are skipped.
void UIPausePopup::OnShow() {
    constexpr float kButtonsBelowMissionY = -0.9386783f;
    engine::Log("____________________________show pause_____________________________");
    const bool tutorial = hud::IsTutorialActive();
    layout1->SetActive(!tutorial);
    layout2->SetActive(tutorial);
    for (const Ref<SceneObject>& button : {closeButton, replayButton, resumeButton, helpButton}) {
        if (!button) continue;
        const engine::Vec3 place = button->LocalPosition();
        button->SetLocalPosition({place.x, tutorial ? 0 : kButtonsBelowMissionY, place.z});
    }
    if (helpButton) helpButton->SetActive(false);
}

void UIPausePopup::Signal_OnResumeRelease() {
    if (const auto page = engine::FindComponent<UIIngamePage>()) page->ActivateResumeButton(false);
    hud::ResumeRun();
}

// Plays no click, because RestartFromGame does so when the restart goes ahead. The session is
// ended here, as neither RestartFromGame nor QuitFromGame calls EndMissionSession.
void UIPausePopup::Signal_OnRestartRelease() {
    hud::EndMissionSession();
    hud::StopTutorialSlowMotion();
    QuorvelGameplay::Instance()->SetFirstTimeSaveMeShown(true);
    UIRoot::Instance()->RestartFromGame();
}

void UIPausePopup::Signal_OnQuitRelease() {
    hud::EndMissionSession();
    hud::StopTutorialSlowMotion();
    // QuitFromGame makes no click sound of its own, unlike the restart.
    hud::PlayClick();
    UIRoot::Instance()->QuitFromGame();
}

void UIPausePopup::OnBackButtonAction() {
    UIButton& resume = hud::Child<UIButton>(Owner(), "ResumeButton");
    // Invokes the button's whole event, so its other targets hear it too, not only
    // Signal_OnResumeRelease.
    resume.onReleaseEvent.Invoke(resume);
}

// The mission rows

namespace {

constexpr int kRowCount = 3;
constexpr float kRowSpacing = 0.55f, kOffScreenX = 15;
constexpr float kStaggerSeconds = 0.5f, kSlideSeconds = 0.45f, kStillSeconds = 2.5f;

// The local position comes first, because it settles the row's height; the second call then
// replaces only the world x. In the reverse order x would return to the parent's centre. The blank
// text and the hidden parts keep an unfilled row from showing old contents.
void ParkRow(SceneObject& row, float localY) {
    row.SetLocalPosition({0, localY, 0});
    row.SetPosition({kOffScreenX, row.Position().y, row.Position().z});
    hud::Child<UITextField>(row, "tfDescription").SetText(" ");
    hud::Child(row, "tfValue").SetActive(false);
    hud::Child(row, "icon_mission_completed").SetActive(false);
}

void FillRow(const SceneObject& row, const missions::DriverMission& mission) {
    const bool completed = mission.IsPassed() || mission.IsFinished();
    hud::Child<UITextField>(row, "tfDescription").SetText(mission.description);
    UITextField& value = hud::Child<UITextField>(row, "tfValue");
    // The counter is rounded down, so 3.7 of 5 reads "3/5" and a goal never looks reached too
    // early.
    value.SetText(UIRoot::FormatTextNumber(engine::FloorToInt(mission.Counter())) + "/" +
                  UIRoot::FormatTextNumber(mission.checkCounter));
    value.Owner().SetActive(!completed);
    hud::Child(row, "icon_mission_completed").SetActive(completed);

    const auto dailyBonus = QuorvelDailyBonusManager::Instance();
    SceneObject& badge = hud::Child(row, "NewsBadge");
    badge.SetActive(dailyBonus && dailyBonus->NewsBadgdesActive());
    // Tests the badge's own flag, as its parents may be inactive while the row is filled; the text
    // field is searched among inactive objects for the same reason.
    if (badge.IsActiveSelf())
        badge.GetComponentInChildren<UITextField>(engine::Inactive::Include)->SetText(hud::Translate("mission_new"));
}

// Real time keeps the row moving while the game is paused. The group is what
// StopIngameMissionAnimation kills, so a tween outside it would run on.
void Slide(SceneObject& row, float x, engine::Ease ease) {
    engine::TweenPosition(row, engine::Axis::X, x, kSlideSeconds)
        .SetEase(ease)
        .SetRealTime()
        .SetGroup(engine::TweenGroup::Sprites);
}

}  // namespace

void UIIngameMissionsAnimation::Describe(engine::TypeBuilder<UIIngameMissionsAnimation>& type) {
    using Self = UIIngameMissionsAnimation;
    type.Field("missionRef", &Self::missionRef)
        .Method("Initialize", &Self::Initialize)
        .Method("StartIngameMissionAnimation", &Self::StartIngameMissionAnimation)
        .Method("StopIngameMissionAnimation", &Self::StopIngameMissionAnimation);
}

void UIIngameMissionsAnimation::Initialize() {
    // The rows are made once and reused on later calls. The template itself is the first row, so
    // two copies bring the list to three.
    if (missionRows.empty()) missionRows.push_back(missionRef);
    while (missionRows.size() < kRowCount) missionRows.push_back(engine::Clone(*missionRef, Owner()));
    // Gives the heights 0.55, 0 and -0.55 from top to bottom.
    for (int i = 0; i < kRowCount; ++i) ParkRow(*missionRows[i], (1 - i) * kRowSpacing);

    const missions::DriverMission* mission = hud::CurrentMission();
    engine::Log("Popup Pause: {} {} {}", mission ? mission->id : "", mission != nullptr,
                QuorvelSingleRunMissions::numActiveMissions);
    // At most one row is ever shown; the others stay parked off screen.
    rowsToShow = mission ? 1 : 0;
    if (mission) FillRow(*missionRows.front(), *mission);
}

// Returns before stopping anything if the tutorial was active. Otherwise the earlier run is
// stopped first, so that two sets of tasks never move the same row.
void UIIngameMissionsAnimation::StartIngameMissionAnimation() {
    const auto tutorial = QuorvelTutorialManager::Instance();
    if (tutorial && tutorial->WasTutorialActive()) return;
    StopIngameMissionAnimation();
    StartTask(ShowRows());
}

void UIIngameMissionsAnimation::StopIngameMissionAnimation() {
    StopAllTasks();
    engine::KillTweens(engine::TweenGroup::Sprites);
    // An exit that was cut short never reports its end, and the next run would wait for it for ever.
    UIEnterExitAnimations::activeAnimationsCounter() = 0;
}

engine::Task UIIngameMissionsAnimation::ShowRows() {
    if (const auto dailyBonus = QuorvelDailyBonusManager::Instance()) {
        // Both flags are cleared once the rows go on show, so the badge does not come back at the
        // next Initialize unless something sets its flag again.
        dailyBonus->SetForceActiveMissionsUpdate(false);
        dailyBonus->SetNewsBadgdesActive(false);
    }
    for (int i = 0; i < rowsToShow; ++i) {
        co_await engine::RealSeconds(kStaggerSeconds);
        StartTask(SlideRow(missionRows[i]));
    }
}

// The wait covers the slide in as well: 0.45 plus 2.5 seconds. A first row thus enters at 0.5,
// starts to leave at 3.45 and is gone at 3.9. The ref is taken by value, so the task holds its own
// across the wait.
engine::Task UIIngameMissionsAnimation::SlideRow(Ref<SceneObject> row) {
    Slide(*row, 0, engine::Ease::OutBack);
    co_await engine::RealSeconds(kSlideSeconds + kStillSeconds);
    Slide(*row, -kOffScreenX, engine::Ease::InBack);
}
