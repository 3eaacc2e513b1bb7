/*
 * Lets scenes act on a run and the player's profile: pausing the clock, offering the tutorial,
 * keeping the best distance and passing on unlocked vehicles. For the tutorial the order matters:
 * `Offer` comes before the run, `OnFrame` watches for its end, and `Withdraw` closes the run.
 * `holdsPause` and `offered` record what a component has taken on, so that it gives back only
 * that.
 */
#include "app/glue/run_glue.h"

#include "core/time/time_manager.h"
#include "data/profile/player_persistent_data.h"
#include "engine/engine.h"
#include "progression/economy/special_vehicle_stats.h"
#include "progression/economy/unlocking_manager.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/quorvel_tutorial_manager.h"

ENGINE_TYPE(RunPause);
ENGINE_TYPE(FirstPlaceListener);
ENGINE_TYPE(FirstRunTutorial);
ENGINE_TYPE(RunRecord);
ENGINE_TYPE(SpecialVehicleLocks);

void RunPause::Describe(engine::TypeBuilder<RunPause>& type) {
    type.Method("Pause", &RunPause::Pause).Method("Resume", &RunPause::Resume);
}

void RunPause::Pause() {
    // `exchange` returns the old flag, so a second `Pause` adds nothing to the clock's count and
    // one `Resume` is enough to undo both.
    if (!std::exchange(holdsPause, true)) TimeManager::Master().Pause();
}

void RunPause::Resume() {
    if (std::exchange(holdsPause, false)) TimeManager::Master().Resume();
}

void FirstPlaceListener::Describe(engine::TypeBuilder<FirstPlaceListener>& type) {
    type.Field("onReady", &FirstPlaceListener::onReady);
}

void FirstPlaceListener::OnFrame() {
    if (QuorvelGameplay::Instance()->GameState() != QuorvelGameplay::GameplayStates::Offgame) return;
    // Switched off before the event, so that a listener which enables it again has the last word.
    SetEnabled(false);
    onReady.Invoke();
}

void FirstRunTutorial::Describe(engine::TypeBuilder<FirstRunTutorial>& type) {
    type.Method("Offer", &FirstRunTutorial::Offer).Method("Withdraw", &FirstRunTutorial::Withdraw);
}

void FirstRunTutorial::Offer() {
    QuorvelTutorialManager& tutorial = *QuorvelTutorialManager::Instance();
    // A tutorial that is already active stays so, even for a player who has played before.
    offered = tutorial.TutorialActive() || PlayerPersistentData::Instance()->FirstTimePlaying();
    tutorial.SetTutorialActive(offered);
}

void FirstRunTutorial::OnFrame() {
    // Inactive while still `offered` means that the tutorial ended by itself. Only then is the
    // first play saved, so an abandoned tutorial is offered again.
    if (!offered || QuorvelTutorialManager::Instance()->TutorialActive()) return;
    offered = false;
    PlayerPersistentData::Instance()->SaveFirstTimePlayed();
    PlayerPersistentData::Instance()->Save();
}

void FirstRunTutorial::Withdraw() {
    QuorvelTutorialManager& tutorial = *QuorvelTutorialManager::Instance();
    tutorial.CheckTutorialEnded();
    // `offered` is cleared before the tutorial is made inactive below; otherwise `OnFrame` would
    // take the withdrawal for a tutorial seen through and save it.
    if (!std::exchange(offered, false)) return;
    if (tutorial.IsTutorialOnScreen()) tutorial.GoNextStep();
    tutorial.StopTutorial();
    tutorial.SetDeactivatePlayerInputs(false);
    tutorial.SetTutorialActive(false);
}

void RunRecord::Describe(engine::TypeBuilder<RunRecord>& type) {
    type.Field("meters", &RunRecord::meters).Method("Record", &RunRecord::Record);
}

void RunRecord::Record() const {
    PlayerPersistentData::Instance()->SetBestMeters(meters.Value());
    PlayerPersistentData::Instance()->Save();
}

void SpecialVehicleLocks::Describe(engine::TypeBuilder<SpecialVehicleLocks>& type) {
    type.Field("vehicles", &SpecialVehicleLocks::vehicles).Method("Mirror", &SpecialVehicleLocks::Mirror);
}

void SpecialVehicleLocks::Mirror() {
    UnlockingManager& classic = *UnlockingManager::Instance();
    for (const engine::Ref<SpecialVehicleStats>& vehicle : vehicles) {
        const config::CarId id = UnlockingManager::FromTrasformTypeToCarId(static_cast<TruckCargo>(vehicle->Type));
        // The lock is checked first, so calling `Mirror` again buys nothing twice. It works one
        // way: a vehicle still locked in the garage changes nothing in the classic profile.
        if (vehicle->Unlocked() && classic.IsCarLocked(id)) classic.BuySpecialCar(id);
    }
}
