#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Camera;
class ParticleSystem;
}  // namespace engine

class FiniteStateMachine;
class MotionBlur;

/// Beside the run's camera: makes the run's big moments read as speed. A turbo, a ramp's jump and a transform each
/// widen the view and thicken the camera's speed lines, easing in quickly and out slowly, and each starts with a kick
/// that smears the picture for a moment. Between them it changes nothing and costs nothing: the blur, which costs a
/// software renderer more than half its frame rate, is switched off. The view is widened as it is drawn, never in the
/// camera's `fieldOfView`, and all of it ends at once with the race, at a pause, and when the camera stops following
/// the car.
class SpeedFeel : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SpeedFeel>& type);

    void OnEnable() override;
    void OnDisable() override;
    void OnAfterFrame() override;

    float widerView = 14;                          ///< Degrees added to the field of view at full rush.
    float fullBlur = 6;                            ///< The blur's strength as a moment starts.
    float kickSeconds = 0.8f;                      ///< How long the blur of a moment's start takes to fade.
    float jumpRush = 0.75f;                        ///< While the car is up a ramp or in the air.
    float truckRush = 0.55f;                       ///< While a turbo truck's boost lasts.
    float transformSeconds = 1.6f;                 ///< How long a transform's rush takes to fade.
    float riseSeconds = 0.4f, fallSeconds = 0.9f;  ///< From none to full rush, and back.
    /// Emits at the rates that its particle systems are given at full rush, and less with less.
    engine::Ref<engine::SceneObject> speedLines;

private:
    /// Whether the camera is following a race that runs.
    bool InCharge() const;
    void End();
    float Goal();
    void Apply();

    struct Lines {
        engine::Ref<engine::ParticleSystem> particles;
        float fullRate = 0;  ///< Particles a second.
    };

    engine::Ref<engine::Camera> camera;
    engine::Ref<FiniteStateMachine> follower;  ///< Moves the camera after the car.
    engine::Ref<MotionBlur> blur;
    std::vector<Lines> lines;
    float rush = 0;  ///< From 0, an ordinary second, to 1, a turbo.
    float kick = 0;  ///< From 1 as a moment starts, down to 0.
    float lastGoal = 0;
    bool wasSpecial = false;
    float transformLeft = 0;  ///< Seconds.
};
