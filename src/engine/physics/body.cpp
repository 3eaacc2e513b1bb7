/*
 * Keeps an object's pose and the simulation's state for it in agreement. Refresh pulls the pose
 * and the settings into that state before it is used, and WriteBack puts the outcome of a step
 * back on the object. MarkStepStart saves the pose that the Measure methods compare with, and
 * SmoothDrawing uses their results to draw the object between two steps. MeasureScriptedMove has
 * to run before WriteBack, which adds the simulated travel to its result.
 */
#include "engine/physics/body.h"

#include "engine/physics/physics.h"
#include "engine/physics/simulation/shape.h"
#include "engine/reflection/describe.h"

namespace engine {
namespace {

/// A script that moves a body farther than this in one step teleports it, and drawing does not smooth that.
constexpr float kLongestGlide = 3;
// A wider turn in one step is likewise drawn at once.
constexpr float kWidestGlideDegrees = 30;
/// More than a float's grain at any distance that a run reaches.
constexpr float kLargestRounding = 0.25f;

// Gives 1 for a free axis and 0 for a frozen one: PositionY alone gives (1, 0, 1).
Vec3 FreeAxes(Freeze frozen, Freeze x, Freeze y, Freeze z) {
    return {(frozen & x) == Freeze::None, (frozen & y) == Freeze::None, (frozen & z) == Freeze::None};
}

bool DependsOnMass(ForceMode mode) {
    return mode == ForceMode::Force || mode == ForceMode::Impulse;
}

}  // namespace

ENGINE_TYPE(Body);
ENGINE_ENUM(Freeze, None, PositionX, PositionY, PositionZ, RotationX, RotationY, RotationZ, Position, Rotation, All);

void ReadContent(const Node& node, Loader&, Freeze& out) {
    out = Freeze::None;
    // A single name is read as a list of one, and an empty list freezes nothing.
    for (const Node& item : node.IsList() ? node.Items() : std::span(&node, 1)) {
        out = out | static_cast<Freeze>(detail::ReadEnum(item, typeid(Freeze)));
    }
}

void Body::Describe(TypeBuilder<Body>& type) {
    type.Field("mass", &Body::mass)
        .Field("drag", &Body::drag)
        .Field("angularDrag", &Body::angularDrag)
        .Field("maxSpin", &Body::maxSpin)
        .Field("useGravity", &Body::useGravity)
        .Field("kinematic", &Body::kinematic)
        .Field("freeze", &Body::freeze)
        .Field("centerOfMass", &Body::centerOfMass)
        .Field("inertia", &Body::inertia);
}

void Body::OnEnable() {
    // Content writes the field directly, so the check in SetMass has to be made here, before the
    // body joins the world.
    SetMass(mass);
    simulated = true;
    Physics().Add(*this);
    MarkStepStart();
    for (const Ref<Collider>& collider : Owner().GetComponentsInChildren<Collider>()) collider->FindBody();
}

void Body::OnDisable() {
    // Does nothing when OnEnable never got as far as joining the world, or when this has already
    // run.
    if (!std::exchange(simulated, false)) return;
    // The loop after this relies on each FindBody call taking its shape off the list.
    Physics().Remove(*this);
    while (!state.shapes.empty()) state.shapes.back()->owner->FindBody();
    state.acceleration = {};
    lastMove = rounding = {};
    lastTurn = {};
    Owner().SetDrawOffset({});
    Owner().SetDrawTurn({});
}

void Body::SetVelocity(Vec3 velocity) {
    state.motion.linear = velocity;
    // The new velocity replaces whatever earlier impulses added, so their record is dropped with
    // it.
    state.kicked.linear = {};
}

void Body::SetAngularVelocity(Vec3 radiansPerSecond) {
    state.motion.angular = radiansPerSecond;
    state.kicked.angular = {};
}

Vec3 Body::PointVelocity(Vec3 worldPoint) const {
    // The arm starts at the centre of mass, not the object's origin, because the linear velocity
    // is that of the centre.
    return state.motion.At(physics::Point(worldPoint) - RefreshedWithColliders().WorldCenterOfMass());
}

void Body::AddForce(Vec3 force, ForceMode mode) {
    // A force of 10 on a mass of 2 changes the motion by 5, but by 10 in the modes that ignore
    // mass.
    Apply({.linear = DependsOnMass(mode) ? force / mass : force}, mode);
}

void Body::AddTorque(Vec3 torque, ForceMode mode) {
    Apply({.angular = DependsOnMass(mode) ? RefreshedWithColliders().WorldInverseInertia() * torque : torque}, mode);
}

void Body::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    AddForce(force, mode);
    // An infinite mass would make the product below infinite, or not a number where the force is
    // 0.
    if (std::isinf(mass)) return;
    const Vec3 arm = physics::Point(worldPoint) - RefreshedWithColliders().WorldCenterOfMass();
    // In the modes that ignore mass, the value is scaled up to a real force first, since the
    // inverse inertia expects one.
    const Vec3 torque = glm::cross(arm, DependsOnMass(mode) ? force : force * mass);
    Apply({.angular = state.WorldInverseInertia() * torque}, mode);
}

void Body::AddExplosionForce(float strength, Vec3 center, float radius, float upwardModifier, ForceMode mode) {
    std::optional<Vec3> nearest;
    for (const physics::Shape* shape : RefreshedWithColliders().shapes) {
        // A trigger on a child is a sensor, and no part of what the blast can hit.
        if (shape->trigger && &shape->owner->Owner() != &Owner()) continue;
        const Vec3 point = shape->NearestPoint(center);
        if (!nearest || glm::distance(point, center) < glm::distance(*nearest, center)) nearest = point;
    }
    // A body with no shape to hit is pushed at its centre of mass.
    const Vec3 target = nearest.value_or(WorldCenterOfMass());
    // With a radius of 10, a target 4 away gets 0.6 of the strength, and one beyond 10 gets none.
    // A radius of 0 skips the division.
    const float share = radius > 0 ? Clamp01(1 - glm::distance(target, center) / radius) : 1;

    Vec3 direction = Normalized(target - center + kUp * upwardModifier);
    // The direction is zero when the target is at the blast's centre and nothing lifts it. The
    // push then goes towards the centre of mass, or straight up if that is there too.
    if (direction == Vec3()) direction = Normalized(WorldCenterOfMass() - center);
    if (direction == Vec3()) direction = kUp;
    AddForceAtPosition(direction * strength * share, target, mode);
}

void Body::Apply(const physics::Motion& change, ForceMode mode) {
    if (kinematic) return;
    if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) {
        state.motion += change;
        // Changes that act at once are recorded here too, apart from the velocity itself; the
        // other modes only add to the acceleration for the next step.
        state.kicked += change;
    } else {
        state.acceleration += change;
    }
}

void Body::SetMass(float value) {
    // Written this way round, the test also refuses a value that is not a number. Infinity passes.
    if (!(value > 0)) Fail("A body's mass must be above 0, not {}", value);
    mass = value;
}

Vec3 Body::CenterOfMass() const {
    return RefreshedWithColliders().CenterOfMass();
}

Vec3 Body::WorldCenterOfMass() const {
    return RefreshedWithColliders().WorldCenterOfMass();
}

Vec3 Body::Inertia() const {
    return RefreshedWithColliders().Inertia();
}

void Body::Refresh() const {
    // An axis that nobody wrote keeps its exact value, or rounding would bend every velocity far down the road.
    const Vec3 position = Position();
    for (int axis = 0; axis < 3; ++axis) {
        if (position[axis] != seenPosition[axis]) state.position[axis] = position[axis];
    }
    seenPosition = position;
    state.rotation = Rotation();
    state.mass = mass;
    state.drag = drag;
    state.angularDrag = angularDrag;
    state.maxSpin = maxSpin;
    state.useGravity = useGravity;
    state.kinematic = kinematic;
    state.freeToMove = FreeAxes(freeze, Freeze::PositionX, Freeze::PositionY, Freeze::PositionZ);
    state.freeToTurn = FreeAxes(freeze, Freeze::RotationX, Freeze::RotationY, Freeze::RotationZ);
    state.chosenCenterOfMass = centerOfMass;
    state.chosenInertia = inertia;
}

physics::RigidBody& Body::RefreshedWithColliders() const {
    Refresh();
    for (const physics::Shape* shape : state.shapes) shape->owner->Refreshed();
    return state;
}

void Body::MarkStepStart() {
    // The local pose is saved, so that being carried by a parent does not count as the body's own
    // move.
    localAtStepStart = Owner().LocalPosition();
    localRotationAtStepStart = Owner().LocalRotation();
}

void Body::MeasureScriptedMove() {
    lastMove = Owner().LocalPosition() - localAtStepStart;
    if (lastMove == Vec3()) return;
    // The 0 as fourth component turns and scales the move into world axes without adding the
    // parent's position.
    if (const Ref<SceneObject> parent = Owner().Parent()) lastMove = parent->WorldMatrix() * Vec4(lastMove, 0);
    if (glm::length(lastMove) > kLongestGlide) lastMove = {};
}

void Body::MeasureTurn() {
    lastTurn = {};
    if (Owner().LocalRotation() == localRotationAtStepStart) return;
    // The first two factors leave the parent's rotation, so this is how the body would face now
    // had its local rotation not changed.
    const Quat before = Rotation() * glm::conjugate(Owner().LocalRotation()) * localRotationAtStepStart;
    if (Angle(before, Rotation()) <= kWidestGlideDegrees) lastTurn = Rotation() * glm::conjugate(before);
}

void Body::WriteBack(float seconds) {
    const bool turned = state.travel.angular != Vec3();
    if (turned || state.travel.linear != Vec3()) {
        // A body above this one may have been written already, and has carried it along.
        state.position += physics::Point(Position() - seenPosition);
        SetPosition(state.position);
        if (turned) SetRotation(state.rotation);
        // Read back rather than copied, as the object may hold a rounded position. Refresh would
        // otherwise take the difference for a script's move.
        seenPosition = Position();
        lastMove += state.travel.linear * seconds;
    }
    rounding = state.position - physics::Point(seenPosition);
    if (glm::length(rounding) > kLargestRounding) {
        // The object could not follow, as under a parent scaled to nothing.
        state.position = seenPosition;
        lastMove = rounding = {};
    }
    MeasureTurn();
    MarkStepStart();
}

void Body::SmoothDrawing(float blend) {
    // At a blend of 0 the object is drawn where the last move began, at 1 on its exact position. A
    // move of 2 at a blend of 0.25 draws it 1.5 behind.
    Owner().SetDrawOffset(rounding - lastMove * (1 - blend));
    // The inverse of the last turn undoes it in full at 0 and fades to no turn at 1.
    Owner().SetDrawTurn(lastTurn == Quat() ? lastTurn : Slerp(glm::conjugate(lastTurn), {}, blend));
}

}  // namespace engine
