#pragma once

#include "engine/scene/component.h"
#include "engine/scene/layers.h"

class PlayerKinematics;

/// The fire truck's siren and water cannon. Holding a side turns the cannon, and the car that the stream meets hears
/// "OnFiretruckHit".
class FiretruckBehaviour : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<FiretruckBehaviour>& type);

    void OnEnable() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisable() override;

    void OnLeftInputDown() { inputLeft = true; }
    void OnLeftInputUp() { inputLeft = false; }
    void OnRightInputDown() { inputRight = true; }
    void OnRightInputUp() { inputRight = false; }

    engine::Ref<engine::SceneObject> waterCannon;
    float cannonSpeed = 45;          ///< Degrees a second.
    float maxRotation = 10;          ///< About half the limit in degrees.
    float waterStreamDistance = 10;  ///< The stream is swept by its own length, and so reaches twice as far.
    engine::LayerMask ignoreLayers;

private:
    void Spray();
    void TurnCannon();

    engine::Ref<PlayerKinematics> kinematics;
    bool inputLeft = false, inputRight = false;
};
