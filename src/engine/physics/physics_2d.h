#pragma once

#include "engine/physics/body_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/layer_matrix.h"
#include "engine/scene/system.h"

namespace engine {

/// The 2D physics: what lies under a finger, and things that swing on hinges. With no simulated body, a step costs
/// nothing.
class PhysicsWorld2D : public System {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D() override;

    /// Fills `results` with the enabled colliders that hold the point as they are now, those of least z first, and
    /// gives how many it wrote.
    int OverlapPoint(Vec2 worldPoint, std::span<Ref<Collider2D>> results, LayerMask mask = LayerMask::All()) const;
    /// The one of least z.
    Ref<Collider2D> OverlapPoint(Vec2 worldPoint, LayerMask mask = LayerMask::All()) const;

    Vec2 Gravity() const { return gravity; }
    void SetGravity(Vec2 value) { gravity = value; }
    LayerMatrix& Layers() { return layers; }

    void PhysicsStep() override;
    void AfterPhysics() override;

private:
    friend class Body2D;
    friend class Collider2D;
    friend class Hinge2D;
    struct Simulation;

    struct Touch {
        bool IsSamePair(const Touch& other) const { return a == other.a && b == other.b && solid == other.solid; }

        Ref<Collider2D> a, b;  ///< The one enabled first is `a`.
        bool solid = false;
        Vec2 point, normal;  ///< The normal is from `b` toward `a`.
    };

    void Add(Body2D& body);
    void Remove(Body2D& body);
    void Remove(Collider2D& collider);
    void Simulate(float seconds);
    std::vector<Touch> ListTouches() const;
    static void Report(const Touch& touch, bool began);

    Vec2 gravity{0, -9.81f};
    LayerMatrix layers;
    std::unique_ptr<Simulation> simulation;
    std::vector<Body2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<Hinge2D*> hinges;
    std::vector<Touch> touches;  ///< Of the last step.
};

PhysicsWorld2D& Physics2D();

}  // namespace engine
