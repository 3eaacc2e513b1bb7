#pragma once

#include <string>

#include "engine/platform/random.h"
#include "engine/scene/component.h"

/// The camera of a run. It keeps to the middle of the road beside the player's car, falls back with speed, eases from
/// one framing to another, and shakes. A `FiniteStateMachine` on the same object steps it, after each frame, through
/// the three "OnFollowChara" messages. Its times are on the master clock.
class FollowCharacter : public engine::Component {
public:
    struct ShakeData {
        float duration = 0;    ///< Seconds.
        float noise = 0;       ///< Strength, in units.
        float smoothTime = 0;  ///< Seconds to reach that strength.
    };
    /// Where the camera stands and where it looks, both from the middle of the road at the car.
    struct Framing {
        engine::Vec3 source, target;
    };

    static void Describe(engine::TypeBuilder<FollowCharacter>& type);

    void OnFirstFrame() override;
    void OnFollowCharaEnter(float time);
    void OnFollowCharaExec(float time);
    void OnChangePlayerCar();

    /// Applies the set-up `cameraIndex` at once, and says which that is.
    std::string ChangeCamera();
    float CurrentFov() const;

    // Framings. The first three need switching on in the configuration.

    /// These two share one toggle: each goes to its framing from the default one, and else back to that.
    void OnSlideshowEvent();
    void OnFinalCameraEvent();
    void OnTurboCameraEvent(bool active);
    /// Looks down at the road, and a little later broadcasts "GoToOffgame", once.
    void OnDeadCamera();
    void RestoreDefaultCamera(float duration);
    void OnResetPivot();
    /// Snaps to the default framing, and resets the toggle.
    void OnResetCameraEvent();
    void OnReset();

    Framing GetSourceAndTarget() const { return last; }
    /// Goes to a framing around the car, on an arc, where the others go straight.
    void InterpolateTo(Framing sourceTarget, float duration);

    /// Ignored while a stronger shake runs.
    void StartShakeCamera(ShakeData shake);
    void StopShakeCamera();

    engine::Ref<engine::SceneObject> player;
    int cameraIndex = 3;  ///< From 0 to 3.
    /// The set-up's framing, once that is applied.
    engine::Vec3 sourceOffset{0, 2.5f, -3.4f}, targetOffset{0, 1.7f, 0};
    engine::Vec3 slideshowSourceOffset{4, 5, -2}, slideshowTargetOffset{0, 0, 2.5f};
    /// These two pairs are for set-up 0 only.
    engine::Vec3 testTurboSourceOffset{0, 6, -2}, testTurboTargetOffset{0, 2.6f, 2.5f};
    engine::Vec3 finalSourceOffset{-5.5f, 5, -4}, finalTargetOffset{-4.5f, 1.7f, 0};

private:
    struct SpecialFraming {
        bool active = false;
        float enterSeconds = 0, exitSeconds = 0;
    };
    struct Move {
        bool running = false, onArc = false;
        Framing from, goal;
        float startTime = 0, duration = 1;
    };

    void StartEasing(Framing goal, float duration);
    void Toggle(const SpecialFraming& special, Framing framing);
    void StepMove();
    void StepShake(float dt);

    SpecialFraming slideshow, turboCamera, finalCamera;
    Framing defaultFraming, last;
    Move move;
    bool defaultPosition = true;

    ShakeData currentShakeData;
    bool shakeCameraActive = false;
    float shakeStartTime = 0;
    engine::RandomSource random;
    engine::Vec3 noise;
    float noiseStrength = 0, noiseStrengthVel = 0;

    float deadTime = -1;
    bool actionTaken = false;
};
