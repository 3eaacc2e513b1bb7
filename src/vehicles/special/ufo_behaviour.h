#pragma once

#include <vector>

#include "engine/scene/component.h"

/// Rocks and bobs the UFO's body.
class UfoBehaviour : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UfoBehaviour>& type);

    void OnPhysicsStep() override;

    float zMaxAngle = 6;                                 ///< Degrees of roll.
    float xMaxAngle = 8;                                 ///< The pitch is a 57th of this.
    float zRotationSpeed = 3, xRotationSpeed = 2;        ///< Radians of the swing a second.
    float yMaxHeightFactor = 0.8f, yMaxHeightSpeed = 4;  ///< The top speed of the bobbing, and its rate.

private:
    float startFlyingTime = 0;
};

/// The tractor beam, a trigger that is a child of the UFO's body. Traffic and police in it hear "OnTrappedByUfo", and
/// rise and shrink until they report "OnExitFromUfo".
class UfoTrigger : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UfoTrigger>& type);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnAfterFrame() override;

    /// The craft swallows the car with a gulp.
    void OnExitFromUfo(engine::Ref<engine::SceneObject> car);
    void OnFlyingEnded() { carInsideCone.clear(); }

    float upSpeed = 8.5f, scaleSpeed = 1.4f;

private:
    engine::Task Swallow();

    std::vector<engine::Ref<engine::SceneObject>> carInsideCone;
};
