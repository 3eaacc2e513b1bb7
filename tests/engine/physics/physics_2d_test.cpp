/*
 * Checks point queries, hinges, motors and contact callbacks of the 2D simulation on scenes loaded
 * from YAML. Point queries answer straight after a change, while motion and callbacks need frames,
 * each a step of 0.02 s. The wheel tests share a popup with a motor-driven wheel, a peg on its rim
 * and a hanging pointer that the peg can strike.
 */
#include "engine/physics/physics_2d.h"

#include "engine/physics/touch_recorder.h"
#include "support/stage.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::TouchRecorder;

// Joins the names in the order found. The buffer holds two results, so a third collider at the
// point is left out.
std::string NamesAt(Vec2 point, LayerMask mask = LayerMask::All()) {
    std::array<Ref<Collider2D>, 2> found;
    std::string names;
    for (const auto& collider : std::span(found).first(Physics2D().OverlapPoint(point, found, mask))) {
        names += collider->Owner().Name();
    }
    return names;
}

TEST(Physics2D, PointQueriesFollowEveryChangeWithNoStep) {
    test::Stage stage;
    stage.Load(R"(
        - {name: A, layer: UI, position: [0, 0, 3], BoxCollider2D: {size: [4, 1]}}
        - {name: B, position: [0, 0, 2], CircleCollider2D: {radius: 1}}
        - {name: C, layer: UI, position: [0, 0, 1], PolygonCollider2D: {}}
    )");
    auto& box = stage.Get<BoxCollider2D>("A");
    // Lower z comes first: C at 1, then B at 2. A at 3 no longer fits.
    EXPECT_EQ(NamesAt({}), "CB");
    EXPECT_EQ(NamesAt({}, LayerMask::Named({"UI"})), "CA");
    EXPECT_EQ(NamesAt({0.45f, 0.45f}), "BA");

    box.Owner().SetPose({10, 0, 0}, AngleAxis(90, kForward));
    // Turned upright, the 4 x 1 box reaches 2 up and 0.5 sideways, so just the first of the two
    // points may give a name.
    EXPECT_EQ(NamesAt({10, 1.9f}) + NamesAt({11.9f, 0}), "A");
    box.offset = {5, 0};
    box.size = {1, 1};
    box.Owner().SetLocalScale({-2, 1, 1});
    // The offset of 5 becomes -10 under the mirrored scale and points down after the quarter turn.
    // The box is then 2 long around y = -10 and reaches -11.
    EXPECT_EQ(NamesAt({10, -10.9f}), "A");
    box.SetEnabled(false);
    EXPECT_EQ(NamesAt({10, -10.9f}), "");
    box.SetEnabled(true);
    box.Owner().SetLocalScale({});
    // A box scaled to nothing contains no point, not even its own centre.
    EXPECT_EQ(NamesAt({10, 0}), "");
}

TEST(Physics2D, AConcavePolygonIsAnError) {
    test::Stage stage;
    // The third point lies inside the line from (2, 0) to (0, 2) and dents the outline.
    stage.Load("[{name: Dart, PolygonCollider2D: {points: [[0, 0], [2, 0], [0.5, 0.5], [0, 2]]}}]");
    EXPECT_TRUE(stage.log.TakeError("convex"));
}

class WheelTest : public testing::Test {
protected:
    test::Stage stage;
    // Members are initialised in this order: the scene needs the stage, and the references below
    // need the loaded scene.
    Ref<Scene> scene = stage.Load(R"(
        - name: Popup
          children:
            - name: Wheel
              position: [0, 0, 7]
              Body2D: {mass: 20, inertia: 10, angularDrag: 0}
              Hinge2D: {}
              TouchRecorder: {}
              children: [{name: Peg, position: [1, 0, 0], CircleCollider2D: {radius: 0.05}, TouchRecorder: {}}]
            - name: Pointer
              position: [0, 1.3, 0]
              Body2D: {mass: 0.1, angularDrag: 3}
              Hinge2D: {limits: [-80, 80]}
              PolygonCollider2D: {points: [[-0.05, 0], [0.05, 0], [0, -0.33]], friction: 0}
    )");
    Body2D& wheel = stage.Get<Body2D>("Wheel");
    Hinge2D& hinge = stage.Get<Hinge2D>("Wheel");
};

TEST_F(WheelTest, APositiveMotorSpeedTurnsClockwiseAndZeroHolds) {
    hinge.SetMotor(90, 10000);
    stage.Frames(25);
    EXPECT_NEAR(wheel.AngularVelocity(), -90, 0.5f);
    // Half a second at 90 degrees per second is -45, which reads as 315 in Euler angles.
    EXPECT_NEAR(wheel.Owner().Euler().z, 315, 0.5f);
    EXPECT_LT(glm::distance(wheel.Owner().Position(), Vec3(0, 0, 7)), 0.01f);

    // Without angular drag the wheel would run on. A motor at speed zero brakes it and keeps the
    // angle.
    hinge.SetMotor(0, 10000);
    stage.Frames(25);
    EXPECT_NEAR(wheel.Rotation(), -45, 0.5f);
}

TEST_F(WheelTest, APegFlicksThePointerAndTellsItsOwnObjectAndTheWheel) {
    // The peg starts 40 degrees before the top, a third of a second away at this speed.
    wheel.SetRotation(130);
    hinge.SetMotor(120, 10000);
    Body2D& pointer = stage.Get<Body2D>("Pointer");

    EXPECT_TRUE(stage.Until([&] { return pointer.Rotation() > 10; }, 1));
    stage.Seconds(0.5);

    const std::string heard = stage.Get<TouchRecorder>("Peg").Take();
    // The peg may bounce against the pointer, so just the first and the last note are fixed.
    EXPECT_TRUE(heard.starts_with("begin Pointer") && heard.ends_with("end Pointer")) << heard;
    // The peg has no body of its own. Its contacts are also told to the wheel, whose body it
    // belongs to.
    EXPECT_EQ(stage.Get<TouchRecorder>("Wheel").Take(), heard);
}

TEST_F(WheelTest, SpinDampingTorqueAndLeavingTheSimulation) {
    // Takes the peg away so that it cannot strike the pointer and disturb the spin.
    stage.Object("Peg").SetActive(false);
    wheel.SetSimulated(false);
    wheel.SetAngularVelocity(-600);
    stage.Frames(5);
    EXPECT_EQ(wheel.AngularVelocity(), -600);
    EXPECT_EQ(wheel.Rotation(), 0);

    wheel.SetSimulated(true);
    wheel.angularDrag = 1;
    stage.Frames(50);
    // A drag of 1 for one second leaves 1 / e of the speed. The tolerance allows for damping in
    // steps.
    EXPECT_NEAR(wheel.AngularVelocity(), -600 / std::exp(1.0f), 5);

    wheel.angularDrag = 0;
    wheel.SetAngularVelocity(0);
    wheel.AddTorque(500);
    stage.Frames(2);
    // 500 / 10 * 0.02 s is one radian per second. The torque acts for a single step, or the second
    // frame would double it.
    EXPECT_NEAR(wheel.AngularVelocity(), kRadiansToDegrees, 0.1f);
}

TEST_F(WheelTest, ThePinFollowsAMovingAndScalingParentUntilItIsGivenAPlace) {
    SceneObject& popup = stage.Object("Popup");
    for (const bool kinematic : {true, false}) {
        wheel.SetKinematic(kinematic);
        // Passing through zero matters: a local position worked out from the world pose would be
        // lost there.
        for (const float scale : {0.0f, 0.001f, 0.5f, 1.0f}) {
            popup.SetLocalScale(Vec3(scale));
            popup.SetPosition(popup.Position() + kUp);
            stage.Frames(2);
        }
        EXPECT_LT(glm::distance(wheel.Owner().LocalPosition(), Vec3(0, 0, 7)), 0.01f);
    }

    // Once set, the anchor is a place in the world and no longer follows the popup.
    hinge.connectedAnchor = {3, 2};
    stage.Frames(10);
    EXPECT_LT(glm::distance(wheel.Position(), Vec2(3, 2)), 0.01f);
}

TEST_F(WheelTest, ATriggerReportsAndBodiesMayBeDestroyedInItsCallback) {
    stage.Load("[{name: Gate, position: [0, -1, 0], BoxCollider2D: {isTrigger: true, size: 0.3}, TouchRecorder: {}}]");
    auto& gate = stage.Get<TouchRecorder>("Gate");
    hinge.SetMotor(180, 10000);
    stage.Seconds(1);
    EXPECT_EQ(gate.Take(), "enter Peg, exit Peg");

    // Destroys the wheel and its peg while the contact is being reported. The gate then hears no
    // exit.
    gate.afterNote = [&](SceneObject&) { DestroyNow(stage.Object("Popup")); };
    stage.Seconds(2);
    EXPECT_EQ(gate.Take(), "enter Peg");
}

}  // namespace
}  // namespace engine
