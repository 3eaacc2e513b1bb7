/*
 * Builds a state machine from content and steps it in one chosen phase of the engine's loop. At
 * the first frame each entry of `states` becomes a keyed state whose callbacks send the entry's
 * messages to the owning object. After that the frame, after-frame and physics hooks all call
 * `StepIn`, which lets through just the phase that `updateFunction` names.
 */
#include "core/objects/finite_state_machine.h"

#include "engine/engine.h"

ENGINE_TYPE(FiniteStateMachine);
ENGINE_ENUM(FiniteStateMachine::UpdateFunction, Frame, AfterFrame, PhysicsStep);

namespace {

void SendIfNamed(engine::SceneObject& object, engine::Name message, float time) {
    // `Required` demands a handler, so this check is what lets a state leave a message out.
    if (!message.Empty()) object.Send(message, time, engine::Receiver::Required);
}

}  // namespace

void FiniteStateMachine::StateType::Describe(engine::TypeBuilder<StateType>& type) {
    type.Field("id", &StateType::id)
        .Field("onEnterMessage", &StateType::onEnterMessage)
        .Field("onExecMessage", &StateType::onExecMessage)
        .Field("onExitMessage", &StateType::onExitMessage);
}

void FiniteStateMachine::StateType::onEnter(FSMObject& fsmObject, float time) const {
    SendIfNamed(fsmObject.go, onEnterMessage, time);
}

void FiniteStateMachine::StateType::onExec(FSMObject& fsmObject, float time) const {
    SendIfNamed(fsmObject.go, onExecMessage, time);
}

void FiniteStateMachine::StateType::onExit(FSMObject& fsmObject, float time) const {
    SendIfNamed(fsmObject.go, onExitMessage, time);
}

void FiniteStateMachine::Describe(engine::TypeBuilder<FiniteStateMachine>& type) {
    type.Field("manualUpdate", &FiniteStateMachine::manualUpdate)
        .Field("updateFunction", &FiniteStateMachine::updateFunction)
        .Field("states", &FiniteStateMachine::states)
        .Field("startState", &FiniteStateMachine::startState)
        .Method("SetState", &FiniteStateMachine::SetState)
        .Method("ForceUpdate", &FiniteStateMachine::ForceUpdate);
}

void FiniteStateMachine::OnFirstFrame() {
    fsmObject = std::make_unique<FSMObject>(Owner());
    for (const StateType& state : states) {
        // `bind_front` stores its own copy of `state`, so later edits to `states` do not reach the
        // running machine.
        fsmObject->AddState(state.id, std::bind_front(&StateType::onEnter, state),
                            std::bind_front(&StateType::onExec, state), std::bind_front(&StateType::onExit, state));
    }
    // Comes last, because the start state must be registered to be found. Its enter message goes
    // out here, with no exit message before it.
    SetState(startState);
}

FiniteStateMachine::FSMObject& FiniteStateMachine::Machine() const {
    if (!fsmObject) engine::Fail("{} has not started yet", Path());
    return *fsmObject;
}

void FiniteStateMachine::StepIn(UpdateFunction phase) {
    // Before the first frame this does nothing, whereas `ForceUpdate` throws through `Machine()`.
    if (fsmObject && !manualUpdate && updateFunction == phase) fsmObject->Update();
}
