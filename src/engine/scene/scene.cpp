/*
 * Finds scene files by name or build index, opens and closes scenes through the shared World, and
 * queues the loads and unloads that are to happen later. Load and Unload only store work with a
 * shared state; FinishPending runs it in order, marks the state done and calls the waiting
 * handlers. LoadNow works at once, and both routes to a new scene end in OpenScene.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/assets/asset_library.h"
#include "engine/assets/scene_builder.h"
#include "engine/scene/shared.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

/// The scene files by build index.
struct SceneCatalogue {
    SceneCatalogue() : files(Assets().ListFiles("scenes", ".yaml")) {
        for (const std::string& file : files) {
            const std::string name = std::filesystem::path(file).stem();
            // Scenes are looked up by stem, so a second file with the same stem could not be
            // reached by name. The two lists stay parallel: one build index serves both.
            if (std::ranges::count(names, name)) Fail("{}: there is another scene named {}", file, name);
            names.push_back(name);
        }
    }

    std::vector<std::string> files, names;
};

Ref<Scene> OpenScene(const Node& objects, std::string name, int buildIndex) {
    // If the build throws, the scene is neither opened nor announced.
    Scene& scene = Shared<SceneBuilder>().BuildScene(objects, std::move(name), buildIndex);
    Shared<World>().Open(scene);
    Scenes().sceneLoaded.Invoke(scene);
    return scene;
}

}  // namespace

std::vector<Ref<SceneObject>> Scene::Roots() const {
    std::vector<Ref<SceneObject>> list;
    for (const auto& root : roots) list.emplace_back(*root);
    return list;
}

void Scene::Adopt(SceneObject& root) {
    if (root.Parent()) Fail("{} is no root", root.Path());
    if (root.IsDestroyed() || &root.OwnerScene() == this) return;
    Shared<World>().Move(root, nullptr, *this, static_cast<int>(roots.size()));
}

void SceneOperation::WhenDone(std::function<void()> handler) const {
    // A default operation has no state and counts as done, so state is never null in the other
    // branch.
    if (IsDone()) {
        handler();
    } else {
        state->handlers.AddListener(std::move(handler));
    }
}

Wait SceneOperation::operator co_await() const {
    // The pointer aims at the done flag but shares ownership of the whole State, so the flag
    // outlives the operation that was awaited.
    return Wait(state ? std::shared_ptr<const bool>(state, &state->done) : nullptr);
}

int SceneManager::BuildCount() const {
    return static_cast<int>(Shared<SceneCatalogue>().names.size());
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    const std::vector<std::string>& names = Shared<SceneCatalogue>().names;
    const auto found = std::ranges::find(names, name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

std::string SceneManager::NameOf(int buildIndex) const {
    return buildIndex >= 0 && buildIndex < BuildCount() ? Shared<SceneCatalogue>().names[buildIndex] : "";
}

SceneOperation SceneManager::Load(std::string_view name, LoadMode mode) {
    return Queue([this, name = std::string(name), mode] {
        // The name is checked before anything is unloaded: a misspelled one fails in LoadNow with
        // the current scenes still open.
        if (mode == LoadMode::Single && BuildIndexOf(name) >= 0) {
            for (const Ref<Scene>& scene : Loaded()) UnloadNow(scene);
        }
        return LoadNow(name);
    });
}

SceneOperation SceneManager::Load(int buildIndex, LoadMode mode) {
    const std::string name = NameOf(buildIndex);
    // An unknown index such as 99 becomes the name "#99", so the failure comes when the work runs
    // and its message shows the index.
    return Load(name.empty() ? fmt::format("#{}", buildIndex) : name, mode);
}

SceneOperation SceneManager::Unload(Ref<Scene> scene) {
    return Queue([this, scene] {
        UnloadNow(scene);
        return nullptr;
    });
}

SceneOperation SceneManager::Unload(std::string_view name) {
    return Queue([this, name = std::string(name)] {
        UnloadNow(Find(name));
        return nullptr;
    });
}

SceneOperation SceneManager::Unload(int buildIndex) {
    return Unload(NameOf(buildIndex));
}

Ref<Scene> SceneManager::LoadNow(std::string_view name) {
    const int buildIndex = BuildIndexOf(name);
    if (buildIndex < 0) Fail("there is no scene '{}' in the content", name);
    return OpenScene(Assets().Document(Shared<SceneCatalogue>().files[buildIndex]), std::string(name), buildIndex);
}

Ref<Scene> SceneManager::LoadNow(const Node& objects, std::string name) {
    return OpenScene(objects, std::move(name), -1);
}

void SceneManager::UnloadNow(Ref<Scene> scene) {
    World& world = Shared<World>();
    if (!scene || scene == &world.PersistentScene() || scene == &world.TemplateScene()) return;
    // Copied, because Name returns a reference into the scene that Close is about to take away.
    const std::string name = scene->Name();
    world.Close(*scene);
    sceneUnloaded.Invoke(name);
}

std::vector<Ref<Scene>> SceneManager::Loaded() const {
    return Shared<World>().OpenScenes();
}

Ref<Scene> SceneManager::Find(std::string_view name) const {
    for (const Ref<Scene>& scene : Loaded()) {
        if (scene->Name() == name) return scene;
    }
    return nullptr;
}

Ref<Scene> SceneManager::Find(int buildIndex) const {
    return Find(NameOf(buildIndex));
}

Ref<Scene> SceneManager::Active() const {
    return Shared<World>().ActiveScene();
}

void SceneManager::SetActive(Ref<Scene> scene) {
    Shared<World>().SetActiveScene(scene);
}

SceneOperation SceneManager::Queue(std::function<Ref<Scene>()> work) {
    SceneOperation operation;
    operation.state = std::make_shared<SceneOperation::State>();
    pending.push_back({std::move(work), operation.state});
    return operation;
}

void SceneManager::FinishPending() {
    // Only work queued before this call runs now; what a handler or a newly loaded scene queues
    // waits for the next call.
    for (std::size_t left = pending.size(); left > 0; --left) {
        const Pending next = std::move(pending.front());
        pending.pop_front();
        // A failed load is logged and leaves the state's scene empty; the steps below still run,
        // so nobody waits for it forever.
        Guard(nullptr, [&] { next.state->scene = next.work(); });
        next.state->done = true;
        next.state->handlers.Invoke();
        next.state->handlers.RemoveAllListeners();
    }
}

SceneManager& Scenes() {
    return Shared<SceneManager>();
}

}  // namespace engine
