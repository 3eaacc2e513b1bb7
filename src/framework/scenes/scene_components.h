#pragma once

#include "engine/scene/scene.h"
#include "framework/events/game_event.h"
#include "framework/scenes/scene_field.h"

namespace engine {
class Button;
}
class SceneSetupLoader;

/// Speaks for its scene to the `SceneSetupLoader`. Whatever `OnUnloadSceneRequest` starts must end by calling
/// `ReadyToUnload`, exactly once and at any time scale.
class SceneHandler : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SceneHandler>& type);

    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override { OnSceneLoaded.Invoke(); }
    void ReadyToUnload();
    /// Whether it is running and has both channels, without which the loader would wait for it in vain.
    bool CanAnswer() const { return IsActiveAndEnabled() && UnloadSceneRequest && ReadyToUnloadEvent; }

    engine::Ref<GameEventScene> UnloadSceneRequest;
    engine::Ref<GameEventScene> ReadyToUnloadEvent;  ///< The loader's `SceneReadyToUnload`.
    engine::Event<> OnSceneLoaded;
    engine::Event<> OnUnloadSceneRequest;
};

/// Steps back through the menus while the back key is held and its button is interactable.
class BackButtonLogic : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BackButtonLogic>& type);

    void OnFrame() override;
    void Show() { SetShown(true); }
    void Hide() { SetShown(false); }
    void GoBack();

private:
    void SetShown(bool shown);

    engine::Ref<engine::Button> _button;
    engine::Ref<SceneSetupLoader> _sceneSetupLoader;
    engine::Event<> _showBackButton, _hideBackButton;
};

/// Loads a scene behind the loader's back. Single mode ends the menu state machine along with the first scene.
class SceneLoader : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SceneLoader>& type);

    void LoadScene() { engine::Scenes().Load(SceneField, LoadSceneMode); }

    ::SceneField SceneField;
    engine::LoadMode LoadSceneMode = engine::LoadMode::Single;
};

/// Unloads its own scene behind the loader's back.
class UnloadGameobjectScene : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UnloadGameobjectScene>& type);

    void UnloadScene();

    engine::Event<> BeforeUnloading;
};
