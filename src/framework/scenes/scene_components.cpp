/*
 * Links scenes and menu content to the `SceneSetupLoader` through small components that content
 * wires by the names given in `Describe`. An unload request reaches each `SceneHandler` listening
 * on the channel; the one in the named scene fires `OnUnloadSceneRequest`, and what that starts
 * calls `ReadyToUnload`, which sends the scene back as the answer. `BackButtonLogic` passes steps
 * back to the loader, while `SceneLoader` and `UnloadGameobjectScene` go straight to the engine's
 * scene system.
 */
#include "framework/scenes/scene_components.h"

#include "engine/canvas/controls.h"
#include "engine/input/input.h"
#include "engine/reflection/describe.h"
#include "framework/scenes/scene_setup_loader.h"

ENGINE_ENUM(engine::LoadMode, Single, Additive);
ENGINE_TYPE(SceneHandler);
ENGINE_TYPE(BackButtonLogic);
ENGINE_TYPE(SceneLoader);
ENGINE_TYPE(UnloadGameobjectScene);

void SceneHandler::Describe(engine::TypeBuilder<SceneHandler>& type) {
    type.Field("UnloadSceneRequest", &SceneHandler::UnloadSceneRequest)
        .Field("ReadyToUnloadEvent", &SceneHandler::ReadyToUnloadEvent)
        .Field("OnSceneLoaded", &SceneHandler::OnSceneLoaded)
        .Field("OnUnloadSceneRequest", &SceneHandler::OnUnloadSceneRequest)
        .Method("ReadyToUnload", &SceneHandler::ReadyToUnload);
}

void SceneHandler::OnEnable() {
    if (!UnloadSceneRequest) {
        engine::LogError("{} has no UnloadSceneRequest, so its scene can't be asked to go", Path());
        return;
    }
    // A request may name another scene, so the listener lets through only its own. It is
    // registered under this component, which is how `OnDisable` can take it off again.
    UnloadSceneRequest->OnEventRaised.AddListener(*this, [this](engine::Ref<engine::Scene> scene) {
        if (scene.Get() == &Owner().OwnerScene()) OnUnloadSceneRequest.Invoke();
    });
}

void SceneHandler::ReadyToUnload() {
    if (ReadyToUnloadEvent) {
        ReadyToUnloadEvent->RaiseEvent(Owner().OwnerScene());
    } else {
        engine::LogError("{} has no ReadyToUnloadEvent to answer on", Path());
    }
}

void SceneHandler::OnDisable() {
    if (UnloadSceneRequest) UnloadSceneRequest->OnEventRaised.RemoveListeners(*this);
}

void BackButtonLogic::Describe(engine::TypeBuilder<BackButtonLogic>& type) {
    type.Field("_button", &BackButtonLogic::_button)
        .Field("_sceneSetupLoader", &BackButtonLogic::_sceneSetupLoader)
        .Field("_showBackButton", &BackButtonLogic::_showBackButton)
        .Field("_hideBackButton", &BackButtonLogic::_hideBackButton)
        .Method("Show", &BackButtonLogic::Show)
        .Method("Hide", &BackButtonLogic::Hide)
        .Method("GoBack", &BackButtonLogic::GoBack);
}

void BackButtonLogic::OnFrame() {
    // The key is polled as held, so this asks again on each frame of a press. The loader refuses
    // the repeats until the step back has arrived.
    if (_button && engine::Input().KeyHeld(engine::Key::Escape) && _button->IsInteractable()) GoBack();
}

void BackButtonLogic::GoBack() {
    if (_sceneSetupLoader) _sceneSetupLoader->GoBack();
}

void BackButtonLogic::SetShown(bool shown) {
    if (!_button) return;
    // `OnFrame` tests the same flag, so hiding the button also switches off the back key.
    _button->SetInteractable(shown);
    (shown ? _showBackButton : _hideBackButton).Invoke();
}

void SceneLoader::Describe(engine::TypeBuilder<SceneLoader>& type) {
    type.Field("SceneField", &SceneLoader::SceneField)
        .Field("LoadSceneMode", &SceneLoader::LoadSceneMode)
        .Method("LoadScene", &SceneLoader::LoadScene);
}

void UnloadGameobjectScene::Describe(engine::TypeBuilder<UnloadGameobjectScene>& type) {
    type.Field("BeforeUnloading", &UnloadGameobjectScene::BeforeUnloading)
        .Method("UnloadScene", &UnloadGameobjectScene::UnloadScene);
}

void UnloadGameobjectScene::UnloadScene() {
    // Raised first, so that the listeners are called before the unload is requested.
    BeforeUnloading.Invoke();
    engine::Scenes().Unload(Owner().OwnerScene());
}
