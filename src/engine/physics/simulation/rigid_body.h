#pragma once

#include "engine/base/math.h"

#include <optional>
#include <vector>

namespace engine::physics {

struct Shape;

struct Motion {
    Vec3 linear;   ///< Of the centre of mass, in units a second.
    Vec3 angular;  ///< Radians a second about the world's axes.

    void operator+=(const Motion& change) { *this = {linear + change.linear, angular + change.angular}; }
    Motion operator*(float factor) const { return {linear * factor, angular * factor}; }
    Vec3 At(Vec3 arm) const { return linear + glm::cross(angular, arm); }
};

/// The state of one body, and how it moves when nothing touches it.
struct RigidBody {
    Vec3 CenterOfMass() const;  ///< From `position`, along the body's axes.
    Vec3 Inertia() const;       ///< About the body's axes.
    glm::dvec3 WorldCenterOfMass() const { return position + glm::dvec3(rotation * CenterOfMass()); }
    glm::mat3 WorldInverseInertia() const;

    /// Applies gravity, forces and drag, and plans the step's `travel`.
    void Accelerate(Vec3 gravity, float seconds);
    /// The motion without its frozen axes: all that contacts see and change.
    Motion FreeMotion() const;
    void SetFreeMotion(const Motion& free);
    /// Moves the pose by `travel`.
    void Advance(float seconds);

    glm::dvec3 position;
    Quat rotation;
    Motion motion;
    Motion kicked;        ///< What impulses added to `motion` since the last step. Axes frozen at the step lose it.
    Motion travel;        ///< What carries the body through this step: `motion`, cut short by contacts.
    Motion acceleration;  ///< From the forces and torques of this step.

    float mass = 1;  ///< May be infinite.
    float drag = 0;
    float angularDrag = 0.05f;
    float maxSpin = 7;  ///< Radians a second.
    bool useGravity = true;
    bool kinematic = false;
    Vec3 freeToMove{1}, freeToTurn{1};  ///< 1 for each free world axis, 0 for a frozen one.

    /// Left empty, these are those of an even box around the solid shapes.
    std::optional<Vec3> chosenCenterOfMass, chosenInertia;
    std::vector<const Shape*> shapes;
};

}  // namespace engine::physics
