#pragma once

#include <memory>
#include <vector>

#include "core/objects/fsm.h"
#include "engine/scene/component.h"

/// A state machine whose states are content. Each names three messages, which the machine sends to its own object
/// with its clock's total time; some component there must handle each one that is named.
///
///     FiniteStateMachine:
///       updateFunction: AfterFrame
///       states: [{id: 0, onEnterMessage: OnFollowEnter, onExecMessage: OnFollowExec}]
///
/// The machine starts at the component's first frame. Until then, everything but `HasState` throws `engine::Error`.
class FiniteStateMachine : public engine::Component {
public:
    enum class UpdateFunction { Frame, AfterFrame, PhysicsStep };

    struct FSMObject : Qel::Core::FSM::Object<FSMObject, int> {
        explicit FSMObject(engine::SceneObject& go) : go(go) {}

        engine::SceneObject& go;
    };

    struct StateType {
        static void Describe(engine::TypeBuilder<StateType>& type);

        void onEnter(FSMObject& fsmObject, float time) const;
        void onExec(FSMObject& fsmObject, float time) const;
        void onExit(FSMObject& fsmObject, float time) const;

        int id = 0;
        engine::Name onEnterMessage, onExecMessage, onExitMessage;  ///< Nothing is sent for an empty one.
    };

    static void Describe(engine::TypeBuilder<FiniteStateMachine>& type);

    bool HasState() const { return fsmObject && fsmObject->HasState(); }
    int State() const { return Machine().State(); }
    int PrevState() const { return Machine().PrevState(); }
    /// Sends the exit and enter messages before it returns. An id that no state has leaves the machine with none.
    void SetState(int id) { Machine().SetState(id); }
    Qel::Core::TimeSource& TimeSource() const { return Machine().TimeSource(); }
    void SetTimeSource(Qel::Core::TimeSource& source) { Machine().SetTimeSource(source); }
    /// One step now, whatever the fields below say.
    void ForceUpdate() { Machine().Update(); }

    void OnFirstFrame() override;
    void OnFrame() override { StepIn(UpdateFunction::Frame); }
    void OnAfterFrame() override { StepIn(UpdateFunction::AfterFrame); }
    void OnPhysicsStep() override { StepIn(UpdateFunction::PhysicsStep); }

    bool manualUpdate = false;  ///< Only `ForceUpdate` steps the machine.
    UpdateFunction updateFunction = UpdateFunction::Frame;
    std::vector<StateType> states;
    int startState = 0;

private:
    FSMObject& Machine() const;
    void StepIn(UpdateFunction phase);

    std::unique_ptr<FSMObject> fsmObject;
};
