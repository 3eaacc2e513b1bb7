#pragma once

#include <array>
#include <string>

#include "data/truck_types.h"
#include "engine/scene/component.h"
#include "ui/hud/ui_coins_flyer.h"

namespace engine {
class ClipPlayer;
class ParticleSystem;
class Sprite;
class SpriteRenderer;
}  // namespace engine

class PlayerDraft;
class PlayerKinematics;
class QuorvelGameplay;
class UIButton;
class UINineSlice;
class UISharedData;
class UITextField;

/// The sprite HUD of a run. It keeps no state of the game: it looks at the run a few times a second, and content wires
/// the run's events to its methods. It finds most of its widgets by their paths below its object.
class UIIngamePage : public engine::Component {
public:
    static constexpr bool HORIZONTAL_PROGRESS_BAR = true;
    static constexpr int TIME_RED_TIMEOUT = 5;  ///< Seconds.
    static constexpr engine::Vec3 DEFAULT_SCALE{1, 1, 1};

    static void Describe(engine::TypeBuilder<UIIngamePage>& type);

    /// Once for each run, as it resets the countdown.
    void Signal_OnEnter();
    /// After the results have been read, as it resets the level.
    void Signal_OnExit();

    // Bars and counters

    /// The burst of a checkpoint.
    void StartProgressBarAnimation();
    void SetProgressBarVisibility(bool visible);
    void UpdateMissionLateralPanel();
    void StartMissionPassedAnimation();
    void UpdateIngameCoinsText();
    void OnScoreMultiplierChange();
    bool IsComboBarActive() const;

    void SetIndicatorActive(int id, bool active, bool withAnim = false);
    /// With the bolts now held, 1 to 3; or with the share of a turbo that they make, as the run's event has it.
    void OnTurboBonusCollected(int count);
    void OnTurboShareCollected(float share);
    void OnTurboActive(bool active);
    void OnTurboEnd() { OnTurboActive(false); }
    void OnTurboBarUpdate(float ratio);

    // Controls

    void Signal_OnLeftPressed();
    void Signal_OnLeftReleased();
    void Signal_OnRightPressed();
    void Signal_OnRightReleased();
    void Signal_OnAllScreenReleased();
    engine::Task Signal_OnPauseRelease();
    void Signal_OnResumeRelease();
    void ActivateResumeButton(bool activate);
    void OnBackButtonAction();
    /// For test builds: the next camera, and two seconds left.
    void Signal_OnTestCameraRelease(engine::Ref<UIButton> button);
    void Signal_OnCheatRelease();

    // Hints. A side is negative for the left and positive for the right.

    void ActivateTapToContinue(bool value);
    void DectivateTapToContinue() { ActivateTapToContinue(false); }
    /// Side 0 is the button that covers the screen.
    void ActivateArrows(bool value, int side);
    /// False stops both arrows.
    void ActivateArrowBlink(bool value, int side);
    void OnTutorialPopupShown();
    /// One step of the keyboard arrows' pulse, which runs once `startBlinkTime` is set.
    void UpdateBlink();
    void ActivateSpecialPowerText(bool active, TruckCargo type);
    void ActivateSpecialVehicleTextForTutorial(bool active);
    void ShowFBAdvise(bool logged);

    // Flyers

    /// The coins count for the run when the flyer arrives.
    void OnCoinsForCollision(engine::Vec3 worldPos, int howManyCoins, bool waterfallEffect);
    void OnLiveNews(float duration);
    void DestroyLiveNewsFlyer();
    void StartPlayerComboFlyier(engine::Vec3 direction);
    void OnPoliceDestroyed();
    void OnTimeSaved(int seconds);
    void LaunchTurboFlyer(const std::string& text, engine::Vec3 offset);
    void OnLaunchTimeStoppedFlyer();
    void OnDestroyTimeStoppedFlyer();
    void Test_LaunchHiScoreFlyer(const std::string& text, engine::Ref<engine::Sprite> opponentsPicture);

    /// Moves the page and all new flyers out of sight, and back.
    void Disable2DElements();
    void Enable2dElements();

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnApplicationPause(bool paused) override;

    /// Templates.
    engine::Ref<engine::SceneObject> coinsFlyer, timeSavedFlyer, timeStoppedFlyer, liveNewsFlyer, comboPlayerFlyer;
    engine::Ref<engine::SceneObject> missionStatus, missionStatusPassed;
    engine::Ref<UINineSlice> comboBarBg, comboBarGrayBg;
    engine::Ref<UITextField> scoreMultiplierStroke;
    engine::Ref<UITextField> tfMissionTitle, tfMissionSubTitle, tfMissionPartial, tfMissionTotal;
    engine::Ref<engine::ClipPlayer> tfPartialBounceAnim;
    engine::Ref<UIButton> leftAllScreenButton, rightAllScreenButton;
    engine::Ref<UITextField> fbAdviseText, fbAdviseText2;
    /// Of each pair, the one for the layout that is not in use is destroyed.
    engine::Ref<engine::SceneObject> progressBarVertical, progressBarHorizontal;
    engine::Ref<engine::SceneObject> TutorialVertical, TutorialHorizontal;
    float startBlinkTime = -1;  ///< On the UI's clock.

private:
    using ObjectRef = engine::Ref<engine::SceneObject>;

    struct TurboObject {
        ObjectRef ghost, active;
    };
    struct LaneArrow {
        ObjectRef button, keyboardHint;
        std::array<engine::Ref<engine::SpriteRenderer>, 2> sprites;  ///< Pressed, and at rest.
        bool pulsing = false;
        float direction = 1;
        float swell = 0;  ///< Scale above 1.
    };

    void ChooseLayout();
    void FindStatusWidgets();
    void FindTimeWidgets();
    void FindTurboWidgets();
    void FindControls();
    void FollowPlayer();
    void ResetTexts();

    void WidenProgressBar();
    void Refresh();
    void RefreshTime();
    void SetAlarm(bool on);
    void RefreshCheckpointBar();
    void SetCheckpointProgress(float share);
    engine::Task EndProgressBarAnimation();
    void RefreshMissionProgress();
    void RefreshWrongDirection();
    void UpdateComboBar();
    void SetComboAlpha(float alpha);

    void SendToCar(engine::Name message) const;
    void ResetHints();
    void SetArrowsAlpha(float alpha);
    void FadeArrows();
    void PulseArrows();
    void BlinkTutorialTitle();
    void UpdateFBAdvise();

    engine::Vec3 PagePoint(engine::Vec3 worldPoint) const;
    UICoinsFlyer& NewFlyer(ObjectRef model) const;
    void SetFpsColor(engine::Color color) const;

    engine::Ref<QuorvelGameplay> gameplayManager;
    engine::Ref<UISharedData> uiSharedData;
    engine::Ref<PlayerKinematics> playerKinematics;
    engine::Ref<PlayerDraft> playerDraftRef;
    float updateTimer = 0.1f;

    engine::Ref<UITextField> meters, coins;
    engine::Ref<engine::ClipPlayer> coinsAnim;
    ObjectRef reverseMultiplier;
    int oldShownPartial = -1;

    engine::Ref<UITextField> time;
    ObjectRef timeBar, redTimeBar;
    engine::Ref<engine::ClipPlayer> iconClockAnim, timeTextAnim;

    ObjectRef currentProgressBar, cpProgressBar, progressPointer;
    engine::Ref<UITextField> cpDistance;
    engine::Ref<engine::ParticleSystem> progressBarFx;

    ObjectRef comboBar;
    engine::Ref<UINineSlice> comboBarFill;
    engine::Ref<UITextField> scoreMultiplier;
    engine::Ref<engine::ClipPlayer> multiplierAnim;
    float fullComboBarWidth = 0;
    float comboAlpha = 0;
    bool startComboFadeOut = false;

    std::array<TurboObject, 3> turboIndicators;
    engine::Ref<UINineSlice> turboBarFill;
    ObjectRef turboBarSpark;
    float fullBarWidth = 0;

    engine::Ref<UIButton> pauseButton, resumeButton;
    LaneArrow arrowLeft, arrowRight;
    float currentButtonsAlpha = 1, startChangeAlphaTime = -1;
    ObjectRef tutorialBlinkingGO, tapToContinueGO, allScreenButton;
    float tutorialBLinkingTimer = -1;
    float startScale = 0.9f, scaleChange = 0.15f, blinkInterval = 0.3f;
    engine::Ref<UITextField> specialCarText, specialCarTextKeys;
    float fbAdviseTimer = -1, fbAdviseDuration = 5;
    bool fbAdviseIsEntering = false;

    ObjectRef timeStopped, liveNewsFlyerRef, comboPlayerFlyerRef;
    engine::Vec3 gOffset, ingamePosition;
};
