#pragma once

#include "engine/physics/simulation/rigid_body.h"
#include "engine/scene/component.h"

namespace engine {

class Loader;
class Node;

enum class ForceMode {
    Force,           ///< Acts through the next step; divided by the mass.
    Acceleration,    ///< Acts through the next step, whatever the mass.
    Impulse,         ///< Acts at once; divided by the mass.
    VelocityChange,  ///< Acts at once, whatever the mass.
};

/// The world axes along and about which the simulation may not move a body. Content writes a name or a list of
/// names: `freeze: [PositionY, Rotation]`.
enum class Freeze {
    None = 0,
    PositionX = 1,
    PositionY = 2,
    PositionZ = 4,
    RotationX = 8,
    RotationY = 16,
    RotationZ = 32,
    Position = PositionX | PositionY | PositionZ,
    Rotation = RotationX | RotationY | RotationZ,
    All = Position | Rotation,
};

constexpr Freeze operator|(Freeze a, Freeze b) {
    return static_cast<Freeze>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr Freeze operator&(Freeze a, Freeze b) {
    return static_cast<Freeze>(static_cast<int>(a) & static_cast<int>(b));
}
void ReadContent(const Node& node, Loader& loader, Freeze& out);

/// Lets the simulation move its object, with the colliders on it and below it. The object's pose is the body's: to
/// write either is to teleport, and keeps the velocity. A parent that moves carries the body along.
class Body : public Component {
public:
    static void Describe(TypeBuilder<Body>& type);

    void OnEnable() override;
    void OnDisable() override;

    Vec3 Position() const { return Owner().Position(); }
    Quat Rotation() const { return Owner().Rotation(); }
    void SetPosition(Vec3 position) { Owner().SetPosition(position); }
    void SetRotation(Quat rotation) { Owner().SetRotation(rotation); }

    /// Of the centre of mass, in units a second.
    Vec3 Velocity() const { return state.motion.linear; }
    void SetVelocity(Vec3 velocity);
    /// Radians a second about the world's axes. Each step caps it at `maxSpin`.
    Vec3 AngularVelocity() const { return state.motion.angular; }
    void SetAngularVelocity(Vec3 radiansPerSecond);
    Vec3 PointVelocity(Vec3 worldPoint) const;

    /// All in world axes. A kinematic body ignores them.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    /// Pushes at the colliders' point nearest to `center`, with a strength that falls linearly to nothing at `radius`
    /// (0 for no fall). The push is aimed as if the centre were `upwardModifier` lower.
    void AddExplosionForce(float strength, Vec3 center, float radius, float upwardModifier = 0,
                           ForceMode mode = ForceMode::Force);

    float Mass() const { return mass; }
    /// Above 0. With `kInfinity` the body keeps its velocity through any contact, force or impulse.
    void SetMass(float value);
    /// From the object's origin along its axes, unscaled. Until set, it is the middle of the solid colliders.
    Vec3 CenterOfMass() const;
    void SetCenterOfMass(Vec3 local) { centerOfMass = local; }
    Vec3 WorldCenterOfMass() const;
    /// About the object's axes. Until set, it is that of an even box around the solid colliders.
    Vec3 Inertia() const;
    void SetInertia(Vec3 principal) { inertia = principal; }

    /// Each step, velocity *= 1 - drag * seconds.
    float Drag() const { return drag; }
    void SetDrag(float value) { drag = value; }
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value) { angularDrag = value; }
    bool UsesGravity() const { return useGravity; }
    void SetUseGravity(bool value) { useGravity = value; }
    /// Only scripts move a kinematic body. It blocks other bodies and meets triggers.
    bool IsKinematic() const { return kinematic; }
    void SetKinematic(bool value) { kinematic = value; }
    /// A frozen axis keeps its velocity for when it is released, and scripts can still move the object along it.
    Freeze Frozen() const { return freeze; }
    void SetFrozen(Freeze axes) { freeze = axes; }

private:
    friend class Collider;
    friend class PhysicsWorld;

    /// Brings `state` up to date with the fields and the object's pose.
    void Refresh() const;
    /// The same, with the colliders too, as the spread of the mass depends on them.
    physics::RigidBody& RefreshedWithColliders() const;
    void Apply(const physics::Motion& change, ForceMode mode);
    void MarkStepStart();
    void MeasureScriptedMove();
    void MeasureTurn();
    void WriteBack(float seconds);
    void SmoothDrawing(float blend);

    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    float maxSpin = 7;  ///< Radians a second.
    bool useGravity = true;
    bool kinematic = false;
    Freeze freeze = Freeze::None;
    std::optional<Vec3> centerOfMass, inertia;

    mutable physics::RigidBody state;
    mutable Vec3 seenPosition;  ///< The object's, when `state` last agreed with it.
    bool simulated = false;
    Vec3 localAtStepStart;
    Quat localRotationAtStepStart;
    Vec3 lastMove;  ///< In the last step, by scripts and the simulation together.
    Quat lastTurn;  ///< Likewise, in the world's axes.
    Vec3 rounding;  ///< From the object's float position to the exact one.
};

}  // namespace engine
