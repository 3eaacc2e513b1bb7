/*
 * Tells moving objects when they cross a line or pass the surface of a checkpoint. On
 * initialisation a detector gives its level object a cube as bounds, and these bounds later serve
 * as the query for nearby candidates. Each frame the managers hand their detectors to
 * `TestNearbyMoves`, which passes every movable candidate's previous and current position to the
 * matching test. A message is sent only when the two positions give different answers, so no state
 * is kept between frames.
 */
#include "core/level/crossings.h"

#include "core/level/level_root.h"
#include "core/math/qel_plane.h"
#include "engine/engine.h"

using Qel::Math::QelMatrix4x4;
using Qel::Math::QelPlane;
using Qel::Math::QelVector3;

ENGINE_TYPE(Checkline);
ENGINE_TYPE(ChecklinesManager);
ENGINE_TYPE(Checkpoint);
ENGINE_ENUM(Checkpoint::Type, Spherical, Cylindrical);
ENGINE_TYPE(CheckpointsManager);

namespace {

/// An object's move over the last frame.
struct Move {
    engine::SceneObject& object;
    QelVector3 from, to;
};

// Without a level object this does nothing, and `TestNearbyMoves` later skips the detector. The
// cube is placed where the owner stands at the time of the call.
void FileAsCube(const engine::Component& detector, float side) {
    if (const auto filed = detector.GetComponent<LevelObject>()) {
        filed->SetBounds({detector.Owner().Position(), QelVector3::one * side});
    }
}

/// Calls `test(detector, its level object, move)` for each movable object near each enabled detector.
template <class Detector, class Test>
void TestNearbyMoves(const std::vector<engine::Ref<Detector>>& detectors, Test test) {
    const engine::Ref<LevelRoot> level = LevelRoot::Instance();
    for (const engine::Ref<Detector>& detector : detectors) {
        // Checked again for every detector, because a message sent on behalf of an earlier one may
        // have destroyed the level or this detector.
        if (!level || !detector || !detector->IsEnabled()) continue;
        const engine::Ref<LevelObject> filed = detector->template GetComponent<LevelObject>();
        if (!filed) continue;
        for (const engine::Ref<LevelObject>& candidate : level->Query(filed->Bounds(), detector->layersMask)) {
            const auto mover = candidate.As<MovableLevelObject>();
            if (!mover || !detector || !filed) continue;  // An earlier crossing may have destroyed any of them.
            test(*detector, *filed,
                 Move{mover->Owner(), mover->PrevLocalToWorld().position(), mover->LocalToWorld().position()});
        }
    }
}

// Sets a plane at each end of the line, both facing inward; a point between the ends is in front
// of both. With a width of 4 along x, centred on 0, the ends are at -2 and 2: x = 1.5 gives the
// distances 3.5 and 0.5 and passes, x = 2.5 gives 4.5 and -0.5 and fails.
bool IsBetweenEnds(const Checkline& line, const QelMatrix4x4& placement, QelVector3 point) {
    const QelVector3 along = placement.MultiplyVector(line.parallelAxis());
    const QelVector3 half = along * (line.width * 0.5f);
    return QelPlane(along, placement.position() - half).GetDistanceToPoint(point) >= 0 &&
           QelPlane(-along, placement.position() + half).GetDistanceToPoint(point) >= 0;
}

void TestCheckline(Checkline& line, const LevelObject& filed, const Move& move) {
    const QelMatrix4x4& placement = filed.LocalToWorld();
    const QelPlane plane(placement.MultiplyVector(line.perpendicularAxis), placement.position());
    // A point exactly on the plane counts as in front. An object that moves from -1 to 0 crosses
    // then, and not a second time when it goes on from 0 to 2.
    const bool wasInFront = plane.GetDistanceToPoint(move.from) >= 0;
    const bool isInFront = plane.GetDistanceToPoint(move.to) >= 0;
    if (wasInFront == isInFront || !IsBetweenEnds(line, placement, move.to)) return;

    engine::Log("{} has passed checkline {}", move.object.Name(), line.Owner().Name());
    // The sides are known to differ here, so being in front now means that the object came from
    // behind.
    move.object.Send("OnCheckline", ChecklinesManager::Message{line, isInFront});
}

void TestCheckpoint(Checkpoint& checkpoint, const LevelObject& filed, const Move& move) {
    // Both points are taken into the checkpoint's own space, so the radius is in local units and
    // follows the scale of the object.
    const bool wasInside = checkpoint.Contains(filed.WorldToLocal() * move.from);
    const bool isInside = checkpoint.Contains(filed.WorldToLocal() * move.to);
    if (wasInside == isInside) return;

    engine::Log("{} has {} checkpoint {}", move.object.Name(), isInside ? "entered" : "exited",
                checkpoint.Owner().Name());
    move.object.Send(isInside ? engine::Name("OnCheckpointEnter") : engine::Name("OnCheckpointExit"), checkpoint);
}

}  // namespace

void Checkline::Describe(engine::TypeBuilder<Checkline>& type) {
    type.Field("width", &Checkline::width)
        .Field("layersMask", &Checkline::layersMask)
        .Field("perpendicularAxis", &Checkline::perpendicularAxis)
        .Field("upAxis", &Checkline::upAxis)
        .Method("OnInit", &Checkline::OnInit);
}

void Checkline::OnInit() {
    FileAsCube(*this, width);
}

void ChecklinesManager::OnCreate() {
    checklines = Owner().GetComponentsInChildren<Checkline>();
}

void ChecklinesManager::OnFrame() {
    TestNearbyMoves(checklines, TestCheckline);
}

void Checkpoint::Describe(engine::TypeBuilder<Checkpoint>& builder) {
    builder.Field("type", &Checkpoint::type)
        .Field("radius", &Checkpoint::radius)
        .Field("upVector", &Checkpoint::upVector)
        .Field("layersMask", &Checkpoint::layersMask)
        .Method("OnInit", &Checkpoint::OnInit);
}

// For a cylinder, the part of the point that lies along `upVector` is removed, which leaves the
// distance from the axis. With a radius of 2 and y as the axis, (1, 50, 1) becomes (1, 0, 1),
// whose length of 1.41 is inside; as a sphere the same point would be far outside.
bool Checkpoint::Contains(QelVector3 localPoint) const {
    switch (type) {
        case Type::Spherical: return localPoint.magnitude() <= radius;
        case Type::Cylindrical: return QelPlane(upVector, 0.0f).ProjectVector(localPoint).magnitude() <= radius;
    }
    // Reached only if `type` holds a number that is no enumerator; such a checkpoint contains
    // nothing.
    return false;
}

void Checkpoint::OnInit() {
    // The side is the diameter, so the cube just encloses the sphere.
    FileAsCube(*this, 2 * radius);
}

void CheckpointsManager::OnCreate() {
    checkpoints = Owner().GetComponentsInChildren<Checkpoint>();
}

void CheckpointsManager::OnFrame() {
    TestNearbyMoves(checkpoints, TestCheckpoint);
}
