/*
 * Carries `Body2D` and `Hinge2D` into their Box2D twins before a step and the results back after
 * it. `PushPose` comes first: it decides whether the object was moved from outside, which
 * `Hinge2D::Push` reads, and a change of body type makes Box2D recompute the mass that
 * `PushMassAndMotion` sets. `Pull` then writes velocity and pose to the component and its object,
 * and takes the pose stamp that the next `PushPose` compares. `SmoothDrawing` shifts only what is
 * drawn, by the move that `Pull` recorded.
 */
#include "engine/physics/body_2d.h"

#include "engine/physics/physics_2d.h"
#include "engine/reflection/describe.h"
#include "engine/scene/frame_time.h"

#include <box2d/box2d.h>

namespace engine {
namespace {

/// Less than this is the solver's noise, and writing it back would make a body creep under its parent.
constexpr float kLeastMove = 1e-5f;

b2Vec2 ToBox2D(Vec2 v) {
    return {v.x, v.y};
}

Vec2 FromBox2D(b2Vec2 v) {
    return {v.x, v.y};
}

}  // namespace

ENGINE_TYPE(Body2D);
ENGINE_TYPE(Hinge2D);

void Body2D::Describe(TypeBuilder<Body2D>& type) {
    type.Field("mass", &Body2D::mass)
        .Field("inertia", &Body2D::inertia)
        .Field("gravityScale", &Body2D::gravityScale)
        .Field("drag", &Body2D::drag)
        .Field("angularDrag", &Body2D::angularDrag)
        .Field("kinematic", &Body2D::kinematic)
        .Field("simulated", &Body2D::simulated);
}

void Body2D::OnEnable() {
    // The negated test refuses a NaN as well, and an empty inertia passes as 1.
    if (!(mass > 0 && inertia.value_or(1) > 0)) Fail("A 2D body's mass and inertia must be above 0");
    // An empty stamp equals no real one, so the first `PushPose` places the twin.
    seenStamp.reset();
    Physics2D().Add(*this);
}

void Body2D::OnDisable() {
    if (twin) Physics2D().Remove(*this);
    lastMove = {};
    lastTurnDegrees = 0;
    // A blend of 1 makes the share 0, which clears the draw offset and turn.
    SmoothDrawing(1);
}

void Body2D::SetPosition(Vec2 position) {
    Owner().SetPosition({position, Owner().Position().z});
}

float Body2D::Rotation() const {
    const Vec3 right = Owner().Right();
    // Read from where the object's right axis points, so a turn of 190 comes back as -170.
    return std::atan2(right.y, right.x) * kRadiansToDegrees;
}

void Body2D::SetRotation(float degrees) {
    // Replaces the whole rotation, so a tilt about x or y is lost.
    Owner().SetRotation(AngleAxis(degrees, kForward));
}

void Body2D::SetKinematic(bool value) {
    if (value && !kinematic) {
        velocity = {};
        angularVelocity = 0;
    }
    kinematic = value;
}

void Body2D::PushPose() {
    twin->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
    twin->SetEnabled(simulated);
    movedFromOutside = seenStamp != Owner().PoseStamp();
    // Otherwise the twin keeps its own pose, with an angle that may have run past 180 degrees.
    if (movedFromOutside) twin->SetTransform(ToBox2D(Position()), Rotation() * kDegreesToRadians);
}

// Must follow the colliders' `Push`: the mass is spread as their fixtures are, and Box2D
// recomputes it when a fixture with density is added.
void Body2D::PushMassAndMotion() {
    if (!kinematic) {
        twin->ResetMassData();
        const b2Vec2 center = twin->GetLocalCenter();
        // `GetInertia` is about the body's origin. Taking off the squared distance to the centre
        // leaves the inertia about the centre for each unit of mass. A 1 by 1 box centred at x = 2
        // gives 4 + 1/6 - 4 = 1/6.
        const float spread = twin->GetMass() > 0 ? twin->GetInertia() / twin->GetMass() - center.LengthSquared() : 0;
        const float aboutCenter = inertia.value_or(spread > kLeastMove ? spread * mass : mass);
        // `SetMassData` wants the inertia about the origin again. With mass 3, that box has 0.5
        // about its centre and passes 0.5 + 3 * 4 = 12.5.
        const b2MassData data{mass, center, aboutCenter + mass * center.LengthSquared()};
        twin->SetMassData(&data);
    }
    twin->SetGravityScale(gravityScale);
    twin->SetLinearDamping(drag);
    twin->SetAngularDamping(angularDrag);
    // Set after the mass, because Box2D alters the linear velocity when the centre of mass shifts.
    twin->SetLinearVelocity(ToBox2D(velocity));
    twin->SetAngularVelocity(angularVelocity * kDegreesToRadians);
    // The exchange empties the sum, so a force acts for one step. Box2D ignores it on a kinematic
    // body, where it is dropped.
    twin->ApplyForceToCenter(ToBox2D(std::exchange(force, {})), true);
    twin->ApplyTorque(std::exchange(torque, 0), true);
}

void Body2D::Pull() {
    const Vec2 positionBefore = Position();
    if (simulated) {
        velocity = FromBox2D(twin->GetLinearVelocity());
        angularVelocity = twin->GetAngularVelocity() * kRadiansToDegrees;
        const Vec2 position = FromBox2D(twin->GetPosition());
        const Vec3 scale = Owner().WorldScale();
        // Under a parent scaled to nothing, a world position can't be written without losing the local one.
        if (glm::distance(position, Position()) > kLeastMove && scale.x * scale.y != 0) SetPosition(position);
        // A kinematic body that isn't turning keeps its object's rotation untouched, tilt
        // included.
        if (!kinematic || angularVelocity != 0) SetRotation(twin->GetAngle() * kRadiansToDegrees);
    }
    // Taken after the writes above, or the next `PushPose` would take them for a move from
    // outside.
    seenStamp = Owner().PoseStamp();
    lastMove = Position() - positionBefore;
    // From the speed, not from two angles, whose difference would leap by 360 where `Rotation`
    // wraps.
    lastTurnDegrees = simulated ? angularVelocity * Time().Delta() : 0;
}

void Body2D::SmoothDrawing(float blend) {
    // Runs from -1, the pose before the last step, to 0, the present one. At a blend of 0.25, a
    // move of 4 is drawn 3 back.
    const float share = simulated ? blend - 1 : 0;
    Owner().SetDrawOffset({lastMove * share, 0});
    Owner().SetDrawTurn(AngleAxis(lastTurnDegrees * share, kForward));
}

void Hinge2D::Describe(TypeBuilder<Hinge2D>& type) {
    type.Field("anchor", &Hinge2D::anchor)
        .Field("connectedAnchor", &Hinge2D::connectedAnchor)
        .Field("useMotor", &Hinge2D::useMotor)
        .Field("motorSpeed", &Hinge2D::motorSpeed)
        .Field("maxMotorTorque", &Hinge2D::maxMotorTorque)
        .Field("limits", &Hinge2D::limits);
}

void Hinge2D::OnEnable() {
    Physics2D().hinges.push_back(this);
}

void Hinge2D::OnDisable() {
    Release();
    std::erase(Physics2D().hinges, this);
}

void Hinge2D::SetMotor(float degreesPerSecond, float maxTorque) {
    useMotor = true;
    motorSpeed = degreesPerSecond;
    maxMotorTorque = maxTorque;
}

void Hinge2D::Push(b2Body& ground) {
    const Ref<Body2D> body = GetComponent<Body2D>();
    if (!body || !body->twin) return;

    // Scaled but not turned, as the body's frame has the object's rotation but not its scale.
    const b2Vec2 onBody = ToBox2D(anchor * Vec2(Owner().WorldScale()));
    b2Vec2 inWorld = body->twin->GetWorldPoint(onBody);
    if (connectedAnchor) {
        inWorld = ToBox2D(*connectedAnchor);
    } else if (twin && !body->movedFromOutside) {
        // Keeps the old pin, so that the solver's small errors don't carry it along with the body.
        inWorld = twin->GetLocalAnchorA();
    }
    // Rebuilt only on a change, since a new joint loses the impulses that Box2D carries from step
    // to step.
    if (!twin || twin->GetLocalAnchorA() != inWorld || twin->GetLocalAnchorB() != onBody) {
        Release();
        // The reference angle stays 0, so the limits are measured against the body's own angle.
        b2RevoluteJointDef joint;
        joint.bodyA = &ground;
        joint.bodyB = body->twin;
        joint.localAnchorA = inWorld;
        joint.localAnchorB = onBody;
        joint.collideConnected = true;  // The ground carries every collider that has no body.
        twin = static_cast<b2RevoluteJoint*>(ground.GetWorld()->CreateJoint(&joint));
    }

    twin->EnableMotor(useMotor);
    // Box2D turns anticlockwise for a positive speed, so 90 here becomes about -1.57.
    twin->SetMotorSpeed(-motorSpeed * kDegreesToRadians);
    twin->SetMaxMotorTorque(maxMotorTorque);
    twin->EnableLimit(limits.has_value());
    if (limits) {
        const Vec2 radians = *limits * kDegreesToRadians;
        // Box2D asserts that the lower limit comes first, so a pair such as (30, -45) is put in
        // order.
        twin->SetLimits(std::min(radians.x, radians.y), std::max(radians.x, radians.y));
    }
}

void Hinge2D::Release() {
    if (twin) twin->GetBodyA()->GetWorld()->DestroyJoint(twin);
    twin = nullptr;
}

}  // namespace engine
