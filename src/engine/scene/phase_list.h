#pragma once

#include <vector>

#include "engine/reflection/type_info.h"

namespace engine {

class Component;

/// The components that get one per-frame callback, in script order and then hierarchy order. Joining and leaving
/// cost nothing until the next run, and one that joins during a run waits for the next.
class PhaseList {
public:
    PhaseList(Phase phase, void (Component::*callback)())
        : phase(static_cast<std::size_t>(phase)), callback(callback) {}

    /// Both ignore a component whose type has no such callback.
    void Add(Component& component);
    void Remove(Component& component);
    /// A member has moved in the hierarchy.
    void Reorder() { sortedCount = 0; }
    void Run();

private:
    void Tidy();

    std::size_t phase;
    void (Component::*callback)();
    std::vector<Component*> members;  ///< Null where one has left.
    std::size_t sortedCount = 0;      ///< How many at the front are in order.
    bool hasGaps = false;
};

}  // namespace engine
