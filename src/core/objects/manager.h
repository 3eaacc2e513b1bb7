#pragma once

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/shared.h"

/// How code reaches the one of something. Each has one way:
/// - A manager that a scene places: `Manager<T>::Get()`, below. Empty while no scene holds one.
/// - The run's managers, which share the object tagged "GameplayManagers" (the controller, the spawner, the
///   environment, the enemies and their neighbours): `FindGameplayManager<T>()`, or `FindGameplayManagers()` for the
///   object.
/// - A component that comes to be at its first use, such as the sounds and the social services: its `Instance()`,
///   from `BaseGameobjectSingleton` (framework/startup/singleton.h).
/// - A settings asset: `DefaultResource<T>::Instance()` (framework/startup/default_resource.h).
/// - What the application keeps that is no component: `engine::Shared<T>()`.
/// - A component that sits beside a manager is reached through it, as `UISharedData::Find()` is through `UIRoot`.
///
/// Code never keeps any of these in a static: scenes come and go, and a second application starts clean.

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
    /// `Get()` under the name the game's code calls it by.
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
