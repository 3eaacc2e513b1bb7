#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"

namespace engine {
class Loader;
class Node;
}  // namespace engine

namespace Qel::Core {

/// An object and the message that a signal sends it.
struct SignalTarget {
    static void Describe(engine::TypeBuilder<SignalTarget>& type);

    engine::Ref<engine::SceneObject> gameObject;
    engine::Name method;
};

/// A list of objects that are each sent a message when the signal is invoked; nobody has to handle it. Content writes
/// one target or a list of them:
///
///     onReleased: {gameObject: ~Garage, method: Signal_OnPlay}
///
/// Handlers may change the signal, or invoke it again. A delivery goes to the targets that were there when it began,
/// even those removed in the meantime, and skips objects that have been destroyed.
class Signal {
public:
    static void Describe(engine::TypeBuilder<Signal>& type);

    Signal() = default;
    /// A copy takes the targets, and nothing of a delivery under way.
    Signal(const Signal& other) { *this = other; }
    Signal& operator=(const Signal& other);

    /// The payload's type is only recorded, for whoever inspects the signal.
    template <class T>
    static Signal Create() {
        Signal signal;
        signal.argType = engine::ReadableName(typeid(T));
        return signal;
    }
    static Signal CreateVoid() { return {}; }
    const std::string& ArgType() const { return argType; }
    std::span<const SignalTarget> Targets() const { return targets; }

    void Invoke(const engine::Value& value = {});

    /// A target that is added twice hears each delivery twice.
    void AddTarget(engine::Ref<engine::SceneObject> gameObject, engine::Name method);
    /// Pass an empty `gameObject` to sweep out dead targets.
    void RemoveTarget(engine::Ref<engine::SceneObject> gameObject, engine::Name method);
    void RemoveTarget(engine::Ref<engine::SceneObject> gameObject);
    void RemoveAllTargets();

    friend void ReadContent(const engine::Node& node, engine::Loader& loader, Signal& signal);

private:
    template <class Predicate>
    void RemoveWhere(Predicate matches);
    void ApplyRemovalsIfIdle();

    std::vector<SignalTarget> targets;
    std::string argType;  ///< Empty for a signal without a payload.
    int deliveryDepth = 0;
    std::vector<std::size_t> indicesToRemove;
};

}  // namespace Qel::Core
