#pragma once

#include <tuple>

#include "engine/animation/animator.h"
#include "framework/variables/variables.h"

/// Raises its event in the first frame, ahead of ordinary components.
class RaiseEventOnStart : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RaiseEventOnStart>& type);

    void OnFirstFrame() override { OnStart.Invoke(); }

    engine::Event<> OnStart;
};

class RaiseEventAfterDelay : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RaiseEventAfterDelay>& type);

    void OnFirstFrame() override;
    /// Each call starts a wait of its own.
    void StartWaiting() { StartTask(WaitAndRaise()); }

    bool RaiseEventOnStart = false;  ///< Starts a wait in the first frame.
    bool IgnoreTimescale = false;
    float Delay = 0;  ///< Seconds.
    engine::Event<> RaiseEvent;

private:
    engine::Task WaitAndRaise();
};

class BaseRaiseEventForReference : public engine::Asset {
public:
    virtual void RaiseEvent() = 0;
};

/// Announces the current values of variables, which announce nothing themselves.
class RaiseIntEventForReference : public BaseRaiseEventForReference {
public:
    struct IntEventReferencePair {
        static void Describe(engine::TypeBuilder<IntEventReferencePair>& type);

        IntReference Reference;
        engine::Event<int> Event;
    };

    static void Describe(engine::TypeBuilder<RaiseIntEventForReference>& type);

    void RaiseEvent() override;

    std::vector<IntEventReferencePair> IntEventReferencePairs;
};

/// Raises an event as its state is entered and another as it is left, with the animator or the state's record.
template <class Argument>
class RaiseEventOnStateEvaluation : public engine::StateBehaviour {
public:
    static void Describe(engine::TypeBuilder<RaiseEventOnStateEvaluation>& type);

    void OnStateEnter(engine::Animator& animator, const engine::StateInfo& state) override {
        OnStateEnterEvent.Invoke(Pick(animator, state));
    }
    void OnStateExit(engine::Animator& animator, const engine::StateInfo& state) override {
        OnStateExitEvent.Invoke(Pick(animator, state));
    }

    engine::Event<Argument> OnStateEnterEvent;
    engine::Event<Argument> OnStateExitEvent;

private:
    static Argument Pick(engine::Ref<engine::Animator> animator, const engine::StateInfo& state) {
        return std::get<Argument>(std::tuple(animator, state));
    }
};

using RaiseAnimatorEventOnStateEvaluation = RaiseEventOnStateEvaluation<engine::Ref<engine::Animator>>;
using RaiseStateInfoEventOnStateEvaluation = RaiseEventOnStateEvaluation<engine::StateInfo>;

/// Ties the animator parameter of this asset's name to a variable.
class AnimatorIntegerParameter : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<AnimatorIntegerParameter>& type);

    operator std::string() const { return Name(); }

    int Value = 0;  ///< A note for designers.
    engine::Ref<IntVariable> Reference;
};

/// Does nothing on entry: wire a `RaiseAnimatorEventOnStateEvaluation` to its method.
class SetAnimatorIntegerParameter : public engine::StateBehaviour {
public:
    static void Describe(engine::TypeBuilder<SetAnimatorIntegerParameter>& type);

    void SetIntegerParameter(engine::Animator& animator);

    engine::Ref<AnimatorIntegerParameter> AnimatorIntParameter;
};
