#pragma once

#include "engine/scene/component.h"
#include "engine/scene/layers.h"

#include <optional>

namespace engine {

class Body;
class Collider;
class Mesh;

namespace physics {
struct Probe;
struct Shape;
}  // namespace physics

/// Where a cast met a collider.
struct CastHit {
    Ref<Collider> collider;
    Ref<SceneObject> object;  ///< The collider's own.
    Vec3 point;
    Vec3 normal;
    float distance = 0;  ///< How far the ray or the shape had come.
};

struct ContactPoint {
    Vec3 point;
    Vec3 normal;  ///< From the other collider toward the receiver.
};

/// Two solids that touch, as one of them sees it.
struct Contact {
    /// Of the first point; zero when the contact ends, as it then has none.
    Vec3 Normal() const { return points.empty() ? Vec3() : points.front().normal; }
    Vec3 Point() const { return points.empty() ? Vec3() : points.front().point; }

    Ref<Collider> collider;   ///< The other one.
    Ref<Body> body;           ///< The other's, if it has one.
    Ref<SceneObject> object;  ///< That of the other's body, or else of its collider.
    Ref<Collider> ownCollider;
    Vec3 relativeVelocity;  ///< The other's velocity less the receiver's, before the blow.
    std::vector<ContactPoint> points;
};

/// A shape that follows its object's pose and scale. It belongs to the nearest `Body` at or above its object; with
/// none, it is part of the fixed world.
///
/// Two solids make contact when either has a dynamic body. A trigger blocks nothing, and reports overlaps with any
/// collider when either has a body. Callbacks come after the step, to every component (disabled ones too) of the
/// collider's object and of its body's object. Disabling or destroying a collider sends no end and no exit.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;
    static void Describe(TypeBuilder<Collider>& type);

    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;

    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool value) { isTrigger = value; }
    Ref<Body> AttachedBody() const;
    Bounds WorldBounds() const;
    /// The point itself when it is inside.
    Vec3 NearestPoint(Vec3 worldPoint) const;
    /// As `Physics().CastRay`, against this collider alone.
    std::optional<CastHit> CastRay(const Ray& ray, float maxDistance = kInfinity) const;

    Vec3 center;                                ///< In the object's space.
    float friction = 0;                         ///< A pair rubs with the geometric mean of the two,
    float bounce = 0;                           ///< and bounces with the greater.
    LayerMask collidesWith = LayerMask::All();  ///< Narrows the layer matrix for this collider.

protected:
    /// Gives `shape` its kind and its size under the object's world scale.
    virtual void Fit(physics::Shape& shape, Vec3 scale) const = 0;

private:
    friend class Body;
    friend class PhysicsWorld;

    /// The shape, brought up to date with the fields and the object. Its body is refreshed apart.
    const physics::Shape& Refreshed() const;
    bool IsSimulated() const;
    void FindBody();
    void AttachTo(Body* newBody);
    std::optional<CastHit> Cast(const physics::Probe& probe) const;

    bool isTrigger = false;
    std::unique_ptr<physics::Shape> shape;
    Body* body = nullptr;  ///< Only while both are simulated.
};

class BoxCollider : public Collider {
public:
    static void Describe(TypeBuilder<BoxCollider>& type);

    Vec3 size{1, 1, 1};

private:
    void Fit(physics::Shape& shape, Vec3 scale) const override;
};

/// Under an uneven scale it takes the greatest.
class SphereCollider : public Collider {
public:
    static void Describe(TypeBuilder<SphereCollider>& type);

    float radius = 0.5f;

private:
    void Fit(physics::Shape& shape, Vec3 scale) const override;
};

class CapsuleCollider : public Collider {
public:
    enum class Axis { X, Y, Z };

    static void Describe(TypeBuilder<CapsuleCollider>& type);

    float radius = 0.5f;
    float height = 2;  ///< From tip to tip.
    Axis axis = Axis::Y;

private:
    void Fit(physics::Shape& shape, Vec3 scale) const override;
};

/// A surface of two-sided triangles, with no inside. It meets every kind but its own.
class MeshCollider : public Collider {
public:
    static void Describe(TypeBuilder<MeshCollider>& type);

    void OnEnable() override;
    /// Takes the triangles as they are now: call it again after rewriting the mesh.
    void SetMesh(Ref<Mesh> newMesh);
    /// Three indices for each triangle. With none, the collider touches nothing.
    void SetTriangles(std::vector<Vec3> newVertices, std::vector<std::uint32_t> newIndices);

private:
    void Fit(physics::Shape& shape, Vec3 scale) const override;

    Ref<Mesh> mesh;  ///< Fills the two arrays when they are empty.
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    mutable std::optional<Vec3> builtScale;
};

}  // namespace engine
