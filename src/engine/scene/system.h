#pragma once

#include "engine/reflection/registration.h"
#include "engine/scene/shared.h"

namespace engine {

/// A part of the engine that takes a turn in every frame. The application makes one of each registered kind, which
/// `Shared<T>()` gives. The turns are listed in the order in which they come.
class System {
public:
    virtual ~System() = default;

    /// After input and scene loads, before any callback.
    virtual void BeginFrame() {}
    /// After each step's `OnPhysicsStep` callbacks.
    virtual void PhysicsStep() {}
    /// After the last step, before the `OnFrame` callbacks.
    virtual void AfterPhysics() {}
    /// After `OnFrame` and the waiting tasks, before `OnAfterFrame`.
    virtual void Animate() {}
    /// After `OnAfterFrame`.
    virtual void Layout() {}
    virtual void Draw() {}
    /// After the frame's destructions.
    virtual void EndFrame() {}

    /// Both come after the components have been told.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
};

enum class StartUpPhase {
    BeforeFirstScene,
    AfterFirstScene,  ///< After its creation and enable callbacks, before its first-frame callbacks.
};

namespace detail {
bool RegisterSystem(const char* name, int order, System& (*get)());
bool RegisterStartUpHook(const char* name, StartUpPhase phase, void (*hook)());
}  // namespace detail

}  // namespace engine

/// In a .cpp file. Within each turn, a lower order goes first.
#define ENGINE_SYSTEM(Type, order)                       \
    ENGINE_AT_START_UP(::engine::detail::RegisterSystem( \
        #Type, order, []() -> ::engine::System& { return ::engine::Shared<Type>(); }))

/// In a .cpp file: `ENGINE_START_UP_HOOK(BeforeFirstScene, Dispatcher::Create);`
#define ENGINE_START_UP_HOOK(phase, function) \
    ENGINE_AT_START_UP(::engine::detail::RegisterStartUpHook(#function, ::engine::StartUpPhase::phase, function))
