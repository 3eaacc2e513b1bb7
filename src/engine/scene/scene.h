#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/event.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/task.h"

namespace engine {

class Node;

/// A field that holds a scene's build index, for which content writes the scene's name.
struct SceneIndex {
    int value = -1;

    operator int() const { return value; }
};

/// A loaded scene. A `Ref<Scene>` is empty once it is unloaded.
class Scene final : public Object {
public:
    std::string Path() const override { return name; }
    const std::string& Name() const { return name; }
    /// -1 for a scene that has no file.
    int BuildIndex() const { return buildIndex; }
    /// In order, inactive ones too.
    std::vector<Ref<SceneObject>> Roots() const;
    /// Takes a root of another scene.
    void Adopt(SceneObject& root);

private:
    friend class SceneObject;
    friend class World;

    std::string name;
    int buildIndex = -1;
    int order = 0;  ///< Its place among the scenes in hierarchy order.
    bool holdsTemplates = false;
    std::vector<std::unique_ptr<SceneObject>> roots;
};

enum class LoadMode {
    Single,  ///< Unloads every other scene first.
    Additive,
};

/// A load or an unload under way. A task can await it.
class SceneOperation {
public:
    /// One that is done already.
    SceneOperation() = default;

    /// Also true after a failure, which is logged.
    bool IsDone() const { return !state || state->done; }
    Ref<Scene> LoadedScene() const { return state ? state->scene : nullptr; }
    /// Runs at once if it is done already.
    void WhenDone(std::function<void()> handler) const;
    Wait operator co_await() const;

private:
    friend class SceneManager;

    struct State {
        bool done = false;
        Ref<Scene> scene;
        Event<> handlers;
    };

    std::shared_ptr<State> state;
};

/// A scene is a file under content/scenes, named by its stem. Build indexes count the files in the order of their
/// paths. Loads and unloads finish as the next frame begins, in the order asked, at any time scale.
class SceneManager {
public:
    int BuildCount() const;
    /// -1 for an unknown name.
    int BuildIndexOf(std::string_view name) const;
    /// Empty for an unknown index.
    std::string NameOf(int buildIndex) const;

    /// Loading a scene that is loaded already gives a second copy.
    SceneOperation Load(std::string_view name, LoadMode mode = LoadMode::Additive);
    SceneOperation Load(int buildIndex, LoadMode mode = LoadMode::Additive);
    /// Each does nothing for a scene that is not loaded when its turn comes.
    SceneOperation Unload(Ref<Scene> scene);
    SceneOperation Unload(std::string_view name);
    SceneOperation Unload(int buildIndex);
    bool IsBusy() const { return !pending.empty(); }

    /// Both throw a `ContentError` for faulty content, and then nothing of the scene is left.
    Ref<Scene> LoadNow(std::string_view name);
    Ref<Scene> LoadNow(const Node& objects, std::string name);

    /// In the order of loading.
    std::vector<Ref<Scene>> Loaded() const;
    Ref<Scene> Find(std::string_view name) const;
    Ref<Scene> Find(int buildIndex) const;
    /// Where new root objects go: the first scene loaded, unless set.
    Ref<Scene> Active() const;
    void SetActive(Ref<Scene> scene);

    /// After the scene's creation and enable callbacks, before its first-frame callbacks.
    Event<Ref<Scene>> sceneLoaded;
    /// With the scene's name.
    Event<std::string> sceneUnloaded;

    /// For the application.
    void FinishPending();

private:
    struct Pending {
        std::function<Ref<Scene>()> work;
        std::shared_ptr<SceneOperation::State> state;
    };

    SceneOperation Queue(std::function<Ref<Scene>()> work);
    void UnloadNow(Ref<Scene> scene);

    std::deque<Pending> pending;
};

SceneManager& Scenes();

}  // namespace engine
