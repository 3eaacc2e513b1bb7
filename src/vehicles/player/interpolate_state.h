#pragma once

#include "engine/scene/component.h"

class FiniteStateMachine;

/// A state of the camera's machine that blends from the picture of the state before it to that of the next, both kept
/// moving, and then hands over to the next.
class InterpolateState : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<InterpolateState>& type);

    void OnInterpolateStateEnter(float time);
    void OnInterpolateStateExec(float time);

    int NextStateId() const { return nextStateId; }
    void SetNextStateId(int id) { nextStateId = id; }
    /// Seconds.
    float InterpolateInTime() const { return interpolateInTime; }
    void SetInterpolateInTime(float seconds) { interpolateInTime = seconds; }

private:
    engine::Ref<FiniteStateMachine> fsm;
    engine::Name prevStateExecMsg, nextStateExecMsg;
    int nextStateId = 0;
    float interpolateInTime = 0;
    float stateEnterTime = 0;
};
