#pragma once

#include <functional>
#include <map>

#include "core/time/time_manager.h"

namespace Qel::Core::FSM {

/// Gets the machine and the total time of its clock.
template <class T>
using Function = std::function<void(T& self, float time)>;

template <class T, class K>
struct State {
    K key{};
    Function<T> onEnter, onExec, onExit;  ///< Any may be empty.
};

/// The base of a state machine `T` whose states are keyed by `K`. It has no state until the first `SetState`.
template <class T, class K>
class Object {
public:
    using Function = FSM::Function<T>;

    /// Timed by the master clock.
    Object() : Object(TimeManager::Master()) {}
    explicit Object(Core::TimeSource& source) : timeSource(source) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Core::TimeSource& TimeSource() const { return *timeSource; }
    void SetTimeSource(Core::TimeSource& source) { timeSource = source; }

    /// Throws `engine::Error` for a key that has a state already.
    void AddState(K key, Function onEnter, Function onExec, Function onExit) {
        const Entry entry{key, std::move(onEnter), std::move(onExec), std::move(onExit)};
        if (!states.emplace(key, entry).second) engine::Fail("Two states of a state machine have the same key");
    }

    bool HasState() const { return state != nullptr; }
    /// Both throw `engine::Error` when there is no such state.
    K State() const { return KeyOf(state, "current"); }
    K PrevState() const { return KeyOf(prevState, "previous"); }

    /// Leaves the current state and enters that of `key`, even if it is the same. An unknown key leaves none.
    void SetState(K key) {
        prevState = state;
        Run(&Entry::onExit);
        const auto found = states.find(key);
        state = found == states.end() ? nullptr : &found->second;
        Run(&Entry::onEnter);
    }

    void Update() { Run(&Entry::onExec); }

private:
    using Entry = FSM::State<T, K>;

    static K KeyOf(const Entry* entry, std::string_view which) {
        if (!entry) engine::Fail("The state machine has no {} state", which);
        return entry->key;
    }

    void Run(Function Entry::*callback) {
        if (state && state->*callback) (state->*callback)(static_cast<T&>(*this), timeSource->TotalTime());
    }

    engine::Ref<Core::TimeSource> timeSource;
    std::map<K, Entry> states;
    const Entry* state = nullptr;
    const Entry* prevState = nullptr;
};

}  // namespace Qel::Core::FSM
