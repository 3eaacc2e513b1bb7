#pragma once

#include "engine/scene/scene_object.h"

class PlayerKinematics;

/// The car that the player drives now. No message about a swap reaches a pooled object, so this looks the car up again
/// by its tag whenever the one that it knows is gone or has lost the tag.
class PlayerCarLink {
public:
    static bool HasPlayerTag(const engine::SceneObject& object) { return object.Tag() == kTag; }

    /// Empty while no car is active, as in the garage.
    engine::Ref<PlayerKinematics> Find();
    /// These throw when there is no car.
    PlayerKinematics& operator*() { return *Find(); }
    PlayerKinematics* operator->() { return &*Find(); }
    void Forget() { car = nullptr; }

private:
    static constexpr engine::Name kTag = "Player";

    engine::Ref<PlayerKinematics> car;
};
