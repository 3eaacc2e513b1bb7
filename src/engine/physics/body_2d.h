#pragma once

#include "engine/scene/component.h"

#include <optional>

class b2Body;
class b2RevoluteJoint;

namespace engine {

/// Lets the 2D simulation move its object in x and y and turn it about z, with the 2D colliders on it and below it.
/// The object's pose is the body's. Angles are degrees, and grow anticlockwise.
class Body2D : public Component {
public:
    static void Describe(TypeBuilder<Body2D>& type);

    void OnEnable() override;
    void OnDisable() override;

    Vec2 Position() const { return Owner().Position(); }
    void SetPosition(Vec2 position);
    /// In (-180, 180].
    float Rotation() const;
    void SetRotation(float degrees);

    Vec2 Velocity() const { return velocity; }
    void SetVelocity(Vec2 value) { velocity = value; }
    /// Degrees a second; negative is clockwise.
    float AngularVelocity() const { return angularVelocity; }
    void SetAngularVelocity(float degreesPerSecond) { angularVelocity = degreesPerSecond; }
    /// Both act through the next step.
    void AddForce(Vec2 value) { force += value; }
    void AddTorque(float anticlockwise) { torque += anticlockwise; }

    /// Nothing pushes a kinematic body. It stops when it becomes one, and then moves by any velocity that it is given.
    bool IsKinematic() const { return kinematic; }
    void SetKinematic(bool value);
    /// Out of the simulation, a body neither moves nor touches, and keeps its velocity. Point queries still find it.
    bool IsSimulated() const { return simulated; }
    void SetSimulated(bool value) { simulated = value; }

    float mass = 1;
    std::optional<float> inertia;  ///< Left empty, it comes from the solid colliders.
    float gravityScale = 1;
    float drag = 0;
    float angularDrag = 0.05f;

private:
    friend class Collider2D;
    friend class Hinge2D;
    friend class PhysicsWorld2D;

    void PushPose();
    void PushMassAndMotion();
    void Pull();
    void SmoothDrawing(float blend);

    bool kinematic = false;
    bool simulated = true;
    Vec2 velocity, force;
    float angularVelocity = 0, torque = 0;

    b2Body* twin = nullptr;  ///< Owned by the simulation; there while this is enabled.
    std::optional<std::uint32_t> seenStamp;
    bool movedFromOutside = false;  ///< By a script or a parent, since the last step.
    Vec2 lastMove;                  ///< By the simulation, in the last step.
    float lastTurnDegrees = 0;
};

/// Pins the `Body2D` of its object to a point of the world, about which it turns.
class Hinge2D : public Component {
public:
    static void Describe(TypeBuilder<Hinge2D>& type);

    void OnEnable() override;
    void OnDisable() override;

    /// Switches the motor on. A positive speed turns the body clockwise; 0 holds it still.
    void SetMotor(float degreesPerSecond, float maxTorque);

    Vec2 anchor;  ///< In the object's space.
    /// In the world. Left empty, the pin is wherever a script or a parent last put `anchor`.
    std::optional<Vec2> connectedAnchor;
    bool useMotor = false;
    float motorSpeed = 0;  ///< Degrees a second, clockwise.
    float maxMotorTorque = 10000;
    std::optional<Vec2> limits;  ///< The least and the greatest `Body2D::Rotation`.

private:
    friend class PhysicsWorld2D;

    void Push(b2Body& ground);
    void Release();

    b2RevoluteJoint* twin = nullptr;
};

}  // namespace engine
