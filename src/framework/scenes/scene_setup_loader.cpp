/*
 * Runs the menus as a state machine in which entering a state loads that state's scenes.
 * `SceneSetupState` hands its setup to `LoadSceneAsynchronously`, whose coroutine asks surplus
 * scenes for leave, unloads them and loads what is missing. `_loadedSceneIndexes` decides what is
 * surplus and whether there is anything to do, so loads and unloads must keep it current.
 * `_stateHistory` is a separate back stack, filled by `PushState` and replayed by `GoBack`.
 * `CreateDummy` has to come first, since `GoTo`, `SetState` and `GoBack` do nothing without the
 * animator.
 */
#include "framework/scenes/scene_setup_loader.h"

#include "engine/engine.h"
#include "engine/scene/system.h"
#include "framework/scenes/scene_components.h"
#include "framework/startup/task_hosts.h"

ENGINE_TYPE(RuntimeSceneSetupData);
ENGINE_TYPE(AnimatorTrigger);
ENGINE_TYPE(SceneSetupLoader);
ENGINE_TYPE(SceneSetupState);
ENGINE_TYPE(RaiseTriggerForStatesOnStateEnter);
ENGINE_START_UP_HOOK(AfterFirstScene, SceneSetupLoader::CreateDummy);

using engine::Log;
using engine::Overload;
using engine::Ref;
using engine::Scene;
using engine::Scenes;
using engine::Task;

namespace {

void StartOnHost(Task task) {
    CoroutineHelper::Instance()->StartTask(std::move(task));
}

std::vector<int> RequiredIndexes(const RuntimeSceneSetup& setup) {
    return {setup.RequiredScenes.begin(), setup.RequiredScenes.end()};
}

/// The distinct entries of `indexes` that are not in `excluded`.
std::vector<int> Except(const std::vector<int>& indexes, std::vector<int> excluded) {
    std::vector<int> rest;
    for (const int index : indexes) {
        if (std::ranges::count(excluded, index) > 0) continue;
        rest.push_back(index);
        // `excluded` is a copy, and adding each entry taken to it is what drops repeats: {3, 5, 3}
        // without {5} gives {3}.
        excluded.push_back(index);
    }
    return rest;
}

/// Waiting for a scene that can't answer would hang the menus for good.
bool CanAnswer(const Scene& scene) {
    for (const Ref<SceneHandler>& handler : engine::FindComponents<SceneHandler>()) {
        // One handler that can answer is enough. A disabled one, or one that lacks a channel,
        // doesn't count.
        if (handler->CanAnswer() && &handler->Owner().OwnerScene() == &scene) return true;
    }
    Log("#SceneSetupLoader# {} has no active SceneHandler that can answer, and is unloaded without an answer.",
        scene.Name());
    return false;
}

}  // namespace

void ReadContent(const engine::Node& node, engine::Loader& loader, SceneField& field) {
    engine::SceneIndex index;
    engine::Read(node, loader, index);
    field = SceneField(index);
}

void RuntimeSceneSetup::Describe(engine::TypeBuilder<RuntimeSceneSetup>& type) {
    type.Field("MainScene", &RuntimeSceneSetup::MainScene).Field("RequiredScenes", &RuntimeSceneSetup::RequiredScenes);
}

void RuntimeSceneSetupData::Describe(engine::TypeBuilder<RuntimeSceneSetupData>& type) {
    type.Field("SceneSetup", &RuntimeSceneSetupData::SceneSetup);
}

void SceneSetupLoader::Describe(engine::TypeBuilder<SceneSetupLoader>& type) {
    type.Field("MenuFSM", &SceneSetupLoader::MenuFSM)
        .Field("SceneReadyToUnload", &SceneSetupLoader::SceneReadyToUnload)
        .Field("UnloadSceneRequest", &SceneSetupLoader::UnloadSceneRequest)
        .Method("GoTo", Overload<engine::Name>(&SceneSetupLoader::GoTo))
        .Method("GoTo", Overload<const AnimatorTrigger&>(&SceneSetupLoader::GoTo))
        .Method("SetState", &SceneSetupLoader::SetState)
        .Method("LoadSceneAsynchronously", &SceneSetupLoader::LoadSceneAsynchronously)
        .Method("LoadPopUpSceneAsynchronously", &SceneSetupLoader::LoadPopUpSceneAsynchronously)
        .Method("LoadPopUpSceneAsynchronouslyIgnoreStack", &SceneSetupLoader::LoadPopUpSceneAsynchronouslyIgnoreStack)
        .Method("UnloadSceneAsynchronously", &SceneSetupLoader::UnloadSceneAsynchronously)
        // Content can't write a scene, so it names a popup as it did to load it.
        .Method("UnloadSceneAsynchronously",
                [](SceneSetupLoader& self, const RuntimeSceneSetupData& setup) {
                    // `Find` gives an empty reference when the popup isn't loaded, and the method
                    // called here returns at once on that.
                    self.UnloadSceneAsynchronously(Scenes().Find(setup.MainScene()));
                })
        .Method("PushState", &SceneSetupLoader::PushState)
        .Method("GoBack", &SceneSetupLoader::GoBack)
        .Method("ClearHistory", &SceneSetupLoader::ClearHistory)
        .Method("ClearHistoryKeepRoot", &SceneSetupLoader::ClearHistoryKeepRoot);
}

void SceneSetupLoader::CreateDummy() {
    const auto loader = engine::Assets().Resource<SceneSetupLoader>("Scene Setup Loader");
    // With an animator already in place this returns, so a second call makes no second state
    // machine.
    if (!loader || loader->_animator) return;
    loader->_animator = engine::CreateObject("Game State Machine")->AddComponent<engine::Animator>();
    loader->_animator->SetMachine(loader->MenuFSM);
}

bool SceneSetupLoader::IsSceneAlreadyLoaded(int buildIndex) {
    return static_cast<bool>(Scenes().Find(buildIndex));
}

void SceneSetupLoader::GoTo(engine::Name trigger) {
    if (_animator) _animator->SetTrigger(trigger);
}

void SceneSetupLoader::SetState(engine::Name stateName) {
    if (_animator) _animator->Play(stateName);
}

void SceneSetupLoader::LoadSceneAsynchronously(const RuntimeSceneSetupData& setup) {
    // Raised before the coroutine starts, so that `GoBack` is refused from this call on, until the
    // coroutine lowers it.
    _isLoadingScene = true;
    // Scenes can also leave by other routes, such as `UnloadGameobjectScene`. If 4 were still
    // listed last after its scene had gone, a setup with main scene 4 would be taken for loaded
    // and nothing would happen.
    UnlistVanishedScenes();
    // The second coroutine reads the last entry of the list, so it needs at least one. With an
    // empty list there is nothing to unload either.
    StartOnHost(_loadedSceneIndexes.empty() ? LoadSceneAsynchronouslyFromEmptyStackCoroutine(setup.SceneSetup)
                                            : LoadSceneAsynchronouslyCoroutine(setup.SceneSetup));
}

void SceneSetupLoader::LoadPopUpSceneAsynchronously(const RuntimeSceneSetupData& setup) {
    StartOnHost(LoadScene(setup.MainScene(), true));
}

void SceneSetupLoader::LoadPopUpSceneAsynchronouslyIgnoreStack(const RuntimeSceneSetupData& setup) {
    StartOnHost(LoadScene(setup.MainScene(), false));
}

void SceneSetupLoader::UnloadSceneAsynchronously(Ref<Scene> scene) {
    if (!scene) return;
    if (!CanAnswer(*scene)) return StartOnHost(UnloadScene(scene));

    // The listener has to remove itself, but its id is known only once `AddListener` has returned.
    // The shared holder lets the lambda read an id that is filled in after the lambda was made.
    const auto listener = std::make_shared<engine::ListenerId>();
    *listener = SceneReadyToUnload->OnEventRaised.AddListener(*this, [this, listener, scene](Ref<Scene> ready) {
        SceneReadyToUnload->OnEventRaised.RemoveListener(*listener);
        // Once the scene has gone in some other way, this answer is to someone else's request.
        if (scene) StartOnHost(UnloadScene(ready));
    });
    // Sent only once the listener is in place, because a handler may answer within this very call.
    UnloadSceneRequest.Invoke(scene);
}

Task SceneSetupLoader::LoadSceneAsynchronouslyFromEmptyStackCoroutine(RuntimeSceneSetup setup) {
    Log("#SceneSetupLoader# LoadSceneAsynchronouslyFromEmptyStackCoroutine");
    // The required scenes finish first, so that the main scene is listed behind them, where the
    // next setup looks for the current screen.
    co_await LoadScenes(RequiredIndexes(setup));
    StartOnHost(LoadScene(setup.MainScene, true));
    _isLoadingScene = false;
}

// The setup is taken by value, so the coroutine still has it after each suspension.
Task SceneSetupLoader::LoadSceneAsynchronouslyCoroutine(RuntimeSceneSetup setup) {
    Log("#SceneSetupLoader# LoadSceneAsynchronouslyCoroutine");
    if (setup.MainScene != _loadedSceneIndexes.back()) {
        std::vector<int> keep = RequiredIndexes(setup);
        keep.push_back(setup.MainScene);
        // With {1, 2, 7} listed and a setup of main scene 9 that requires 1 and 3, this gives {2,
        // 7}. Once they are unloaded {1} is left, then 3 and 9 are loaded, and the list ends as
        // {1, 3, 9}.
        const std::vector<int> toUnload = Except(_loadedSceneIndexes, keep);

        co_await AwaitLeaveToUnload(toUnload);
        co_await UnloadScenes(toUnload);
        co_await LoadScenes(Except(RequiredIndexes(setup), _loadedSceneIndexes));
        // The main scene may have been kept: with {4, 8} listed, 8 being a popup, a return to 4
        // unloads 8, and `LoadScene` then finds 4 already loaded.
        co_await LoadScene(setup.MainScene, true);
    }
    _isLoadingScene = false;
}

Task SceneSetupLoader::AwaitLeaveToUnload(std::vector<int> sceneIndexes) {
    // The count and the listener are both set up before the first request, because an answer may
    // come back inside `Invoke`.
    _counter = static_cast<int>(sceneIndexes.size());
    auto& answers = SceneReadyToUnload->OnEventRaised;
    // Scenes that were asked and haven't answered yet. A reference in here turns empty when its
    // scene goes, which is what the wait below looks for.
    const auto silent = std::make_shared<std::vector<Ref<Scene>>>();
    const engine::ListenerId counting = answers.AddListener(*this, [this, silent](Ref<Scene> scene) {
        Count(scene);
        // A scene that answered is struck out, so that its going later isn't counted a second time
        // on top of its answer.
        if (scene) std::erase(*silent, scene);
    });

    for (const int index : sceneIndexes) {
        const Ref<Scene> scene = Scenes().Find(index);
        if (scene && CanAnswer(*scene)) {
            // Entered before the request goes out, so that an immediate answer finds it here to
            // strike out.
            silent->push_back(scene);
        } else {
            // No answer will come for a scene that is gone or has no able handler, so it is
            // counted off now. A loaded one still gets the request, but nothing waits for it.
            Count(scene);
        }
        if (scene) UnloadSceneRequest.Invoke(scene);
    }
    // One that unloads itself while still silent will never answer.
    while (_counter > std::count(silent->begin(), silent->end(), Ref<Scene>())) co_await engine::NextFrame();
    // Left on, it would go on lowering `_counter` for answers to later requests.
    answers.RemoveListener(counting);
}

Task SceneSetupLoader::LoadScenes(std::vector<int> sceneIndexes) {
    Log("#LoadSceneBatch# Loading scenes in batch");
    std::vector<engine::SceneOperation> loads;
    for (const int index : sceneIndexes) {
        if (IsSceneAlreadyLoaded(index)) continue;
        Log("#LoadSceneBatch# Loading scene: {}", index);
        loads.push_back(Scenes().Load(index));
        // Listed as each load completes, so the order can differ from that of `sceneIndexes`. The
        // callers await the whole batch before they load the main scene, which keeps that one
        // behind these.
        loads.back().WhenDone([this, index] { _loadedSceneIndexes.push_back(index); });
    }
    // The waiting starts only after every load has been requested, so that the batch need not go
    // one scene at a time.
    for (const engine::SceneOperation& load : loads) co_await load;
}

Task SceneSetupLoader::LoadScene(int sceneIndex, bool addToStack) {
    Log("#LoadScene# Loading scenes individually");
    Log("#LoadScene# Loading scene: {}", sceneIndex);
    // Returning here skips the list as well, so a scene that is already listed isn't entered
    // twice.
    if (IsSceneAlreadyLoaded(sceneIndex)) {
        Log("#LoadScene# Scene already loaded.");
        co_return;
    }
    co_await Scenes().Load(sceneIndex);
    // A scene left off the list never turns up in `toUnload`, so a change of setup passes it over.
    if (addToStack) _loadedSceneIndexes.push_back(sceneIndex);
}

Task SceneSetupLoader::UnloadScenes(std::vector<int> sceneIndexes) {
    Log("#UnloadSceneBatch# Unloading scenes in batch");
    // The indexes come in the order of loading, so this requests the newest first: {2, 7} goes as
    // 7, then 2.
    std::ranges::reverse(sceneIndexes);
    std::vector<engine::SceneOperation> unloads;
    for (const int index : sceneIndexes) {
        Log("#UnloadSceneBatch# Unloading scene: {}", index);
        unloads.push_back(Scenes().Unload(index));
        Unlist(index);
    }
    for (const engine::SceneOperation& unload : unloads) co_await unload;
}

Task SceneSetupLoader::UnloadScene(Ref<Scene> scene) {
    // Read before the unload, because the reference can't be asked for it once the scene has gone.
    const int index = scene->BuildIndex();
    Log("#UnloadScene# Unloading scenes individually");
    Log("#UnloadScene# Unloading scene: {}", scene->Name());
    co_await Scenes().Unload(scene);
    Unlist(index);
}

void SceneSetupLoader::Unlist(int sceneIndex) {
    const auto listed = std::ranges::find(_loadedSceneIndexes, sceneIndex);
    // An index that isn't listed is passed over, as for a popup that was loaded without being
    // listed.
    if (listed != _loadedSceneIndexes.end()) _loadedSceneIndexes.erase(listed);
}

void SceneSetupLoader::UnlistVanishedScenes() {
    std::erase_if(_loadedSceneIndexes, [](int index) {
        if (IsSceneAlreadyLoaded(index)) return false;
        Log("#SceneSetupLoader# {} is no longer loaded, and is dropped from the list.", Scenes().NameOf(index));
        return true;
    });
}

void SceneSetupLoader::PushState(const engine::StateInfo& state) {
    // Stepping back from Shop in {Home, Levels, Shop} leaves {Home, Levels}. When Levels is then
    // entered it matches the top, so it isn't added again, and the step back counts as arrived.
    if (!_stateHistory.empty() && _stateHistory.back() == state.name) {
        _isNavigatingBack = false;
    } else {
        _stateHistory.push_back(state.name);
    }
}

void SceneSetupLoader::GoBack() {
    if (!_animator || _stateHistory.empty() || _isNavigatingBack || _isLoadingScene) return;
    // The current state may not be on the stack, as when its `AddToNavigationStack` is off. With
    // {Home, Levels}, going back from Levels pops it and plays Home, but going back from an
    // unlisted state pops nothing and plays Levels.
    if (_stateHistory.back() == _animator->CurrentState().name) {
        if (_stateHistory.size() == 1) return;
        _stateHistory.pop_back();
    }
    // Raised before `Play`, because `PushState` lowers it on arrival. Raised afterwards, it could
    // stay up and block every later step back.
    _isNavigatingBack = true;
    _animator->Play(_stateHistory.back());
}

void SceneSetupLoader::ClearHistoryKeepRoot() {
    constexpr std::size_t kRootEntries = 2;
    // The size is tested because `resize` would pad a shorter history with empty names.
    if (_stateHistory.size() > kRootEntries) _stateHistory.resize(kRootEntries);
}

void SceneSetupState::Describe(engine::TypeBuilder<SceneSetupState>& type) {
    type.Field("AddToNavigationStack", &SceneSetupState::AddToNavigationStack)
        .Field("SceneSetup", &SceneSetupState::SceneSetup)
        .Field("SceneSetupLoader", &SceneSetupState::SceneSetupLoader);
}

void SceneSetupState::OnStateEnter(engine::Animator&, const engine::StateInfo& state) {
    if (!SceneSetupLoader || !SceneSetup) return;
    SceneSetupLoader->LoadSceneAsynchronously(*SceneSetup);
    // A state with the flag off still loads its scenes but never becomes a place that `GoBack`
    // returns to.
    if (AddToNavigationStack) SceneSetupLoader->PushState(state);
}

void RaiseTriggerForStatesOnStateEnter::Describe(engine::TypeBuilder<RaiseTriggerForStatesOnStateEnter>& type) {
    type.Field("SceneSetupLoader", &RaiseTriggerForStatesOnStateEnter::SceneSetupLoader)
        .Field("StateReference", &RaiseTriggerForStatesOnStateEnter::StateReference)
        .Field("States", &RaiseTriggerForStatesOnStateEnter::States)
        .Field("Triggers", &RaiseTriggerForStatesOnStateEnter::Triggers);
}

void RaiseTriggerForStatesOnStateEnter::OnStateEnter(engine::Animator&, const engine::StateInfo&) {
    if (!SceneSetupLoader) return;
    // The two lists are read in pairs up to the end of the shorter, so an entry without a partner
    // is ignored. The first match wins, and without a match no trigger is set.
    for (std::size_t i = 0; i < std::min(States.size(), Triggers.size()); ++i) {
        if (States[i] == StateReference->Value) return SceneSetupLoader->GoTo(*Triggers[i]);
    }
}
