/*
 * Treats the local pose as the source and works out the world pose only when it is read. A local
 * setter marks the object and its descendants stale, and the next read rebuilds the matrix,
 * rotation and stamp, parent first. World setters convert into the parent's space and then go
 * through the local ones. Draw offsets and turns are summed up separately and make nothing stale.
 */
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

bool IsStill(const Quat& turn) {
    return turn.x == 0 && turn.y == 0 && turn.z == 0;
}

}  // namespace

void SceneObject::OnPoseChanged() {
    // A stale object has only stale descendants, so the walk can end here, and several moves
    // between two reads cost one walk.
    if (worldStale) return;
    worldStale = true;
    for (const auto& child : children) child->OnPoseChanged();
}

void SceneObject::RefreshWorld() const {
    worldMatrix = Compose(localPosition, localRotation, localScale);
    worldRotation = localRotation;
    if (parent) {
        worldMatrix = parent->WorldMatrix() * worldMatrix;
        // Reads the parent's field directly, which is fresh only because `WorldMatrix()` was
        // called on it just above.
        worldRotation = parent->worldRotation * localRotation;
    }
    worldStale = false;
    ++poseStamp;
}

void SceneObject::SetLocalPosition(Vec3 position) {
    if (position == localPosition) return;
    localPosition = position;
    OnPoseChanged();
}

void SceneObject::SetLocalRotation(Quat rotation) {
    if (rotation == localRotation) return;
    localRotation = glm::normalize(rotation);
    OnPoseChanged();
}

void SceneObject::SetLocalScale(Vec3 scale) {
    if (scale == localScale) return;
    localScale = scale;
    OnPoseChanged();
}

Quat SceneObject::Rotation() const {
    if (worldStale) RefreshWorld();
    return worldRotation;
}

Vec3 SceneObject::WorldScale() const {
    return parent ? parent->WorldScale() * localScale : localScale;
}

void SceneObject::SetPosition(Vec3 position) {
    SetLocalPosition(parent ? parent->PointToLocal(position) : position);
}

void SceneObject::SetRotation(Quat rotation) {
    SetLocalRotation(parent ? glm::conjugate(parent->Rotation()) * rotation : rotation);
}

void SceneObject::SetPose(Vec3 position, Quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void SceneObject::LookAt(Vec3 point, Vec3 up) {
    if (point != Position()) SetRotation(LookRotation(point - Position(), up));
}

void SceneObject::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    const Quat turn = AngleAxis(degrees, axis);
    SetPose(point + turn * (Position() - point), turn * Rotation());
}

Vec3 SceneObject::PointToLocal(Vec3 world) const {
    // Undoes one level at a time from the root down: shift, turn, then scale. Unturned at x = 10
    // with scale 2, a parent-space x of 14 gives (14 - 10) / 2 = 2.
    Vec3 local = glm::conjugate(localRotation) * ((parent ? parent->PointToLocal(world) : world) - localPosition);
    for (int axis = 0; axis < 3; ++axis) local[axis] = localScale[axis] != 0 ? local[axis] / localScale[axis] : 0;
    return local;
}

Vec3 SceneObject::DrawOffset() const {
    Vec3 offset = drawOffset;
    for (const SceneObject* above = parent; above; above = above->parent) {
        if (!IsStill(above->drawTurn)) {
            // An ancestor's turn swings the object about that ancestor's origin. With an arm of
            // (1, 0, 0), no offset and a half turn about the y axis, the result is (-1, 0, 0) -
            // (1, 0, 0) = (-2, 0, 0).
            const Vec3 arm = Position() - above->Position();
            offset = above->drawTurn * (arm + offset) - arm;
        }
        offset += above->drawOffset;
    }
    return offset;
}

Quat SceneObject::DrawTurn() const {
    Quat turn;
    for (const SceneObject* link = this; link; link = link->parent) {
        if (!IsStill(link->drawTurn)) turn = link->drawTurn * turn;
    }
    return turn;
}

}  // namespace engine
