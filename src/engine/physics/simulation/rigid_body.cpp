/*
 * Turns forces into speed, speed into this step's travel, and travel into a new pose. Accelerate
 * must run before Advance, since it fills `travel`; in between, the contact solver may replace
 * `travel` and, through SetFreeMotion, `motion`. Centre of mass and inertia are worked out from
 * the solid shapes at each call unless chosen values are set. A kinematic body keeps its `motion`,
 * but shows none to contacts and travels nowhere.
 */
#include "engine/physics/simulation/rigid_body.h"

#include "engine/physics/simulation/shape.h"

namespace engine::physics {
namespace {

/// Keeps a body that was scaled to nothing from having no inertia.
constexpr float kLeastSize = 0.01f;

// Triggers are left out, so they shift neither the centre of mass nor the inertia. With no solid
// shape, the result is a unit box around the body's origin.
Extent SolidExtent(const RigidBody& body) {
    std::optional<Extent> all;
    for (const Shape* shape : body.shapes) {
        if (shape->trigger) continue;
        const Extent one = shape->LocalBounds().Placed(shape->offset, shape->turn);
        all = all ? all->Joined(one) : one;
    }
    return all.value_or(Extent{Point(-0.5), Point(0.5)});
}

Vec3 Capped(Vec3 vector, float maxLength) {
    const float length = glm::length(vector);
    return length > maxLength ? vector * (maxLength / length) : vector;
}

/// `free` on the axes where `mask` is 1, `frozen` on the others.
Vec3 Select(Vec3 mask, Vec3 free, Vec3 frozen) {
    return free * mask + frozen * (1.0f - mask);
}

}  // namespace

Vec3 RigidBody::CenterOfMass() const {
    return chosenCenterOfMass ? *chosenCenterOfMass : Vec3(SolidExtent(*this).Center());
}

Vec3 RigidBody::Inertia() const {
    if (chosenInertia) return *chosenInertia;
    const Vec3 size = glm::max(Vec3(SolidExtent(*this).HalfSize()) * 2.0f, kLeastSize);
    // A box of 1 by 2 by 3 with mass 12 gives (4 + 9, 1 + 9, 1 + 4) = (13, 10, 5).
    const Vec3 square = size * size;
    return Vec3(square.y + square.z, square.x + square.z, square.x + square.y) * (mass / 12);
}

glm::mat3 RigidBody::WorldInverseInertia() const {
    if (std::isinf(mass)) return glm::mat3(0);
    const Vec3 inertia = Inertia();
    const glm::mat3 axes = glm::mat3_cast(rotation);
    glm::mat3 scaled = axes;
    for (int axis = 0; axis < 3; ++axis) scaled[axis] *= inertia[axis] > 0 ? 1 / inertia[axis] : 0;
    return scaled * glm::transpose(axes);
}

void RigidBody::Accelerate(Vec3 gravity, float seconds) {
    if (!kinematic) {
        Motion next = motion;
        next.linear += (acceleration.linear + (useGravity ? gravity : Vec3())) * seconds;
        // The factor stops at 0, so strong drag halts the body but cannot reverse it.
        next.linear *= std::max(0.0f, 1 - drag * seconds);
        next.angular += acceleration.angular * seconds;
        next.angular = Capped(next.angular * freeToTurn * std::max(0.0f, 1 - angularDrag * seconds), maxSpin);
        motion = {Select(freeToMove, next.linear, motion.linear - kicked.linear),
                  Select(freeToTurn, next.angular, motion.angular - kicked.angular)};
    }
    acceleration = kicked = {};
    travel = FreeMotion();
}

Motion RigidBody::FreeMotion() const {
    return kinematic ? Motion{} : Motion{motion.linear * freeToMove, motion.angular * freeToTurn};
}

void RigidBody::SetFreeMotion(const Motion& free) {
    if (kinematic) return;
    motion = {Select(freeToMove, free.linear, motion.linear),
              Select(freeToTurn, Capped(free.angular, maxSpin), motion.angular)};
}

void RigidBody::Advance(float seconds) {
    position += Point(travel.linear) * static_cast<double>(seconds);
    const float spin = glm::length(travel.angular);
    if (spin == 0) return;

    // The turn is about the centre of mass, so `position` shifts to hold that centre still: with
    // the centre at (1, 0, 0), a half turn about y moves `position` by (2, 0, 0). Along a frozen
    // axis `position` stays instead.
    const Vec3 center = CenterOfMass();
    const Quat turned = glm::normalize(glm::angleAxis(spin * seconds, travel.angular / spin) * rotation);
    position += Point((rotation * center - turned * center) * freeToMove);
    rotation = turned;
}

}  // namespace engine::physics
