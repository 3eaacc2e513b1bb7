/*
 * Raises events at chosen moments: in the first frame, after a delay, on request with the current
 * values of variables, or as an animator state is entered or left. It also copies a variable into
 * an animator parameter. The Describe methods register the fields, and the methods that can be
 * called, by name.
 */
#include "framework/bindings/raisers.h"

#include "engine/reflection/describe.h"

ENGINE_TYPE(RaiseEventOnStart);
ENGINE_TYPE(RaiseEventAfterDelay);
ENGINE_TYPE(RaiseIntEventForReference);
// This name and the next are aliases of one template, each registered as a type of its own.
ENGINE_TYPE(RaiseAnimatorEventOnStateEvaluation);
ENGINE_TYPE(RaiseStateInfoEventOnStateEvaluation);
ENGINE_TYPE(AnimatorIntegerParameter);
ENGINE_TYPE(SetAnimatorIntegerParameter);

void RaiseEventOnStart::Describe(engine::TypeBuilder<RaiseEventOnStart>& type) {
    // Without this order, the first-frame code of other components could run before OnStart is
    // raised.
    type.ScriptOrder(-100).Field("OnStart", &RaiseEventOnStart::OnStart);
}

void RaiseEventAfterDelay::Describe(engine::TypeBuilder<RaiseEventAfterDelay>& type) {
    type.Field("RaiseEventOnStart", &RaiseEventAfterDelay::RaiseEventOnStart)
        .Field("IgnoreTimescale", &RaiseEventAfterDelay::IgnoreTimescale)
        .Field("Delay", &RaiseEventAfterDelay::Delay)
        .Field("RaiseEvent", &RaiseEventAfterDelay::RaiseEvent)
        .Method("StartWaiting", &RaiseEventAfterDelay::StartWaiting);
}

void RaiseEventAfterDelay::OnFirstFrame() {
    if (RaiseEventOnStart) StartWaiting();
}

engine::Task RaiseEventAfterDelay::WaitAndRaise() {
    // The delay is fixed here, so changing Delay or IgnoreTimescale during a wait affects only
    // later waits.
    const engine::Wait delay = IgnoreTimescale ? engine::RealSeconds(Delay) : engine::Seconds(Delay);
    co_await delay;
    RaiseEvent.Invoke();
}

void RaiseIntEventForReference::IntEventReferencePair::Describe(engine::TypeBuilder<IntEventReferencePair>& type) {
    type.Field("Reference", &IntEventReferencePair::Reference).Field("Event", &IntEventReferencePair::Event);
}

void RaiseIntEventForReference::Describe(engine::TypeBuilder<RaiseIntEventForReference>& type) {
    type.Field("IntEventReferencePairs", &RaiseIntEventForReference::IntEventReferencePairs)
        .Method("RaiseEvent", &RaiseIntEventForReference::RaiseEvent);
}

void RaiseIntEventForReference::RaiseEvent() {
    // Goes through the pairs in list order and reads each value just before its event, so a
    // listener can still affect the pairs after it. An empty list raises nothing.
    for (const auto& [reference, event] : IntEventReferencePairs) event.Invoke(reference.Value());
}

template <class Argument>
void RaiseEventOnStateEvaluation<Argument>::Describe(engine::TypeBuilder<RaiseEventOnStateEvaluation>& type) {
    type.Field("OnStateEnterEvent", &RaiseEventOnStateEvaluation::OnStateEnterEvent)
        .Field("OnStateExitEvent", &RaiseEventOnStateEvaluation::OnStateExitEvent);
}

void AnimatorIntegerParameter::Describe(engine::TypeBuilder<AnimatorIntegerParameter>& type) {
    type.Field("Value", &AnimatorIntegerParameter::Value).Field("Reference", &AnimatorIntegerParameter::Reference);
}

void SetAnimatorIntegerParameter::Describe(engine::TypeBuilder<SetAnimatorIntegerParameter>& type) {
    type.Field("AnimatorIntParameter", &SetAnimatorIntegerParameter::AnimatorIntParameter)
        .Method("SetIntegerParameter", &SetAnimatorIntegerParameter::SetIntegerParameter);
}

void SetAnimatorIntegerParameter::SetIntegerParameter(engine::Animator& animator) {
    // The parameter is found by the asset's name, so renaming the asset changes which one is set.
    // The number comes from the referenced variable, not from the asset's own Value.
    animator.SetInteger(AnimatorIntParameter->Name(), AnimatorIntParameter->Reference->Value);
}
