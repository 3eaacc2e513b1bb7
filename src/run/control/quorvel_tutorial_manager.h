#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/objects/manager.h"
#include "framework/events/game_event.h"

class OpponentKinematics;

/// Teaches the game inside a normal run, whose countdown waits meanwhile. After some free driving, five popups open
/// as the scripted traffic reaches the player; each pauses the game until the tap that it asks for.
///
/// It belongs on the object tagged "GameplayManagers", where the profile sends "Load" and "Save".
class QuorvelTutorialManager : public Manager<QuorvelTutorialManager> {
public:
    enum class TutorialType { None = -1, FreeDrive, AvoidFirstCar, SingleSlipstream, Turbo, Trucks, End };
    enum class TutorialActions { None = -1, TapEverywhere, TapRight, TapLeft };

    static constexpr bool TUTORIAL_WITH_SLOWMOTION = true;

    static void Describe(engine::TypeBuilder<QuorvelTutorialManager>& type);

    bool TutorialActive() const { return tutorialActive; }
    void SetTutorialActive(bool active) { tutorialActive = active; }
    bool TutorialActiveAndIngame() const;
    /// True from the first popup until the player leaves that run.
    bool WasTutorialActive() const { return wasTutorialActive; }
    void SetWasTutorialActive(bool was) { wasTutorialActive = was; }
    bool LocationAndCarChanged() const { return locationAndCarChanged; }
    void SetLocationAndCarChanged(bool changed) { locationAndCarChanged = changed; }
    bool IsTutorialOnScreen() const { return tutorialOnScreen; }
    /// A popup has slowed the game down.
    bool IsInRallenty() const { return tutorialActive && inRallenty; }
    TutorialActions CurrentActionAllowed() const { return currentAction; }
    bool TutorialStopped() const { return stopped; }
    void SetTutorialStopped(bool value) { stopped = value; }
    bool DeactivatePlayerInputs() const { return freezeControls; }
    void SetDeactivatePlayerInputs(bool deactivate) { freezeControls = deactivate; }
    bool CanBeSkipped() const { return unskippableTimer < 0; }
    /// The lane change, -1 or 1, with which the player answered the slipstream step.
    int PlayerLaneDelta() const { return playerLaneDelta; }

    // The steps

    /// Begins the free driving. Call it once the run has started, with the tutorial active.
    void Initialize();
    /// For content to call at the start of every run.
    void InitializeIfActive();
    /// Opens the current step's popup.
    void ShowPopup();
    void ShowTutorial();
    void EndTutorial() { ShowTutorial(); }
    /// Pauses the game, and announces the popup and its texts.
    void ShowTutorialPopup(const std::string& text, const std::string& titleText);
    void OnInputProcessed(TutorialActions type);
    /// Closes the popup, whatever it waits for.
    void GoNextStep();
    /// Back to the first step, with the tutorial still active.
    void StopTutorial();
    void ResetTutorial() { currentTutorialStep = 0; }
    void CheckTutorialEnded() { wasTutorialActive = false; }
    /// Ends the slow motion; the popup's pause is the caller's to release.
    void StopRallenty();
    void ActivateIngameArrows(bool value);
    /// To be called every frame: a popup ignores taps for its first few.
    void UpdateSkippableTutorialTimer();
    void Load();
    void Save();

    engine::Task InitialTutorialPopupDelayed();
    engine::Task StartReadyGoSequenceDelayed();

    // The scripted traffic

    /// The step whose traffic comes next.
    TutorialType NextTutorial() const { return nextTutorial; }
    /// Which scripted spawn is due, or -1.
    int NextTutorialIndex() const { return nextTutorialSpawnFlag ? nextTutorialSpawnIndex : -1; }
    bool AvoidSpawnTraffic() const;
    /// Counts down to the next scripted spawn.
    void UpdateTutorial(float dt);
    /// The spawn that was due has been made.
    void ResetTutorialTimer();
    /// Makes the trucks due, and is true that once.
    bool CanSpawnTrucks();
    /// True once in each step.
    bool CanSpawnNextObject();
    void AddTutorialCar(engine::Ref<OpponentKinematics> car) { carsList.push_back(car); }
    /// Removes the oldest.
    void RemoveTutorialCar();
    void ResetTutorialCar() { carsList.clear(); }
    bool IsCurrentTutorialCar(engine::Ref<OpponentKinematics> car) const;

    engine::Ref<GameEventBool> activateLeftArrow, activateRightArrow;
    engine::Ref<GameEventBool> activateLeftArrowBlink, activateRightArrowBlink;
    engine::Ref<GameEventBool> activateLTapToContinue;
    engine::Ref<GameEventBool> activateSpecialVehicleText;
    /// For whatever shows the popup: its translated text and title, and its closing.
    engine::Event<std::string> onPopupText, onPopupTitle;
    engine::Event<> onPopupShown, onPopupClosed;
    float unskippablePopupTime = 1;  ///< A frame takes about a third off it.

private:
    static constexpr std::array<float, 3> kSpawnDelaysSeconds{0, 0.5f, 2.5f};

    void CountFreeDriveTap(TutorialActions type);
    void OfferFreeLanes();
    void ResumeFromPopup();
    void FinishStep();
    void BeginScriptedStep(TutorialType step);
    void TakeChosenLane();
    void StopArrowsBlinking();

    bool wasTutorialActive = false;
    bool tutorialActive = false;
    bool locationAndCarChanged = false;
    bool tutorialOnScreen = false;
    bool inRallenty = false;
    bool freezeControls = false;
    bool stopped = false;
    float unskippableTimer = -1;
    int currentTutorialStep = 0;  ///< The popup that is open, or else the next.
    TutorialType currentTutorial = TutorialType::None;
    TutorialType nextTutorial = TutorialType::None;
    TutorialActions currentAction = TutorialActions::None;
    TutorialActions playerAction = TutorialActions::None;  ///< The tap that closed the last popup.
    int playerLaneDelta = 0;
    int inputDxCounter = 0, inputSxCounter = 0;  ///< Right and left taps of the free driving.

    std::vector<engine::Ref<OpponentKinematics>> carsList;  ///< The first is the one that opens the popup.
    bool carAlreadySpawned = false;
    bool nextTutorialSpawnFlag = false;
    int nextTutorialSpawnIndex = 0;
    std::vector<float> nextTutorialTimer;
};
