#pragma once

#include "core/util/asserts.h"
#include "engine/scene/object.h"
#include "engine/scene/shared.h"

namespace Qel::Core {

/// The registration behind the `Instance()` of a component that asserts it is the only one. Unlike a `Manager`, it is
/// never searched for: call `Register` from `OnCreate` and `Unregister` from `OnDestroy`.
template <class T>
class UniqueInstance {
public:
    static engine::Ref<T> Get() { return engine::Shared<UniqueInstance>().instance; }

    /// A second one fails the assertion and takes over.
    static void Register(T& component) {
        if (Get()) Asserts::Assert(false, component.Path() + " is a second one, after " + Get()->Path());
        engine::Shared<UniqueInstance>().instance = component;
    }

    static void Unregister(T& component) {
        if (Get() != &component) Asserts::Assert(false, component.Path() + " was not the registered one");
        engine::Shared<UniqueInstance>().instance = nullptr;
    }

private:
    engine::Ref<T> instance;
};

}  // namespace Qel::Core
