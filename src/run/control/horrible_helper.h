#pragma once

#include <vector>

#include "framework/scenes/scene_field.h"
#include "framework/variables/states.h"
#include "framework/variables/variables.h"
#include "run/control/quorvel_environment.h"

class QuorvelGameplay;

/// Moves the game between the menus and a run: loads the chosen place, sets the run up, starts it and ends it. Buttons,
/// menu states and listeners call it; code only asks it which page the player is on.
class HorribleHelper : public engine::Component {
public:
    enum class GameState {
        StartPage,
        IngamePage,
        RewardPage,
        GaragePage,
        RankingsPage,
        InAppPage,
        TruckPage,
        OtherPage
    };

    struct GarageEnvironmentData {
        static void Describe(engine::TypeBuilder<GarageEnvironmentData>& type);

        engine::Ref<StateVariable> State;  ///< The garage state that chooses this place.
        SceneField Scene;
        QuorvelEnvironment::Environments Environment = QuorvelEnvironment::Environments::Europe;
        QuorvelEnvironment::TrafficDirectionConfiguration Config =
            QuorvelEnvironment::TrafficDirectionConfiguration::AllForward;
    };

    static void Describe(engine::TypeBuilder<HorribleHelper>& type);

    /// `InAppPage` is the screen before a run, and `IngamePage` the run.
    static GameState CurrentState();
    static void SetCurrentState(GameState state);

    void OnFirstFrame() override;

    /// Prepares a run in the place that `GarageState` names, loading it if need be; ends with `OnEnvironmentLoaded`.
    void SetupRacingEnvironment();
    /// Starts the prepared run. Content then plays the go sequence.
    void StartRun();
    /// The car has stopped with no time left: offers the save-me, or ends the run.
    void OnPlayerEndedRun();
    void TerminateRun();
    /// Continues the run with ten more seconds.
    void SavePlayer();
    /// Switches a car between being driven and being only shown.
    static void ActivatePlayer(engine::Ref<engine::SceneObject> playerRef, bool activate);

    engine::Task LoadFirstScene();
    engine::Task LoadNewEnvironment(int sceneBuildIndex);

    BoolReference ReadyToShowPreRun;
    engine::Ref<StateReference> GarageState;
    std::vector<GarageEnvironmentData> EnvironmentDataList;
    SceneField FirstLevel;
    engine::Event<> OnRunTerminated;
    engine::Event<> OnEnvironmentLoaded;
    engine::Event<> PreRunReadyToShow;  ///< Only after a load, and before the run is set up.
    engine::Event<> OnRunEnded;
    engine::Event<> OnShowSaveMe;

private:
    /// Loads a place as `currentScene`, and waits until its objects have had their first frame.
    engine::Task LoadCurrentScene(int sceneBuildIndex);
    engine::Ref<engine::SceneObject> CurrentSceneRoot() const;
    void SetUpRun();
    void EnterIngamePage();

    engine::Ref<QuorvelGameplay> gameplayManager;
    engine::Ref<QuorvelEnvironment> environmentManager;
    engine::Ref<engine::Scene> currentScene;
};
