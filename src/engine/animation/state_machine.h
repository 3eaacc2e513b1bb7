#pragma once

#include <unordered_map>
#include <vector>

#include "engine/animation/clip.h"

namespace engine {

class Animator;

/// Where an animator stands.
struct StateInfo {
    Name name;  ///< Empty before the animator's first update. Compares as its hash.
    Name tag;
    float length = 0;          ///< Seconds that the state's clip takes at its speed; 0 without one.
    float normalizedTime = 0;  ///< Lengths played.
    float speed = 1;
    bool loops = false;
};

/// Code on a state of a machine. It is shared by all animators that run the machine.
class StateBehaviour : public Asset {
public:
    virtual void OnStateEnter(Animator&, const StateInfo&) {}
    virtual void OnStateExit(Animator&, const StateInfo&) {}
};

/// The states of an `Animator` and the ways between them.
///
///     Menus:
///       StateMachine:
///         any: {Home: Garage}                  # from every state, tried first
///         states:                              # the first is the default, unless `default` names another
///           Garage:
///             behaviours: [{SceneSetupState: {...}}]
///             on: {Play: Race, Shop: Store}    # trigger: state
///           Race:
///             clip: $clips/Flag
///             on:                              # the long form; all of a transition's tests must hold
///               - {to: Results, trigger: Done, when: [Alive, not Paused, Laps > 2]}
///               - {to: Garage, after: clip}    # or after so many seconds
///         parameters: {Alive: true}            # starting values other than false and 0
///
/// A parameter exists by being named. Ints compare with `==`, `!=`, `<` and `>`.
class StateMachine : public Asset {
public:
    struct Condition {
        enum class Test { Equal, NotEqual, Less, Greater };

        bool HoldsFor(int value) const;

        engine::Name parameter;
        Test test = Test::Equal;
        int operand = 0;
    };

    struct Transition {
        engine::Name to;
        engine::Name trigger;
        std::vector<Condition> conditions;
        float afterSeconds = 0;
        bool afterClip = false;
        std::string source;  ///< File and line.
    };

    /// In the order in which they are tried.
    struct Transitions : std::vector<Transition> {};

    struct State {
        static void Describe(TypeBuilder<State>& type);

        engine::Name name;
        engine::Name tag;
        Ref<Clip> clip;
        float speed = 1;
        std::vector<Ref<StateBehaviour>> behaviours;
        Transitions on;
    };

    struct States : std::vector<State> {};
    /// Bools and triggers count as 0 and 1.
    struct Parameters : std::unordered_map<engine::Name, int> {};

    static void Describe(TypeBuilder<StateMachine>& type);
    void OnLoaded() override;

    /// False when it names a state that it lacks, which loading has reported. No animator runs such a machine.
    bool IsSound() const { return sound; }
    /// Null for an unknown name.
    const State* FindState(engine::Name name) const;

    States states;
    engine::Name defaultState;
    Transitions any;
    Parameters parameters;

private:
    void Declare(const Transitions& transitions);

    bool sound = false;
};

void ReadContent(const Node& node, Loader& loader, StateMachine::Transitions& transitions);
void ReadContent(const Node& node, Loader& loader, StateMachine::States& states);
void ReadContent(const Node& node, Loader& loader, StateMachine::Parameters& parameters);

}  // namespace engine
