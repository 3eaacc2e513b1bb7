/*
 * Leads the player through a fixed series of popups, each tied to scripted traffic. Taps arrive in
 * OnInputProcessed, which counts them during free driving and later uses them to close the open
 * popup; GoNextStep then lets time run again and FinishStep chooses what follows. Three values
 * track the progress: currentTutorialStep indexes the popup table, currentTutorial is the step of
 * the popup opened last, and nextTutorial tells the spawning code which traffic to prepare.
 * Initialize has to run before each pass, because the spawn delays and tap counts are used up
 * along the way. The spawn countdown runs beside the popups, through UpdateTutorial and
 * ResetTutorialTimer.
 */
#include "run/control/quorvel_tutorial_manager.h"

#include "core/time/interpolated_time_effects.h"
#include "core/time/time_manager.h"
#include "data/config/quorvel_data_loader.h"
#include "data/profile/encrypted_player_prefs.h"
#include "engine/engine.h"
#include "run/control/control_support.h"
#include "run/control/horrible_helper.h"
#include "run/control/quorvel_gameplay.h"
#include "run/spawning/opponent_kinematics.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "vehicles/player/player_kinematics.h"

ENGINE_TYPE(QuorvelTutorialManager);
ENGINE_ENUM(QuorvelTutorialManager::TutorialType, None, FreeDrive, AvoidFirstCar, SingleSlipstream, Turbo, Trucks, End);
ENGINE_ENUM(QuorvelTutorialManager::TutorialActions, None, TapEverywhere, TapRight, TapLeft);

using run_control::Raise;

namespace {

using Step = QuorvelTutorialManager::TutorialType;
using Tap = QuorvelTutorialManager::TutorialActions;

constexpr const char* kActiveKey = "tut_act";
constexpr int kFreeDriveTapsEachWay = 4;
/// By frames, as the game's clock stands still under a popup.
constexpr float kSkipDelayPerFrame = 0.33f;

constexpr float kSlowDownSeconds = 0.75f, kSlowestSpeed = 0.05f;
constexpr float kSpeedUpSeconds = 0.25f, kSpeedUpFrom = 0.2f;
constexpr float kLocationChangeSeconds = 0.1f;
constexpr float kReadyGoSeconds = 0.5f;

// The tap in closedBy is a starting value: for the slipstream step, OfferFreeLanes replaces it
// once the car's lane is known.
struct Popup {
    Step step;
    Tap closedBy;
    const char* textKey;
    const char* titleKey;
};

// The order here is the order of play. An index is one less than the step's enum value, as free
// driving has no popup: index 0 is AvoidFirstCar, whose value is 1.
constexpr std::array<Popup, 5> kPopups{{
    {Step::AvoidFirstCar, Tap::TapEverywhere, "popup_tutorial_beginningright", "popup_tutorial_subtitle1"},
    {Step::SingleSlipstream, Tap::TapRight, "popup_tutorial_beginningleft", "popup_tutorial_subtitle2"},
    {Step::Turbo, Tap::TapEverywhere, "popup_tutorial_bolts", "popup_tutorial_subtitle3"},
    {Step::Trucks, Tap::TapEverywhere, "popup_tutorial_specialvehicles", "popup_tutorial_subtitle4"},
    {Step::End, Tap::TapEverywhere, "popup_tutorial_end", "popup_tutorial_subtitle5"},
}};

// Gives null for an index outside 0 to 4, which callers take to mean that there is nothing to
// show.
const Popup* PopupAt(int index) {
    return index >= 0 && index < std::ssize(kPopups) ? &kPopups[static_cast<std::size_t>(index)] : nullptr;
}

struct Traffic {
    float startDistance;
    int cars;
    float gap;
};

constexpr Traffic kFreeDriveTraffic{-150, 8, 20};
constexpr Traffic kTrucksStepTraffic{100, 2, 20};

// These are looked up at each use: the car is replaced at every swap.

QuorvelSpawnManager& SpawnManager() {
    return *QuorvelGameplay::Instance()->GetComponent<QuorvelSpawnManager>();
}

PlayerKinematics& Car() {
    return *QuorvelGameplay::Instance()->PlayerKinematics();
}

void Spawn(const Traffic& traffic) {
    SpawnManager().SpawnTrafficRandomly(traffic.startDistance, traffic.cars, traffic.gap);
}

}  // namespace

void QuorvelTutorialManager::Describe(engine::TypeBuilder<QuorvelTutorialManager>& type) {
    using Self = QuorvelTutorialManager;
    type.Field("activateLeftArrow", &Self::activateLeftArrow)
        .Field("activateRightArrow", &Self::activateRightArrow)
        .Field("activateLeftArrowBlink", &Self::activateLeftArrowBlink)
        .Field("activateRightArrowBlink", &Self::activateRightArrowBlink)
        .Field("activateLTapToContinue", &Self::activateLTapToContinue)
        .Field("activateSpecialVehicleText", &Self::activateSpecialVehicleText)
        .Field("onPopupText", &Self::onPopupText)
        .Field("onPopupTitle", &Self::onPopupTitle)
        .Field("onPopupShown", &Self::onPopupShown)
        .Field("onPopupClosed", &Self::onPopupClosed)
        .Field("unskippablePopupTime", &Self::unskippablePopupTime)
        .Field("tutorialActive", &Self::tutorialActive)
        .Method("SetTutorialActive", &Self::SetTutorialActive)
        .Method("Initialize", &Self::Initialize)
        .Method("InitializeIfActive", &Self::InitializeIfActive)
        .Method("ShowPopup", &Self::ShowPopup)
        .Method("ShowTutorial", &Self::ShowTutorial)
        .Method("EndTutorial", &Self::EndTutorial)
        .Method("OnInputProcessed", &Self::OnInputProcessed)
        .Method("StopTutorial", &Self::StopTutorial)
        .Method("ResetTutorial", &Self::ResetTutorial)
        .Method("StopRallenty", &Self::StopRallenty)
        .Method("ActivateIngameArrows", &Self::ActivateIngameArrows)
        .Method("StartReadyGoSequenceDelayed", &Self::StartReadyGoSequenceDelayed)
        .Method("Load", &Self::Load)
        .Method("Save", &Self::Save);
}

bool QuorvelTutorialManager::TutorialActiveAndIngame() const {
    return tutorialActive && HorribleHelper::CurrentState() == HorribleHelper::GameState::IngamePage;
}

void QuorvelTutorialManager::Load() {
    // A profile without the key reads as 0, which leaves the tutorial off.
    tutorialActive = EncryptedPlayerPrefs::GetInt(kActiveKey, 0) == 1;
}

void QuorvelTutorialManager::Save() {
    EncryptedPlayerPrefs::SetInt(kActiveKey, tutorialActive ? 1 : 0);
}

void QuorvelTutorialManager::InitializeIfActive() {
    if (tutorialActive) Initialize();
}

// Resets the progress of an earlier pass, then puts the free-drive traffic on the road.
void QuorvelTutorialManager::Initialize() {
    // A negative timer means that no popup is holding taps back.
    unskippableTimer = -1;
    freezeControls = carAlreadySpawned = stopped = false;
    // Makes the spawn at index 0 due at once. UpdateTutorial would never raise the flag for it,
    // since it passes over a delay that is already 0.
    nextTutorialSpawnFlag = true;
    nextTutorialSpawnIndex = 0;
    // UpdateTutorial counts these entries down in place, so a new pass needs a fresh copy.
    nextTutorialTimer.assign(kSpawnDelaysSeconds.begin(), kSpawnDelaysSeconds.end());
    currentTutorialStep = 0;
    currentTutorial = Step::FreeDrive;
    nextTutorial = Step::AvoidFirstCar;
    currentAction = Tap::None;
    inputDxCounter = inputSxCounter = playerLaneDelta = 0;
    ResetTutorialCar();
    ActivateIngameArrows(true);
    Spawn(kFreeDriveTraffic);
    // After a change of location or car the arrows go off again, and the task clears the flag a
    // moment later.
    if (locationAndCarChanged) {
        ActivateIngameArrows(false);
        StartTask(InitialTutorialPopupDelayed());
    }
}

engine::Task QuorvelTutorialManager::InitialTutorialPopupDelayed() {
    co_await engine::Seconds(kLocationChangeSeconds);
    locationAndCarChanged = false;
}

engine::Task QuorvelTutorialManager::StartReadyGoSequenceDelayed() {
    co_await engine::Seconds(kReadyGoSeconds);
}

// Between popups currentAction is None, so taps do nothing. While a popup is open, a tap counts if
// any tap will do or if it is the one asked for, and if the popup has been up long enough. Opening
// the first popup moves currentTutorial away from FreeDrive, which ends the counting.
void QuorvelTutorialManager::OnInputProcessed(Tap type) {
    if (!tutorialActive) return;
    if (currentTutorial == Step::FreeDrive) {
        CountFreeDriveTap(type);
    } else if (currentAction != Tap::None && (currentAction == Tap::TapEverywhere || currentAction == type) &&
               CanBeSkipped()) {
        // Must be stored before GoNextStep, because TakeChosenLane reads it on the way.
        playerAction = type;
        GoNextStep();
    }
}

// Both directions have to reach the limit, so the smaller count decides: four left taps and two
// right ones still leave two right taps to go. Anything other than TapLeft counts as right.
void QuorvelTutorialManager::CountFreeDriveTap(Tap type) {
    ++(type == Tap::TapLeft ? inputSxCounter : inputDxCounter);
    if (std::min(inputSxCounter, inputDxCounter) >= kFreeDriveTapsEachWay) ShowTutorial();
}

void QuorvelTutorialManager::ShowTutorial() {
    stopped = false;
    ShowPopup();
}

void QuorvelTutorialManager::ShowPopup() {
    // Starts the time during which taps are ignored; UpdateSkippableTutorialTimer counts it down.
    unskippableTimer = unskippablePopupTime;
    const Popup* popup = PopupAt(currentTutorialStep);
    if (!popup) return;

    currentTutorial = popup->step;
    currentAction = popup->closedBy;
    // The slipstream popup is the one that asks for a side, so its arrows are left for
    // OfferFreeLanes to set.
    if (popup->closedBy == Tap::TapEverywhere) ActivateIngameArrows(false);
    if (popup->step == Step::End) Raise(activateSpecialVehicleText, false);
    const auto texts = QuorvelDataLoader::Instance();
    ShowTutorialPopup(texts->GetLocaleString(popup->textKey), texts->GetLocaleString(popup->titleKey));
    if (popup->step == Step::Trucks) Spawn(kTrucksStepTraffic);
}

void QuorvelTutorialManager::ShowTutorialPopup(const std::string& text, const std::string& titleText) {
    // Closing releases one pause, so a popup that opens over another must not take a second.
    const bool alreadyPaused = tutorialOnScreen && inRallenty;
    wasTutorialActive = tutorialActive = tutorialOnScreen = true;
    if (TUTORIAL_WITH_SLOWMOTION && !alreadyPaused) {
        inRallenty = true;
        InterpolatedTimeEffects::Instance()->AddInterpEffect(kSlowDownSeconds, 1, kSlowestSpeed);
        TimeManager::Master().Pause();
    }
    // The texts go out before onPopupShown, so listeners have both by the time the popup is
    // announced.
    onPopupTitle.Invoke(titleText);
    onPopupText.Invoke(text);
    onPopupShown.Invoke();
}

// The part after the second check runs once per popup, on the call that takes the timer below
// zero. From the default of 1 the timer goes to 0.67, 0.34, 0.01 and then -0.32, so the fourth
// call unlocks the popup. Outside the in-game page the timer stands still.
void QuorvelTutorialManager::UpdateSkippableTutorialTimer() {
    if (CanBeSkipped() || !TutorialActiveAndIngame()) return;
    unskippableTimer -= kSkipDelayPerFrame;
    const Popup* popup = PopupAt(currentTutorialStep);
    if (!CanBeSkipped() || !popup) return;

    if (popup->step == Step::SingleSlipstream) {
        OfferFreeLanes();
    } else {
        Raise(activateLTapToContinue, true);
    }
}

// Lanes count from 0 on the left. With three lanes, a car in lane 0 may go only right, one in lane
// 2 only left, and one in lane 1 either way. The arrows and the accepted tap are set from the same
// test, so they agree.
void QuorvelTutorialManager::OfferFreeLanes() {
    const int lane = Car().CurrentLane();
    const bool roomOnLeft = lane > 0;
    const bool roomOnRight = lane + 1 < std::ssize(QuorvelEnvironment::lanes);
    Raise(activateLeftArrow, roomOnLeft);
    Raise(activateRightArrow, roomOnRight);
    currentAction = !roomOnLeft ? Tap::TapRight : !roomOnRight ? Tap::TapLeft : Tap::TapEverywhere;
}

void QuorvelTutorialManager::GoNextStep() {
    if (TUTORIAL_WITH_SLOWMOTION) ResumeFromPopup();
    // Further taps are ignored from here until the next popup opens.
    currentAction = Tap::None;
    // Clearing carAlreadySpawned lets CanSpawnNextObject answer true once more for the coming
    // step.
    carAlreadySpawned = tutorialOnScreen = false;
    // Has to come before FinishStep, which sets the index back to 0 after the last popup; the
    // other way round, the next pass would begin at index 1.
    ++currentTutorialStep;
    Raise(activateLTapToContinue, false);
    onPopupClosed.Invoke();
    FinishStep();
}

// The slow-down is removed before the speed-up is added, since StopRallenty clears every time
// effect and would take the new one with it. The pause is released only if one is held.
void QuorvelTutorialManager::ResumeFromPopup() {
    StopRallenty();
    if (TimeManager::Master().IsPaused()) TimeManager::Master().Resume();
    InterpolatedTimeEffects::Instance()->AddInterpEffect(kSpeedUpSeconds, kSpeedUpFrom, 1);
}

// Removes all interpolated time effects, including any that were not started here.
void QuorvelTutorialManager::StopRallenty() {
    if (!TUTORIAL_WITH_SLOWMOTION) return;
    inRallenty = false;
    if (const auto effects = InterpolatedTimeEffects::Instance()) effects->RemoveAllInterpEffects();
}

// Chooses by the step whose popup has just closed, not by currentTutorialStep, which already
// points at the next one.
void QuorvelTutorialManager::FinishStep() {
    switch (currentTutorial) {
        case Step::AvoidFirstCar: BeginScriptedStep(Step::SingleSlipstream); break;
        case Step::SingleSlipstream:
            ResetTutorialCar();
            TakeChosenLane();
            BeginScriptedStep(Step::Turbo);
            break;
        case Step::Turbo:
            // From now on CanSpawnTrucks can succeed, which the turbo asks for near its end. The
            // controls stay frozen until the turbo starts and frees them.
            nextTutorial = Step::Trucks;
            StopArrowsBlinking();
            break;
        case Step::Trucks:
            ResetTutorialCar();
            nextTutorial = Step::None;
            ActivateIngameArrows(true);
            break;
        case Step::End:
            nextTutorial = Step::None;
            ActivateIngameArrows(true);
            Raise(activateSpecialVehicleText, true);
            // Switches the tutorial off in memory; the stored profile changes when Save is called.
            if (tutorialActive) {
                currentTutorialStep = 0;
                tutorialActive = freezeControls = false;
            }
            break;
        default: break;
    }
}

// The new step and the frozen controls are set before the message goes out, so a receiver that
// asks the tutorial already sees them.
void QuorvelTutorialManager::BeginScriptedStep(Step step) {
    nextTutorial = step;
    ActivateIngameArrows(false);
    freezeControls = true;
    SpawnManager().Owner().Send("OnTutorialChange", step);
}

// Forces the car one lane over as the tap asked, and keeps the same direction as -1 or 1 for the
// spawning code. Any tap but TapLeft means right.
void QuorvelTutorialManager::TakeChosenLane() {
    if (playerAction == Tap::TapLeft) {
        playerLaneDelta = -1;
        Car().SetForceOneLaneSx(true);
    } else {
        playerLaneDelta = 1;
        Car().SetForceOneLaneDx(true);
    }
}

void QuorvelTutorialManager::StopTutorial() {
    stopped = true;
    currentAction = Tap::None;
    carAlreadySpawned = false;
    currentTutorialStep = 0;
    StopArrowsBlinking();
    // The close event is raised only if a popup was open, and at most once for it.
    if (std::exchange(tutorialOnScreen, false)) onPopupClosed.Invoke();
}

void QuorvelTutorialManager::ActivateIngameArrows(bool value) {
    Raise(activateLeftArrow, value);
    Raise(activateRightArrow, value);
}

void QuorvelTutorialManager::StopArrowsBlinking() {
    Raise(activateRightArrowBlink, false);
    Raise(activateLeftArrowBlink, false);
}

bool QuorvelTutorialManager::AvoidSpawnTraffic() const {
    return tutorialActive && (nextTutorial == Step::SingleSlipstream || nextTutorial == Step::Turbo);
}

// Counts down the current entry alone. An entry at or below zero is finished and returns early, so
// its flag is not raised again after the spawn has been made. Once every entry is used, nothing
// more comes due by time.
void QuorvelTutorialManager::UpdateTutorial(float dt) {
    if (nextTutorialSpawnIndex >= std::ssize(nextTutorialTimer)) return;
    float& delay = nextTutorialTimer[static_cast<std::size_t>(nextTutorialSpawnIndex)];
    if (delay <= 0) return;
    delay -= dt;
    if (delay <= 0) nextTutorialSpawnFlag = true;
}

// Starts the wait for the next entry: after the first spawn the second is due 0.5 seconds later,
// and the third 2.5 seconds after the second has been made.
void QuorvelTutorialManager::ResetTutorialTimer() {
    nextTutorialSpawnFlag = false;
    ++nextTutorialSpawnIndex;
}

bool QuorvelTutorialManager::CanSpawnTrucks() {
    // The exchange comes last, so asking during another step leaves the flag untouched. In the
    // trucks step the first call raises it and returns true; later calls return false until
    // ResetTutorialTimer lowers it.
    return tutorialActive && nextTutorial == Step::Trucks && !std::exchange(nextTutorialSpawnFlag, true);
}

bool QuorvelTutorialManager::CanSpawnNextObject() {
    return !std::exchange(carAlreadySpawned, true);
}

void QuorvelTutorialManager::RemoveTutorialCar() {
    // Erasing from an empty vector is undefined, hence the check.
    if (!carsList.empty()) carsList.erase(carsList.begin());
}

bool QuorvelTutorialManager::IsCurrentTutorialCar(engine::Ref<OpponentKinematics> car) const {
    return !carsList.empty() && carsList.front() == car;
}
