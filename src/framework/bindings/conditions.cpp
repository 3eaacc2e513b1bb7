/*
 * Compares bool, int and state variables and reports each result through the two events of
 * ConditionCheck. The component checks run when called, or at the start or on enabling if their
 * flag is set, while the state behaviours run as their animator state is entered. Both int checks
 * share Holds, and the Describe methods register fields and callable methods with the engine by
 * name.
 */
#include "framework/bindings/conditions.h"

#include "engine/reflection/describe.h"

using engine::Overload;

namespace {

// CheckIntCondition borrows its ConditionType from CheckIntConditionOnStateEnter, so this one
// function serves both.
bool Holds(CheckIntCondition::ConditionType condition, int value, int other) {
    switch (condition) {
        case CheckIntCondition::ConditionType::Equal: return value == other;
        case CheckIntCondition::ConditionType::Greater: return value > other;
        case CheckIntCondition::ConditionType::Less: return value < other;
    }
    // Reached only by a value outside the enumeration, which then raises the failed event.
    return false;
}

}  // namespace

ENGINE_ENUM(CheckBoolCondition::ConditionType, Equal, NotEqual);
// The type is shared through an alias, so this registration covers both int checks.
ENGINE_ENUM(CheckIntCondition::ConditionType, Equal, Greater, Less);
ENGINE_TYPE(CheckBoolCondition);
ENGINE_TYPE(CheckBoolConditionOnStateEnter);
ENGINE_TYPE(CheckIntCondition);
ENGINE_TYPE(CheckIntConditionOnStateEnter);
ENGINE_TYPE(CheckState);

template <class Host>
void ConditionCheck<Host>::Describe(engine::TypeBuilder<ConditionCheck>& type) {
    // Defined once for both kinds of host; the checks pull these two events in through Base.
    type.Field("OnConditionMet", &ConditionCheck::OnConditionMet)
        .Field("OnConditionFailed", &ConditionCheck::OnConditionFailed);
}

void CheckBoolCondition::Describe(engine::TypeBuilder<CheckBoolCondition>& type) {
    // Both versions of CheckCondition go by the same name, and Overload picks which member pointer
    // is meant.
    type.Base<ConditionCheck>()
        .Field("Condition", &CheckBoolCondition::Condition)
        .Field("BoolReference", &CheckBoolCondition::BoolReference)
        .Field("OtherBoolReference", &CheckBoolCondition::OtherBoolReference)
        .Method("CheckCondition", Overload<>(&CheckBoolCondition::CheckCondition))
        .Method("CheckCondition", Overload<bool>(&CheckBoolCondition::CheckCondition));
}

void CheckBoolCondition::CheckCondition(bool value) {
    // Works out which relation holds and compares it with the wanted one. For true against false
    // that is NotEqual, so the check is met only if Condition is NotEqual.
    Answer(Condition == (value == OtherBoolReference.Value() ? ConditionType::Equal : ConditionType::NotEqual));
}

void CheckBoolConditionOnStateEnter::Describe(engine::TypeBuilder<CheckBoolConditionOnStateEnter>& type) {
    type.Base<ConditionCheck>()
        .Field("BoolReference", &CheckBoolConditionOnStateEnter::BoolReference)
        .Field("OtherBoolReference", &CheckBoolConditionOnStateEnter::OtherBoolReference);
}

void CheckBoolConditionOnStateEnter::OnStateEnter(engine::Animator&, const engine::StateInfo&) {
    // There is no Condition here: to react to a difference, use OnConditionFailed.
    Answer(BoolReference.Value() == OtherBoolReference.Value());
}

void CheckIntConditionOnStateEnter::Describe(engine::TypeBuilder<CheckIntConditionOnStateEnter>& type) {
    type.Base<ConditionCheck>()
        .Field("Condition", &CheckIntConditionOnStateEnter::Condition)
        .Field("IntReference", &CheckIntConditionOnStateEnter::IntReference)
        .Field("OtherIntReference", &CheckIntConditionOnStateEnter::OtherIntReference);
}

void CheckIntConditionOnStateEnter::OnStateEnter(engine::Animator&, const engine::StateInfo&) {
    // Reads both references afresh on each entry, so the answer follows their values at that
    // moment.
    Answer(Holds(Condition, IntReference.Value(), OtherIntReference.Value()));
}

void CheckIntCondition::Describe(engine::TypeBuilder<CheckIntCondition>& type) {
    type.Base<ConditionCheck>()
        .Field("Condition", &CheckIntCondition::Condition)
        .Field("CheckAtStart", &CheckIntCondition::CheckAtStart)
        .Field("IntReference", &CheckIntCondition::IntReference)
        .Field("OtherIntReference", &CheckIntCondition::OtherIntReference)
        .Method("CheckCondition", Overload<>(&CheckIntCondition::CheckCondition))
        .Method("CheckCondition", Overload<int>(&CheckIntCondition::CheckCondition));
}

void CheckIntCondition::OnFirstFrame() {
    // Checks once, with the value of IntReference; later changes need another call.
    if (CheckAtStart) CheckCondition();
}

void CheckIntCondition::CheckCondition(int value) {
    // The value passed in replaces IntReference, but the other side still comes from
    // OtherIntReference.
    Answer(Holds(Condition, value, OtherIntReference.Value()));
}

void CheckState::Describe(engine::TypeBuilder<CheckState>& type) {
    type.Base<ConditionCheck>()
        .Field("CheckOnEnable", &CheckState::CheckOnEnable)
        .Field("StateReference", &CheckState::StateReference)
        .Field("StateVariable", &CheckState::StateVariable)
        .Method("CheckStatesAreEqual", &CheckState::CheckStatesAreEqual);
}

void CheckState::OnEnable() {
    // Runs again each time the component is enabled, not just the first time.
    if (CheckOnEnable) CheckStatesAreEqual();
}
