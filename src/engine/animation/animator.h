#pragma once

#include <optional>

#include "engine/animation/animated.h"
#include "engine/animation/state_machine.h"

namespace engine {

/// Runs a `StateMachine` on its object: `Animator: {machine: $menus/MenuFSM}`. Whatever is asked of it takes effect
/// at its next update, at any time scale, and an update makes at most one transition. Deactivating the object sends
/// it back to the default state; the parameters stay. Naming a parameter or a state that the machine lacks is an error.
class Animator final : public Animated {
public:
    static void Describe(TypeBuilder<Animator>& type);

    void OnDisable() override;

    Ref<StateMachine> Machine() const { return machine; }
    /// Starts over with that machine's default state and parameters.
    void SetMachine(Ref<StateMachine> newMachine);

    /// A trigger stays set until a transition takes it.
    void SetTrigger(Name name) { SetInteger(name, 1); }
    void ResetTrigger(Name name) { SetInteger(name, 0); }
    void SetBool(Name name, bool value) { SetInteger(name, value); }
    bool GetBool(Name name) const { return GetInteger(name) != 0; }
    void SetInteger(Name name, int value);
    int GetInteger(Name name) const;

    /// Enters that state without a transition, even if it is the current one.
    void Play(Name state);
    StateInfo CurrentState() const;

private:
    using State = StateMachine::State;
    using Transition = StateMachine::Transition;

    void Animate(float seconds) override;
    bool HasParameter(Name name) const;
    bool IsOpen(const Transition& transition) const;
    const Transition* FindOpenTransition() const;
    void Enter(const State& state);
    void Tell(void (StateBehaviour::*moment)(Animator&, const StateInfo&));

    Ref<StateMachine> machine;
    std::unordered_map<Name, int> values;  ///< The parameters that have been set.
    const State* current = nullptr;
    const State* requested = nullptr;
    std::optional<ClipState> clip;
    float secondsInState = 0;
};

}  // namespace engine
