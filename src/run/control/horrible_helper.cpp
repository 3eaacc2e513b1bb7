/*
 * Leads the game into a run and out again, and keeps the page state that its static accessors
 * share. SetupRacingEnvironment picks the environment and loads its scene if need be, SetUpRun
 * readies the gameplay, and StartRun sets it off. When the player is out, OnPlayerEndedRun either
 * offers to continue or ends the run, depending on the save-me flag that QuorvelGameplay holds;
 * SavePlayer resumes play and TerminateRun closes the run. OnFirstFrame must have run before
 * these, as it finds the managers they use.
 */
#include "run/control/horrible_helper.h"

#include "core/objects/manager.h"

#include <algorithm>

#include "core/time/time_manager.h"
#include "data/profile/player_persistent_data.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "progression/economy/quorvel_booster.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "run/control/quorvel_gameplay.h"
#include "services/social/quorvel_ingame_hi_score_check.h"
#include "services/sound/player_sounds.h"
#include "ui/hud/ui_save_me_item.h"
#include "vehicles/player/player_draft.h"
#include "vehicles/player/player_inputs.h"
#include "vehicles/player/player_shadow.h"
#include "vehicles/track/neverending_player.h"

ENGINE_TYPE(HorribleHelper);
ENGINE_ENUM(HorribleHelper::GameState, StartPage, IngamePage, RewardPage, GaragePage, RankingsPage, InAppPage,
            TruckPage, OtherPage);

namespace {

using States = QuorvelGameplay::GameplayStates;

constexpr int kSaveMeSeconds = 10;

// Held apart from the component, so the static accessors work without an instance.
struct CurrentPage {
    HorribleHelper::GameState state = HorribleHelper::GameState::StartPage;
};

template <class... Parts>
void EnableParts(const engine::SceneObject& object, bool enabled) {
    for (const engine::Ref<engine::Component> part :
         {engine::Ref<engine::Component>(object.GetComponent<Parts>())...}) {
        if (part) part->SetEnabled(enabled);
    }
}

void TellCamera(QuorvelGameplay& gameplay, engine::Name message) {
    if (const auto camera = gameplay.MainCamera()) camera->Owner().Send(message);
}

}  // namespace

void HorribleHelper::GarageEnvironmentData::Describe(engine::TypeBuilder<GarageEnvironmentData>& type) {
    type.Field("State", &GarageEnvironmentData::State)
        .Field("Scene", &GarageEnvironmentData::Scene)
        .Field("Environment", &GarageEnvironmentData::Environment)
        .Field("Config", &GarageEnvironmentData::Config);
}

void HorribleHelper::Describe(engine::TypeBuilder<HorribleHelper>& type) {
    type.Field("ReadyToShowPreRun", &HorribleHelper::ReadyToShowPreRun)
        .Field("GarageState", &HorribleHelper::GarageState)
        .Field("EnvironmentDataList", &HorribleHelper::EnvironmentDataList)
        .Field("FirstLevel", &HorribleHelper::FirstLevel)
        .Field("OnRunTerminated", &HorribleHelper::OnRunTerminated)
        .Field("OnEnvironmentLoaded", &HorribleHelper::OnEnvironmentLoaded)
        .Field("PreRunReadyToShow", &HorribleHelper::PreRunReadyToShow)
        .Field("OnRunEnded", &HorribleHelper::OnRunEnded)
        .Field("OnShowSaveMe", &HorribleHelper::OnShowSaveMe)
        .Method("SetupRacingEnvironment", &HorribleHelper::SetupRacingEnvironment)
        .Method("StartRun", &HorribleHelper::StartRun)
        .Method("OnPlayerEndedRun", &HorribleHelper::OnPlayerEndedRun)
        .Method("TerminateRun", &HorribleHelper::TerminateRun)
        .Method("SavePlayer", &HorribleHelper::SavePlayer)
        .Method("ActivatePlayer", [](HorribleHelper&, engine::Ref<engine::SceneObject> car, bool activate) {
            ActivatePlayer(car, activate);
        });
}

HorribleHelper::GameState HorribleHelper::CurrentState() {
    return engine::Shared<CurrentPage>().state;
}

void HorribleHelper::SetCurrentState(GameState state) {
    engine::Shared<CurrentPage>().state = state;
}

void HorribleHelper::OnFirstFrame() {
    const auto managers = FindGameplayManagers();
    gameplayManager = QuorvelGameplay::Instance();
    environmentManager = managers->GetComponent<QuorvelEnvironment>();
    StartTask(LoadFirstScene());
}

engine::Task HorribleHelper::LoadFirstScene() {
    // The first scene is only loaded and handed over, with true as the flag; no run is set up
    // until SetupRacingEnvironment is called.
    co_await LoadCurrentScene(FirstLevel);
    gameplayManager->OnSceneUpdated(CurrentSceneRoot(), true);
}

engine::Task HorribleHelper::LoadCurrentScene(int sceneBuildIndex) {
    const engine::SceneOperation load = engine::Scenes().Load(sceneBuildIndex);
    co_await load;
    currentScene = load.LoadedScene();
    co_await engine::EndOfFrame();
}

engine::Ref<engine::SceneObject> HorribleHelper::CurrentSceneRoot() const {
    const auto roots = currentScene->Roots();
    if (roots.empty()) engine::Fail("the scene {} has no root object", currentScene->Name());
    return roots.front();
}

void HorribleHelper::SetupRacingEnvironment() {
    SetCurrentState(GameState::InAppPage);
    const auto chosen = std::ranges::find(EnvironmentDataList, GarageState->Value, &GarageEnvironmentData::State);
    if (chosen == EnvironmentDataList.end()) {
        engine::LogError("{}: EnvironmentDataList has no entry for the state in {}", Path(), GarageState->Path());
        return;
    }
    // Both are set before the run is set up, because the "OnInitGameplayTime" sent from there
    // makes the missions look up the slot of currentEnvironment.
    environmentManager->currentTrafficDirection = chosen->Config;
    environmentManager->currentEnvironment = chosen->Environment;

    // A scene that is already loaded is reused, and the run is set up within this call; otherwise
    // that happens later, at the end of the task.
    if (engine::Scenes().Find(chosen->Scene.SceneIndex())) {
        ReadyToShowPreRun.Set(true);
        SetUpRun();
    } else {
        StartTask(LoadNewEnvironment(chosen->Scene));
    }
}

engine::Task HorribleHelper::LoadNewEnvironment(int sceneBuildIndex) {
    gameplayManager->ResetEnvironment();
    // Gameplay lets go of the old scene before it is unloaded, and gets the new one before
    // SetUpRun reactivates the player. There is no old scene if nothing has been loaded yet.
    if (currentScene) {
        gameplayManager->ReleaseEnvironment();
        engine::Scenes().Unload(currentScene);
    }
    co_await LoadCurrentScene(sceneBuildIndex);
    ReadyToShowPreRun.Set(true);
    PreRunReadyToShow.Invoke();
    gameplayManager->OnSceneUpdated(CurrentSceneRoot(), false);
    SetUpRun();
}

void HorribleHelper::SetUpRun() {
    gameplayManager->ReactivatePlayer();
    gameplayManager->SetFirstTimeSaveMeShown(false);
    EnterIngamePage();
    // The order settles where the run is left: ReadyToRace is asked for last, and StartRun later
    // moves on to Racing.
    for (const States state : {States::Racing, States::Start, States::ReadyToRace}) gameplayManager->ChangeState(state);
    // EnterIngamePage has set IngamePage, which holds only during the state changes above.
    SetCurrentState(GameState::InAppPage);
    OnEnvironmentLoaded.Invoke();
}

void HorribleHelper::EnterIngamePage() {
    SetCurrentState(GameState::IngamePage);
    // The clock is resumed before the message, as the missions count nothing in OnFrame while it
    // is paused.
    if (TimeManager::Master().IsPaused()) TimeManager::Master().Resume();
    gameplayManager->Owner().Send("OnInitGameplayTime");
}

void HorribleHelper::StartRun() {
    UISaveMeItem::SetIsFirstTimeInSession(true);
    TellCamera(*gameplayManager, "OnSlideshowEvent");
    PlayerPersistentData::Instance()->Save(false);
    // Sends "OnInitGameplayTime" once more after SetUpRun, which for a new run just clears the
    // mission's counter again.
    EnterIngamePage();
    if (const auto boosters = QuorvelBooster::Instance()) boosters->SaveBoosters();
    gameplayManager->ChangeState(States::Racing);
    if (const auto hiScores = QuorvelIngameHiScoreCheck::Instance()) hiScores->OnGameplayStarted();
    gameplayManager->StartGoSequence();
}

void HorribleHelper::OnPlayerEndedRun() {
    TellCamera(*gameplayManager, "OnFinalCameraEvent");
    if (const auto missions = QuorvelSingleRunMissions::Instance()) missions->Owner().Send("OnEndSession");
    // The first end of a run finds the flag clear and makes the offer; the next finds it set and
    // ends the run. SavePlayer clears it, so a continued run gets an offer again.
    if (gameplayManager->FirstTimeSaveMeShown()) {
        OnRunEnded.Invoke();
        return;
    }
    // Set first, as an offer that is accepted at once clears it.
    gameplayManager->SetFirstTimeSaveMeShown(true);
    OnShowSaveMe.Invoke();
}

void HorribleHelper::TerminateRun() {
    gameplayManager->SetFirstTimeSaveMeShown(true);
    OnRunTerminated.Invoke();
}

void HorribleHelper::SavePlayer() {
    // Set before play goes on: with this flag, QuorvelSingleRunMissions::OnInitGameplayTime keeps
    // the counter instead of starting at 0.
    gameplayManager->restartFromSaveMe = true;
    gameplayManager->SetFirstTimeSaveMeShown(false);
    gameplayManager->OnSaveMeTimePressed(kSaveMeSeconds);
}

void HorribleHelper::ActivatePlayer(engine::Ref<engine::SceneObject> playerRef, bool activate) {
    // The tag is how the missions' OnChangePlayerCar finds the car, so in a swap the old one has
    // to be deactivated as well.
    playerRef->SetTag(activate ? engine::Name("Player") : engine::Name("Untagged"));
    EnableParts<engine::BoxCollider, PlayerInputs, NeverendingPlayer, PlayerSounds, PlayerDraft>(*playerRef, activate);

    const auto shadowObject = playerRef->FindChild("PlayerCar/veh_shadow");
    const auto shadow = shadowObject ? shadowObject->GetComponent<PlayerShadow>() : nullptr;
    if (!shadow) return;
    shadow->SetEnabled(activate);
    // Only the height changes, to the shadow's own offset, and on deactivation too.
    const engine::Vec3 position = shadowObject->LocalPosition();
    shadowObject->SetLocalPosition({position.x, shadow->shadowVerticalOffset, position.z});
}
