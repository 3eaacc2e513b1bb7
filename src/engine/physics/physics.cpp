/*
 * Keeps the lists of enabled 3D bodies and colliders, steps the simulation with them and answers
 * casts against them. A step refreshes bodies, then colliders, runs the simulation, writes the
 * results back to the bodies and only then reports touches, since callbacks may add or remove
 * things. Casts do not go through the simulation: they test the colliders one after another. Both
 * lists hold bare pointers, so whatever is added must be removed before it dies.
 */
#include "engine/physics/physics.h"

#include "engine/physics/delivery.h"
#include "engine/physics/simulation/simulation.h"
#include "engine/scene/frame_time.h"

namespace engine {
namespace {

using physics::Probe;
using physics::Touch;
using physics::TouchPhase;

/// One of a touch's two colliders, as it was when the step ended.
struct Party {
    // Taken before any callback runs, while the shape and its owner are sure to exist. The body is
    // looked up here too, so a callback that moves the collider to another body does not change
    // who is told.
    explicit Party(const physics::Shape& shape)
        : collider(shape.owner), body(shape.owner->AttachedBody()), shape(&shape), id(shape.id) {}

    /// False once a callback has disabled it, even if another has enabled it again.
    bool IsStillThere() const { return collider && shape->id == id; }

    Ref<Collider> collider;
    Ref<Body> body;
    // Not owned. It may be followed only after `collider` has been found alive, which is why
    // `IsStillThere` tests that first.
    const physics::Shape* shape;
    std::uint32_t id;
};

/// `sign` is 1 when the receiver is the touch's first shape, and -1 when it is the second.
void ReportContact(const Touch& touch, const Party& receiver, const Party& other, float sign) {
    // A collider with no body is reported with its own object instead. Velocity and normals are
    // both turned by `sign`: a normal of (0, 1, 0) for the first shape becomes (0, -1, 0) for the
    // second.
    Contact contact{other.collider, other.body, other.body ? other.body->Owner() : other.collider->Owner(),
                    receiver.collider, touch.relativeVelocity * sign};
    for (const Touch::Spot& spot : touch.spots) contact.points.push_back({spot.point, spot.normal * sign});

    physics::TellColliderAndBody(receiver.collider, receiver.body, [&](Component& component) {
        switch (touch.phase) {
            case TouchPhase::Begin: return component.OnContactBegin(contact);
            case TouchPhase::Stay: return component.OnContactStay(contact);
            case TouchPhase::End: return component.OnContactEnd(contact);
        }
    });
}

// The callbacks take the other collider by reference, so it is tested again before each one: an
// earlier receiver may have destroyed it.
void ReportOverlap(TouchPhase phase, const Party& receiver, const Party& other) {
    physics::TellColliderAndBody(receiver.collider, receiver.body, [&](Component& component) {
        if (!other.collider) return;
        switch (phase) {
            case TouchPhase::Begin: return component.OnTriggerEnter(*other.collider);
            case TouchPhase::Stay: return component.OnTriggerStay(*other.collider);
            case TouchPhase::End: return component.OnTriggerExit(*other.collider);
        }
    });
}

// The second call for a touch can come after the first has destroyed a collider. A lost `other` is
// caught here, and a lost receiver in `TellColliderAndBody`.
void Report(const Touch& touch, const Party& receiver, const Party& other, float sign) {
    if (!other.collider) return;
    touch.solid ? ReportContact(touch, receiver, other, sign) : ReportOverlap(touch.phase, receiver, other);
}

void Report(const std::vector<Touch>& touches) {
    std::vector<std::pair<Party, Party>> parties;
    // All parties are recorded before the first callback, because a callback may destroy shapes
    // that later touches still point to. `parties[i]` belongs to `touches[i]`.
    for (const Touch& touch : touches) parties.emplace_back(*touch.a, *touch.b);

    for (std::size_t i = 0; i < touches.size(); ++i) {
        const auto& [a, b] = parties[i];
        // Tested once for the pair, not between the two reports.
        if (!a.IsStillThere() || !b.IsStillThere()) continue;
        // Once one side has heard, so does the other: a car that explodes at a blow has still dealt it.
        Report(touches[i], a, b, 1);
        Report(touches[i], b, a, -1);
    }
}

}  // namespace

ENGINE_SYSTEM(PhysicsWorld, 0);

PhysicsWorld& Physics() {
    return Shared<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld() : simulation(std::make_unique<physics::Simulation>()) {}

// Defined here, where `Simulation` is a complete type, as the `unique_ptr` needs in order to
// delete it.
PhysicsWorld::~PhysicsWorld() = default;

std::optional<CastHit> PhysicsWorld::CastRay(const Ray& ray, float maxDistance, LayerMask mask) const {
    return Cast(Probe::Ray(ray, maxDistance), mask);
}

std::vector<CastHit> PhysicsWorld::CastRayAll(const Ray& ray, float maxDistance, LayerMask mask) const {
    return CastAll(Probe::Ray(ray, maxDistance), mask);
}

std::optional<CastHit> PhysicsWorld::CastSphere(const Ray& path, float radius, float maxDistance,
                                                LayerMask mask) const {
    return Cast(Probe::Sphere(path, radius, maxDistance), mask);
}

std::vector<CastHit> PhysicsWorld::CastSphereAll(const Ray& path, float radius, float maxDistance,
                                                 LayerMask mask) const {
    return CastAll(Probe::Sphere(path, radius, maxDistance), mask);
}

std::optional<CastHit> PhysicsWorld::CastCapsule(Vec3 from, Vec3 to, float radius, Vec3 direction, float maxDistance,
                                                 LayerMask mask) const {
    return Cast(Probe::Capsule(from, to, radius, direction, maxDistance), mask);
}

std::vector<CastHit> PhysicsWorld::CastCapsuleAll(Vec3 from, Vec3 to, float radius, Vec3 direction, float maxDistance,
                                                  LayerMask mask) const {
    return CastAll(Probe::Capsule(from, to, radius, direction, maxDistance), mask);
}

// Of hits at equal distance the collider added first wins, because only a strictly smaller
// distance replaces the one found. Distances 4, 2 and 2 give the second collider's hit.
std::optional<CastHit> PhysicsWorld::Cast(const Probe& probe, LayerMask mask) const {
    std::optional<CastHit> nearest;
    for (const Collider* collider : colliders) {
        if (!mask.Contains(collider->Owner().Layer())) continue;
        const auto hit = collider->Cast(probe);
        if (hit && (!nearest || hit->distance < nearest->distance)) nearest = hit;
    }
    return nearest;
}

std::vector<CastHit> PhysicsWorld::CastAll(const Probe& probe, LayerMask mask) const {
    std::vector<CastHit> hits;
    for (const Collider* collider : colliders) {
        if (!mask.Contains(collider->Owner().Layer())) continue;
        if (const auto hit = collider->Cast(probe)) hits.push_back(*hit);
    }
    // A stable sort, so hits at equal distance stay in the order in which their colliders were
    // added.
    std::ranges::stable_sort(hits, {}, &CastHit::distance);
    return hits;
}

void PhysicsWorld::BeginFrame() {
    for (Body* body : bodies) body->MarkStepStart();
}

void PhysicsWorld::PhysicsStep() {
    for (Body* body : bodies) {
        body->Refresh();
        body->MeasureScriptedMove();
    }
    for (const Collider* collider : colliders) {
        // A layer must pass both the matrix and the collider's own mask. With 0110 from the matrix
        // and 0011 from the collider, 0010 is left. This is worked out anew each step, so changes
        // to either count from the next step on.
        collider->shape->meets = (layers.MetBy(collider->Refreshed().layer) & collider->collidesWith).bits;
    }
    const float seconds = Time().Delta();
    const std::vector<Touch> touches = simulation->Step(gravity, seconds);
    // Comes before the report, so that callbacks read the poses this step has produced.
    for (Body* body : bodies) body->WriteBack(seconds);
    // Must stay last. Callbacks may enable or disable things, which changes `bodies` and
    // `colliders` and would break a loop still running over them.
    Report(touches);
}

void PhysicsWorld::AfterPhysics() {
    const float blend = Time().PhysicsBlend();
    for (Body* body : bodies) body->SmoothDrawing(blend);
}

void PhysicsWorld::Add(Body& body) {
    bodies.push_back(&body);
    simulation->Add(body.state);
}

void PhysicsWorld::Remove(Body& body) {
    std::erase(bodies, &body);
    simulation->Remove(body.state);
}

void PhysicsWorld::Add(Collider& collider) {
    colliders.push_back(&collider);
    simulation->Add(*collider.shape);
}

void PhysicsWorld::Remove(Collider& collider) {
    // Erasing keeps the order of the rest, on which the choice between equally distant hits
    // depends.
    std::erase(colliders, &collider);
    simulation->Remove(*collider.shape);
}

}  // namespace engine
