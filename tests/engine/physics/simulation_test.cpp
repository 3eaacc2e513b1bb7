/*
 * Drives the collision simulation with boxes, a capsule and a mesh, and compares the touches,
 * positions and speeds that come out with values that can be worked out by hand. The fixture keeps
 * the bodies and shapes, hands them to the simulation by reference, and steps it by a fixed time
 * while it gathers the touches that begin. The last test does without the fixture and compares two
 * hull sweeps with each other.
 */
#include "engine/physics/simulation/simulation.h"

#include <gmock/gmock.h>

#include <deque>

namespace engine::physics {
namespace {

constexpr float kStep = 0.02f;
// A float resolves only 1/32 of a unit out here, so the fine tolerances below need positions in
// double.
constexpr double kFarAway = 400'000;
constexpr Vec3 kCarHalfSize{1, 0.75f, 2.2f};

class SimulationTest : public testing::Test {
protected:
    Shape& AddBox(Point position, Vec3 halfSize) {
        // A deque keeps its elements in place as it grows at the end, so the returned reference
        // and the pointers between bodies and shapes stay valid.
        Shape& shape = shapes.emplace_back(Shape{.halfSize = halfSize, .offset = position});
        simulation.Add(shape);
        return shape;
    }

    RigidBody& AddBody(Point position, Vec3 halfSize) {
        RigidBody& body = bodies.emplace_back(RigidBody{.position = position});
        Shape& shape = AddBox({}, halfSize);
        // The shape is in the simulation before it is linked to its body; the link has to stand
        // before the first step.
        shape.body = &body;
        body.shapes.push_back(&shape);
        simulation.Add(body);
        return body;
    }

    RigidBody& AddCar(Point position, Vec3 velocity) {
        RigidBody& car = AddBody(position, kCarHalfSize);
        car.motion.linear = velocity;
        car.mass = 100;
        car.useGravity = false;
        car.freeToMove.y = 0;
        car.freeToTurn = {};
        return car;
    }

    /// The touches that began.
    std::vector<Touch> Run(int steps) {
        std::vector<Touch> begun;
        for (int i = 0; i < steps; ++i) {
            for (Touch& touch : simulation.Step({0, -9.81f, 0}, kStep)) {
                if (touch.phase == TouchPhase::Begin) begun.push_back(touch);
            }
        }
        return begun;
    }

    // Old bodies and shapes stay in their deques, so `shapes.back()` is still the newest shape.
    void Reset() { simulation = {}; }

    std::deque<RigidBody> bodies;
    std::deque<Shape> shapes;
    // Declared last and so destroyed first, while the bodies and shapes it was given still exist.
    Simulation simulation;
};

// The cars are 4.4 long, so without yaw `lead` + 0.2 separates them at first. At 900 a step closes
// 18 units, enough to jump right through; at 20 it closes 0.4, and the widest gap of 3.1 is gone
// in the eighth of the 12 steps.
TEST_F(SimulationTest, HeadOnHitsReportTheFrontFaceAtAnySpeedOffsetAndHeading) {
    for (const float closing : {20.0f, 150.0f, 900.0f}) {
        for (const double offset : {0.0, 0.7, -1.6}) {
            for (const double lead : {0.3, 1.1, 2.9}) {
                for (const float yaw : {0.0f, 6.0f}) {
                    SCOPED_TRACE(testing::PrintToString(std::tuple(closing, offset, lead, yaw)));
                    Reset();
                    RigidBody& player = AddCar({offset, 0, kFarAway}, {0, 0, closing * 0.75f});
                    RigidBody& other = AddCar({0, 0, kFarAway + 4.6 + lead}, {0, 0, closing * -0.25f});
                    player.rotation = AngleAxis(yaw, kUp);

                    std::vector<Touch> begun;
                    for (int step = 0; step < 12 && begun.empty(); ++step) begun = Run(1);

                    ASSERT_EQ(begun.size(), 1u);
                    EXPECT_LT(begun[0].spots[0].normal.z, -0.99f);
                    EXPECT_NEAR(begun[0].relativeVelocity.z, -closing, 0.01f);
                    EXPECT_GT(other.position.z - player.position.z, 4);
                    // Equal masses that don't bounce end at a common speed: at 20 the cars come
                    // with 15 and -5 and both leave with 5, a quarter of the closing speed.
                    EXPECT_NEAR(player.motion.linear.z, closing / 4, closing / 100);
                    EXPECT_NEAR(player.motion.linear.z + other.motion.linear.z, closing / 2, 0.01f);
                }
            }
        }
    }
}

// The sides are 0.2 apart and close at 14, so they meet after 0.014 s, inside the first step, when
// the cars already overlap in length. The push is along x, so the 90 along z has to survive.
TEST_F(SimulationTest, ASideSwipeWhileOvertakingReportsTheSideAndCostsNoSpeed) {
    RigidBody& player = AddCar({-2.2, 0, kFarAway}, {14, 0, 90});
    AddCar({0, 0, kFarAway + 2}, {0, 0, 40});

    const auto begun = Run(10);

    ASSERT_EQ(begun.size(), 1u);
    EXPECT_LT(begun[0].spots[0].normal.x, -0.99f);
    EXPECT_NEAR(player.motion.linear.z, 90, 1e-3f);
}

// One step carries the player to z = 3. The first car must then stand near 7.4 and the second near
// 11.8, each a full car length ahead of the one behind.
TEST_F(SimulationTest, AnInfiniteMassPloughsOnThroughAQueueWithoutMergingIt) {
    RigidBody& player = AddCar({0, 0, 0}, {0, 0, 150});
    player.mass = kInfinity;
    RigidBody& first = AddCar({0, 0, 4.5}, {});
    RigidBody& second = AddCar({0, 0, 9.5}, {});

    const auto begun = Run(1);

    ASSERT_EQ(begun.size(), 2u);
    EXPECT_LT(begun[1].spots[0].normal.z, -0.99f);
    EXPECT_EQ(player.motion.linear, Vec3(0, 0, 150));
    EXPECT_NEAR(first.position.z - player.position.z, 4.4, 0.02);
    EXPECT_NEAR(second.position.z - first.position.z, 4.4, 0.02);
}

// The nose starts at 2.2 and would reach 5.2 in the first step, past both walls. The near wall's
// face at 2.95 stops it, which leaves the centre at 0.75.
TEST_F(SimulationTest, ATouchThatAnEarlierOnePreventedIsNotReported) {
    RigidBody& car = AddCar({}, {0, 0, 150});
    const Shape& near = AddBox({0, 0, 3}, {5, 5, 0.05f});
    AddBox({0, 0, 4}, {5, 5, 0.05f});

    const auto begun = Run(3);

    ASSERT_EQ(begun.size(), 1u);
    EXPECT_EQ(begun[0].b, &near);
    EXPECT_NEAR(car.position.z, 0.75, 0.01);
}

// The pair starts 0.5 too close, and the sunk car about 0.15 deep in the ground. The correction
// may shift positions but not speeds, and as the sunk car can't rise, its slight roll must not
// turn the correction into a shift along x.
TEST_F(SimulationTest, AnOverlapEasesApartWithoutAddingSpeedAndNeverAlongAFrozenAxis) {
    RigidBody& left = AddCar({0, 0, 0}, {});
    RigidBody& right = AddCar({1.5, 0, 0}, {});
    left.rotation = AngleAxis(1, kForward);
    RigidBody& sunk = AddCar({0, 0.6, 50}, {0, 0, 10});
    sunk.rotation = AngleAxis(1, kForward);
    AddBox({0, -1, 60}, {20, 1, 30});

    Run(30);

    EXPECT_GT(right.position.x - left.position.x, 1.98);
    EXPECT_EQ(right.motion.linear, Vec3());
    EXPECT_EQ(sunk.motion.linear, Vec3(0, 0, 10));
    EXPECT_EQ(sunk.position.x, 0);
}

TEST_F(SimulationTest, ATumblingBoxComesToRestFlatOnABoxOrAMesh) {
    for (const bool onMesh : {false, true}) {
        SCOPED_TRACE(onMesh);
        Reset();
        // Either ground has its surface at y = 0, the box by lying one half height lower, so the
        // tumbling box rests with its centre at its own half height.
        Shape& ground = AddBox({0, onMesh ? 0 : -1, kFarAway}, {50, 1, 50});
        if (onMesh) {
            const Vec3 corners[] = {{-50, 0, -50}, {-50, 0, 50}, {50, 0, 50}, {50, 0, -50}};
            const std::uint32_t indices[] = {0, 1, 2, 0, 2, 3};
            ground.kind = Shape::Kind::Mesh;
            ground.mesh = std::make_unique<TriangleMesh>(corners, indices, Vec3(1));
        }
        RigidBody& box = AddBody({0, 3, kFarAway}, kCarHalfSize);
        box.rotation = FromEuler({20, 10, 15});
        ground.friction = shapes.back().friction = 0.6f;

        Run(250);

        EXPECT_NEAR(box.position.y, kCarHalfSize.y, 0.015);
        EXPECT_LT(Angle(box.rotation * kUp, kUp), 0.5f);
        EXPECT_LT(glm::length(box.motion.linear), 0.02f);
    }
}

// In 2 s the rough box loses 0.5 * 9.81 * 2 = 9.81 of its 20, while the slick one, with no
// friction set on its own shape, keeps its speed over the seams. The ball comes down with 10 and
// leaves with half of it.
TEST_F(SimulationTest, ABoxSlidesOverSeamsAndFrictionAndBounceActWhenAskedFor) {
    for (int i = 0; i < 6; ++i) AddBox({0, -1, i * 10.0}, {20, 1, 5}).friction = 0.5f;
    RigidBody& slick = AddBody({-5, 0.75, 0}, kCarHalfSize);
    RigidBody& rough = AddBody({0, 0.75, 0}, kCarHalfSize);
    shapes.back().friction = 0.5f;
    RigidBody& ball = AddBody({5, 1, 0}, {});
    shapes.back().kind = Shape::Kind::Capsule;
    shapes.back().radius = shapes.back().bounce = 0.5f;
    ball.useGravity = false;
    ball.motion.linear.y = -10;
    slick.motion.linear.z = rough.motion.linear.z = 20;

    Run(100);

    EXPECT_NEAR(slick.motion.linear.z, 20, 0.05f);
    EXPECT_NEAR(rough.motion.linear.z, 20 - 0.5f * 9.81f * 2, 0.2f);
    EXPECT_NEAR(ball.motion.linear.y, 5, 0.01f);
}

// A step covers 10 units and the plates stand 3.3 apart, each 0.02 thick. Odd ones stand at x = 3,
// out of the car's reach, so 150 of the 300 are hit; 110 steps go 1100 far, past the last plate at
// 990.
TEST_F(SimulationTest, NoSpeedSkipsAThinTrigger) {
    AddCar({0, 0, kFarAway}, {0, 0, 500});
    for (int i = 1; i <= 300; ++i) AddBox({i % 2 * 3.0, 0, kFarAway + 3.3 * i}, {0.5f, 0.5f, 0.01f}).trigger = true;

    EXPECT_EQ(Run(110).size(), 150u);
}

TEST(Sweep, TheTouchTimeAloneIsWhenAndWhetherTheMeasuredSweepFindsATouch) {
    const Hull box = Hull::Box({}, Quat(), {1, 1, 1});
    const Hull turned = Hull::Box({0.5, 0.2, 0}, AngleAxis(40, {0, 1, 0}), {1, 0.5f, 2});
    const Hull triangle = Hull::Triangle({-2, 0, 5}, {2, 0, 5}, {0, 3, 5});
    struct Case {
        const char* what;
        Hull a;
        Point motion;
        const Hull& b;
        bool touches;
    };
    // The sphere at z = -5 has 3.5 to go to the box's face at -1, so a motion of 8 reaches it and
    // one of 2 falls short.
    const Case cases[] = {
        {"deep inside", Hull::Sphere({0.2, 0, 0}, 0.3), {0, 0, 4}, box, true},
        {"overlapping a turned box", Hull::Box({1.5, 0, 1}, Quat(), {0.5f, 0.5f, 0.5f}), {}, turned, true},
        {"crossing a triangle", Hull::Capsule({0, 1, 3}, {0, 1, 3.5}, 0.1), {0, 0, 4}, triangle, true},
        {"reaching it", Hull::Sphere({0, 0, -5}, 0.5), {0, 0, 8}, box, true},
        {"falling short", Hull::Sphere({0, 0, -5}, 0.5), {0, 0, 2}, box, false},
        {"passing beside", Hull::Sphere({3, 0, -5}, 0.5), {0, 0, 10}, box, false},
        {"moving away", Hull::Sphere({0, 0, -2}, 0.5), {0, 0, -3}, box, false},
    };
    for (const Case& test : cases) {
        const auto measured = Sweep(test.a, test.motion, 1, test.b);
        const auto time = TouchTime(test.a, test.motion, 1, test.b);
        EXPECT_EQ(measured.has_value(), test.touches) << test.what;
        // Ends the test on a disagreement, before a missing result could be dereferenced.
        ASSERT_EQ(time.has_value(), measured.has_value()) << test.what;
        if (time) {
            EXPECT_EQ(*time, measured->time) << test.what;
        }
    }
}

}  // namespace
}  // namespace engine::physics
