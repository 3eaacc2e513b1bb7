#pragma once

#include <optional>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Animator;
}

// Scenery that moves by itself. Its random phases come from a source of their own, so they never change a run.

/// Spins about its own axes, from a random phase.
class Rotate : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Rotate>& type);
    void OnFirstFrame() override;
    void OnFrame() override;

    engine::Vec3 speed;  ///< Degrees a second.
};

/// Turns about a pivot, round and round or to and fro.
class RotationAround : public engine::Component {
public:
    enum class RotationType { Loop, ABClassic };

    static void Describe(engine::TypeBuilder<RotationAround>& builder);
    void OnPhysicsStep() override;

    RotationType type = RotationType::Loop;
    engine::Vec3 Pivot;  ///< Along its own axes.
    bool RotateX = true, RotateY = false, RotateZ = false;
    float speed = 45;  ///< Degrees a second.
    /// The ends of a swing, such as [30, 330]. With fewer than two it stands still.
    std::vector<float> ABAngles;

private:
    void Turn(float degrees);
    float SwingAngle() const;

    float rotationDir = 1;
};

/// Hops and bounces, over and over, on the master clock. It gives way to any tween of its object.
class BounceBehaviour : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BounceBehaviour>& type);
    void OnFrame() override;
    void OnDestroy() override;

    float animationDuration1 = 0.2f, animationDuration2 = 0.5f;  ///< Seconds up, and down.

private:
    void SetHeight(float y);

    std::optional<float> restHeight;
    float topHeight = 0;
    float startTime = 0;
    bool rising = true;
};

/// Starts its object's default clip at a random time, so that neighbours don't move in step.
class AnimationRandomTime : public engine::Component {
public:
    void OnFirstFrame() override;
};

/// Makes a flock, which rises and falls with it.
class Swarm : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Swarm>& type);
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

    engine::Ref<engine::SceneObject> bird;
    int birdsCount = 0;
    float swarmRadius = 0;  ///< The side of the cube that they fill.
    float birdsDistance = 1;
    float amplitude = 0;
    float speed = 0;  ///< Degrees of the wave a second.

private:
    float angle = 0;
    float lastLift = 0;
};

/// Turns about the up axis from a random heading, and so wheels a `Swarm` below it round.
class SwarmCenter : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SwarmCenter>& type);
    void OnFirstFrame() override;
    void OnFrame() override;

    float speed = 0;  ///< Degrees a second.
};

/// Wanders within its flock. Whenever its animator reaches a state tagged "NewAnim", it picks the next "AnimNum".
class Bird : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Bird>& type);
    void OnFirstFrame() override;
    void OnAfterFrame() override;

    int animCount = 2;                         ///< The highest "AnimNum".
    float speedX = 0, speedY = 0, speedZ = 0;  ///< Degrees of each wave a second.
    float amplitudeX = 0, amplitudeY = 0, amplitudeZ = 0;

private:
    void ChooseAnimation();

    engine::Ref<engine::Animator> anim;
    bool canChangeAnim = false;
    engine::Vec3 angles, lastOffset;
};

/// Beside a camera: keeps the sky around it.
class CameraSky : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CameraSky>& type);
    void OnCreate() override;
    void OnAfterFrame() override;

    engine::Ref<engine::SceneObject> sky;
    engine::Vec3 offset;
    bool staticHeight = true;  ///< The sky stays as high as it starts.
    float height = 0;
};

/// On the sky itself: follows `controller` in each physics step.
class QuorvelSkyManager : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<QuorvelSkyManager>& type);
    void OnPhysicsStep() override;

    engine::Ref<engine::SceneObject> controller;
    engine::Vec3 startOffset;
};
