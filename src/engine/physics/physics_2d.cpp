/*
 * Runs the 2D physics on a Box2D world and turns its contacts into begin and end callbacks. Each
 * step pushes the components' state into Box2D, advances it and pulls the bodies' results out. The
 * touches found then are compared with those kept from the step before, and the differences are
 * reported. Point queries leave Box2D aside and ask the enabled colliders themselves.
 */
#include "engine/physics/physics_2d.h"

#include "engine/physics/delivery.h"
#include "engine/scene/frame_time.h"

#include <box2d/box2d.h>

namespace engine {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Relies on each fixture carrying the address of its collider as user data.
Collider2D& ColliderOf(b2Fixture* fixture) {
    return *reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

float DepthOf(const Ref<Collider2D>& collider) {
    return collider->Owner().Position().z;
}

}  // namespace

// The Box2D world together with the filter it consults. The world keeps a pointer to this object,
// so it must stay at one address, which the `unique_ptr` in `PhysicsWorld2D` provides.
struct PhysicsWorld2D::Simulation : b2ContactFilter {
    Simulation() {
        world.SetAllowSleeping(false);
        world.SetContactFilter(this);
    }

    b2Body* CreateBody() {
        // A default definition describes a static body at the origin, which is just what the
        // ground needs.
        const b2BodyDef fixed;
        return world.CreateBody(&fixed);
    }

    // Takes the place of Box2D's own filtering by category and mask. Both sides must agree: if `a`
    // meets the layer of `b` but `b` leaves out that of `a`, they pass through each other. It
    // reads the recipes, not the components' present fields.
    bool ShouldCollide(b2Fixture* first, b2Fixture* second) override {
        const auto &a = ColliderOf(first).recipe, &b = ColliderOf(second).recipe;
        return a.meets.Contains(b.layer) && b.meets.Contains(a.layer);
    }

    // Must be declared before `ground`, whose initialiser already creates a body in it. Its
    // gravity is set before each step.
    b2World world{{0, 0}};
    b2Body* ground = CreateBody();
};

ENGINE_SYSTEM(PhysicsWorld2D, 1);

PhysicsWorld2D& Physics2D() {
    return Shared<PhysicsWorld2D>();
}

PhysicsWorld2D::PhysicsWorld2D() : simulation(std::make_unique<Simulation>()) {}

PhysicsWorld2D::~PhysicsWorld2D() = default;

// Keeps the results sorted by z as it goes, with `end` after the last one filled. When there is no
// more room, a nearer collider pushes out the farthest. With room for two and depths 5, 1 and 3,
// it holds 5, then 1 and 5, then 1 and 3.
int PhysicsWorld2D::OverlapPoint(Vec2 worldPoint, std::span<Ref<Collider2D>> results, LayerMask mask) const {
    auto end = results.begin();
    for (Collider2D* collider : colliders) {
        if (!mask.Contains(collider->Owner().Layer()) || !collider->Contains(worldPoint)) continue;
        // The upper bound puts a collider after those of equal depth, so the one enabled first
        // stays ahead.
        const auto place = std::ranges::upper_bound(results.begin(), end, DepthOf(collider), {}, DepthOf);
        // Full, with nothing farther to push out. An empty span always ends up here, and the count
        // stays 0.
        if (place == results.end()) continue;
        if (end != results.end()) ++end;
        std::move_backward(place, end - 1, end);
        *place = collider;
    }
    return static_cast<int>(end - results.begin());
}

Ref<Collider2D> PhysicsWorld2D::OverlapPoint(Vec2 worldPoint, LayerMask mask) const {
    Ref<Collider2D> nearest;
    OverlapPoint(worldPoint, std::span(&nearest, 1), mask);
    return nearest;
}

void PhysicsWorld2D::PhysicsStep() {
    // Remaining touches call for one more step even when no body is simulated, so that their end
    // can be noticed.
    if (touches.empty() && std::ranges::none_of(bodies, &Body2D::IsSimulated)) return;
    Simulate(Time().Delta());

    const std::vector<Touch> now = ListTouches();
    // `touches` is replaced before any callback, and the loops below run over `before` and `now`.
    // A callback that disables a collider erases from `touches`, which therefore must not be the
    // list being walked.
    const std::vector<Touch> before = std::exchange(touches, now);
    // `IsSamePair` also compares `solid`, so a collider that turns into a trigger while touching
    // ends a contact and begins an overlap.
    const auto isIn = [](const std::vector<Touch>& list, const Touch& touch) {
        return std::ranges::any_of(list, [&](const Touch& other) { return other.IsSamePair(touch); });
    };
    for (const Touch& touch : before) {
        if (!isIn(now, touch)) Report(touch, false);
    }
    for (const Touch& touch : now) {
        // Not one that a callback has just removed.
        if (!isIn(before, touch) && isIn(touches, touch)) Report(touch, true);
    }
}

void PhysicsWorld2D::AfterPhysics() {
    for (Body2D* body : bodies) body->SmoothDrawing(Time().PhysicsBlend());
}

void PhysicsWorld2D::Simulate(float seconds) {
    b2Body& ground = *simulation->ground;
    for (Body2D* body : bodies) body->PushPose();
    for (Collider2D* collider : colliders) collider->Push(ground, layers.MetBy(collider->Owner().Layer()));
    for (Hinge2D* hinge : hinges) hinge->Push(ground);
    // Comes after the colliders, because Box2D may recompute a body's mass when fixtures are added
    // or destroyed.
    for (Body2D* body : bodies) body->PushMassAndMotion();

    simulation->world.SetGravity({gravity.x, gravity.y});
    simulation->world.Step(seconds, kVelocityIterations, kPositionIterations);
    for (Body2D* body : bodies) body->Pull();
}

std::vector<PhysicsWorld2D::Touch> PhysicsWorld2D::ListTouches() const {
    std::vector<Touch> found;
    for (b2Contact* contact = simulation->world.GetContactList(); contact; contact = contact->GetNext()) {
        // Box2D also lists pairs of which only the bounding boxes overlap.
        if (!contact->IsTouching()) continue;
        Collider2D &a = ColliderOf(contact->GetFixtureA()), &b = ColliderOf(contact->GetFixtureB());
        Touch& touch = found.emplace_back(Touch{a, b, !a.isTrigger && !b.isTrigger});
        if (touch.solid) {
            b2WorldManifold manifold;
            contact->GetWorldManifold(&manifold);
            touch.point = {manifold.points[0].x, manifold.points[0].y};
            // Box2D's normal runs from A to B, the opposite of what `Touch` wants. With A to the
            // left of B, (1, 0) becomes (-1, 0).
            touch.normal = {-manifold.normal.x, -manifold.normal.y};
        }
        // Orders the pair by place in `colliders`, whichever way round Box2D has it. Otherwise the
        // same pair could look new in the next step. The normal turns with the swap.
        if (std::ranges::find(colliders, &b) < std::ranges::find(colliders, &a)) {
            std::swap(touch.a, touch.b);
            touch.normal = -touch.normal;
        }
    }
    return found;
}

void PhysicsWorld2D::Report(const Touch& touch, bool began) {
    const auto tell = [&](Ref<Collider2D> receiver, Ref<Collider2D> other, Vec2 normal) {
        if (!receiver || !other) return;
        const Contact2D contact{other, other->Owner(), receiver, touch.point, normal};
        physics::TellColliderAndBody(receiver, receiver->AttachedBody(), [&](Component& component) {
            if (touch.solid) {
                began ? component.OnContactBegin2D(contact) : component.OnContactEnd2D(contact);
            } else if (other) {
                began ? component.OnTriggerEnter2D(*other) : component.OnTriggerExit2D(*other);
            }
        });
    };
    // A touch with a disabled side is dropped whole. Once the first side has been told, only a
    // destroyed collider keeps the second from hearing.
    if (!touch.a || !touch.b || !touch.a->IsActiveAndEnabled() || !touch.b->IsActiveAndEnabled()) return;
    tell(touch.a, touch.b, touch.normal);
    tell(touch.b, touch.a, -touch.normal);
}

void PhysicsWorld2D::Add(Body2D& body) {
    bodies.push_back(&body);
    body.twin = simulation->CreateBody();
}

void PhysicsWorld2D::Remove(Body2D& body) {
    while (b2Fixture* fixture = body.twin->GetFixtureList()) ColliderOf(fixture).Release();
    for (Hinge2D* hinge : hinges) {
        if (hinge->twin && hinge->twin->GetBodyB() == body.twin) hinge->Release();
    }
    simulation->world.DestroyBody(std::exchange(body.twin, nullptr));
    std::erase(bodies, &body);
}

void PhysicsWorld2D::Remove(Collider2D& collider) {
    collider.Release();
    std::erase(colliders, &collider);
    // Forgetting its touches means that no end is reported for them, and it is how `PhysicsStep`
    // learns that a callback has removed the collider.
    std::erase_if(touches, [&](const Touch& touch) { return touch.a == &collider || touch.b == &collider; });
}

}  // namespace engine
