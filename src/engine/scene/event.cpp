/*
 * Stores an event's listeners and its wired calls, and runs them when Event::Invoke raises it.
 * Listeners belong to one event, while the wired calls are an immutable list that copies share, so
 * a change to them builds a new list. Each call goes through Guard on its own.
 */
#include "engine/scene/event.h"

#include <algorithm>

#include "engine/scene/wired_call.h"

namespace engine {

struct EventWiring::Listener {
    ListenerId id;
    bool owned;
    Ref<const Object> owner;
    Callback callback;

    // An empty `owner` alone is not enough to tell, since listeners added without one have it
    // empty from the start.
    bool Outlived() const { return owned && !owner; }
};

EventWiring::EventWiring() = default;
EventWiring::EventWiring(const EventWiring& other) : calls(other.calls) {}
EventWiring::~EventWiring() = default;

EventWiring& EventWiring::operator=(const EventWiring& other) {
    // The listeners already on this event stay.
    calls = other.calls;
    return *this;
}

ListenerId EventWiring::Add(const Object* owner, Callback callback) {
    std::erase_if(listeners, [](const auto& listener) { return listener->Outlived(); });
    // Counting up first makes the first id 1, as 0 is the default that names none.
    const ListenerId id{++lastId};
    listeners.push_back(std::make_shared<const Listener>(Listener{id, owner != nullptr, owner, std::move(callback)}));
    return id;
}

void EventWiring::RemoveListener(ListenerId id) {
    std::erase_if(listeners, [&](const auto& listener) { return listener->id == id; });
}

void EventWiring::RemoveListeners(const Object& owner) {
    std::erase_if(listeners, [&](const auto& listener) { return listener->owner == &owner; });
}

void EventWiring::RemoveAllListeners() {
    listeners.clear();
}

std::size_t EventWiring::WiredCallCount() const {
    return calls ? calls->size() : 0;
}

void EventWiring::CallListeners(void* const* arguments) const {
    // The copy lets a listener add or remove listeners, or destroy the event, during the loop. One
    // removed meanwhile is still called, but one whose owner an earlier listener destroyed is
    // skipped.
    const auto present = listeners;
    for (const auto& listener : present) {
        if (!listener->Outlived()) Guard(listener->owner.Get(), [&] { listener->callback(arguments); });
    }
}

void EventWiring::Run(const Calls& calls, std::span<const Value> arguments) {
    for (const WiredCall& call : *calls) {
        if (Object* target = call.target.Get()) Guard(target, [&] { call.Run(*target, arguments); });
    }
}

void EventWiring::ReadWiring(const Node& node, Loader& loader, std::span<const ParameterInfo> arguments) {
    std::vector<WiredCall> read = ReadWiredCalls(node, loader, arguments);
    calls = read.empty() ? nullptr : std::make_shared<const std::vector<WiredCall>>(std::move(read));
}

void EventWiring::RemapWiring(const CloneMap& map) {
    if (!calls) return;
    // Copied because the event this one was cloned from may share the list, and its calls must
    // keep their own targets.
    std::vector<WiredCall> remapped = *calls;
    for (WiredCall& call : remapped) call.Remap(map);
    calls = std::make_shared<const std::vector<WiredCall>>(std::move(remapped));
}

}  // namespace engine
