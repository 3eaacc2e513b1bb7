#pragma once

#include "framework/events/game_event.h"
#include "run/control/quorvel_tutorial_manager.h"

/// Small things that the rules of a run, and those who play by them, all need.
namespace run_control {

/// A channel that the scene leaves unset has no listeners.
template <class... Payload>
void Raise(const engine::Ref<GameEventOf<Payload...>>& event, std::type_identity_t<Payload>... value) {
    if (event) event->RaiseEvent(value...);
}

inline bool IsTutorialActive() {
    const engine::Ref<QuorvelTutorialManager> tutorial = QuorvelTutorialManager::Instance();
    return tutorial && tutorial->TutorialActive();
}

inline bool WasTutorialActive() {
    const engine::Ref<QuorvelTutorialManager> tutorial = QuorvelTutorialManager::Instance();
    return tutorial && tutorial->WasTutorialActive();
}

}  // namespace run_control
