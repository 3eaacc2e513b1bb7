/*
 * Takes components through creation, enabling, first frame, disabling and destruction, by
 * comparing flags with the recorded state and running the callbacks for the difference.
 * `RefreshActivity` updates the active flags of whole trees, then dims and wakes what changed;
 * both paths end in `RefreshEnabled`, which sets `life.running`. Destruction marks its victims as
 * dying, disables them by the same path, runs the destroy callbacks and moves the owners' pointers
 * to `graveyard`. Callbacks may change the world at any point, so state is set before a callback
 * runs, and loops work on copied lists or recheck what they find.
 */
#include <algorithm>

#include "engine/assets/asset_library.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/shared.h"
#include "engine/scene/world.h"

namespace engine {

void World::Open(Scene& scene) {
    // Must precede the refresh, which takes roots in a template-holding scene for inactive.
    scene.holdsTemplates = false;
    RefreshActivity(RootsOf(scene));
}

void World::Close(Scene& scene) {
    // A destroy callback may make further objects here.
    while (!scene.roots.empty()) DestroyTrees(RootsOf(scene));
    scene.Retire();
    const auto place = std::ranges::find(scenes, &scene, &std::unique_ptr<Scene>::get);
    // Moved out before the erase, which would otherwise free the scene at once.
    graveyard.push_back(std::move(*place));
    scenes.erase(place);
}

void World::CloseAll() {
    // Singletons that come back when asked for can keep each other alive for ever.
    constexpr int kMostRounds = 8;
    // Each round destroys what the destroy callbacks of the round before have made.
    for (int round = 0; round < kMostRounds; ++round) {
        std::vector<SceneObject*> roots;
        for (const auto& scene : std::span(scenes).subspan(kPersistentScene)) {
            std::ranges::copy(RootsOf(*scene), std::back_inserter(roots));
        }
        DestroyTrees(roots);
    }
    // Templates go last, so that they still exist while the callbacks above run.
    DestroyTrees(RootsOf(TemplateScene()));
    const auto buried = std::move(graveyard);
}

void World::UpdateActiveFlags(SceneObject& object, std::vector<SceneObject*>& woken,
                              std::vector<SceneObject*>& dimmed) {
    // The parent's flag already sums up its ancestors, so parents must be updated before children.
    const bool inLiveTree = object.parent ? object.parent->active : !object.scene->holdsTemplates;
    const bool active = inLiveTree && object.activeSelf && !object.dying;
    // Stops at an unchanged object without looking at its children. A new child under an active
    // parent must therefore be passed as a root itself.
    if (active == object.active) return;
    object.active = active;
    (active ? woken : dimmed).push_back(&object);
    for (const auto& child : object.children) UpdateActiveFlags(*child, woken, dimmed);
}

void World::RefreshActivity(std::span<SceneObject* const> roots) {
    std::vector<SceneObject*> woken, dimmed;
    // All flags are final before the first callback runs, so no callback sees a half-updated tree.
    for (SceneObject* root : roots) UpdateActiveFlags(*root, woken, dimmed);
    Dim(dimmed);
    Wake(ComponentsOf(woken));
}

void World::Wake(std::vector<Component*> components) {
    for (Component* component : components) {
        // Rechecked for each component, because an `OnCreate` earlier in the batch may have woken,
        // deactivated or destroyed this one.
        if (component->life.created || component->life.dying || !component->Owner().active) continue;
        component->life.created = true;
        Guard(component, [&] { component->OnCreate(); });
    }
    // A second pass, so that the whole batch has had its turn at `OnCreate` before this loop
    // enables anything.
    for (Component* component : components) RefreshEnabled(*component);
}

void World::Dim(std::span<SceneObject* const> objects) {
    const std::vector<Component*> components = ComponentsOf(objects);
    for (Component* component : components) component->StopAllTasks();
    // Raised on all objects before the first `OnDisable`. It is a count and no flag, since a
    // callback can lead to another `Dim` of the same object.
    for (SceneObject* object : objects) ++object->disabling;
    for (Component* component : components) RefreshEnabled(*component);
    for (SceneObject* object : objects) --object->disabling;
}

void World::RefreshEnabled(Component& component) {
    Component::Life& life = component.life;
    const bool shouldRun = component.enabledFlag && component.Owner().active && life.created && !life.dying;
    // Makes repeated calls harmless: callbacks run only when the state really changes.
    if (shouldRun == life.running) return;
    life.running = shouldRun;

    if (!shouldRun) {
        for (PhaseList& phase : phases) phase.Remove(component);
        Guard(&component, [&] { component.OnDisable(); });
        return;
    }
    // A component that has had its first frame rejoins the phases at once; others wait for
    // `RunFirstFrames`.
    if (life.started) {
        for (PhaseList& phase : phases) phase.Add(component);
    } else if (!std::exchange(life.awaitingStart, true)) {
        // `awaitingStart` stays true through a disable, so switching off and on before the first
        // frame adds no second entry.
        awaitingStart.push_back(component);
    }
    Guard(&component, [&] { component.OnEnable(); });
}

void World::RunFirstFrames() {
    // Loops because a first-frame callback may enable further components, which then get theirs in
    // the same call.
    while (!awaitingStart.empty()) {
        std::vector<Component*> batch;
        for (const Ref<Component>& waiting : std::exchange(awaitingStart, {})) {
            if (waiting) batch.push_back(waiting.Get());
        }
        std::ranges::sort(batch, RunsBefore);
        for (Component* component : batch) {
            // Cleared even if the component is skipped, so that enabling it later can queue it
            // again.
            component->life.awaitingStart = false;
            if (!component->life.running) continue;
            component->life.started = true;
            // Joins the phases before the callback; if `OnFirstFrame` disables the component,
            // `RefreshEnabled` can take it out again.
            for (PhaseList& phase : phases) phase.Add(*component);
            Guard(component, [&] { component->OnFirstFrame(); });
        }
    }
}

void World::Run(Phase phase) {
    RunFirstFrames();
    phases[static_cast<std::size_t>(phase)].Run();
}

void World::Notify(const SceneObject* object, void (Component::*callback)()) {
    // Goes by index and rereads the size, as a callback may add or remove components. A null
    // object ends the loop at once.
    for (std::size_t i = 0; object && i < object->components.size(); ++i) {
        Component* component = object->components[i].get();
        if (component->life.created && !component->life.dying) Guard(component, [&] { (component->*callback)(); });
    }
}

void World::TellAll(const std::function<void(Component&)>& tell) {
    std::vector<SceneObject*> objects;
    for (const auto& scene : std::span(scenes).subspan(kPersistentScene)) {
        for (const auto& root : scene->roots) AppendTree(*root, objects);
    }
    for (Component* component : ComponentsOf(objects)) {
        if (component->life.created && component->Owner().active) Guard(component, [&] { tell(*component); });
    }
}

void World::Doom(Object& object, float delaySeconds) {
    doomed.push_back({object, Time().ExactNow() + delaySeconds});
}

void World::DestroyDoomed() {
    // Goes by index because destroy callbacks may doom more objects and so reallocate the vector;
    // additions are visited in this same pass.
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        Object* object = doomed[i].object.Get();
        if (object && Time().HasReached(doomed[i].dueTime)) DestroyNow(*object);
    }
    std::erase_if(doomed, [](const Doomed& entry) { return !entry.object; });
    FreeDestroyed();
}

void World::FreeDestroyed() {
    // Emptied before the objects go, so that any that their destructors destroy wait for the next time.
    const auto buried = std::exchange(graveyard, {});
}

void World::DestroyNow(Object& object) {
    if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
        // An object that is destroyed again from its own callbacks is left to the call already
        // under way.
        if (!sceneObject->dying) DestroyTrees(std::array{sceneObject});
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        if (!component->life.dying) DestroyComponent(*component);
    } else if (auto* asset = dynamic_cast<Asset*>(&object)) {
        graveyard.push_back(Assets().Release(*asset));
    }
}

void World::RunDestroyCallbacks(std::span<Component* const> components) {
    for (Component* component : components) {
        // The exchange limits `OnDestroy` to components whose `OnCreate` was run, and to one call,
        // even if destruction nests.
        if (std::exchange(component->life.created, false)) Guard(component, [&] { component->OnDestroy(); });
        // Comes after the callback, which may itself have started tasks.
        component->StopAllTasks();
    }
}

void World::DestroyTrees(std::span<SceneObject* const> roots) {
    const std::vector<SceneObject*> objects = Trees(roots);
    const std::vector<Component*> components = ComponentsOf(objects);
    // Both flags must be set before the refresh: they make it turn the trees inactive, and keep
    // callbacks from waking them again.
    for (SceneObject* object : objects) object->dying = true;
    for (Component* component : components) component->life.dying = true;
    RefreshActivity(roots);
    RunDestroyCallbacks(components);

    std::vector<Ref<SceneObject>> bereaved;
    // From the last, so that no sibling is shifted only to be removed next.
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
        // Skips a root that a callback or an earlier turn has dealt with. For roots {child,
        // parent}, the parent goes first and retires the child too.
        if ((*root)->IsDestroyed()) continue;
        // Gathered afresh, since callbacks may have added objects since the first list was made.
        for (SceneObject* object : Trees(std::array{*root})) {
            for (const auto& component : object->components) {
                Unlist(*component);
                component->Retire();
            }
            object->dying = true;
            object->SetTag("Untagged");
            object->Retire();
        }
        bereaved.push_back((*root)->parent);
        graveyard.push_back(Detach(**root));
    }
    // Parents hear of it only once all the trees are detached. A scene root has no parent, and
    // `Notify` ignores the null.
    for (const Ref<SceneObject>& parent : bereaved) Notify(parent.Get(), &Component::OnChildrenChanged);
}

void World::DestroyComponent(Component& component) {
    component.life.dying = true;
    RefreshEnabled(component);
    RunDestroyCallbacks(std::array{&component});
    // The callbacks may have destroyed the owner, and this component with it; unlisting it twice
    // would upset the type's slots.
    if (component.IsDestroyed()) return;

    Unlist(component);
    component.Retire();
    auto& siblings = component.Owner().components;
    const auto place = std::ranges::find(siblings, &component, &std::unique_ptr<Component>::get);
    graveyard.push_back(std::move(*place));
    siblings.erase(place);
}

}  // namespace engine
