#pragma once

#include "engine/scene/component.h"
#include "engine/scene/layers.h"

class b2Body;
class b2Fixture;

namespace engine {

class Body2D;

/// Two 2D solids that begin or cease to touch, as one of them sees it.
struct Contact2D {
    Ref<Collider2D> collider;  ///< The other one.
    Ref<SceneObject> object;   ///< That of the other collider.
    Ref<Collider2D> ownCollider;
    Vec2 point;
    Vec2 normal;  ///< From the other toward the receiver.
};

/// A flat shape in its object's x and y, which follows the object's pose and scale. It belongs to the nearest `Body2D`
/// at or above its object; with none, it is part of the fixed world. Callbacks follow the rules of `Collider`, and
/// need a dynamic body on one side.
class Collider2D : public Component {
public:
    static void Describe(TypeBuilder<Collider2D>& type);

    void OnEnable() override;
    void OnDisable() override;

    /// False while it is disabled or inactive.
    bool Contains(Vec2 worldPoint) const;
    /// Flat, at the object's z.
    Bounds WorldBounds() const;
    Ref<Body2D> AttachedBody() const;

    Vec2 offset;  ///< In the object's space.
    bool isTrigger = false;
    float friction = 0.4f;
    float bounce = 0;
    LayerMask collidesWith = LayerMask::All();  ///< Narrows the layer matrix for this collider.

protected:
    /// A convex polygon, or a circle around its one corner.
    struct Outline {
        static constexpr std::size_t kMaxCorners = 8;

        std::span<const Vec2> Corners() const { return {corners.data(), count}; }
        bool operator==(const Outline&) const = default;

        std::array<Vec2, kMaxCorners> corners;
        std::size_t count = 0;
        float radius = 0;
    };

    /// Around `offset`, unscaled.
    virtual Outline LocalOutline() const = 0;

private:
    friend class PhysicsWorld2D;

    /// All that the simulation's copy was made from.
    struct Recipe {
        Outline outline;
        b2Body* body = nullptr;
        bool trigger = false;
        float friction = 0, bounce = 0;
        int layer = 0;
        LayerMask meets;

        bool operator==(const Recipe&) const = default;
    };

    Outline OutlineIn(const Mat4& fromLocal) const;
    void Push(b2Body& ground, LayerMask metByLayer);
    void Release();

    Recipe recipe;
    b2Fixture* twin = nullptr;  ///< Owned by the simulation.
};

class BoxCollider2D : public Collider2D {
public:
    static void Describe(TypeBuilder<BoxCollider2D>& type);

    Vec2 size{1, 1};

private:
    Outline LocalOutline() const override;
};

/// Under an uneven scale it takes the greater.
class CircleCollider2D : public Collider2D {
public:
    static void Describe(TypeBuilder<CircleCollider2D>& type);

    float radius = 0.5f;

private:
    Outline LocalOutline() const override;
};

class PolygonCollider2D : public Collider2D {
public:
    static void Describe(TypeBuilder<PolygonCollider2D>& type);

    void OnEnable() override;

    /// Three to eight, of a convex shape, in either direction.
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}};

private:
    Outline LocalOutline() const override;
};

}  // namespace engine
