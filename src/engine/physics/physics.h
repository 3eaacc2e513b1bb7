#pragma once

#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_matrix.h"
#include "engine/scene/system.h"

namespace engine {

namespace physics {
class Simulation;
}  // namespace physics

/// The 3D physics. Each step comes after the `OnPhysicsStep` callbacks: it simulates, gives the objects their new
/// poses, and then makes the contact and trigger callbacks, which may deactivate, destroy and create at will.
///
/// Casts see every enabled collider where it is now, triggers too. Their direction may have any length but zero,
/// which hits nothing. The `All` forms give one hit for each collider, the nearest first.
class PhysicsWorld : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// A ray skips a collider that holds its origin.
    std::optional<CastHit> CastRay(const Ray& ray, float maxDistance = kInfinity,
                                   LayerMask mask = LayerMask::All()) const;
    std::vector<CastHit> CastRayAll(const Ray& ray, float maxDistance = kInfinity,
                                    LayerMask mask = LayerMask::All()) const;
    /// A sphere skips a collider that it overlaps at the start.
    std::optional<CastHit> CastSphere(const Ray& path, float radius, float maxDistance = kInfinity,
                                      LayerMask mask = LayerMask::All()) const;
    std::vector<CastHit> CastSphereAll(const Ray& path, float radius, float maxDistance = kInfinity,
                                       LayerMask mask = LayerMask::All()) const;
    /// `from` and `to` are the centres of its ends. A capsule hits what it overlaps at the start, at distance 0.
    std::optional<CastHit> CastCapsule(Vec3 from, Vec3 to, float radius, Vec3 direction, float maxDistance = kInfinity,
                                       LayerMask mask = LayerMask::All()) const;
    std::vector<CastHit> CastCapsuleAll(Vec3 from, Vec3 to, float radius, Vec3 direction, float maxDistance = kInfinity,
                                        LayerMask mask = LayerMask::All()) const;

    Vec3 Gravity() const { return gravity; }
    void SetGravity(Vec3 value) { gravity = value; }
    LayerMatrix& Layers() { return layers; }

    void BeginFrame() override;
    void PhysicsStep() override;
    void AfterPhysics() override;

private:
    friend class Body;
    friend class Collider;

    void Add(Body& body);
    void Remove(Body& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);
    std::optional<CastHit> Cast(const physics::Probe& probe, LayerMask mask) const;
    std::vector<CastHit> CastAll(const physics::Probe& probe, LayerMask mask) const;

    Vec3 gravity{0, -9.81f, 0};
    LayerMatrix layers;
    std::unique_ptr<physics::Simulation> simulation;
    std::vector<Body*> bodies;
    std::vector<Collider*> colliders;
};

PhysicsWorld& Physics();

}  // namespace engine
