#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/reflection/value.h"

namespace engine {

class CloneMap;
class Loader;
class Node;
struct ParameterInfo;
struct WiredCall;

/// Names a listener so that it can be removed. The default one names none.
enum class ListenerId : std::uint32_t {};

/// The part of an event that does not depend on its arguments. A copy has the wired calls and no listeners.
class EventWiring {
public:
    EventWiring();
    EventWiring(const EventWiring& other);
    EventWiring& operator=(const EventWiring& other);
    ~EventWiring();

    void RemoveListener(ListenerId id);
    /// Removes those that were added on behalf of `owner`.
    void RemoveListeners(const Object& owner);
    /// The wired calls stay.
    void RemoveAllListeners();
    std::size_t ListenerCount() const { return listeners.size(); }
    std::size_t WiredCallCount() const;

    void ReadWiring(const Node& node, Loader& loader, std::span<const ParameterInfo> arguments);
    void RemapWiring(const CloneMap& map);

protected:
    /// Takes the addresses of the arguments.
    using Callback = std::function<void(void* const*)>;

    ListenerId Add(const Object* owner, Callback callback);
    void CallListeners(void* const* arguments) const;

    using Calls = std::shared_ptr<const std::vector<WiredCall>>;
    static void Run(const Calls& calls, std::span<const Value> arguments);

    Calls calls;

private:
    struct Listener;

    std::vector<std::shared_ptr<const Listener>> listeners;
    std::uint32_t lastId = 0;
};

/// Something that happened, with up to two arguments that wired calls can take. Raising it calls the listeners that
/// code added, in that order, then the calls that content wired:
///
///     onTurn:
///       - {target: $wallets/run_coins, call: Add, with: 1}
///
/// Those present when it is raised hear it. An error in one is logged and the rest still run.
template <class... Args>
class Event : public EventWiring {
public:
    template <class Function>
    ListenerId AddListener(Function function) {
        return Add(nullptr, Wrap(std::move(function), std::index_sequence_for<Args...>()));
    }
    /// The listener ends with `owner`, so it may capture that by pointer.
    template <class Function>
    ListenerId AddListener(const Object& owner, Function function) {
        return Add(&owner, Wrap(std::move(function), std::index_sequence_for<Args...>()));
    }

    void Invoke(Args... args) const {
        const Calls wired = calls;  // A listener may destroy the event.
        void* const addresses[] = {const_cast<void*>(static_cast<const void*>(&args))..., nullptr};
        CallListeners(addresses);
        if (wired) Run(wired, std::array<Value, sizeof...(Args)>{Value(args)...});
    }

private:
    template <class Function, std::size_t... I>
    static Callback Wrap(Function function, std::index_sequence<I...>) {
        return [function = std::move(function)]([[maybe_unused]] void* const* addresses) mutable {
            function(*static_cast<std::remove_reference_t<Args>*>(addresses[I])...);
        };
    }
};

}  // namespace engine
