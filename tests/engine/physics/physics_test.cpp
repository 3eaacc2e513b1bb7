/*
 * Drives the 3D simulation through bodies, colliders, callbacks and casts. Most tests start from a
 * car template that floats, keeps its height and does not turn, so that motion stays easy to work
 * out. Forces and contacts are settled in steps of 0.02 s, one for each default frame, whereas
 * casts see moved and scaled colliders at once. Recorders note what each object was told, and
 * their hook lets a test change the scene in the middle of a callback.
 */
#include "engine/physics/physics.h"

#include "engine/physics/touch_recorder.h"
#include "engine/reflection/describe.h"
#include "support/stage.h"

#include <gmock/gmock.h>

ENGINE_TYPE(test::TouchRecorder);

namespace engine {
namespace {

using test::TouchRecorder;

// Compares by distance, with a tolerance of 0.01 for the whole vector, and prints the vector found
// when it fails.
MATCHER_P(IsNear, expected, testing::PrintToString(std::tuple(expected.x, expected.y, expected.z))) {
    *result_listener << arg.x << ", " << arg.y << ", " << arg.z;
    return glm::distance(arg, expected) < 0.01f;
}

class PhysicsTest : public testing::Test {
protected:
    // The template must exist before a test loads a scene that refers to it. The stage is a member
    // and is therefore ready here.
    PhysicsTest() {
        stage.Write("templates/test_car.yaml", R"(
            name: Car
            Body: {mass: 100, useGravity: false, angularDrag: 0, freeze: [PositionY, Rotation]}
            BoxCollider: {size: [2, 1.5, 4]}
            TouchRecorder: {}
        )");
    }

    // Further objects follow the car in the same YAML list. With none given a trailing comma
    // remains, which YAML allows.
    Body& LoadCar(std::string_view others = {}) {
        stage.Load(fmt::format("[{{name: Car, from: test_car}}, {}]", others));
        return stage.Get<Body>("Car");
    }
    TouchRecorder& Heard(std::string_view path) { return stage.Get<TouchRecorder>(path); }

    test::Stage stage;
};

TEST_F(PhysicsTest, AWrittenPoseTeleportsAndKeepsTheVelocityExactlyFarDownTheRoad) {
    Body& car = LoadCar();
    car.SetVelocity({0, 0, 0.5f});  // A third of a float's grain in each step.
    car.Owner().SetPosition({0, 0, 400'000});

    for (int step = 0; step < 100; ++step) {
        // Writes back the z just read, a rounded float. The finer position kept by the body must
        // survive that, or the small steps would vanish.
        car.SetPosition({step * 0.01f, 0, car.Position().z});
        car.SetRotation(AngleAxis(static_cast<float>(step), kUp));
        stage.Frames();
    }

    // 100 steps of 0.5 * 0.02 add up to one unit.
    EXPECT_THAT(car.Owner().Position(), IsNear(Vec3(0.99f, 0, 400'001)));
    EXPECT_NEAR(car.Owner().Euler().y, 99, 0.01f);
}

TEST_F(PhysicsTest, ForceModesAndDrag) {
    Body& car = LoadCar();
    const std::tuple<ForceMode, float, float, float> cases[] = {
        // Mode, mass, speed at once, speed after two steps.
        {ForceMode::Force, 100, 0, 0.04f},     {ForceMode::Acceleration, 100, 0, 4},
        {ForceMode::Impulse, 100, 2, 2},       {ForceMode::VelocityChange, 100, 200, 200},
        {ForceMode::Force, kInfinity, 0, 0},   {ForceMode::Acceleration, kInfinity, 0, 4},
        {ForceMode::Impulse, kInfinity, 0, 0}, {ForceMode::VelocityChange, kInfinity, 200, 200},
    };
    // The two pushes add up to 200. Force and Acceleration wait for the step and act in one step:
    // 200 / 100 * 0.02 = 0.04 and 200 * 0.02 = 4. Impulse and VelocityChange show at once. An
    // infinite mass stops the two modes that divide by it.
    for (const auto& [mode, mass, atOnce, later] : cases) {
        car.SetMass(mass);
        car.SetVelocity({});
        car.AddForce({150, 0, 0}, mode);
        car.AddForce({50, 0, 0}, mode);
        EXPECT_FLOAT_EQ(car.Velocity().x, atOnce);
        stage.Frames(2);
        EXPECT_FLOAT_EQ(car.Velocity().x, later);
    }

    car.SetDrag(5);
    stage.Frames(2);
    // Carries on from the last case, a speed of 200. A drag of 5 takes 5 * 0.02 = 0.1 of it in
    // each step, whatever the mass.
    EXPECT_FLOAT_EQ(car.Velocity().x, 200 * 0.9f * 0.9f);
    EXPECT_THROW(car.SetMass(0), Error);
}

TEST_F(PhysicsTest, AFrozenAxisKeepsItsVelocityAndBindsOnlyTheSimulation) {
    Body& car = LoadCar();
    car.SetVelocity({0, 0, 60});
    car.SetFrozen(Freeze::All);
    car.SetUseGravity(true);
    car.AddForce({0, 0, 5}, ForceMode::VelocityChange);
    // Freezing holds back the simulation, not a position that is written.
    car.SetPosition({0, 3, 20});
    stage.Frames(5);
    EXPECT_EQ(car.Position(), Vec3(0, 3, 20));

    car.SetFrozen(Freeze::PositionY | Freeze::Rotation);
    stage.Frames(5);
    // The old speed of 60 returns: 5 * 0.02 * 60 = 6 units. The push made while frozen is gone,
    // and the height stays frozen against gravity.
    EXPECT_THAT(car.Position(), IsNear(Vec3(0, 3, 26)));
    EXPECT_EQ(car.Velocity(), Vec3(0, 0, 60));
}

TEST_F(PhysicsTest, AnExplosionFallsOffFromTheNearestPointAndTumblesACarReleasedAfterIt) {
    Body& car = LoadCar();
    const std::tuple<Vec3, float, Vec3> cases[] = {
        // Centre, upward modifier, velocity.
        {{0, 0, 3}, 0, {0, 0, -15}},
        {{0, 0, 3}, 1, Normalized(Vec3(0, 1, -1)) * 15.0f},
        {{0, 0, 4.5f}, 3, {}},
        {{0, 0, 1}, 3, {0, 30, 0}},
    };
    // The car's front is at z = 2. A blast at 3 is 1 away within a radius of 2, so half of 30
    // remains. The upward modifier lowers the centre for the direction but not for the distance:
    // 4.5 stays out of range. A centre inside the box has distance zero and gives the full 30,
    // straight up.
    for (const auto& [center, upward, velocity] : cases) {
        car.SetVelocity({});
        car.AddExplosionForce(30, center, 2, upward, ForceMode::VelocityChange);
        EXPECT_THAT(car.Velocity(), IsNear(velocity));
    }

    // No step has run since the last blast, so its push on the frozen axes still counts once they
    // are released: 30 * 0.02 = 0.6.
    car.SetFrozen(Freeze::None);
    stage.Frames();
    EXPECT_NEAR(car.Position().y, 0.6f, 0.001f);
    // The last blast alone, 1 in front of the centre, would give 30 * 12 / 18.25, nearly 20. The
    // spin is held to 7.
    EXPECT_THAT(car.AngularVelocity(), IsNear(Vec3(-7, 0, 0)));
}

TEST_F(PhysicsTest, AFreeBodyTurnsAboutItsCentreOfMass) {
    Body& car = LoadCar();
    car.SetFrozen(Freeze::None);
    // The inertia of a solid box: mass / 12 times the sum of the squares of the two other sides,
    // such as 1.5 * 1.5 + 4 * 4 = 18.25 for x.
    EXPECT_THAT(car.Inertia(), IsNear(Vec3(18.25f, 20, 6.25f) * (100.0f / 12)));
    car.SetCenterOfMass({0, 0, 1});
    car.SetInertia({1, 4, 1});
    EXPECT_EQ(car.Position(), Vec3());

    // Acts for one step: 4 * pi / 0.02 * 0.02 / 4 is pi radians per second, half a turn in the 50
    // frames that follow.
    car.AddTorque({0, 4 * kPi / 0.02f, 0});
    stage.Frames(50);

    // The origin swings around the centre of mass at z = 1 from 0 to 2, while the centre itself
    // stays put.
    EXPECT_THAT(car.Position(), IsNear(Vec3(0, 0, 2)));
    EXPECT_THAT(car.WorldCenterOfMass(), IsNear(Vec3(0, 0, 1)));
    EXPECT_THAT(car.PointVelocity({0, 0, 2}), IsNear(Vec3(kPi, 0, 0)));

    car.SetUseGravity(true);
    stage.Frames(50);
    EXPECT_NEAR(car.Velocity().y, Physics().Gravity().y, 0.001f);
}

TEST_F(PhysicsTest, AParentCarriesAndScalesItsBodiesWithoutAFight) {
    Body& truck = LoadCar("{name: Load, from: test_car, position: [0, 5, 1]}");
    Body& load = stage.Get<Body>("Load");
    load.Owner().SetParent(truck.Owner());
    truck.SetVelocity({0, 0, 50});
    load.SetVelocity({1, 0, 0});
    stage.Frames(50);
    // The load's velocity counts on top of the truck's motion, so one second at 1 moves it by 1
    // inside its parent and does not leave it behind.
    EXPECT_THAT(load.Owner().LocalPosition(), IsNear(Vec3(1, 5, 1)));

    load.SetVelocity({});
    // At scale zero the load's world position says nothing about its local one, which must come
    // back unchanged.
    for (const float scale : {0.5f, 0.0f, 1.0f}) {
        truck.Owner().SetLocalScale(Vec3(scale));
        stage.Frames(2);
    }
    EXPECT_THAT(load.Owner().LocalPosition(), IsNear(Vec3(1, 5, 1)));
}

TEST_F(PhysicsTest, DrawingMovesEvenlyBetweenStepsAndDoesNotSmoothATeleport) {
    Body& car = LoadCar();
    car.SetVelocity({0, 0, 60});
    const auto drawnZ = [&] { return car.Position().z + car.Owner().DrawOffset().z; };
    // Gives the drawing two steps to move between.
    stage.Frames(2);
    for (int frame = 0; frame < 12; ++frame) {
        const float before = drawnZ();
        stage.Frames(1, 1.0 / 60);
        // 60 units per second over 1/60 s is 1 a frame, although the simulation moves in steps of
        // 1.2.
        EXPECT_NEAR(drawnZ() - before, 1, 0.01f);
    }

    car.SetPosition({0, 0, 500});
    stage.Frames();
    // Allows from 500 to one step beyond, 501.2. A blend with the old place would lie far below.
    EXPECT_NEAR(drawnZ(), 500.6f, 0.61f);
}

TEST_F(PhysicsTest, AContactBeginsOnceForBothAfterSolvingEvenIfOneSideVanishes) {
    Body& car = LoadCar("{name: Van, from: test_car, position: [0.5, 0, 5]}");
    car.SetVelocity({0, 0, 100});
    // Both cars weigh the same and go on together at 50. Seeing that speed here shows that
    // callbacks run after the contact is solved.
    Heard("Car").afterNote = [&](SceneObject&) { EXPECT_NEAR(car.Velocity().z, 50, 0.01f); };
    stage.Frames(4);

    EXPECT_EQ(Heard("Car").Take(), "begin Van");
    EXPECT_EQ(Heard("Van").Take(), "begin Car");
    // One of the four steps begins the contact, the other three continue it.
    EXPECT_EQ(Heard("Van").stays, 3);
    EXPECT_THAT(Heard("Car").lastContact.Normal(), IsNear(-kForward));
    EXPECT_THAT(Heard("Van").lastContact.Normal(), IsNear(kForward));
    // The speed of the approach before solving, unlike the velocity seen in the hook.
    EXPECT_THAT(Heard("Van").lastContact.relativeVelocity, IsNear(Vec3(0, 0, 100)));
    EXPECT_NEAR(Heard("Car").lastContact.Point().z, 3.5f, 0.02f);

    // The hook expects a speed of 50 and would fail in the contacts that follow. At 40 the car
    // then drops behind the van.
    Heard("Car").afterNote = nullptr;
    car.SetVelocity({0, 0, 40});
    stage.Frames(3);
    EXPECT_EQ(Heard("Van").Take(), "end Car");

    Heard("Car").afterNote = [&](SceneObject&) { car.Owner().SetActive(false); };
    car.SetVelocity({0, 0, 150});
    stage.Frames(3);
    // The car switches itself off in its own callback. The van is still told of the beginning, and
    // of no end.
    EXPECT_EQ(Heard("Van").Take(), "begin Car");
}

TEST_F(PhysicsTest, TriggersPairWhenEitherHasABodyAndTellTheBodysObjectToo) {
    stage.Load(R"(
        - name: Truck
          Body: {kinematic: true}
          TouchRecorder: {enabled: false}
          children: [{name: Ramp, position: [0, 0, 10], BoxCollider: {isTrigger: true}, TouchRecorder: {}}]
        - {name: Zone, position: [0, 0, 20], SphereCollider: {isTrigger: true}, TouchRecorder: {}}
        - {name: Wall, position: [0, 0, 20], CapsuleCollider: {}}
    )");
    stage.Frames();
    // Zone and Wall overlap from the start, but neither has a body, so they are not paired.
    EXPECT_EQ(Heard("Zone").Take(), "");

    // Brings Ramp to z = 20, onto both. Of the three steps one enters and two stay.
    stage.Object("Truck").SetPosition({0, 0, 10});
    stage.Frames(3);
    stage.Object("Truck").SetPosition({});
    stage.Frames();

    EXPECT_EQ(Heard("Zone").Take(), "enter Ramp, exit Ramp");
    EXPECT_EQ(Heard("Zone").stays, 2);
    for (const auto name : {"Truck", "Ramp"}) {
        // Truck hears what its child's collider meets, even though its recorder is disabled.
        EXPECT_EQ(Heard(name).Take(), "enter Zone, enter Wall, exit Zone, exit Wall");
    }
}

TEST_F(PhysicsTest, SwitchingTheTriggerFlagOrEnablingNeitherDoublesNorLosesAnOverlap) {
    Body& car = LoadCar(R"({name: Mud, BoxCollider: {isTrigger: true, size: 100}},
                           {name: Van, from: test_car, position: [0, 0, 4.1]})");
    Collider& collider = stage.Get<Collider>("Car");
    TouchRecorder& heard = Heard("Car");
    // Turns the car into a trigger as soon as it touches the van. The solid contact must end and
    // the overlap begin, while the one with Mud goes on without a second enter.
    heard.afterNote = [&](SceneObject& other) { collider.SetTrigger(other.Name() == "Van"); };
    car.SetVelocity({0, 0, 20});
    stage.Frames();
    // The collision took some of the speed, so it is set again to keep the car moving into the
    // van.
    car.SetVelocity({0, 0, 20});
    stage.Frames(3);
    EXPECT_EQ(heard.Take(), "enter Mud, begin Van, end Van, enter Van");

    heard.afterNote = nullptr;
    collider.SetEnabled(false);
    stage.Frames();
    collider.SetEnabled(true);
    stage.Frames();
    Destroy(stage.Object("Van"));
    stage.Frames(3);
    // Switching the collider off and destroying the van are silent. Enabling it reports both
    // overlaps afresh.
    EXPECT_EQ(heard.Take(), "enter Mud, enter Van");
}

TEST_F(PhysicsTest, CallbacksMayDeactivateDestroyAndCreate) {
    LoadCar(R"({name: A, SphereCollider: {isTrigger: true}}, {name: B, SphereCollider: {isTrigger: true}},
               {name: C, SphereCollider: {isTrigger: true}})");
    Heard("Car").afterNote = [&](SceneObject& other) {
        if (other.Name() != "A") return;
        // The clone must be made while the other object still exists. B and C are removed before
        // their own notes are due and must not be reported.
        Clone(other)->SetName("D");
        stage.Object("B").SetActive(false);
        DestroyNow(stage.Object("C"));
        DestroyNow(other);
        Fail("A receiver's mistake");
    };
    stage.Frames(3);

    // The failure in the hook is logged and does not keep D from being reported later.
    EXPECT_EQ(Heard("Car").Take(), "enter A, enter D");
    EXPECT_TRUE(stage.log.TakeError("A receiver's mistake"));
}

TEST_F(PhysicsTest, TheLayerMatrixAndACollidersOwnMaskKeepThingsApart) {
    Body& car = LoadCar(R"({name: Block, layer: Blocks, position: [0, 0, 5], BoxCollider: {}},
                           {name: Picky, position: [0, 0, 10], BoxCollider: {collidesWith: Bonus}},
                           {name: Wall, position: [0, 0, 15], BoxCollider: {}})");
    // Layer 0 is the car's, as its template names none. Picky is kept out by its own mask, which
    // leaves Wall as the first thing in the way.
    Physics().Layers().Set(LayerNamed("Blocks"), 0, false);
    car.SetVelocity({0, 0, 50});
    stage.Frames(20);
    EXPECT_EQ(Heard("Car").Take(), "begin Wall");
}

TEST_F(PhysicsTest, CollidersFollowScaleAtOnce) {
    stage.Load("[{name: Box, BoxCollider: {center: [0, 0, 1], size: 2}}]");
    // The sphere of radius 1 starts at z = -11. At scale -2 the box's centre moves to -2 and its
    // near face to -4, so the distance is -4 - 1 + 11 = 6. At the other scales the near face stays
    // at 0, which gives 10.
    for (const auto& [scale, distance] : {std::pair(1.0f, 10.0f), {-2.0f, 6.0f}, {0.0f, 10.0f}, {0.5f, 10.0f}}) {
        stage.Object("Box").SetLocalScale(Vec3(scale));
        const auto hit = Physics().CastSphere({{0, 0, -11}, kForward}, 1);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, distance, 0.001f);
        EXPECT_THAT(stage.Get<Collider>("Box").WorldBounds().extents, IsNear(Vec3(std::abs(scale))));
    }
}

TEST_F(PhysicsTest, Casts) {
    stage.Load(R"(
        - {name: Far, position: [0, 0, 30], CapsuleCollider: {axis: Z, height: 4}}
        - {name: Around, BoxCollider: {size: 2}}
        - {name: Coin, layer: Bonus, position: [0, 0, 10], SphereCollider: {isTrigger: true}}
        - {name: Beside, position: [2, 0, 20], BoxCollider: {}}
        - {name: Off, position: [0, 0, 5], BoxCollider: {enabled: false}}
    )");
    const auto list = [](const std::vector<CastHit>& hits) {
        std::string text;
        for (const CastHit& hit : hits) text += fmt::format("{} {:.2f}; ", hit.object->Name(), hit.distance);
        return text;
    };
    // The direction is not of unit length. Distances must still come out in world units, not in
    // sevenths.
    const Ray ahead{{}, {0, 0, 7}};
    const LayerMask solids = ~LayerMask::Named({"Bonus"});

    // The ray starts inside Around and does not report it. Triggers such as Coin are hit unless
    // the mask leaves them out.
    EXPECT_EQ(list(Physics().CastRayAll(ahead)), "Coin 9.50; Far 28.00; ");
    EXPECT_EQ(list(Physics().CastRayAll(ahead, 27.9f)), "Coin 9.50; ");
    EXPECT_EQ(list(Physics().CastRayAll({{}, {}})), "");
    // Beside's nearest edge is 1.5 off the axis, so the sphere touches it sqrt(2.5 * 2.5 - 1.5 *
    // 1.5) = 2 before its face at 19.5.
    EXPECT_EQ(list(Physics().CastSphereAll(ahead, 2.5f, kInfinity, solids)), "Beside 17.50; Far 25.50; ");
    // Unlike the ray and the sphere, a capsule reports what it overlaps at the start, at distance
    // 0. Far would be at 27.5, beyond the limit of 20.
    EXPECT_EQ(list(Physics().CastCapsuleAll({}, {2, 0, 0}, 0.5f, kForward, 20, solids)), "Around 0.00; Beside 19.00; ");
    EXPECT_EQ(Physics().CastCapsule({}, {2, 0, 0}, 0.5f, kForward).value().object->Name(), "Around");

    const CastHit hit = Physics().CastRay(ahead, kInfinity, solids).value();
    EXPECT_THAT(hit.point, IsNear(Vec3(0, 0, 28)));
    EXPECT_THAT(hit.normal, IsNear(-kForward));
    EXPECT_TRUE(stage.Get<Collider>("Far").CastRay(ahead));
    EXPECT_FALSE(stage.Get<Collider>("Beside").CastRay(ahead));
    EXPECT_FALSE(stage.Get<Collider>("Off").CastRay(ahead));
}

TEST_F(PhysicsTest, AMeshIsHitOnItsSeamsFollowsItsObjectAndRefusesBadIndices) {
    MeshCollider& ground = stage.Add<MeshCollider>();
    // A collider without triangles is simply not hit.
    EXPECT_FALSE(Physics().CastRay({kUp, -kUp}));
    // Two triangles that share the diagonal from corner 0 to corner 2.
    ground.SetTriangles({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}}, {0, 1, 2, 0, 2, 3});
    ground.Owner().SetPose({0, -1, 300'000}, AngleAxis(90, kUp));
    ground.Owner().SetLocalScale({10, 1, 10});

    // After the quarter turn the diagonal runs along x = -z, so the first two spots lie right on
    // the seam.
    for (const Vec2& spot : {Vec2(0, 0), Vec2(5, -5), Vec2(-9, 2)}) {
        const CastHit hit = Physics().CastRay({{spot.x, 499, 300'000 + spot.y}, -kUp}).value();
        EXPECT_NEAR(hit.distance, 500, 0.001f);
        EXPECT_THAT(hit.normal, IsNear(kUp));
    }
    // The scale of 10 makes the ground reach 10 to each side, and 11 is past its edge.
    EXPECT_FALSE(Physics().CastRay({{11, 5, 300'000}, -kUp}));
    // Index 2 has no vertex in a list of two.
    EXPECT_THROW(ground.SetTriangles({{}, {}}, {0, 1, 2}), Error);

    stage.Load("[{name: Crate, position: [0, 0, 5], MeshCollider: {mesh: {Mesh: {primitive: Cube}}}}]");
    // An empty ray starts at the origin and looks along +z, where the unit cube's face is at 5 -
    // 0.5.
    EXPECT_NEAR(Physics().CastRay({}).value().distance, 4.5f, 0.001f);
}

}  // namespace
}  // namespace engine
