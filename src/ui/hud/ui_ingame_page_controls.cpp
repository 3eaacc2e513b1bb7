/*
 * Turns the HUD's touch signals into car messages, tutorial taps and pause changes, and runs the
 * hints drawn over the run. FindControls looks up the buttons and hint objects first, since the
 * other methods use them without looking again. The signal methods act at once, while the fading,
 * pulsing, blinking and advice methods are steps that advance a little on each call. Those steps
 * keep their progress in member timers, where a negative start time means not running. Some read
 * the master clock and others the UI's clock, so a pause need not affect them alike.
 */
#include "core/math/qel_easing.h"
#include "core/time/time_manager.h"
#include "engine/animation/clip_player.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "run/control/ui_shared_data.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/hud_support.h"
#include "ui/hud/ui_ingame_page.h"
#include "ui/hud/ui_root.h"
#include "vehicles/player/follow_character.h"
#include "vehicles/player/player_kinematics.h"

using engine::Ref;
using hud::Child;
using Tap = QuorvelTutorialManager::TutorialActions;

namespace {

constexpr std::string_view kPausePopup = "PausePopup";
constexpr float startButtonsAlpha = 1, finishButtonAlpha = 0.1f;
constexpr float alphaChangingPeriod = 5;  ///< Seconds.
// One swell from rest to full size takes about 0.1 / 0.35 = 0.29 seconds.
constexpr float kArrowSwell = 0.1f, kArrowSwellPerSecond = 0.35f;
constexpr float kTitleBlinkSeconds = 0.3f, kKeyboardSwingSeconds = 0.2f;
constexpr float kCheatSeconds = 2;

void ReportTap(Tap tap) {
    if (const auto tutorial = QuorvelTutorialManager::Instance()) tutorial->OnInputProcessed(tap);
}

/// Hints move through the tutorial's own pauses, but not through the player's.
float HintDeltaTime() {
    // A zero delta freezes the arrows' pulse and the title's blink where they stand, so they carry
    // on from there afterwards.
    UIManager& manager = *UIManager::Instance();
    return manager.IsPopupInStack(kPausePopup) ? 0 : manager.UITimeSource().DeltaTime();
}

// Types without a hint, such as None, give an empty text.
std::string PowerHint(TruckCargo type) {
    switch (type) {
        case TruckCargo::Bigfoot: return hud::Translate("destroy_them_all");
        case TruckCargo::Tank: return hud::Translate("tap_to_shoot");
        case TruckCargo::Firetruck: return hud::Translate("tap_to_cannon");
        case TruckCargo::Ufo: return hud::Translate("ufo_active");
        case TruckCargo::Plane: return hud::Translate("plane_active");
        default: return {};
    }
}

// The lookup from the field's object must find a clip player, as the result is dereferenced at
// once.
engine::ClipPlayer& PlayerOf(const UITextField& field) {
    return *field.Owner().GetComponentInParent<engine::ClipPlayer>();
}

}  // namespace

void UIIngamePage::FindControls() {
    // A lane change must get through even when another finger came first in that frame.
    for (const Ref<UIButton>& lane : {leftAllScreenButton, rightAllScreenButton}) {
        lane->shouldDisablePressSignal = lane->shouldDisableReleaseSignal = false;
    }
    pauseButton = Child<UIButton>(Owner(), "ButtonsBar/PauseButton");
    resumeButton = Child<UIButton>(Owner(), "ButtonsBar/ResumeButton");

    const auto findArrow = [&](LaneArrow& arrow, const std::string& name, const std::string& side) {
        arrow.button = Child(Owner(), name);
        // The order matters: PulseArrows scales index 1, the sprite at rest.
        arrow.sprites = {Child<engine::SpriteRenderer>(*arrow.button, "arrow_big_dn_" + side),
                         Child<engine::SpriteRenderer>(*arrow.button, "arrow_big_up_" + side)};
        // The keyboard hint is optional, for example "ArrowLeftButtonWeb", so later code tests it
        // before use.
        arrow.keyboardHint = Owner().FindChild(name + "Web");
        if (arrow.keyboardHint) arrow.keyboardHint->SetActive(false);
    };
    findArrow(arrowLeft, "ArrowLeftButton", "left");
    findArrow(arrowRight, "ArrowRightButton", "right");

    allScreenButton = Child(Owner(), "AllScreenButton");
    tapToContinueGO = Child(Owner(), "TapToContinueText");
    tapToContinueGO->GetComponent<UITextField>()->SetText(hud::Translate("popup_tutorial_tap"));
    if (const auto background = tapToContinueGO->FindChild("bg")) background->SetActive(false);
    // Has to follow the two lookups above, because it switches both allScreenButton and
    // tapToContinueGO.
    DectivateTapToContinue();
    // tutorialBlinkingGO is not looked up here, so it must already be set when this method runs.
    tutorialBlinkingGO->GetComponentInChildren<UITextField>()->SetText(hud::Translate("popup_tutorial_title"));
    tutorialBlinkingGO->SetActive(false);

    specialCarText = Child<UITextField>(Owner(), "SpecialCarText");
    if (const auto keys = Owner().FindChild("SpecialCarTextWeb"))
        specialCarTextKeys = keys->GetComponent<UITextField>();
}

// Lanes

void UIIngamePage::SendToCar(engine::Name message) const {
    // The car is asked for on each call, and without one the message is dropped.
    if (const auto car = gameplayManager->PlayerKinematics()) car->Owner().Send(message);
}

void UIIngamePage::Signal_OnLeftPressed() {
    SendToCar("OnLeftInputDown");
}

void UIIngamePage::Signal_OnLeftReleased() {
    // The tutorial hears of a tap on release, not on press, and before the car gets its own
    // message.
    ReportTap(Tap::TapLeft);
    SendToCar("OnLeftInputUp");
}

void UIIngamePage::Signal_OnRightPressed() {
    SendToCar("OnRightInputDown");
}

void UIIngamePage::Signal_OnRightReleased() {
    ReportTap(Tap::TapRight);
    SendToCar("OnRightInputUp");
}

void UIIngamePage::Signal_OnAllScreenReleased() {
    ReportTap(Tap::TapEverywhere);
}

void UIIngamePage::OnApplicationPause(bool paused) {
    if (paused) return;
    // The finger was lifted while another application had the screen.
    for (const Ref<UIButton>& lane : {leftAllScreenButton, rightAllScreenButton}) {
        // A disabled lane is skipped, or coming back to the game would switch it on again.
        if (lane->State() != UIButton::StateType::Disabled) lane->SetState(UIButton::StateType::Normal);
    }
}

// Pausing

engine::Task UIIngamePage::Signal_OnPauseRelease() {
    hud::PlayClick();
    co_await engine::EndOfFrame();
    // Tested after the wait, so that a popup pushed in the meantime is seen and a second request
    // ends here instead of pausing twice.
    if (UIManager::Instance()->IsPopupInStack(kPausePopup)) co_return;
    // The page refreshes its texts just a few times a second, so the distance is brought up to
    // date for the moment of the pause.
    meters->SetText(UIRoot::FormatTextNumber(uiSharedData->InterfaceDistance()));
    gameplayManager->ChangeState(QuorvelGameplay::GameplayStates::Paused);
    ActivateResumeButton(true);
    UIManager::Instance()->PushPopup(kPausePopup, true);
    hud::SetTutorialSoundPaused(true);
}

void UIIngamePage::Signal_OnResumeRelease() {
    ActivateResumeButton(false);
    hud::ResumeRun();
}

void UIIngamePage::ActivateResumeButton(bool activate) {
    pauseButton->Owner().SetActive(!activate);
    resumeButton->Owner().SetActive(activate);
}

void UIIngamePage::OnBackButtonAction() {
    // Goes through the button's event, so the back action runs whatever is wired to a tap on
    // pause.
    pauseButton->onReleaseEvent.Invoke(pauseButton);
}

void UIIngamePage::Signal_OnTestCameraRelease(Ref<UIButton> button) {
    const std::string name = gameplayManager->MainCamera()->GetComponent<FollowCharacter>()->ChangeCamera();
    Child<UITextField>(button->Owner(), "tfTextfield").SetText(name);
}

void UIIngamePage::Signal_OnCheatRelease() {
    gameplayManager->SetGameplayTime(kCheatSeconds);
}

// The lane arrows and the tutorial's hints

void UIIngamePage::ResetHints() {
    if (fbAdviseText) fbAdviseText->Owner().SetActive(false);
    ActivateSpecialPowerText(false, TruckCargo::None);
    SetArrowsAlpha(startButtonsAlpha);
}

void UIIngamePage::ActivateTapToContinue(bool value) {
    allScreenButton->SetActive(value);
    tapToContinueGO->SetActive(value);
}

void UIIngamePage::ActivateArrows(bool value, int side) {
    (side < 0 ? arrowLeft.button : side > 0 ? arrowRight.button : allScreenButton)->SetActive(value);
}

void UIIngamePage::ActivateArrowBlink(bool value, int side) {
    for (LaneArrow* arrow : {&arrowLeft, &arrowRight}) {
        // When switching on, skips the arrow on the other side: with side -1 the left one is reset
        // and starts, and the right one keeps its state. Side 0 counts as right. When switching
        // off, neither is skipped.
        if (value && (arrow == &arrowLeft) != (side < 0)) continue;
        arrow->pulsing = value;
        arrow->direction = 1;
        arrow->swell = 0;
    }
}

void UIIngamePage::SetArrowsAlpha(float alpha) {
    currentButtonsAlpha = alpha;
    for (std::size_t i = 0; i < arrowLeft.sprites.size(); ++i) {
        // The right sprites take the left ones' whole colour, not just the alpha, so a separate
        // tint on the right would be lost.
        arrowRight.sprites[i]->color = arrowLeft.sprites[i]->color = arrowLeft.sprites[i]->color.WithAlpha(alpha);
    }
}

void UIIngamePage::FadeArrows() {
    if (!gameplayManager->Gameplaystarted()) return;
    const float now = TimeManager::Master().TotalTime();
    // Latches the start on the first call after gameplay has begun. From there the alpha falls in
    // a straight line: 2.5 seconds in, it is 1 - 0.9 * 0.5 = 0.55.
    if (startChangeAlphaTime < 0) startChangeAlphaTime = now;
    if (currentButtonsAlpha <= finishButtonAlpha) return;
    SetArrowsAlpha(
        engine::Lerp(startButtonsAlpha, finishButtonAlpha, (now - startChangeAlphaTime) / alphaChangingPeriod));
}

void UIIngamePage::PulseArrows() {
    // The order matters, as the manager is dereferenced only once a tutorial is known to be
    // active.
    if (!hud::IsTutorialActive() || !QuorvelTutorialManager::Instance()->CanBeSkipped()) return;
    const float step = HintDeltaTime() * kArrowSwellPerSecond;
    const auto pulse = [&](LaneArrow& arrow, float mirror) {
        if (!arrow.pulsing) return;
        // The limit is tested before the step, so the swell may pass it by up to one step. At 60
        // frames a second a step is about 0.0058, and the swell turns at about 0.105. The turning
        // frame changes direction without moving.
        if (arrow.direction > 0 ? arrow.swell > kArrowSwell : arrow.swell < 0) {
            arrow.direction = -arrow.direction;
        } else {
            arrow.swell += arrow.direction * step;
        }
        arrow.sprites[1]->Owner().SetLocalScale({mirror * (1 + arrow.swell), 1 + arrow.swell, 1});
    };
    pulse(arrowLeft, 1);
    // The right sprite is mirrored by a negative x scale. As the pulse overwrites the whole scale,
    // the sign has to be given each time, or the arrow would flip.
    pulse(arrowRight, -1);
}

void UIIngamePage::BlinkTutorialTitle() {
    if (!hud::IsTutorialActive()) return tutorialBlinkingGO->SetActive(false);
    // The timer starts at -1, so the first call toggles the title at once; after that it is shown
    // and hidden for about 0.3 seconds each.
    if ((tutorialBLinkingTimer -= HintDeltaTime()) >= 0) return;
    tutorialBLinkingTimer = kTitleBlinkSeconds;
    tutorialBlinkingGO->SetActive(!tutorialBlinkingGO->IsActiveSelf());
}

void UIIngamePage::UpdateBlink() {
    if (startBlinkTime < 0 || !arrowLeft.keyboardHint || !arrowRight.keyboardHint) return;
    const float now = UIManager::Instance()->UITimeSource().TotalTime();
    // Clamped so that a late frame ends the swing exactly at its target: 0.35 seconds into a swing
    // of 0.3 still gives 0.9 + 0.15 = 1.05.
    const float elapsed = engine::Clamp(now - startBlinkTime, 0.0f, blinkInterval);
    const float blinkScale = Qel::Math::QelEasing::EaseOutSine(elapsed, startScale, scaleChange, blinkInterval);
    if (elapsed < blinkInterval) {
        for (const ObjectRef& hint : {arrowLeft.keyboardHint, arrowRight.keyboardHint})
            hint->SetLocalScale(engine::Vec3(blinkScale));
        return;
    }
    // The next swing starts where this one ended and goes back by the same amount. With the
    // initial values the scale rises from 0.9 to 1.05 in 0.3 seconds, then falls to 0.9 in 0.2,
    // and so on.
    scaleChange = -scaleChange;
    blinkInterval = kKeyboardSwingSeconds;
    startScale = blinkScale;
    startBlinkTime = now;
}

// Other hints

void UIIngamePage::ActivateSpecialPowerText(bool active, TruckCargo type) {
    for (const Ref<UITextField>& hint : {specialCarText, specialCarTextKeys}) {
        if (!hint) continue;
        hint->Owner().SetActive(false);
        // Switching off leaves the old text in place, and ActivateSpecialVehicleTextForTutorial
        // relies on that when it shows the hint again without setting a text.
        if (active) hint->SetText(PowerHint(type));
    }
    specialCarText->Owner().SetActive(active);
}

void UIIngamePage::ActivateSpecialVehicleTextForTutorial(bool active) {
    if (gameplayManager->IsSpecialCarActive()) specialCarText->Owner().SetActive(active);
}

void UIIngamePage::ShowFBAdvise(bool logged) {
    // A duration of zero or less turns this hint off.
    if (fbAdviseDuration <= 0) return;
    fbAdviseText->Owner().SetActive(true);
    fbAdviseText->SetText(hud::Translate(logged ? "no_friends_ingame" : "not_logged_in_ingame"));
    if (fbAdviseText2) fbAdviseText2->SetText(fbAdviseText->text);
    PlayerOf(*fbAdviseText).Rewind();
    PlayerOf(*fbAdviseText).Play("FbAdviseTextAnimEnter");
    fbAdviseTimer = TimeManager::Master().TotalTime();
    fbAdviseIsEntering = true;
}

void UIIngamePage::UpdateFBAdvise() {
    if (fbAdviseTimer < 0 || TimeManager::Master().TotalTime() - fbAdviseTimer < fbAdviseDuration) return;
    engine::ClipPlayer& player = PlayerOf(*fbAdviseText);
    // The first call after the duration has run out clears the flag and starts the exit clip.
    // Later calls wait for that clip to stop, then hide the text and set the timer to idle.
    // Showing the advice again in between restarts the whole cycle, since ShowFBAdvise sets both
    // the flag and the timer.
    if (std::exchange(fbAdviseIsEntering, false)) {
        player.Rewind();
        player.Play("FbAdviseTextAnimExit");
    } else if (!player.IsPlaying()) {
        fbAdviseText->Owner().SetActive(false);
        fbAdviseTimer = -1;
    }
}
