/*
 * Runs the page shown during a race: it finds its widgets on creation, takes hold of the run's
 * shared state on enable, and mirrors that state from then on. Events change the combo, the turbo
 * bolts and the mission panel at once, while time, distance and mission count are polled by a
 * throttled refresh after the frame. The page must be enabled before the first refresh, which
 * reads the gameplay manager and the shared data without a check. The player is looked up again
 * whenever the followed car is switched off or loses its tag.
 */
#include "ui/hud/ui_ingame_page.h"

#include "core/level/level_root.h"
#include "core/objects/manager.h"
#include "core/time/time_manager.h"
#include "data/config/quorvel_data_loader.h"
#include "engine/animation/clip_player.h"
#include "engine/engine.h"
#include "engine/platform/screen.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "framework/events/payloads.h"
#include "progression/missions/driver_mission.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/ui_shared_data.h"
#include "services/sound/quorvel_sounds.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_nine_slice.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/hud_support.h"
#include "ui/hud/ui_enter_exit_animations.h"
#include "ui/hud/ui_root.h"
#include "vehicles/player/player_draft.h"
#include "vehicles/player/player_kinematics.h"

using engine::ClipPlayer;
using engine::Ref;
using engine::SceneObject;
using hud::Child;

ENGINE_TYPE(UIIngamePage);

namespace {

// About eight refreshes a second, enough for numbers that are read at a glance without rebuilding
// their texts every frame.
constexpr float kRefreshSeconds = 0.12f;
// An aspect of 1.5 counts as wide, one of 1.33 does not.
constexpr float kWideAspect = 1.4f, kWideBarScale = 1.2f, kWideBurstSeconds = 1.2f;
constexpr float kBurstSeconds = 3;
constexpr engine::Vec2 kPointerEnd{1.86f, 0.15f};
// At 2 a second, a full fade takes half a second.
constexpr float kComboFillShare = 0.96f, kComboFadePerSecond = 2;
constexpr float kSparkY = 0.07f;

/// Those that count all the time would never stop bouncing.
bool BouncesOnProgress(missions::MissionCategory category) {
    using enum missions::MissionCategory;
    // A category that is not listed here bounces on each change of its shown count, so a new one
    // that counts time or distance without a break belongs in this list.
    constexpr std::array kContinuous{RunFor,      WrongDirection, CentralLaneFor,    RightLaneFor,
                                     LeftLaneFor, AvoidBarriers,  CentralLaneUSAFor, UseSpecialVehicleFor};
    return std::ranges::find(kContinuous, category) == kContinuous.end();
}

void Replay(ClipPlayer& player) {
    // Without the rewind, a clip that is still playing would carry on from where it is instead of
    // starting over.
    player.Rewind();
    player.Play();
}

}  // namespace

void UIIngamePage::Describe(engine::TypeBuilder<UIIngamePage>& type) {
    using Self = UIIngamePage;
    type.Field("coinsFlyer", &Self::coinsFlyer)
        .Field("timeSavedFlyer", &Self::timeSavedFlyer)
        .Field("timeStoppedFlyer", &Self::timeStoppedFlyer)
        .Field("liveNewsFlyer", &Self::liveNewsFlyer)
        .Field("comboPlayerFlyer", &Self::comboPlayerFlyer)
        .Field("missionStatus", &Self::missionStatus)
        .Field("missionStatusPassed", &Self::missionStatusPassed)
        .Field("comboBarBg", &Self::comboBarBg)
        .Field("comboBarGrayBg", &Self::comboBarGrayBg)
        .Field("scoreMultiplierStroke", &Self::scoreMultiplierStroke)
        .Field("tfMissionTitle", &Self::tfMissionTitle)
        .Field("tfMissionSubTitle", &Self::tfMissionSubTitle)
        .Field("tfMissionPartial", &Self::tfMissionPartial)
        .Field("tfMissionTotal", &Self::tfMissionTotal)
        .Field("tfPartialBounceAnim", &Self::tfPartialBounceAnim)
        .Field("leftAllScreenButton", &Self::leftAllScreenButton)
        .Field("rightAllScreenButton", &Self::rightAllScreenButton)
        .Field("fbAdviseText", &Self::fbAdviseText)
        .Field("fbAdviseText2", &Self::fbAdviseText2)
        .Field("progressBarVertical", &Self::progressBarVertical)
        .Field("progressBarHorizontal", &Self::progressBarHorizontal)
        .Field("TutorialVertical", &Self::TutorialVertical)
        .Field("TutorialHorizontal", &Self::TutorialHorizontal)
        .Field("startBlinkTime", &Self::startBlinkTime);
    type.Method("Signal_OnEnter", &Self::Signal_OnEnter)
        .Method("Signal_OnExit", &Self::Signal_OnExit)
        .Method("StartProgressBarAnimation", &Self::StartProgressBarAnimation)
        .Method("SetProgressBarVisibility", &Self::SetProgressBarVisibility)
        .Method("UpdateMissionLateralPanel", &Self::UpdateMissionLateralPanel)
        .Method("StartMissionPassedAnimation", &Self::StartMissionPassedAnimation)
        .Method("UpdateIngameCoinsText", &Self::UpdateIngameCoinsText)
        .Method("OnScoreMultiplierChange", &Self::OnScoreMultiplierChange)
        .Method("OnTurboBonusCollected", &Self::OnTurboBonusCollected)
        .Method("OnTurboShareCollected", &Self::OnTurboShareCollected)
        .Method("OnTurboActive", &Self::OnTurboActive)
        .Method("OnTurboEnd", &Self::OnTurboEnd)
        .Method("OnTurboBarUpdate", &Self::OnTurboBarUpdate)
        .Method("Signal_OnLeftPressed", &Self::Signal_OnLeftPressed)
        .Method("Signal_OnLeftReleased", &Self::Signal_OnLeftReleased)
        .Method("Signal_OnRightPressed", &Self::Signal_OnRightPressed)
        .Method("Signal_OnRightReleased", &Self::Signal_OnRightReleased)
        .Method("Signal_OnAllScreenReleased", &Self::Signal_OnAllScreenReleased)
        .Method("Signal_OnPauseRelease", &Self::Signal_OnPauseRelease)
        .Method("Signal_OnResumeRelease", &Self::Signal_OnResumeRelease)
        .Method("ActivateResumeButton", &Self::ActivateResumeButton)
        .Method("OnBackButtonAction", &Self::OnBackButtonAction)
        .Method("Signal_OnTestCameraRelease", &Self::Signal_OnTestCameraRelease)
        .Method("Signal_OnCheatRelease", &Self::Signal_OnCheatRelease)
        .Method("ActivateTapToContinue", &Self::ActivateTapToContinue)
        .Method("DectivateTapToContinue", &Self::DectivateTapToContinue)
        .Method("ActivateArrows", &Self::ActivateArrows)
        .Method("ActivateArrowBlink", &Self::ActivateArrowBlink)
        .Method("OnTutorialPopupShown", &Self::OnTutorialPopupShown)
        .Method("UpdateBlink", &Self::UpdateBlink)
        .Method("ActivateSpecialPowerText", &Self::ActivateSpecialPowerText)
        .Method("ActivateSpecialVehicleTextForTutorial", &Self::ActivateSpecialVehicleTextForTutorial)
        .Method("ShowFBAdvise", &Self::ShowFBAdvise)
        .Method("OnLiveNews", &Self::OnLiveNews)
        .Method("DestroyLiveNewsFlyer", &Self::DestroyLiveNewsFlyer)
        .Method("StartPlayerComboFlyier", &Self::StartPlayerComboFlyier)
        .Method("OnPoliceDestroyed", &Self::OnPoliceDestroyed)
        .Method("OnTimeSaved", &Self::OnTimeSaved)
        .Method("OnLaunchTimeStoppedFlyer", &Self::OnLaunchTimeStoppedFlyer)
        .Method("OnDestroyTimeStoppedFlyer", &Self::OnDestroyTimeStoppedFlyer)
        .Method("Test_LaunchHiScoreFlyer", &Self::Test_LaunchHiScoreFlyer)
        .Method("Disable2DElements", &Self::Disable2DElements)
        .Method("Enable2dElements", &Self::Enable2dElements);

    // The same, in the shapes that the run's events have.
    type.Method("SetIndicatorActive", [](Self& self, int id, bool active) { self.SetIndicatorActive(id, active); })
        .Method("ActivateLeftArrow", [](Self& self, bool on) { self.ActivateArrows(on, -1); })
        .Method("ActivateRightArrow", [](Self& self, bool on) { self.ActivateArrows(on, 1); })
        .Method("ActivateLeftArrowBlink", [](Self& self, bool on) { self.ActivateArrowBlink(on, -1); })
        .Method("ActivateRightArrowBlink", [](Self& self, bool on) { self.ActivateArrowBlink(on, 1); })
        .Method("ShowSpecialPowerText", [](Self& self, TruckCargo type) { self.ActivateSpecialPowerText(true, type); })
        .Method("OnCoinsForCollision", [](Self& self, const CollisionCoinData& data) {
            self.OnCoinsForCollision(data.collisionWorldPosition, data.coinsAmount, data.waterfallEffect);
        });
}

// Setting up

void UIIngamePage::OnCreate() {
    // Lookups through `hud::Child` throw on a missing path, so a layout that lacks a widget shows
    // up at creation and not in the middle of a run.
    ChooseLayout();
    FindStatusWidgets();
    FindTimeWidgets();
    FindTurboWidgets();
    FindControls();
}

void UIIngamePage::ChooseLayout() {
    // Content wires both layouts; the page keeps one and destroys the other. From here on, code
    // should go through `currentProgressBar` and `tutorialBlinkingGO`, as the two fields of the
    // other layout refer to destroyed objects.
    currentProgressBar = HORIZONTAL_PROGRESS_BAR ? progressBarHorizontal : progressBarVertical;
    tutorialBlinkingGO = HORIZONTAL_PROGRESS_BAR ? TutorialHorizontal : TutorialVertical;
    engine::Destroy(HORIZONTAL_PROGRESS_BAR ? progressBarVertical : progressBarHorizontal);
    engine::Destroy(HORIZONTAL_PROGRESS_BAR ? TutorialVertical : TutorialHorizontal);

    progressBarFx = Child<engine::ParticleSystem>(*currentProgressBar, "FxProgressBar");
    cpProgressBar = Child(*currentProgressBar, "bar_progress");
    progressPointer = Child(*currentProgressBar, "pointer");
    cpDistance = Child<UITextField>(*progressPointer, "CpDistance");
}

void UIIngamePage::FindStatusWidgets() {
    const SceneObject& status = Child(Owner(), "Status");
    meters = Child<UITextField>(status, "MetersValue");
    coins = Child<UITextField>(status, "Coins");
    coinsAnim = Child<ClipPlayer>(status, "CoinsIcon");
    scoreMultiplier = Child<UITextField>(status, "Multiplier");
    multiplierAnim = Child<ClipPlayer>(status, "Multiplier");
    comboBar = Child(status, "ComboBar");
    comboBarFill = Child<UINineSlice>(*comboBar, "bar_yellow_bg");
    // The fill stops a little short of its background: a gray bar 2 wide gives 1.92.
    fullComboBarWidth = kComboFillShare * Child<UINineSlice>(*comboBar, "bar_gray_bg").width;
    reverseMultiplier = Child(status, "ReverseMultiplier");
    reverseMultiplier->SetActive(false);
}

void UIIngamePage::FindTimeWidgets() {
    time = Child<UITextField>(Owner(), "Time/TextField");
    timeTextAnim = Child<ClipPlayer>(Owner(), "Time/TextField");
    iconClockAnim = Child<ClipPlayer>(Owner(), "Time/icon_clock_hud");
    timeBar = Child(Owner(), "Time/Bar/bar_orange_bg");
    // As a child of the orange bar, the red one shrinks along with it and needs no scaling of its
    // own.
    redTimeBar = timeBar->Child(0);
}

void UIIngamePage::FindTurboWidgets() {
    const SceneObject& turbo = Child(Owner(), "Turbo");
    turboBarFill = Child<UINineSlice>(turbo, "TurboBar/bar");
    turboBarSpark = Child(turbo, "TurboBar/spark");
    fullBarWidth = Child<UINineSlice>(turbo, "TurboBar/barBG").width;
    for (std::size_t i = 0; i < turboIndicators.size(); ++i) {
        // The scene numbers the bolts from 1 and the array from 0, so "BonusTurbo1" is index 0.
        const SceneObject& bolt = Child(turbo, fmt::format("BonusTurbo{}", i + 1));
        turboIndicators[i] = {Child(bolt, "Ghost"), Child(bolt, "Normal")};
        turboIndicators[i].active->SetActive(false);
    }
}

void UIIngamePage::OnEnable() {
    // These references come first, because the resets and refreshes below read them.
    fbAdviseDuration = QuorvelDataLoader::Instance()->GetFBAdviseDuration();
    gameplayManager = QuorvelGameplay::Instance();
    uiSharedData = UISharedData::Find();
    FollowPlayer();

    ResetTexts();
    ResetHints();
    comboBar->SetActive(false);
    scoreMultiplier->Owner().SetActive(false);
    startComboFadeOut = false;
    // A counter of 2 lights the bolts at 0 and 1 and leaves the later ones as ghosts.
    for (int i = 0; i < std::ssize(turboIndicators); ++i) SetIndicatorActive(i, gameplayManager->TurboCounter() > i);
    OnTurboEnd();
    // Cleared before `RefreshTime`, which leaves the alarm alone in the limit's own second and
    // would otherwise keep one from the last run.
    SetAlarm(false);
    RefreshCheckpointBar();
    RefreshTime();
}

void UIIngamePage::FollowPlayer() {
    // Called every frame, so the search by tag is skipped while the known car is active and still
    // tagged. Both references may come back null, which is why their users check them.
    if (playerKinematics && playerKinematics->Owner().IsActive() && playerKinematics->Owner().Tag() == "Player") return;
    playerKinematics = hud::Tagged<PlayerKinematics>("Player");
    playerDraftRef = hud::Tagged<PlayerDraft>("Player");
}

void UIIngamePage::ResetTexts() {
    Child<UITextField>(*progressPointer, "CpMeters").SetText(hud::Translate("meters_short"));
    Child<UITextField>(Owner(), "Status/Meters").SetText(hud::Translate("meters_short"));
    meters->SetText("0");
    cpDistance->SetText(UIRoot::FormatTextNumber(hud::Meters(uiSharedData->MaxCheckpointDistance())));
    coins->SetText(UIRoot::FormatTextNumber(gameplayManager->CoinsCollected()));
    scoreMultiplier->SetText(hud::Translate("combo") + " 1");
}

// Entering and leaving

void UIIngamePage::Signal_OnEnter() {
    // A page left during a pause would otherwise start with the master clock standing still.
    if (TimeManager::Master().IsPaused()) TimeManager::Master().Resume();
    if (!gameplayManager) gameplayManager = QuorvelGameplay::Instance();
    if (engine::Screen().Aspect() > kWideAspect) WidenProgressBar();
    startChangeAlphaTime = -1;
    ActivateResumeButton(false);
    gameplayManager->Owner().Send("OnInitGameplayTime");
    ActivateArrowBlink(false, 0);

    FollowPlayer();
    // A distance of 0 marks a race that has yet to begin. Entering again in the middle of a run
    // keeps its shared data and its checkpoint bar.
    if (playerKinematics && playerKinematics->Distance() == 0) {
        uiSharedData->OnRestartRace();
        cpDistance->SetText({});
        SetCheckpointProgress(0);
    }

    const bool tutorial = hud::IsTutorialActive();
    for (const int side : {-1, 1}) {
        ActivateArrows(!tutorial, side);
        if (tutorial) ActivateArrowBlink(true, side);
    }
    if (tutorial) DectivateTapToContinue();
    SetProgressBarVisibility(!tutorial);
    // `SetProgressBarVisibility` may just have shown this panel. Both are hidden here so that
    // `UpdateMissionLateralPanel`, at the end, has the final say.
    missionStatus->SetActive(false);
    missionStatusPassed->SetActive(false);
    // The last run's mission may have slid out.
    if (const auto slide = missionStatus->GetComponent<UIEnterExitAnimations>()) {
        slide->ResetEnterExitAnimation(UIEnterExitAnimations::AnimationType::EnterPage);
    }
    UpdateMissionLateralPanel();
}

void UIIngamePage::WidenProgressBar() {
    // In the vertical layout this bar was destroyed by `ChooseLayout`, hence the check. The scale
    // is set and not multiplied, so entering the page repeatedly does not make the bar grow.
    if (progressBarHorizontal) progressBarHorizontal->SetLocalScale(engine::Vec3(kWideBarScale));
    progressBarFx->lifetime = kWideBurstSeconds;
    // The same time as the burst's lifetime, so that the closing explosion follows the burst.
    // Change the two together.
    Child<engine::ParticleSystem>(progressBarFx->Owner(), "finalExpl").delay = kWideBurstSeconds;
}

void UIIngamePage::Signal_OnExit() {
    for (const ObjectRef& flyer : {comboPlayerFlyerRef, liveNewsFlyerRef, timeStopped}) engine::Destroy(flyer);
    hud::RemoveFriendMarkers();
    // Also stops the alarm's clips and restores what they animate, so the next run does not open
    // with a red clock.
    SetAlarm(false);
    LevelRoot::Broadcast("OnReset");
}

// Every frame

void UIIngamePage::OnFrame() {
    UpdateFBAdvise();
    UpdateComboBar();
    FadeArrows();
    PulseArrows();
    BlinkTutorialTitle();
}

void UIIngamePage::OnAfterFrame() {
    // Only the texts and bars wait for the timer. The player and the wrong-direction sign are
    // checked on each frame.
    if ((updateTimer -= TimeManager::Master().DeltaTime()) < 0) {
        updateTimer = kRefreshSeconds;
        Refresh();
    }
    FollowPlayer();
    RefreshWrongDirection();
}

void UIIngamePage::Refresh() {
    RefreshTime();
    // During the tutorial the bar is hidden, so its values are left alone.
    if (!hud::IsTutorialActive()) RefreshCheckpointBar();
    meters->SetText(UIRoot::FormatTextNumber(uiSharedData->InterfaceDistance()));
    RefreshMissionProgress();
}

void UIIngamePage::RefreshWrongDirection() {
    if (!playerKinematics || !playerKinematics->WrongDirection()) return reverseMultiplier->SetActive(false);
    // A sign that is already up returns here, so its clip starts once for each spell of wrong
    // driving. A special car keeps the sign from appearing.
    if (reverseMultiplier->IsActiveSelf() || gameplayManager->IsSpecialCarActive()) return;
    reverseMultiplier->SetActive(true);
    if (const auto player = reverseMultiplier->GetComponent<ClipPlayer>()) player->Play();
}

void UIIngamePage::UpdateIngameCoinsText() {
    // A coin event may come before the page has its manager; `ResetTexts` shows the right sum on
    // enable.
    if (!gameplayManager) return;
    coins->SetText(UIRoot::FormatTextNumber(gameplayManager->CoinsCollected()));
    coinsAnim->Play();
}

// The countdown

void UIIngamePage::RefreshTime() {
    const float left = gameplayManager->GameplayTime(), full = gameplayManager->InitGameplayTime();
    const int seconds = engine::FloorToInt(left);
    // 9.7 seconds read "09''". Just below zero the floor gives -1, which is shown as "00''".
    time->SetText(fmt::format("{:02}''", std::max(seconds, 0)));
    // Half of the initial time gives half a bar. Without an initial time the bar stays full, which
    // also avoids a division by zero.
    timeBar->SetLocalScale({full > 0 ? engine::Clamp01(left / full) : 1, 1, 1});
    // In the limit's own second it stays as it is.
    if (full <= 0 || seconds > TIME_RED_TIMEOUT) {
        SetAlarm(false);
    } else if (seconds < TIME_RED_TIMEOUT && !redTimeBar->IsActiveSelf()) {
        SetAlarm(true);
    }
}

void UIIngamePage::SetAlarm(bool on) {
    redTimeBar->SetActive(on);
    for (const Ref<ClipPlayer>& alarm : {iconClockAnim, timeTextAnim}) {
        alarm->SetEnabled(on);
        if (on) Replay(*alarm);
    }
    if (on) return;
    // A clip that is cut off leaves its last pose behind, so the colour and the scale are put back
    // by hand.
    time->color = engine::kWhite;
    time->ApplyParameters();
    iconClockAnim->Owner().SetLocalScale(DEFAULT_SCALE);
}

// The checkpoint bar

void UIIngamePage::RefreshCheckpointBar() {
    // While the burst plays, the text stays at zero and the bar keeps its place, so the next
    // checkpoint's distance appears only afterwards.
    if (progressBarFx->IsPlaying()) return cpDistance->SetText("-0");
    int left = uiSharedData->CheckpointDistance();
    const int stretch = uiSharedData->BaseCheckPointDistance();
    // Written before `left` is reduced below, so the text gives the whole distance even when the
    // bar shows only a part of it.
    cpDistance->SetText("-" + UIRoot::FormatTextNumber(hud::Meters(left)));
    // No stretch to measure against: the bar is shown full instead of dividing by zero.
    if (stretch == 0) return SetCheckpointProgress(1);
    // With 2500 left and a stretch of 1000, the bar counts 500 and stands at 0.5. Before the start
    // nothing is taken off, and the clamp below holds the bar at 0.
    if (left > stretch && gameplayManager->Gameplaystarted()) left %= stretch;
    SetCheckpointProgress(engine::Clamp01(1 - static_cast<float>(left) / stretch));
}

void UIIngamePage::SetCheckpointProgress(float share) {
    cpProgressBar->SetLocalScale({share, 1, 1});
    // The pointer runs from the bar's own x to the fixed end, in the space of their common parent.
    // Scaling the bar does not move its position, so the start of the range stays put.
    progressPointer->SetLocalPosition(
        {engine::Lerp(cpProgressBar->LocalPosition().x, kPointerEnd.x, share), kPointerEnd.y, 0});
}

void UIIngamePage::StartProgressBarAnimation() {
    // The object is switched off after each burst, so it has to be active again before it can
    // play.
    progressBarFx->Owner().SetActive(true);
    progressBarFx->Play();
    StartTask(EndProgressBarAnimation());
}

engine::Task UIIngamePage::EndProgressBarAnimation() {
    co_await engine::Seconds(kBurstSeconds);
    // Stopping the burst also lets `RefreshCheckpointBar` go back to showing distances, since it
    // looks at whether the burst is playing.
    progressBarFx->Stop();
    progressBarFx->Owner().SetActive(false);
}

// The mission

void UIIngamePage::SetProgressBarVisibility(bool visible) {
    currentProgressBar->SetActive(visible);
    const missions::DriverMission* mission = hud::CurrentMission();
    // Showing the bar brings up the panel of an unfinished mission. Hiding the bar leaves the
    // panel as it is.
    if (visible && mission && !mission->Done()) missionStatus->SetActive(true);
}

void UIIngamePage::UpdateMissionLateralPanel() {
    if (const missions::DriverMission* mission = hud::CurrentMission()) {
        missionStatus->SetActive(!mission->Done());
        tfMissionTitle->SetText(mission->MissionPrefix());
        tfMissionSubTitle->SetText(mission->MissionPostfix());
        oldShownPartial = -1;  // A new mission at the old one's count has another goal to show.
    }
    // Comes last so that the tutorial overrules a mission that has just shown its panel.
    if (hud::IsTutorialActive()) missionStatus->SetActive(false);
}

void UIIngamePage::RefreshMissionProgress() {
    const missions::DriverMission* mission = hud::CurrentMission();
    if (!mission) return;
    // Whole steps, capped at the goal: 1003.6 of 1000 is shown as 1000.
    const int shown = std::min(engine::FloorToInt(mission->Counter()), mission->checkCounter);
    // Stores the new count and compares the old one in a single step. An unchanged count ends
    // here, so the texts are not rebuilt and the bounce is not replayed eight times a second.
    if (std::exchange(oldShownPartial, shown) == shown) return;
    // As every number on the page, with its thousands apart: a goal of 1000 metres reads "1,000m".
    tfMissionPartial->SetText(UIRoot::FormatTextNumber(shown));
    tfMissionTotal->SetText(UIRoot::FormatTextNumber(mission->checkCounter) + mission->GoalUnitIngame());
    if (tfPartialBounceAnim && BouncesOnProgress(mission->category)) Replay(*tfPartialBounceAnim);
}

void UIIngamePage::StartMissionPassedAnimation() {
    if (const auto sounds = QuorvelSounds::Instance())
        sounds->PlayGeneralGameSound(QuorvelSounds::GeneralGameSounds::MissionCompleted);
    missionStatusPassed->SetActive(true);
    if (const auto player = missionStatusPassed->GetComponentInChildren<ClipPlayer>()) player->Play();
    if (const auto sparks = missionStatusPassed->GetComponentInChildren<engine::ParticleSystem>()) sparks->Play();
    // Sent by the name under which `UIEnterExitAnimations` registers the method, so the two
    // strings must change together. `Signal_OnEnter` later undoes the slide.
    missionStatus->Send("StartEnterExitAnimation", UIEnterExitAnimations::AnimationType::ExitPage);
}

// The combo

bool UIIngamePage::IsComboBarActive() const {
    return comboBar->IsActive();
}

void UIIngamePage::OnScoreMultiplierChange() {
    const int combo = uiSharedData ? uiSharedData->ScoreDistanceMultiplier() : 0;
    // A lost combo only starts the fade, which `UpdateComboBar` carries through before it hides
    // the widgets. A new combo in the meantime clears the flag and goes back to full alpha.
    // Missing shared data counts as no combo.
    startComboFadeOut = combo <= 0;
    if (startComboFadeOut) return;
    comboBar->SetActive(true);
    scoreMultiplier->Owner().SetActive(true);
    // Assigned directly, as `SetComboAlpha` applies the text field's parameters right after.
    scoreMultiplier->text = fmt::format("{} {}", hud::Translate("combo"), UIRoot::FormatTextNumber(combo));
    SetComboAlpha(1);
    multiplierAnim->Play();
}

void UIIngamePage::UpdateComboBar() {
    if (IsComboBarActive() && playerDraftRef && !playerDraftRef->DraftUSAActive()) {
        const PlayerDraft& draft = *playerDraftRef;
        float share = draft.draftDuration > 0 ? engine::Clamp01(draft.DraftTimer() / draft.draftDuration) : 0;
        // A timer below zero while the car is in a draft counts as a full bar, where the clamp
        // above would have made it empty.
        if (draft.IsInDraft() && draft.DraftTimer() < 0) share = 1;
        // With a full width of 1.92 and a quarter of the draft time on the timer, the width is
        // 0.96.
        comboBarFill->width = 2 * fullComboBarWidth * share;  // The fill is drawn at half scale.
        if (share > 0) {
            // Renewed on each frame while there is any fill, so a fade that has been started
            // cannot get far until the draft has run out.
            comboAlpha = 1;
        } else if (comboAlpha <= 0) {
            comboBar->SetActive(false);
        }
    }
    if (!startComboFadeOut) return;
    SetComboAlpha(comboAlpha - kComboFadePerSecond * TimeManager::Master().DeltaTime());
    // The clamp in `SetComboAlpha` brings the alpha to exactly 0, so the fade is sure to end and
    // the widgets are hidden just once.
    if (comboAlpha > 0) return;
    startComboFadeOut = false;
    comboBar->SetActive(false);
    scoreMultiplier->Owner().SetActive(false);
}

void UIIngamePage::SetComboAlpha(float alpha) {
    comboAlpha = engine::Clamp01(alpha);
    const auto fade = [&](const auto& widget) {
        // Some of these widgets are wired by content, and one that is left out is skipped.
        if (!widget) return;
        widget->color.a = comboAlpha;
        widget->ApplyParameters();
    };
    for (const auto& panel : {comboBarBg, comboBarFill, comboBarGrayBg}) fade(panel);
    for (const auto& text : {scoreMultiplier, scoreMultiplierStroke}) fade(text);
}

// Turbo

void UIIngamePage::SetIndicatorActive(int id, bool active, bool withAnim) {
    // Callers may pass an index outside the row: `OnTurboBonusCollected` with a count of 0 asks
    // for -1, which changes nothing.
    if (id < 0 || id >= std::ssize(turboIndicators)) return;
    const TurboObject& bolt = turboIndicators[id];
    bolt.ghost->SetActive(!active);
    bolt.active->SetActive(active);
    const auto player = bolt.active->GetComponent<ClipPlayer>();
    if (!active || !player) return;
    // Without the animation the bolt should look as it does when the clip is over. The clip is
    // therefore started, moved to its end and sampled, which writes that pose, before it is
    // stopped.
    Replay(*player);
    if (withAnim) return;
    player->State().SetNormalizedTime(1);
    player->Sample();
    player->Stop();
}

void UIIngamePage::OnTurboBonusCollected(int count) {
    if (!hud::IsTutorialActive() && (count == 1 || count == 2)) {
        // A count of 1 announces two more and a count of 2 announces one more. Other counts bring
        // no flyer, and neither does the tutorial.
        LaunchTurboFlyer(hud::Translate(count == 2 ? "one_more" : "two_more"), gOffset);
    }
    // `count` includes the bolt just collected, so the newest one is at `count - 1`.
    SetIndicatorActive(count - 1, true, true);
}

void UIIngamePage::OnTurboShareCollected(float share) {
    // Rounded, since a share such as 0.67 of three bolts comes to 2.01 and 0.66 to 1.98, and both
    // mean 2.
    const int count = engine::RoundToInt(share * QuorvelGameplay::kBoltsPerTurbo);
    // Puts out the bolts beyond the new count. The one at the count is lit by the call below, and
    // earlier ones keep their state.
    for (int i = count; i < std::ssize(turboIndicators); ++i) SetIndicatorActive(i, false);
    OnTurboBonusCollected(count);
}

void UIIngamePage::OnTurboActive(bool active) {
    turboBarFill->Owner().SetActive(active);
    turboBarSpark->SetActive(active);
    // A new turbo starts with a full bar, whatever width the last one left behind.
    if (active) OnTurboBarUpdate(1);
}

void UIIngamePage::OnTurboBarUpdate(float ratio) {
    turboBarFill->width = fullBarWidth * engine::Clamp01(ratio);
    // The fill's width serves as the spark's x, which keeps the spark at the moving end: at half
    // of a full width of 2 it sits at 1.
    turboBarSpark->SetLocalPosition({turboBarFill->width, kSparkY, 0});
}
