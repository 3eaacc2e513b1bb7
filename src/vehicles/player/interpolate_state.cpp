/*
 * Blends the camera's pose from one state of its machine to the next over a set time, while both
 * go on moving. Enter looks up the exec messages of the two states and notes the time; Exec sends
 * both, mixes the poses they leave, and at the end moves the machine on. Enter has to run first,
 * as Exec relies on what it stored.
 */
#include "vehicles/player/interpolate_state.h"

#include "core/objects/finite_state_machine.h"
#include "core/time/time_manager.h"
#include "engine/engine.h"

namespace {

engine::Name ExecMessageOf(const FiniteStateMachine& machine, int id) {
    const auto state = std::ranges::find(machine.states, id, &FiniteStateMachine::StateType::id);
    return state == machine.states.end() ? engine::Name() : state->onExecMessage;
}

}  // namespace

ENGINE_TYPE(InterpolateState);

void InterpolateState::Describe(engine::TypeBuilder<InterpolateState>& type) {
    type.Field("nextStateId", &InterpolateState::nextStateId)
        .Field("interpolateInTime", &InterpolateState::interpolateInTime)
        .Method("OnInterpolateStateEnter", &InterpolateState::OnInterpolateStateEnter)
        .Method("OnInterpolateStateExec", &InterpolateState::OnInterpolateStateExec)
        .Method("OnInterpolateStateExit", [](InterpolateState&, float) {});
}

void InterpolateState::OnInterpolateStateEnter(float /*time*/) {
    fsm = GetComponent<FiniteStateMachine>();
    prevStateExecMsg = ExecMessageOf(*fsm, fsm->PrevState());
    nextStateExecMsg = ExecMessageOf(*fsm, nextStateId);
    stateEnterTime = TimeManager::Master().TotalTime();
    engine::Log("interpolate state enter{}next{}", prevStateExecMsg.Text(), nextStateExecMsg.Text());
}

void InterpolateState::OnInterpolateStateExec(float time) {
    if (TimeManager::Master().IsPaused()) return;
    const float share = interpolateInTime > 0 ? engine::Clamp01((time - stateEnterTime) / interpolateInTime) : 1;

    engine::SceneObject& camera = Owner();
    camera.Send(prevStateExecMsg, time);
    // Both messages pose the same camera, so the first pose has to be read before the second
    // message overwrites it. With 2 s to blend, 0.5 s after entry gives a share of 0.25.
    const engine::Vec3 position = camera.Position();
    const engine::Quat rotation = camera.Rotation();
    camera.Send(nextStateExecMsg, time);
    camera.SetPose(engine::Lerp(position, camera.Position(), share), engine::Slerp(rotation, camera.Rotation(), share));

    if (share < 1) return;
    fsm->SetState(nextStateId);
    camera.Send("NoFirstFrame");
}
