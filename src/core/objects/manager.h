#pragma once

#include "engine/scene/component.h"
#include "engine/scene/shared.h"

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
    static engine::Ref<T> Instance() { return Get(); }

    void OnCreate() override { engine::Shared<Registration>().instance = static_cast<T*>(this); }
    /// Clears the registration whoever holds it; a surviving manager is then found by search.
    void OnDestroy() override { engine::Shared<Registration>().instance = nullptr; }

private:
    struct Registration {
        engine::Ref<T> instance;
    };
};
