/*
 * Setters and Play only record what is wanted, in `values` and `requested`. Animate then acts on
 * it: it picks a state to enter, if there is one, and moves the clip of the current state on.
 * Enter swaps the clip and restarts `secondsInState`, the clock that IsOpen and CurrentState read.
 * Behaviours are called in the midst of this and may deactivate the object, which clears
 * `current`, so Animate tests it again after each Enter.
 */
#include "engine/animation/animator.h"

#include "engine/reflection/describe.h"

namespace engine {

ENGINE_TYPE(Animator);

void Animator::Describe(TypeBuilder<Animator>& type) {
    type.Base<Animated>()
        .Field("machine", &Animator::machine)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger)
        .Method("Play", &Animator::Play);
}

// If only the component was disabled, `current` stays, and the next Animate goes on from the same
// state and time.
void Animator::OnDisable() {
    if (!Owner().IsActive()) current = nullptr;
}

void Animator::SetMachine(Ref<StateMachine> newMachine) {
    machine = newMachine;
    values.clear();
    // Both point into the old machine's states, so neither may outlive the change.
    current = requested = nullptr;
}

bool Animator::HasParameter(Name name) const {
    if (machine && machine->parameters.contains(name)) return true;
    LogError("{} has no parameter '{}'", Path(), name.Text());
    return false;
}

void Animator::SetInteger(Name name, int value) {
    if (HasParameter(name)) values[name] = value;
}

int Animator::GetInteger(Name name) const {
    // What was set comes first; the machine's own value serves until then. An unknown name logs an
    // error and reads as 0.
    if (const auto set = values.find(name); set != values.end()) return set->second;
    return HasParameter(name) ? machine->parameters.at(name) : 0;
}

void Animator::Play(Name state) {
    if (const State* found = machine ? machine->FindState(state) : nullptr) {
        requested = found;
    } else {
        LogError("{} has no state '{}'", Path(), state.Text());
    }
}

StateInfo Animator::CurrentState() const {
    if (!current) return {};
    StateInfo info{.name = current->name, .tag = current->tag, .speed = current->speed};
    if (clip) {
        // Real seconds, to match `secondsInState`: a clip of 2 seconds at speed -0.5 lasts 4. At
        // speed 0 the length is infinite, so the share stays 0 and a transition that waits for the
        // clip never opens.
        info.length = current->speed == 0 ? kInfinity : clip->Length() / std::abs(current->speed);
        info.normalizedTime = info.length > 0 ? secondsInState / info.length : 1;
        info.loops = clip->wrap == WrapMode::Loop || clip->wrap == WrapMode::PingPong;
    }
    return info;
}

void Animator::Animate(float seconds) {
    // The results of FindState below are dereferenced untested, which relies on the checks that
    // OnLoaded makes before it sets `sound`.
    if (!machine || !machine->IsSound()) return;
    if (requested) {
        // Cleared before Enter, so that a Play called by a behaviour on the way is kept for the
        // next update.
        Enter(*std::exchange(requested, nullptr));
    } else {
        if (!current) Enter(*machine->FindState(machine->defaultState));
        if (const Transition* transition = current ? FindOpenTransition() : nullptr) {
            // Taken before Enter, so that a behaviour which sets the same trigger again does not
            // lose it.
            if (!transition->trigger.Empty()) ResetTrigger(transition->trigger);
            Enter(*machine->FindState(transition->to));
        }
    }
    if (!current) return;  // A behaviour deactivated the object.
    secondsInState += seconds;
    if (clip) clip->Advance(seconds);
}

bool Animator::IsOpen(const Transition& transition) const {
    if (secondsInState < (transition.afterClip ? CurrentState().length : transition.afterSeconds)) return false;
    if (!transition.trigger.Empty() && !GetBool(transition.trigger)) return false;
    return std::ranges::all_of(transition.conditions, [&](const StateMachine::Condition& condition) {
        return condition.HoldsFor(GetInteger(condition.parameter));
    });
}

const Animator::Transition* Animator::FindOpenTransition() const {
    // These go before the state's own transitions, and within each list the first open one wins.
    for (const Transition& transition : machine->any) {
        // With no trigger to use up, it would enter its own state again in every frame.
        const bool endless = transition.to == current->name && transition.trigger.Empty();
        if (!endless && IsOpen(transition)) return &transition;
    }
    for (const Transition& transition : current->on) {
        if (IsOpen(transition)) return &transition;
    }
    return nullptr;
}

void Animator::Enter(const State& state) {
    if (current) Tell(&StateBehaviour::OnStateExit);
    current = &state;
    secondsInState = 0;
    clip.reset();
    if (state.clip) {
        clip.emplace(*state.clip, Owner());
        clip->speed = state.speed;
        // Running backwards, the clip has to start from its end.
        if (state.speed < 0) clip->SetNormalizedTime(1);
    }
    Tell(&StateBehaviour::OnStateEnter);
}

void Animator::Tell(void (StateBehaviour::*moment)(Animator&, const StateInfo&)) {
    // Taken once, so that each behaviour is told the same, whatever those before it changed.
    const StateInfo info = CurrentState();
    for (const Ref<StateBehaviour>& behaviour : current->behaviours) {
        Guard(behaviour.Get(), [&] { ((*behaviour).*moment)(*this, info); });
    }
}

}  // namespace engine
