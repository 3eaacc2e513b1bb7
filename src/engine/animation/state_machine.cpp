/*
 * Reads a state machine from content and checks it before it may run. While reading, the target of
 * a transition is only noted by name, since its state may be listed further on. OnLoaded then
 * looks up each target, adds the parameters that transitions mention, and sets `sound`, which the
 * animator waits for.
 */
#include "engine/animation/state_machine.h"

#include "engine/base/text.h"
#include "engine/reflection/describe.h"

namespace engine {

ENGINE_TYPE(StateMachine);

namespace {

using Condition = StateMachine::Condition;
using Test = Condition::Test;

// Each form becomes a comparison with a whole number: 'Shown' means not 0, 'not Shown' means 0,
// and 'Level > 2' is Greater with operand 2.
Condition ReadCondition(const Node& node) {
    std::vector<std::string> words = Split(node.Text(), ' ');
    // Several spaces in a row would otherwise leave empty words and spoil the count.
    std::erase(words, "");
    if (words.size() == 1) return {words[0], Test::NotEqual, 0};
    if (words.size() == 2 && words[0] == "not") return {words[1], Test::Equal, 0};

    constexpr std::pair<std::string_view, Test> kSigns[] = {
        {"==", Test::Equal}, {"!=", Test::NotEqual}, {"<", Test::Less}, {">", Test::Greater}};
    // A wrong number of words, an operand that is no whole number and an unknown sign all end at
    // the failure below.
    if (const auto operand = words.size() == 3 ? ParseInt(words[2]) : std::nullopt) {
        for (const auto& [sign, test] : kSigns) {
            if (words[1] == sign) return {words[0], test, *operand};
        }
    }
    node.Fail("'{}' is not a condition such as 'Shown', 'not Shown' or 'Level > 2'", node.Text());
}

StateMachine::Transition ReadTransition(const Node& node) {
    node.AllowOnly({"to", "trigger", "when", "after"});
    StateMachine::Transition transition{.to = node.At("to").Text(), .source = node.Where()};
    if (const Node* trigger = node.Find("trigger")) transition.trigger = trigger->Text();
    if (const Node* when = node.Find("when")) {
        // A lone condition is treated as a list of one.
        for (const Node& condition : when->IsList() ? when->Items() : std::span(when, 1)) {
            transition.conditions.push_back(ReadCondition(condition));
        }
    }
    if (const Node* after = node.Find("after")) {
        // The word `clip` waits for the state's clip to run its length; anything else is read as
        // seconds.
        transition.afterClip = after->Text() == "clip";
        if (!transition.afterClip) transition.afterSeconds = after->AsFloat();
    }
    return transition;
}

}  // namespace

void ReadContent(const Node& node, Loader&, StateMachine::Transitions& transitions) {
    transitions.clear();
    if (!node.IsMap()) {
        for (const Node& item : node.Items()) transitions.push_back(ReadTransition(item));
        return;
    }
    // In the short form the key is the trigger and the value the target: `Close: Hidden` goes to
    // Hidden on Close, with no conditions and no wait.
    for (const Node& entry : node.Entries()) {
        transitions.push_back({.to = entry.Text(), .trigger = entry.Key(), .source = entry.Where()});
    }
}

void ReadContent(const Node& node, Loader& loader, StateMachine::States& states) {
    states.clear();
    for (const Node& entry : node.Entries()) {
        // The name comes from the entry's key and is not among the described fields, so it is set
        // here before Read fills in the rest.
        states.push_back({.name = entry.Key()});
        Read(entry, loader, states.back());
    }
}

void ReadContent(const Node& node, Loader&, StateMachine::Parameters& parameters) {
    for (const Node& entry : node.Entries()) {
        const std::optional<int> number = ParseInt(entry.Text());
        // Truth values are stored as 0 or 1, so that all parameters are ints.
        parameters[entry.Key()] = number ? *number : entry.AsBool();
    }
}

bool StateMachine::Condition::HoldsFor(int value) const {
    switch (test) {
        case Test::Equal: return value == operand;
        case Test::NotEqual: return value != operand;
        case Test::Less: return value < operand;
        case Test::Greater: return value > operand;
    }
    return false;
}

void StateMachine::State::Describe(TypeBuilder<State>& type) {
    type.Field("tag", &State::tag)
        .Field("clip", &State::clip)
        .Field("speed", &State::speed)
        .Field("behaviours", &State::behaviours)
        .Field("on", &State::on);
}

void StateMachine::Describe(TypeBuilder<StateMachine>& type) {
    type.Field("states", &StateMachine::states)
        .Field("default", &StateMachine::defaultState)
        .Field("any", &StateMachine::any)
        .Field("parameters", &StateMachine::parameters);
}

void StateMachine::OnLoaded() {
    // Without a default the first state serves. A machine with no states finds nothing on the next
    // line and fails.
    if (defaultState.Empty() && !states.empty()) defaultState = states.front().name;
    if (!FindState(defaultState)) Fail("the default state '{}' does not exist", defaultState.Text());
    Declare(any);
    for (const State& state : states) Declare(state.on);
    // Comes last, so that a machine which failed a check above never gets here.
    sound = true;
}

void StateMachine::Declare(const Transitions& transitions) {
    for (const Transition& transition : transitions) {
        if (!FindState(transition.to)) {
            throw ContentError(fmt::format("{}: there is no state '{}'", transition.source, transition.to.Text()));
        }
        // Adds a missing parameter as 0 but leaves a value that content gave. This is why a
        // trigger need not be listed under `parameters`.
        if (!transition.trigger.Empty()) parameters.try_emplace(transition.trigger);
        for (const Condition& condition : transition.conditions) parameters.try_emplace(condition.parameter);
    }
}

// Gives the first state of that name, or null. The pointer leads into `states` and is good only
// while that list is unchanged.
const StateMachine::State* StateMachine::FindState(engine::Name name) const {
    const auto found = std::ranges::find(states, name, &State::name);
    return found == states.end() ? nullptr : &*found;
}

}  // namespace engine
