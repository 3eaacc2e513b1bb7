#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "framework/events/game_event.h"
#include "framework/scenes/scene_field.h"
#include "framework/variables/states.h"

/// What one screen needs loaded.
struct RuntimeSceneSetup {
    static void Describe(engine::TypeBuilder<RuntimeSceneSetup>& type);

    SceneField MainScene;
    std::vector<SceneField> RequiredScenes;
};

class RuntimeSceneSetupData : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<RuntimeSceneSetupData>& type);

    SceneField MainScene() const { return SceneSetup.MainScene; }
    const std::vector<SceneField>& RequiredScenes() const { return SceneSetup.RequiredScenes; }

    RuntimeSceneSetup SceneSetup;
};

/// Stands for the trigger of its name.
class AnimatorTrigger : public engine::Asset {
public:
    operator std::string() const { return Name(); }
};

/// The resource "Scene Setup Loader". It runs the menu state machine, loads the scenes of each state that is entered,
/// and keeps the back stack. A scene that has to go is asked first, so that it can play itself out:
///
///     UnloadSceneRequest -> a GameEventScene -> the scene's SceneHandler -> its ReadyToUnload -> SceneReadyToUnload
///
/// Loads are not queued: leave a state only once its scene has loaded.
class SceneSetupLoader : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<SceneSetupLoader>& type);
    /// Makes the object that runs `MenuFSM`, in the first scene.
    static void CreateDummy();
    static bool IsSceneAlreadyLoaded(int buildIndex);

    void GoTo(engine::Name trigger);
    void GoTo(const AnimatorTrigger& trigger) { GoTo(trigger.Name()); }
    void SetState(engine::Name stateName);

    /// Unloads what the setup does not need, loads its required scenes, then its main scene. Does nothing at all when
    /// that main scene is the one loaded last.
    void LoadSceneAsynchronously(const RuntimeSceneSetupData& setup);
    /// Adds the main scene. It goes with the next setup, or by `UnloadSceneAsynchronously`.
    void LoadPopUpSceneAsynchronously(const RuntimeSceneSetupData& setup);
    /// Adds the main scene and forgets it: it has to unload itself.
    void LoadPopUpSceneAsynchronouslyIgnoreStack(const RuntimeSceneSetupData& setup);
    void UnloadSceneAsynchronously(engine::Ref<engine::Scene> scene);

    void PushState(const engine::StateInfo& state);
    /// Refused at the root, during a load, and until the last step back has arrived.
    void GoBack();
    void ClearHistory() { _stateHistory.clear(); }
    /// Keeps the two oldest entries.
    void ClearHistoryKeepRoot();

    bool IsLoadingScene() const { return _isLoadingScene; }

    engine::Ref<engine::StateMachine> MenuFSM;
    engine::Ref<GameEventScene> SceneReadyToUnload;
    engine::Event<engine::Ref<engine::Scene>> UnloadSceneRequest;

private:
    engine::Task LoadSceneAsynchronouslyFromEmptyStackCoroutine(RuntimeSceneSetup setup);
    engine::Task LoadSceneAsynchronouslyCoroutine(RuntimeSceneSetup setup);
    engine::Task AwaitLeaveToUnload(std::vector<int> sceneIndexes);
    engine::Task LoadScenes(std::vector<int> sceneIndexes);
    engine::Task LoadScene(int sceneIndex, bool addToStack);
    engine::Task UnloadScenes(std::vector<int> sceneIndexes);
    engine::Task UnloadScene(engine::Ref<engine::Scene> scene);
    void Count(engine::Ref<engine::Scene>) { --_counter; }
    void Unlist(int sceneIndex);
    void UnlistVanishedScenes();

    bool _isNavigatingBack = false;
    bool _isLoadingScene = false;
    std::vector<int> _loadedSceneIndexes;  ///< In the order in which their loads finished.
    std::vector<engine::Name> _stateHistory;
    engine::Ref<engine::Animator> _animator;
    int _counter = 0;  ///< Answers still awaited. Any scene's answer counts.
};

/// Makes a state a screen.
class SceneSetupState : public engine::StateBehaviour {
public:
    static void Describe(engine::TypeBuilder<SceneSetupState>& type);

    void OnStateEnter(engine::Animator&, const engine::StateInfo& state) override;

    bool AddToNavigationStack = false;
    engine::Ref<RuntimeSceneSetupData> SceneSetup;
    engine::Ref<::SceneSetupLoader> SceneSetupLoader;
};

/// Makes a state a junction: sets the trigger that stands at the same place as the current state does in `States`.
class RaiseTriggerForStatesOnStateEnter : public engine::StateBehaviour {
public:
    static void Describe(engine::TypeBuilder<RaiseTriggerForStatesOnStateEnter>& type);

    void OnStateEnter(engine::Animator&, const engine::StateInfo&) override;

    engine::Ref<::SceneSetupLoader> SceneSetupLoader;
    engine::Ref<::StateReference> StateReference;
    std::vector<engine::Ref<StateVariable>> States;
    std::vector<engine::Ref<AnimatorTrigger>> Triggers;
};
