#pragma once

#include "engine/scene/component.h"

/// Rolls the monster truck's body on its springs as the vehicle steers.
class BigfootRotation : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BigfootRotation>& type);

    void OnPhysicsStep() override;

    engine::Ref<engine::SceneObject> playerRef;
    int direction = 1;  ///< -1 leans it into the turn.
};
