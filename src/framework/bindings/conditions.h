/*
 * Declares checks that compare variables and answer by raising one of two events. A check works
 * out a bool and passes it to Answer in the shared base, which sits on either a component or a
 * state behaviour. The overloads of CheckCondition without an argument read the check's own
 * reference and forward it to the overload that compares.
 */
#pragma once

#include "engine/animation/state_machine.h"
#include "engine/scene/component.h"
#include "framework/variables/states.h"
#include "framework/variables/variables.h"

/// What every check shares: it answers with one of two events. `Host` is a component or a state behaviour.
template <class Host>
class ConditionCheck : public Host {
public:
    static void Describe(engine::TypeBuilder<ConditionCheck>& type);

    engine::Event<> OnConditionMet;
    engine::Event<> OnConditionFailed;

protected:
    // Both operands are members of the same type, so the choice yields a reference to one of them
    // and no event is copied. Exactly one is invoked per answer.
    void Answer(bool met) const { (met ? OnConditionMet : OnConditionFailed).Invoke(); }
};

/// Runs only when called.
class CheckBoolCondition : public ConditionCheck<engine::Component> {
public:
    enum class ConditionType { Equal, NotEqual };

    static void Describe(engine::TypeBuilder<CheckBoolCondition>& type);

    // Lets an event without an argument start the check; one that carries a bool can use the other
    // overload.
    void CheckCondition() { CheckCondition(BoolReference.Value()); }
    void CheckCondition(bool value);

    ConditionType Condition = ConditionType::Equal;
    ::BoolReference BoolReference, OtherBoolReference;
};

class CheckBoolConditionOnStateEnter : public ConditionCheck<engine::StateBehaviour> {
public:
    static void Describe(engine::TypeBuilder<CheckBoolConditionOnStateEnter>& type);

    void OnStateEnter(engine::Animator&, const engine::StateInfo&) override;

    ::BoolReference BoolReference, OtherBoolReference;
};

class CheckIntConditionOnStateEnter : public ConditionCheck<engine::StateBehaviour> {
public:
    /// For "at least", use `Less` and the failed branch.
    enum class ConditionType { Equal, Greater, Less };

    static void Describe(engine::TypeBuilder<CheckIntConditionOnStateEnter>& type);

    void OnStateEnter(engine::Animator&, const engine::StateInfo&) override;

    ConditionType Condition = ConditionType::Equal;
    ::IntReference IntReference, OtherIntReference;
};

class CheckIntCondition : public ConditionCheck<engine::Component> {
public:
    using ConditionType = CheckIntConditionOnStateEnter::ConditionType;

    static void Describe(engine::TypeBuilder<CheckIntCondition>& type);

    void OnFirstFrame() override;
    void CheckCondition() { CheckCondition(IntReference.Value()); }
    void CheckCondition(int value);

    ConditionType Condition = ConditionType::Equal;
    // While false, nothing happens until CheckCondition is called.
    bool CheckAtStart = false;
    ::IntReference IntReference, OtherIntReference;
};

class CheckState : public ConditionCheck<engine::Component> {
public:
    static void Describe(engine::TypeBuilder<CheckState>& type);

    void OnEnable() override;
    // Compares which variable the reference currently holds with StateVariable itself.
    void CheckStatesAreEqual() { Answer(StateReference->Value == StateVariable); }

    bool CheckOnEnable = false;
    // The leading colons name the global type, which the member of the same name hides inside the
    // class.
    engine::Ref<::StateReference> StateReference;
    engine::Ref<::StateVariable> StateVariable;
};
