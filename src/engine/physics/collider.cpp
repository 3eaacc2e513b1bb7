/*
 * Keeps a `physics::Shape` in step with each collider's fields and object, and ties it to the
 * nearest simulated `Body`. Enabling registers the collider with `Physics()` before `FindBody`,
 * which gives up while the shape's id is 0. Bounds, nearest point and casts refresh the body, then
 * go through `Refreshed`, where the virtual `Fit` sets kind and size and the rest sets the pose:
 * relative to the body if there is one, else in the world. `AttachTo` changes both ends of the tie
 * together.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics.h"
#include "engine/physics/simulation/shape.h"
#include "engine/reflection/describe.h"
#include "engine/render/mesh.h"

namespace engine {

ENGINE_TYPE(BoxCollider);
ENGINE_TYPE(SphereCollider);
ENGINE_TYPE(CapsuleCollider);
ENGINE_TYPE(MeshCollider);
ENGINE_ENUM(CapsuleCollider::Axis, X, Y, Z);

Collider::Collider() : shape(std::make_unique<physics::Shape>()) {
    shape->owner = this;
}

// Defined here because the header only declares `physics::Shape`, and `unique_ptr` needs the whole
// type to delete it.
Collider::~Collider() = default;

void Collider::Describe(TypeBuilder<Collider>& type) {
    type.Field("center", &Collider::center)
        .Field("isTrigger", &Collider::isTrigger)
        .Field("friction", &Collider::friction)
        .Field("bounce", &Collider::bounce)
        .Field("collidesWith", &Collider::collidesWith);
}

void Collider::OnEnable() {
    Physics().Add(*this);
    FindBody();
}

void Collider::OnDisable() {
    // A `MeshCollider` without triangles is enabled but never added, and `SetTriangles` calls this
    // at any time.
    if (!IsSimulated()) return;
    Physics().Remove(*this);
    AttachTo(nullptr);
}

void Collider::OnParentChanged() {
    FindBody();
}

Ref<Body> Collider::AttachedBody() const {
    // `body` is kept only while simulated; before that, the hierarchy is searched.
    return IsSimulated() ? Ref<Body>(body) : Owner().GetComponentInParent<Body>();
}

Bounds Collider::WorldBounds() const {
    if (body) body->Refresh();
    const physics::Extent bounds = Refreshed().WorldBounds();
    return {bounds.Center(), bounds.HalfSize()};
}

Vec3 Collider::NearestPoint(Vec3 worldPoint) const {
    if (body) body->Refresh();
    return Refreshed().NearestPoint(worldPoint);
}

std::optional<CastHit> Collider::CastRay(const Ray& ray, float maxDistance) const {
    if (!IsSimulated()) return std::nullopt;
    return Cast(physics::Probe::Ray(ray, maxDistance));
}

std::optional<CastHit> Collider::Cast(const physics::Probe& probe) const {
    if (body) body->Refresh();
    const auto impact = Refreshed().Cast(probe);
    if (!impact) return std::nullopt;
    return CastHit{shape->owner, Owner(), impact->point, impact->normal, static_cast<float>(impact->time)};
}

// Rewrites the shape on every call, so changed fields need no notice. It is const because only the
// object behind the pointer changes.
const physics::Shape& Collider::Refreshed() const {
    const SceneObject& object = Owner();
    const Vec3 scale = object.WorldScale();
    Fit(*shape, scale);
    shape->trigger = isTrigger;
    // A pair takes the geometric mean, which a negative friction would spoil.
    shape->friction = std::max(0.0f, friction);
    shape->bounce = bounce;
    shape->layer = object.Layer();

    if (!body) {
        shape->turn = object.Rotation();
        shape->offset = physics::Point(object.Position()) + physics::Point(shape->turn * (center * scale));
        return *shape;
    }
    // By local poses, as the difference of two world positions is coarse far down the road.
    Vec3 offset = center;
    Quat turn;
    // Climbs from the object to just below the body, taking the centre through each link's scale,
    // turn and position. The body's own pose is left out, as the shape is placed relative to it.
    for (const SceneObject* link = &object; link && link != &body->Owner(); link = link->Parent().Get()) {
        offset = link->LocalPosition() + link->LocalRotation() * (offset * link->LocalScale());
        turn = link->LocalRotation() * turn;
    }
    // The climb ends in the body object's space, which still lacks its scale. A centre at x = 1 in
    // a child at x = 3 with scale 2 gives 3 + 1 * 2 = 5, and 10 under a body scaled by 2.
    shape->offset = offset * (&object == &body->Owner() ? scale : body->Owner().WorldScale());
    shape->turn = turn;
    return *shape;
}

bool Collider::IsSimulated() const {
    return shape->id != 0;
}

void Collider::FindBody() {
    if (!IsSimulated()) return;
    for (Ref<SceneObject> object = Owner(); object; object = object->Parent()) {
        const Ref<Body> found = object->GetComponent<Body>();
        // A body out of the simulation is passed over, so the collider goes to one further up or
        // to the fixed world.
        if (found && found->simulated) return AttachTo(found.Get());
    }
    AttachTo(nullptr);
}

void Collider::AttachTo(Body* newBody) {
    // Without this, attaching twice would list the shape twice in the body.
    if (newBody == body) return;
    if (body) std::erase(body->state.shapes, shape.get());
    body = newBody;
    shape->body = body ? &body->state : nullptr;
    if (body) body->state.shapes.push_back(shape.get());
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    type.Base<Collider>().Field("size", &BoxCollider::size);
}

void BoxCollider::Fit(physics::Shape& shape, Vec3 scale) const {
    shape.kind = physics::Shape::Kind::Box;
    // Absolute, as a mirrored object has a negative scale: size 2 under -3 gives a half size of 3.
    shape.halfSize = glm::abs(size * scale) / 2.0f;
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    type.Base<Collider>().Field("radius", &SphereCollider::radius);
}

void SphereCollider::Fit(physics::Shape& shape, Vec3 scale) const {
    const Vec3 radii = glm::abs(radius * scale);
    // A sphere is stored as a capsule. Only its radius is written here; `halfSize` is left as it
    // was.
    shape.kind = physics::Shape::Kind::Capsule;
    shape.radius = std::max({radii.x, radii.y, radii.z});
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type) {
    type.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("axis", &CapsuleCollider::axis);
}

void CapsuleCollider::Fit(physics::Shape& shape, Vec3 scale) const {
    // The remainder keeps the index within the three components, whatever number the enum holds.
    const int along = static_cast<int>(axis) % 3;
    const Vec3 radii = glm::abs(radius * scale);
    shape.kind = physics::Shape::Kind::Capsule;
    shape.radius = std::max(radii[(along + 1) % 3], radii[(along + 2) % 3]);
    shape.halfSize = {};
    // Half the straight part, without the round ends. Radius 0.5 and height 2 along Y under scale
    // (1, 3, 2) give a radius of 1 and 6 / 2 - 1 = 2. A capsule shorter than it is wide stops at
    // 0, a sphere.
    shape.halfSize[along] = std::max(0.0f, std::abs(height * scale[along]) / 2 - shape.radius);
}

void MeshCollider::Describe(TypeBuilder<MeshCollider>& type) {
    type.Base<Collider>()
        .Field("mesh", &MeshCollider::mesh)
        .Field("vertices", &MeshCollider::vertices)
        .Field("indices", &MeshCollider::indices);
}

void MeshCollider::OnEnable() {
    // Triangles already held win over the mesh, so enabling again doesn't read a mesh that has
    // since been rewritten.
    if (mesh && indices.empty()) {
        vertices = mesh->Arrays().positions;
        for (const auto& part : mesh->Arrays().parts) indices.insert(indices.end(), part.begin(), part.end());
        builtScale.reset();
    }
    if (indices.empty()) return;
    physics::TriangleMesh::Check(vertices, indices);
    Collider::OnEnable();
}

void MeshCollider::SetMesh(Ref<Mesh> newMesh) {
    // Clears the old triangles and leaves the simulation. The new mesh is set afterwards because
    // this call empties `mesh` too.
    SetTriangles({}, {});
    mesh = newMesh;
    if (IsActiveAndEnabled()) OnEnable();
}

void MeshCollider::SetTriangles(std::vector<Vec3> newVertices, std::vector<std::uint32_t> newIndices) {
    // Checked before anything changes, so if the check throws, the old triangles stay in use.
    if (!newIndices.empty()) physics::TriangleMesh::Check(newVertices, newIndices);
    OnDisable();
    // Otherwise `OnEnable` would refill an empty list from the old mesh.
    mesh = {};
    vertices = std::move(newVertices);
    indices = std::move(newIndices);
    builtScale.reset();
    if (IsActiveAndEnabled()) OnEnable();
}

void MeshCollider::Fit(physics::Shape& shape, Vec3 scale) const {
    // The triangles are built for one scale and kept until it changes. Code that rewrites
    // `vertices` or `indices` must reset `builtScale`, or the old surface remains.
    if (builtScale == scale) return;
    shape.mesh = indices.empty() ? nullptr : std::make_unique<physics::TriangleMesh>(vertices, indices, scale);
    shape.kind = shape.mesh ? physics::Shape::Kind::Mesh : physics::Shape::Kind::Box;
    builtScale = scale;
}

}  // namespace engine
