#pragma once

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/shared.h"

/// How code reaches the one of something. A class that has one has a static `Instance()`, and code calls that and no
/// other road to the same component; what stands behind it differs by how the one comes to be:
/// - A manager that a scene places (`Manager<T>`, below): the interface, the UI root, fuel, the wheel, ranks, the
///   tutorial, sessions, trusted time, the play-time counter, the slow motion, the daily and level-up bonuses, the
///   coins service, the advert days counter, the fireworks. `Instance()` is `Get()`: the one created last, else a
///   search, so one that is still to be created is found too. The level-up bonuses' own reads the configuration
///   first.
/// - A component that is the only one of its kind and registers at its creation (`Qel::Core::UniqueInstance`,
///   core/objects/unique_instance.h), such as the sounds, the social services, the economy, the achievements, the
///   level root, the clocks, the pool, the track and the racing managers. Never searched for: empty until its scene
///   makes it, and a second one fails an assertion. The missions and the configuration loader keep the one made last.
/// - The run's controller, `QuorvelGameplay::Instance()`: set when the game scene makes it, empty outside that scene.
///   It sits on the object tagged "GameplayManagers", but nothing reaches it by the tag.
/// - The run's other managers (the spawner, the environment, the enemies and their neighbours) share that object and
///   have no accessor: code that holds the controller takes them from it, other code calls `FindGameplayManager<T>()`,
///   or `FindGameplayManagers()` where it takes several.
/// - A component made at its first use (`BaseGameobjectSingleton`, framework/startup/singleton.h): the social
///   services' front, the house adverts, the task hosts.
/// - What the application keeps that is no component (the profile, the boosters, the unlocks, the adverts): its
///   `Instance()` over `engine::Shared<T>()`; state with no class of its own is `engine::Shared<T>()` itself.
/// - A settings asset: `DefaultResource<T>::Instance()` (framework/startup/default_resource.h).
/// - A component that sits beside a manager is reached through it, as `UISharedData::Find()` is through `UIRoot`.
///
/// Messages are another matter: those for the sounds go to the object tagged "Sounds", which all three sound
/// components share, so that whichever holds the name answers; the UI root and the HUD's click send theirs there.
///
/// Code never keeps any of these in a static: scenes come and go, and a second application starts clean.
/// tests/app/managers_test.cpp holds the code to the first rule.

/// The base of a component of which the scenes hold one: `class UIManager : public Manager<UIManager>`. Code finds a
/// manager and never creates it.
///
/// A class that overrides `OnCreate` or `OnDestroy` calls `Manager::OnCreate()` or `Manager::OnDestroy()` from there.
template <class T>
class Manager : public engine::Component {
public:
    /// The manager created last. While none is registered, each call searches the active objects, and so also finds
    /// one that is still to be created. Empty when there is none.
    static engine::Ref<T> Get() {
        const engine::Ref<T> registered = engine::Shared<Registration>().instance;
        return registered ? registered : engine::FindComponent<T>();
    }
    /// What code calls: `Get()` by the name that every class reached this way answers to.
    static engine::Ref<T> Instance() { return Get(); }

    void OnCreate() override { engine::Shared<Registration>().instance = static_cast<T*>(this); }
    /// Clears the registration whoever holds it; a surviving manager is then found by search.
    void OnDestroy() override { engine::Shared<Registration>().instance = nullptr; }

private:
    struct Registration {
        engine::Ref<T> instance;
    };
};

/// The object tagged "GameplayManagers". Empty while no run's scene is loaded.
inline engine::Ref<engine::SceneObject> FindGameplayManagers() {
    return engine::FindWithTag("GameplayManagers");
}

/// One of the run's managers. Empty when there is no run, or it has none of that type.
template <class T>
engine::Ref<T> FindGameplayManager() {
    const engine::Ref<engine::SceneObject> managers = FindGameplayManagers();
    return managers ? managers->GetComponent<T>() : nullptr;
}
