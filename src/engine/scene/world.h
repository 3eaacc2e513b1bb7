#pragma once

#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/phase_list.h"
#include "engine/scene/scene.h"

namespace engine {

/// Owns the scenes and takes their components through their lives. Only the engine's core includes this.
class World {
public:
    World();

    // Scenes

    /// A scene to build in: nothing in it is active, and no list has it, until `Open`.
    Scene& CreateScene(std::string name, int buildIndex);
    void Open(Scene& scene);
    void Close(Scene& scene);
    /// Destroys everything; only the application's end follows.
    void CloseAll();
    std::vector<Ref<Scene>> OpenScenes() const;
    Scene& PersistentScene() const { return *scenes[kPersistentScene]; }
    Scene& TemplateScene() const { return *scenes[kTemplateScene]; }
    Ref<Scene> ActiveScene() const;
    void SetActiveScene(Ref<Scene> scene) { chosenScene = scene; }

    // Structure. What these make stays asleep until `RefreshActivity`.

    SceneObject& NewObject(std::string name, SceneObject* parent, Scene& scene);
    Component& NewComponent(SceneObject& owner, const TypeInfo& type);
    /// Gives `target` copies of the components and descendants of `source`.
    void CopyContents(const SceneObject& source, SceneObject& target);
    SceneObject& NewCopy(const SceneObject& source, SceneObject* parent);
    void Move(SceneObject& object, SceneObject* parent, Scene& scene, int siblingIndex);
    void Retag(SceneObject& object, Name tag);

    // Life

    /// Brings the activity of these trees in line with their flags, and runs the callbacks that follow.
    void RefreshActivity(std::span<SceneObject* const> roots);
    void RefreshActivity(SceneObject& root) { RefreshActivity(std::array{&root}); }
    void Wake(std::vector<Component*> components);
    /// Enables or disables the component if its flags call for that.
    void RefreshEnabled(Component& component);
    /// Tells the object's created components.
    static void Notify(const SceneObject* object, void (Component::*callback)());
    void Doom(Object& object, float delaySeconds);
    void DestroyNow(Object& object);

    // The frame

    /// Runs the first-frame callbacks that are due, and then the phase.
    void Run(Phase phase);
    void RunFirstFrames();
    void DestroyDoomed();
    void FreeDestroyed();
    /// Calls the created components of active objects, in script order.
    void TellAll(const std::function<void(Component&)>& tell);

    // Searches

    std::vector<Ref<SceneObject>> ActiveWithTag(Name tag) const;
    std::vector<Object*> FindComponents(TypeQuery query, Inactive inactive) const;
    Ref<SceneObject> FindActive(std::string_view path) const;

    static bool ComesBefore(const SceneObject* a, const SceneObject* b);
    static bool RunsBefore(const Component* a, const Component* b);
    /// `root` and its descendants, depth first.
    static void AppendTree(SceneObject& root, std::vector<SceneObject*>& objects);

private:
    static constexpr std::size_t kTemplateScene = 0, kPersistentScene = 1, kFirstLoadedScene = 2;

    struct Doomed {
        Ref<Object> object;
        double dueTime = 0;
    };

    static SceneObject::List& Siblings(const SceneObject& object);
    static void Attach(std::unique_ptr<SceneObject> object, SceneObject* parent, Scene& scene, int siblingIndex);
    static std::unique_ptr<SceneObject> Detach(SceneObject& object);
    static std::vector<Component*> ComponentsOf(std::span<SceneObject* const> objects);
    static std::vector<SceneObject*> RootsOf(const Scene& scene);
    static std::vector<SceneObject*> Trees(std::span<SceneObject* const> roots);
    static void CopyOwnState(const SceneObject& source, SceneObject& target);
    static void UpdateActiveFlags(SceneObject& object, std::vector<SceneObject*>& woken,
                                  std::vector<SceneObject*>& dimmed);

    void Dim(std::span<SceneObject* const> objects);
    void RunDestroyCallbacks(std::span<Component* const> components);
    void DestroyTrees(std::span<SceneObject* const> roots);
    void DestroyComponent(Component& component);
    void Unlist(Component& component);

    std::vector<std::unique_ptr<Scene>> scenes;
    Ref<Scene> chosenScene;
    int nextSceneOrder = 0;
    std::unordered_map<const TypeInfo*, std::vector<Component*>> componentsByType;
    std::unordered_map<Name, std::vector<SceneObject*>> objectsByTag;
    std::array<PhaseList, kPhaseCount> phases;
    std::vector<Ref<Component>> awaitingStart;
    std::vector<Doomed> doomed;
    std::vector<std::unique_ptr<Object>> graveyard;  ///< Destroyed in this frame, and perhaps still on the call stack.
};

}  // namespace engine
