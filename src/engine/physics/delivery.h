#pragma once

#include "engine/scene/component.h"

namespace engine::physics {

/// Calls `callback` with each component of a collider's object, and then of its body's object if that is another.
/// Whatever an earlier call deactivated or destroyed is left out.
template <class Callback>
void TellColliderAndBody(Ref<Component> collider, Ref<Component> body, Callback callback) {
    if (!collider) return;
    std::vector<Ref<Component>> receivers;
    const auto gather = [&](const SceneObject& object) {
        for (const auto& component : object.Components()) receivers.emplace_back(component.get());
    };
    gather(collider->Owner());
    if (body && &body->Owner() != &collider->Owner()) gather(body->Owner());

    for (const Ref<Component>& receiver : receivers) {
        if (receiver && receiver->Owner().IsActive()) Guard(receiver.Get(), [&] { callback(*receiver); });
    }
}

}  // namespace engine::physics
