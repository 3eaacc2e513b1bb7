/*
 * Turns each 2D collider into an outline, one corner with a radius for a circle or several corners
 * for a polygon, and that into a Box2D fixture. The derived classes give it in local space and
 * `OutlineIn` carries it elsewhere: to the world for `Contains` and `WorldBounds`, to the body's
 * frame for a carried fixture. `Push` compares all that shapes the fixture with the last recipe
 * and rebuilds only on a difference. A body needs its twin before that, or its colliders land on
 * the ground body.
 */
#include "engine/physics/collider_2d.h"

#include "engine/physics/physics_2d.h"
#include "engine/reflection/describe.h"

#include <box2d/box2d.h>

namespace engine {
namespace {

// Positive when `b` points anticlockwise from `a`; its size is the area that the two span.
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

/// Whether the point is on the same side of every edge. A polygon with no area holds nothing.
bool PolygonContains(std::span<const Vec2> corners, Vec2 point, float tolerance = 0) {
    bool left = false, right = false;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // In a unit square with anticlockwise corners, (0.5, 0.5) gives 0.5 for every edge. (2,
        // 0.5) gives -1 for the right edge and above 0 for the left, so it is outside.
        const float side = Cross(corners[(i + 1) % corners.size()] - corners[i], point - corners[i]);
        left |= side > tolerance;
        right |= side < -tolerance;
    }
    // Exactly one side must have been seen, so either winding works. A point on an edge gives 0
    // there and is judged by the other edges.
    return left != right;
}

/// Box2D aborts on a polygon whose corners it has to weld.
bool IsTooSmallToSimulate(std::span<const Vec2> corners) {
    float doubleArea = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec2 next = corners[(i + 1) % corners.size()];
        if (glm::distance(corners[i], next) < b2_linearSlop) return true;
        // Sums the triangles that fan out from the first corner, each as twice its signed area.
        // The sign depends on the winding and is dropped below.
        doubleArea += Cross(corners[i] - corners[0], next - corners[0]);
    }
    return std::abs(doubleArea) < b2_linearSlop * b2_linearSlop;
}

/// From the object's space to its body's frame, which is turned but not scaled. By local poses, so that the result
/// stays exactly the same while the body moves.
Mat4 ToBodyFrame(const SceneObject& object, const SceneObject& bodyObject) {
    // The climb ends at the body with its world scale alone, because the twin already holds its
    // position and rotation.
    if (&object == &bodyObject) return Compose({}, {}, object.WorldScale());
    // `bodyObject` must be the object or one of its ancestors, or the climb runs out of parents.
    return ToBodyFrame(*object.Parent(), bodyObject) *
           Compose(object.LocalPosition(), object.LocalRotation(), object.LocalScale());
}

}  // namespace

ENGINE_TYPE(BoxCollider2D);
ENGINE_TYPE(CircleCollider2D);
ENGINE_TYPE(PolygonCollider2D);

void Collider2D::Describe(TypeBuilder<Collider2D>& type) {
    type.Field("offset", &Collider2D::offset)
        .Field("isTrigger", &Collider2D::isTrigger)
        .Field("friction", &Collider2D::friction)
        .Field("bounce", &Collider2D::bounce)
        .Field("collidesWith", &Collider2D::collidesWith);
}

void Collider2D::OnEnable() {
    // Only lists the collider; the fixture is made by the next `Push`.
    Physics2D().colliders.push_back(this);
}

void Collider2D::OnDisable() {
    Physics2D().Remove(*this);
}

bool Collider2D::Contains(Vec2 worldPoint) const {
    if (!IsActiveAndEnabled()) return false;
    // Built from the present fields and pose, so the answer needs neither a fixture nor a step.
    const Outline outline = OutlineIn(Owner().WorldMatrix());
    if (outline.count == 1)
        return outline.radius > 0 && glm::distance(worldPoint, outline.corners[0]) <= outline.radius;
    return PolygonContains(outline.Corners(), worldPoint);
}

Bounds Collider2D::WorldBounds() const {
    const Outline outline = OutlineIn(Owner().WorldMatrix());
    const float z = Owner().Position().z;
    // Starts at the first corner, widened by the radius, and grows over the others. It is flat in
    // z.
    Bounds bounds{{outline.corners[0], z}, {outline.radius, outline.radius, 0}};
    for (const Vec2& corner : outline.Corners()) bounds.Encapsulate(Vec3(corner, z));
    return bounds;
}

Ref<Body2D> Collider2D::AttachedBody() const {
    return Owner().GetComponentInParent<Body2D>();
}

Collider2D::Outline Collider2D::OutlineIn(const Mat4& fromLocal) const {
    Outline outline = LocalOutline();
    for (Vec2& corner : std::span(outline.corners).first(outline.count)) {
        // The offset is added before the matrix, so it is scaled and turned with the object.
        corner = fromLocal * Vec4(corner + offset, 0, 1);
    }
    // A circle stays round under an uneven scale and takes the longer axis: radius 0.5 under (2,
    // 3) becomes 1.5.
    outline.radius *= std::max(glm::length(Vec2(fromLocal[0])), glm::length(Vec2(fromLocal[1])));
    return outline;
}

void Collider2D::Push(b2Body& ground, LayerMask metByLayer) {
    const Ref<Body2D> body = AttachedBody();
    // A body without a twin can't hold a fixture, so the collider then stands on the ground in
    // world space.
    const bool carried = body && body->twin;
    const Recipe wanted{OutlineIn(carried ? ToBodyFrame(Owner(), body->Owner()) : Owner().WorldMatrix()),
                        carried ? body->twin : &ground,
                        isTrigger,
                        friction,
                        bounce,
                        Owner().Layer(),
                        metByLayer & collidesWith};
    // The comparison is exact, and a rebuild ends the fixture's contacts. A carried collider
    // therefore has to get the same outline each time while its body moves.
    if (twin && wanted == recipe) return;
    Release();
    recipe = wanted;

    const Outline& outline = recipe.outline;
    const bool round = outline.count == 1;
    // Leaves `twin` null with the recipe stored. The next `Push` tries again, as it skips only
    // when there is a twin.
    if (round ? outline.radius <= 0 : IsTooSmallToSimulate(outline.Corners())) return;

    std::array<b2Vec2, Outline::kMaxCorners> corners;
    // Converts the whole array, but the polygon is given only the first `count` corners.
    std::ranges::transform(outline.corners, corners.begin(), [](Vec2 corner) { return b2Vec2(corner.x, corner.y); });
    b2CircleShape circle;
    circle.m_p = corners[0];
    circle.m_radius = outline.radius;
    b2PolygonShape polygon;
    if (!round) polygon.Set(corners.data(), static_cast<int>(outline.count));

    b2FixtureDef fixture;
    fixture.shape = round ? static_cast<b2Shape*>(&circle) : &polygon;
    fixture.isSensor = isTrigger;
    // A sensor adds no mass. Solids share one density, so larger ones weigh more in the body's
    // centre and inertia, and `Body2D` then sets the total mass.
    fixture.density = isTrigger ? 0 : 1;
    fixture.friction = friction;
    fixture.restitution = bounce;
    // Leads from a fixture that Box2D reports back to its collider.
    fixture.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    // Box2D copies the shape, so the local circle and polygon may go out of scope.
    twin = recipe.body->CreateFixture(&fixture);
}

void Collider2D::Release() {
    if (twin) twin->GetBody()->DestroyFixture(twin);
    twin = nullptr;
}

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& type) {
    type.Base<Collider2D>().Field("size", &BoxCollider2D::size);
}

Collider2D::Outline BoxCollider2D::LocalOutline() const {
    const Vec2 half = size / 2.0f;
    // Anticlockwise from the lower left: size (2, 1) gives (-1, -0.5), (1, -0.5), (1, 0.5), (-1,
    // 0.5).
    return {{-half, Vec2(half.x, -half.y), half, Vec2(-half.x, half.y)}, 4};
}

void CircleCollider2D::Describe(TypeBuilder<CircleCollider2D>& type) {
    type.Base<Collider2D>().Field("radius", &CircleCollider2D::radius);
}

Collider2D::Outline CircleCollider2D::LocalOutline() const {
    // The single corner is the centre, at zero until `OutlineIn` adds the offset.
    return {{}, 1, std::abs(radius)};
}

void PolygonCollider2D::Describe(TypeBuilder<PolygonCollider2D>& type) {
    type.Base<Collider2D>().Field("points", &PolygonCollider2D::points);
}

void PolygonCollider2D::OnEnable() {
    constexpr float kRounding = 1e-6f;
    // In a convex shape every corner is inside or on the outline. A corner lies on its own two
    // edges, where rounding may give a tiny value of either sign, hence the tolerance. Points all
    // on one line fail too, as they have no side.
    const auto isOnHull = [&](Vec2 point) { return PolygonContains(points, point, kRounding); };
    if (points.size() < 3 || points.size() > Outline::kMaxCorners || !std::ranges::all_of(points, isOnHull)) {
        Fail("A 2D polygon needs 3 to {} points of a convex shape", Outline::kMaxCorners);
    }
    Collider2D::OnEnable();
}

Collider2D::Outline PolygonCollider2D::LocalOutline() const {
    // Cut to the array's size, because `WorldBounds` may ask for the outline before `OnEnable` has
    // checked the points.
    Outline outline{.count = std::min(points.size(), Outline::kMaxCorners)};
    std::copy_n(points.begin(), outline.count, outline.corners.begin());
    return outline;
}

}  // namespace engine
