// From the garage to the road.

#include "engine/engine.h"
#include "menus/garage/garage_support.h"
#include "menus/garage/ui_garage_page.h"
#include "menus/popups/ui_new_missions_panel.h"
#include "run/control/horrible_helper.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "run/enemies/quorvel_enemies_manager.h"
#include "services/sound/quorvel_sounds.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_scroller.h"
#include "vehicles/player/player_kinematics.h"

using namespace garage;
using Page = HorribleHelper::GameState;
using Traffic = QuorvelEnvironment::TrafficDirectionConfiguration;

namespace {

// Indexed by tier in StartPlay, so each tier that can be played needs an entry. Tier 1, for
// example, gets ForwardBackward.
constexpr std::array kTrafficOfTier{Traffic::AllForward, Traffic::ForwardBackward, Traffic::AllForward,
                                    Traffic::AvoidCentralLaneForwardBackward};

// The way into a run that passes over the booster page, for first runs and tutorials.
void RaceAtOnce() {
    PlayClick();
    StartRace();
    PlayRunMusic();
}

}  // namespace

void UIGaragePage::ActivatePlayer(ObjectRef playerRef, bool activate) {
    HorribleHelper::ActivatePlayer(playerRef, activate);
    // It would steer a showroom car for a lane of the road.
    playerRef->GetComponent<PlayerKinematics>()->SetEnabled(activate);
}

// The tutorial overrides the lock of a tier, but the shown car must be owned in either case.
bool UIGaragePage::CanPlay() const {
    return RecordOf(ShownCar()).owned && (hud::IsTutorialActive() || !Profile().IsParkingLotLocked(currentSetIndex));
}

void UIGaragePage::Signal_OnPlayRelease(engine::Ref<UIButton> button) {
    // Saved before the checks, so the chosen car is kept even if no run starts.
    Profile().SaveCars();
    missionPanel->SkipNewMissionAnim();
    PlayClick();
    if (!RecordOf(ShownCar()).owned) lastButton = button;
    if (!CanPlay()) return;
    if (hud::IsTutorialActive()) {
        // Must come before StartPlay, which takes car, traffic and environment from the current
        // tier and choice.
        ForceTutorialChoice();
        TakeFuel();  // The tutorial skips the booster shop, which takes it otherwise.
    }
    StartPlay();
}

// The key bypasses the button, so the button's state is tested here. The handler gets an empty
// reference.
void UIGaragePage::OnSpacePressed() {
    if (uiPlayButton->State() != UIButton::StateType::Disabled) Signal_OnPlayRelease({});
}

void UIGaragePage::ForceTutorialChoice() {
    int& firstTierCar = Profile().SelectedGarageCars()[0];
    if (currentSetIndex != 0 || firstTierCar != 0) QuorvelTutorialManager::Instance()->SetLocationAndCarChanged(true);
    // The exchange stores the old choice and sets it to the first car of the first tier in one
    // step. Tier 2 with first-tier car 1 is backed up as {2, 1}, and both become 0. The comparison
    // above needs the old values, so it goes first.
    backupChoice = Choice{std::exchange(currentSetIndex, 0), std::exchange(firstTierCar, 0)};

    engine::SceneObject& slider = Cars_EU_Scroller->Owner();
    backupSliderPosition = slider.LocalPosition();
    slider.SetActive(true);
    slider.SetLocalPosition(engine::Vec3(1));
}

// Everything the run needs is fixed before LoadNewLevel, as LevelLoaded later reads selectedCar
// and baseParkingLotCar and does not ask the garage again.
void UIGaragePage::StartPlay() {
    if (hud::IsTutorialActive()) SelectedIndex() = 0;
    gameplayManager->ReactivatePlayer();
    selectedCar = ShownCar();
    baseParkingLotCar = CarsOf(currentSetIndex).front();
    environmentManager->currentTrafficDirection = kTrafficOfTier[currentSetIndex];
    environmentManager->currentEnvironment = QuorvelGameplay::EnvironmentFromIdx(currentSetIndex);
    gameplayManager->LoadNewLevel(false);
}

void UIGaragePage::LevelLoaded() {
    if (!selectedCar) return engine::LogError("{}: the level has loaded, but no car was chosen", Path());
    gameplayManager->SetFirstTimeSaveMeShown(true);
    // First runs and tutorials go straight to the road. Everyone else gets the booster page with
    // the run already prepared.
    if (Profile().FirstTimePlaying() || hud::IsTutorialActive()) {
        Profile().SaveFirstTimePlayed();
        return StartLasting(StartPlayImmediatly());
    }
    ReadyRun(selectedCar, baseParkingLotCar);
    HorribleHelper::SetCurrentState(Page::InAppPage);
}

engine::Task UIGaragePage::StartPlayImmediatly() {
    // Copied before the wait, so that a later change of the fields does not reach this run.
    const ObjectRef car = selectedCar, baseCar = baseParkingLotCar;
    co_await ScreensAtRest();
    ReadyRun(car, baseCar);
    RaceAtOnce();
}

// Prepares a run without loading a level. The managers may not have been looked up yet, and if no
// car was chosen the first of Cars_EU is taken, so that list must not be empty.
void UIGaragePage::ReadySession() {
    if (const auto sounds = QuorvelSounds::Instance()) sounds->StopSpeech();
    if (!gameplayManager) FindManagers();
    gameplayManager->GetComponent<QuorvelEnemiesManager>()->ResetForRestart();
    ResetStartSequence();
    gameplayManager->ReactivatePlayer();
    if (!selectedCar) selectedCar = gameplayManager->Cars_EU.at(0);
    ReadyRun(selectedCar, baseParkingLotCar);
}

void UIGaragePage::RestartSession() {
    // Read before ReadySession, so the branch below follows the state at the moment of the
    // restart.
    const bool tutorial = hud::IsTutorialActive();
    ReadySession();
    if (tutorial) {
        RaceAtOnce();
    } else {
        HorribleHelper::SetCurrentState(Page::InAppPage);
    }
}

void UIGaragePage::ResetStartSequence() {
    hud::SilenceFlyers("SimpleFlyer");
}
