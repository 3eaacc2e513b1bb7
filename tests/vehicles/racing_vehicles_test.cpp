/*
 * Drives single cars on a plain and checks their physics, gearbox, sounds, effects and cameras.
 * Most tests place a car from YAML text, let it settle for two seconds, set the pedals or change a
 * field, and measure after some frames. The detailed car is built from an XML description, which
 * tests alter by text replacement before the car is loaded. Other tests load small scenes of their
 * own, and a few call a component directly to read one step's result.
 */
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/bitmap.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "racing_stage.h"
#include "services/sound/vehicle_sounds.h"
#include "vehicles/player/follow_vehicle_classic.h"
#include "vehicles/racing/vehicle/simple_vehicle.h"
#include "vehicles/racing/vehicle/vehicle_physics.h"

namespace {

using engine::Vec3;
using testing::AllOf;
using testing::ElementsAre;
using testing::Gt;
using testing::HasSubstr;
using testing::Lt;

// Replaces each occurrence and goes on searching behind the inserted text, so a replacement that
// contains the pattern is not found again. The pattern must not be empty, and text without a match
// comes back unchanged.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

/// One car on a plain, which the test drives.
class RacingVehicle : public test::RacingStage {
protected:
    // Both arguments are YAML text: the first is spliced into the car's own entry and the second
    // becomes one or more further list entries. The car starts 0.3 m up, and the two seconds let
    // its springs come to rest, so tests begin from a standing car.
    void Place(std::string_view car = "from: racing/roadster", std::string_view others = "{name: Nothing}") {
        stage.Load(fmt::format(R"(
          - {{name: Managers, TimeManager: {{}}, VehiclesManager: {{}}, SoundsManager: {{}}}}
          - from: racing/ground
          - {{name: Car, position: [0, 0.3, 0], VehicleInputs: {{}}, {}}}
          - {}
        )",
                               car, others));
        stage.Seconds(2);
    }

    // The values hold until the next call. A negative throttle brakes first and, once the car has
    // stopped, drives it backwards.
    void Press(float throttle, float steering = 0) {
        stage.Get<VehicleInputs>("Car").SetThrottle(throttle);
        stage.Get<VehicleInputs>("Car").SetSteering(steering);
    }

    std::string Description() { return stage.Asset<engine::TextAsset>("config/roadster.xml").text; }
    engine::SceneObject& Object() { return stage.Object("Car"); }
    VehiclePhysics& Car() { return stage.Get<VehiclePhysics>("Car"); }
    engine::Body& Body() { return stage.Get<engine::Body>("Car"); }
    // Signed along the car's nose, so it is negative in reverse and leaves out sideways sliding.
    float Speed() { return glm::dot(Body().Velocity(), Object().Forward()); }
    int Gear() { return Car().parts.gearbox.CurrentGear(); }
};

class RacingTraction : public RacingVehicle, public testing::WithParamInterface<const char*> {};
INSTANTIATE_TEST_SUITE_P(Each, RacingTraction, testing::Values("RWD", "FWD", "AWD"));

TEST_P(RacingTraction, SettlesPullsAwayShiftsBrakesAndReverses) {
    // Has to be written before Place, which loads the car that reads it.
    stage.Write("config/car.xml", Replaced(Description(), "RWD", GetParam()));
    Place("from: racing/roadster, VehiclePhysics: {xml: $config/car.xml}");
    EXPECT_LT(Car().Speed(), 0.01f);
    // Each spring carries a quarter of the weight: 1200 * 9.81 / 4 = 2943 N, over 35000 N/m, is
    // about 0.084 m.
    for (const auto& corner : Car().parts.corners)
        EXPECT_NEAR(corner.suspension.displacement, 1200 * 9.81f / 4 / 35000, 0.005f);
    EXPECT_TRUE(IsAt(stage.Object("RearRight").Position(), {0.85f, 0.38f, -1.3f}, 0.03f));

    Press(1);
    // Records changes of gear only. The exact list expected below therefore rules out skipped
    // gears and shifting back and forth.
    std::vector<int> gears{Gear()};
    float secondsTo100 = 0;
    ASSERT_TRUE(stage.Until(
        [&] {
            if (Gear() != gears.back()) gears.push_back(Gear());
            // Adds up the frames spent below 27.8 m/s, which is 100 km/h.
            if (Speed() < 100 / 3.6f) secondsTo100 += test::Stage::kFrameSeconds;
            return Speed() > 50;
        },
        40));
    EXPECT_THAT(gears, ElementsAre(0, 1, 2, 3, 4, 5));
    EXPECT_THAT(secondsTo100, AllOf(Gt(4), Lt(10)));
    EXPECT_NEAR(Car().CurrentSpeed(), 50, 3);
    EXPECT_NEAR(Object().Position().x, 0, 2);

    const float brakedAt = Object().Position().z;
    Press(-1);
    ASSERT_TRUE(stage.Until([&] { return Speed() < 0.5f; }));
    // From 50 m/s, 85 m would mean a mean braking of about 14.7 m/s² and 200 m about 6.3.
    EXPECT_THAT(Object().Position().z - brakedAt, AllOf(Gt(85), Lt(200)));
    // The pedal is still held at -1, and that alone has to select reverse.
    stage.Seconds(3);
    EXPECT_EQ(Gear(), -1);
    EXPECT_LT(Speed(), -5);
}

TEST_F(RacingVehicle, CornersWithinItsGripAndLeansOutward) {
    Place();
    Car().dynamicStart = 72;
    Press(0.3f, 0.3f);
    stage.Seconds(3);
    // Yaw rate times speed is the sideways acceleration, here between 5 and 14 m/s².
    EXPECT_THAT(Body().AngularVelocity().y * Speed(), AllOf(Gt(5), Lt(14))) << "sideways, to the right";
    EXPECT_GT(Object().Position().x, 10);
    // In a right turn the weight moves to the left, so the front left spring, corner 0, is pressed
    // in further than the front right.
    EXPECT_GT(Car().parts.corners[0].suspension.displacement, Car().parts.corners[1].suspension.displacement + 0.02f);
}

TEST_F(RacingVehicle, HoldsItsSpeedLimitAndStopsWhenFrozen) {
    Place("from: racing/roadster, VehiclePhysics: {limitSpeed: 40}");
    Press(1);
    stage.Seconds(10);
    // The limit is in miles per hour, so 40 is about 17.9 m/s.
    EXPECT_NEAR(Speed() * VehicleUtils::ToMph, 40, 2);
    // Full throttle is still held, so freezing has to win over the pedal.
    Car().Freeze(false);
    stage.Seconds(10);
    EXPECT_NEAR(Speed(), 0, 0.01f);
}

TEST_F(RacingVehicle, AManualGearboxShiftsOnceForEachRequestWithinItsGears) {
    Place();
    Car().autoShiftEnabled = false;
    Press(1);
    // Each request is left standing for a second of frames and still moves one gear. The last one
    // asks for a gear below reverse and changes nothing.
    for (const auto& [request, gear] : {std::pair(0, 0), {1, 1}, {1, 2}, {-1, 1}, {-1, 0}, {-1, -1}, {-1, -1}}) {
        Car().inputGearChange = request;
        stage.Seconds(1);
        EXPECT_EQ(Gear(), gear);
    }
}

TEST_F(RacingVehicle, ACrashMakesItShiftDownUnderThrottleAndIsHeard) {
    Place("from: racing/roadster, VehicleSounds: {impactClips: [$sounds/vehicles/dirt.wav]}");
    Car().dynamicStart = 30;
    Press(1);
    stage.Frames();
    Car().ShiftGears(4, true);
    stage.Seconds(1);
    EXPECT_EQ(Gear(), 4);
    Object().Send("OnCollision");
    stage.Seconds(0.5);
    EXPECT_LT(Gear(), 4);

    // Reports whether any source on the car is playing after the contact. The first contact, with
    // 5 m/s of vertical speed, is silent but still starts the quiet time, so the second is silent
    // as well; after 1.1 s the same hit is heard.
    const auto isHeard = [&](Vec3 closing) {
        stage.Get<VehicleSounds>("Car").OnCollision({.object = stage.Object("Ground"), .relativeVelocity = closing});
        return std::ranges::any_of(Object().GetComponents<engine::AudioSource>(),
                                   [](const auto& source) { return source->Clip() && source->IsPlaying(); });
    };
    EXPECT_FALSE(isHeard({0, 5, 9})) << "a landing";
    EXPECT_FALSE(isHeard({0, 0, 9})) << "too soon after it";
    stage.Seconds(1.1);
    EXPECT_TRUE(isHeard({0, 0, 9}));
}

TEST_F(RacingVehicle, RearsAtMostOnceInTwoSecondsAndWobblesWhenDamaged) {
    Place();
    Car().dynamicStart = 72;
    Press(0.3f);
    // Gives the spread between the highest and lowest reading over 150 frames. Each reading is
    // taken before its frame runs, so the starting state is included.
    const auto swing = [&](auto measure) {
        std::vector<float> samples;
        for (int step = 0; step < 150; ++step, stage.Frames()) samples.push_back(measure());
        return std::ranges::max(samples) - std::ranges::min(samples);
    };
    // Level is 0 degrees and nose up is positive, since the angle is taken from the world's up
    // axis.
    const auto pitch = [&] { return 90 - engine::Angle(Object().Forward(), engine::kUp); };
    const auto height = [&] { return Object().Position().y; };

    Car().StartRearing(0);
    EXPECT_THAT(swing(pitch), AllOf(Gt(8), Lt(25)));
    // This second request must be refused: the pitch then swings by less than 2 degrees, against
    // more than 8 for the first.
    Car().StartRearing(2);
    EXPECT_LT(swing(pitch), 2);
    EXPECT_LT(swing(height), 0.01f);
    Car().damaged = true;
    EXPECT_GT(swing(height), 0.03f);
}

TEST_F(RacingVehicle, InTheAirItHasItsOwnDragAndNoSteeringAndItsBumpStopsCatchIt) {
    Place();
    for (auto& corner : Car().parts.corners) corner.suspension.restitution = -0.75f;
    // Lifted off its wheels with the steering fully over. While it is in the air the wheel angle
    // stays 0; the same input turns the wheels once it has landed.
    Object().SetPosition({0, 1.5f, 0});
    Body().SetVelocity({0, 0, 1});
    Press(0, 1);
    stage.Frames(3);
    const float speedInTheAir = Speed();
    stage.Frames(5);
    EXPECT_NEAR(Speed(), speedInTheAir * 0.97f, 0.01f) << "nothing brings it to rest up there";
    EXPECT_EQ(Car().parts.corners[0].wheel.steerAngle, 0);

    EXPECT_TRUE(stage.Until([&] { return Car().parts.corners[0].suspension.overTravel > 0; }, 2));
    stage.Seconds(3);
    EXPECT_NEAR(Object().Position().y, 0, 0.03f);
    // The drag used in the air has to be taken off again on landing, or it would slow the car on
    // the road.
    EXPECT_EQ(Body().Drag(), 0);
    EXPECT_LT(Car().parts.corners[1].wheel.steerAngle, Car().parts.corners[0].wheel.steerAngle - 1) << "the inner one";
}

TEST_F(RacingVehicle, CanBeRetunedAndMeasured) {
    stage.Write("config/car.xml", Replaced(Description(), "RWD", "AWD"));
    Place("from: racing/roadster, VehiclePhysics: {xml: $config/car.xml}");
    Car().UpdateLocalBoundingBox();
    EXPECT_TRUE(IsAt(Car().LocalBBox().Size(), {2.1f, 1.3f, 4.3f}, 0.6f));

    const Vec3 slipping{0, 0, 0.001f};
    EXPECT_LT(Car().CalcTyreFrictionForce(0, 0.02f, slipping).z, -100);
    // With the flag set, the force is just what stops the slip within one step for a quarter of
    // the car: 300 kg * 0.001 / 0.02 = 15 N. Without it the force is over 100 N, which would
    // overshoot.
    EXPECT_NEAR(Car().CalcTyreFrictionForce(0, 0.02f, slipping, true).z, -15, 0.01f);

    auto& parts = Car().parts;
    const Vec3 inertia = Body().Inertia();
    // Moving the centre by 0.5 m along z adds m d² = 1200 * 0.25 = 300 about x and y, and nothing
    // about z.
    Car().RefreshCenterOfMass(parts.centerOfMass + Vec3(0, 0, 0.5f));
    EXPECT_TRUE(IsAt(Body().Inertia(), inertia + Vec3(300, 300, 0)));
    const float torque = parts.engine.GetTorqueFromCurve(1, 4000);
    // The coefficient takes effect when the torque curve is refreshed, so the two lines belong
    // together.
    parts.xmlTorqueCoeff *= 2;
    parts.RefreshEngineTorqueCurve();
    EXPECT_NEAR(parts.engine.GetTorqueFromCurve(1, 4000), 2 * torque, 0.1f);
    // A split of 1 favours the rear axle, so corner 2 gets more than twice the torque of corner 0.
    // This needs the all-wheel drive written above.
    parts.RefreshDifferentialCentralSplit(1);
    Press(0.6f);
    stage.Seconds(1);
    EXPECT_GT(parts.corners[2].wheel.driveTorque, 2 * parts.corners[0].wheel.driveTorque);
}

TEST_F(RacingVehicle, NitroBurnsAtTheWheelsOfAHumanDriverOnly) {
    stage.Write("templates/flame.yaml", "{name: Flame, ParticleSystem: {playOnEnable: false, loop: true, rate: 20}}");
    Place(
        "from: racing/roadster, children: [{name: RearLeft, WheelGraphics: {fireParticleSystems: $templates/flame}}]");
    const auto flame = stage.Object("RearLeft").GetComponentInChildren<engine::ParticleSystem>();
    for (const auto& [nitro, computer] : {std::pair(0.0f, false), {0.5f, false}, {0.5f, true}}) {
        Car().engineNitroPower = nitro;
        stage.Object("RearLeft").Send("IsPlayerAiEnabled", computer);
        stage.Frames();
        // The flame needs both nitro and a human driver; the last row has nitro but a computer at
        // the wheel.
        EXPECT_EQ(flame->IsEmitting(), nitro > 0 && !computer);
    }
}

TEST_F(RacingVehicle, ABrokenDescriptionSaysWhatIsMissing) {
    // The patterns leave out the opening bracket, so the start and end tags change together. The
    // XML stays well formed, and the error is about the missing node rather than the syntax.
    const struct {
        const char *from, *to, *error;
    } cases[] = {
        {"Vehicle>", "Boat>", "Invalid Vehicle xml"},
        {"Gearbox>", "Other>", "Missing Gearbox node in: Vehicle"},
        {"<Travel>0.2</Travel>", "", "Missing Travel node in: Suspension"},
        {"Brake axle=\"rear\"", "Brake axle=\"middle\"", "the rear left corner has no Brake"},
        {"1.6, -20, 1400, ", "", "LongitudinalParams needs 11 numbers"},
    };
    for (const auto& c : cases) {
        EXPECT_THAT([&] { Qel::Racing::VehicleDescription::Parse(Replaced(Description(), c.from, c.to)); },
                    testing::ThrowsMessage<engine::Error>(HasSubstr(c.error)));
    }

    // The same kind of mistake met while loading is logged with the file's name instead of thrown,
    // and the car stays uninitialised.
    stage.Write("config/car.xml", Replaced(Description(), "Engine>", "Other>"));
    Place("from: racing/roadster, VehiclePhysics: {xml: $config/car.xml}");
    EXPECT_TRUE(stage.log.TakeError("car.xml: Missing Engine node"));
    EXPECT_FALSE(Car().Initialized());
}

TEST_F(RacingVehicle, ASkidMarksTheRoadSmokesAndSqueals) {
    stage.Write("templates/puff.yaml", "{name: Puff, ParticleSystem: {playOnEnable: false, loop: true, rate: 20}}");
    Place(
        R"(from: racing/roadster, VehicleSounds: {engineClip: $sounds/vehicles/engine.wav, slideClips: [$sounds/vehicles/dirt.wav]},
             children: [{name: RearLeft, WheelGraphics: {particleSystems: [null, $templates/puff, null]}}])");
    const auto smoke = stage.Object("RearLeft").GetComponentInChildren<engine::ParticleSystem>();
    const auto squeal = stage.Object("RearLeft").GetComponent<engine::AudioSource>();
    EXPECT_FALSE(smoke->IsEmitting());
    // The source exists from the start, so silence is judged by its volume.
    EXPECT_EQ(squeal->Volume(), 0);

    Car().dynamicStart = 90;
    // The handbrake makes the rear wheels slide while the front ones roll on. Hence the rear mark
    // grows past 15 m and the front one stays under 1 m.
    stage.Get<VehicleInputs>("Car").SetHandbrake(true);
    stage.Seconds(1);
    EXPECT_TRUE(smoke->IsEmitting());
    EXPECT_GT(squeal->Volume(), 0.5f);
    EXPECT_GT(stage.Get<engine::MeshRenderer>("RearLeft_pl").LocalBounds().Max().z, 15);
    EXPECT_LT(stage.Get<engine::MeshRenderer>("FrontLeft_pl").LocalBounds().Max().z, 1);
    EXPECT_NEAR(stage.Object("Shadow").Position().y, 0.05f, 0.01f);
}

TEST_F(RacingVehicle, ACrashIsHeardAfterAQuietSecondAndNitroOnlyOnTheMove) {
    Place(R"(from: racing/roadster,
             VehicleSounds: {nitroLoopClip: $sounds/vehicles/wind.wav, impactClips: [$sounds/run/crash_1.wav],
                             ricochetClips: [$sounds/run/wood_hit.wav]})",
          "{name: ramp_1}");
    // Looks through the sources of the whole scene for a clip name with this beginning. The result
    // is dereferenced at once, so a source must already hold such a clip.
    const auto sourceOf = [](std::string_view clip) {
        const auto sources = engine::FindComponents<engine::AudioSource>();
        return *std::ranges::find_if(
            sources, [&](auto source) { return source->Clip() && source->Clip()->Name().starts_with(clip); });
    };
    VehicleSounds& sounds = stage.Get<VehicleSounds>("Car");
    // Touching ramp_1 is silent and does not start the quiet time, for the next row is heard at
    // once. The two contacts at 0.8 s are silent, the second although 1.6 s have passed since the
    // sound: each contact starts the second anew. A vertical speed of 2 is silenced as a landing.
    const struct {
        double wait;
        const char* other;
        engine::Vec3 velocity;
        bool heard;
    } contacts[] = {{0, "ramp_1", {9, 0, 0}, false},   {0, "Ground", {9, 0, 0}, true},
                    {0.8, "Ground", {9, 0, 0}, false}, {0.8, "Ground", {9, 0, 0}, false},
                    {1.1, "Ground", {9, 2, 0}, false}, {1.1, "Ground", {9, 0, 0}, true}};
    for (int row = 0; const auto& contact : contacts) {
        stage.Seconds(contact.wait);
        sounds.OnCollision({.object = stage.Object(contact.other), .relativeVelocity = contact.velocity});
        EXPECT_EQ(sourceOf("crash")->IsPlaying(), contact.heard) << row++;
        // Stopped after each row, so the next check cannot hear the sound of this one.
        sourceOf("crash")->Stop();
    }
    sounds.Shooted();
    EXPECT_TRUE(sourceOf("wood_hit")->IsPlaying());

    for (const float speed : {0.0f, 20.0f}) {
        Body().SetVelocity({0, 0, speed});
        Car().engineNitroPower = 1;
        stage.Frames(3);
        EXPECT_EQ(sourceOf("wind")->IsPlaying(), speed > 0);
    }
    sounds.ResetSounds();
    EXPECT_FALSE(sourceOf("wind")->IsPlaying());
}

TEST_F(RacingVehicle, TheSimpleOneRestsDrivesByTheKeysAndRightsItself) {
    Place("from: racing/arcade, KeyboardInputs: {}");
    // Index 3 is the rear right wheel.
    EXPECT_TRUE(IsAt(VehiclesManager::Instance()->GetWheelWorldPosition(Object(), 3), {0.85f, 0.38f, -1.3f}));
    EXPECT_TRUE(IsAt(stage.Object("Shadow").Position(), {0, 0.05f, 0}));
    EXPECT_FALSE(VehiclesManager::Instance()->GetVehicleInterface(stage.Object("Ground")));

    engine::Input().QueueKeyDown(engine::Key::Up);
    stage.Seconds(3);
    EXPECT_THAT(Speed(), AllOf(Gt(11), Lt(18)));
    // Up was never released, so the car turns while still driving.
    engine::Input().QueueKeyDown(engine::Key::Left);
    stage.Seconds(1);
    EXPECT_LT(Object().Forward().x, -0.4f);

    // Rolled by 80 degrees and 50 m up, too high to reach the ground within the second, so the
    // righting cannot come from the wheels.
    Object().SetPose({0, 50, 0}, engine::AngleAxis(80, engine::kForward));
    stage.Seconds(1);
    EXPECT_LT(engine::Angle(Object().Up(), engine::kUp), 70);
}

TEST_F(RacingVehicle, WithoutAManagerTheSimpleOneSaysSoAndStandsWhileTheOtherDrives) {
    // Loaded without Place, which would add a VehiclesManager.
    stage.Load(R"(
      - {name: Managers, TimeManager: {}}
      - from: racing/ground
      - {name: Car, position: [0, 0.3, 0], from: racing/arcade, KeyboardInputs: {}}
      - {name: Racer, position: [6, 0.3, 0], from: racing/roadster, KeyboardInputs: {}})");
    engine::Input().QueueKeyDown(engine::Key::Up);
    stage.Seconds(2);
    EXPECT_TRUE(stage.log.TakeError("Car:VehicleSimpleTest: there is no VehiclesManager to step it"));
    // The vertical part is masked out, so only standing still along the ground is tested.
    EXPECT_LT(glm::length(Body().Velocity() * Vec3(1, 0, 1)), 0.01f);
    EXPECT_GT(stage.Object("Racer").Position().z, 1);
}

TEST_F(RacingVehicle, APaintedBodyReadsItsTextureSharperInACopyOfItsOwn) {
    stage.Write("sprites/decals.png", engine::Bitmap(4, 4).EncodePng());
    stage.Write("assets/paint.yaml", "{decals: {Material: {texture: $sprites/decals.png}}, plain: {Material: {}}}");
    stage.Load(R"(
      - {name: Painted, ChassisGraphics: {}, MeshRenderer: {material: $paint/decals}}
      - {name: Plain, ChassisGraphics: {}, MeshRenderer: {material: $paint/plain}})");
    stage.Frames();
    // The textured body gets the bias of -1 in its own material. The asset must stay at 0, or
    // other users of the same material would change too; the untextured body keeps its shared one.
    EXPECT_EQ(stage.Get<engine::MeshRenderer>("Painted").OwnMaterial().GetFloat(engine::kMipBias), -1);
    EXPECT_EQ(stage.Asset<engine::Material>("paint/decals").GetFloat(engine::kMipBias), 0);
    EXPECT_EQ(stage.Get<engine::MeshRenderer>("Plain").SharedMaterial()->GetFloat(engine::kMipBias), 0);
}

TEST_F(RacingVehicle, ABoatPushesLevelAndSpringsWithoutRaysResistAPitch) {
    Place("from: racing/arcade, VehiclePhysicsSimple: {isWaterVehicle: true}");
    auto& boat = stage.Get<VehiclePhysicsSimple>("Car");
    EXPECT_EQ(boat.Kind(), Qel::Racing::VehicleType::WaterRacing);
    Press(1);
    // The nose points 30 degrees up, yet the thrust has to stay horizontal.
    Object().SetEuler({-30, 0, 0});
    Qel::Racing::Load thrust, springs;
    boat.AccumForces(0.02f, thrust);
    EXPECT_TRUE(IsAt(engine::Normalized(thrust.force), engine::kForward));

    // Turning at 1 rad/s about the right axis pushes the nose down. The front points, 1.3 m ahead,
    // move at 1.3 m/s, or 0.026 m in the step. Each front spring then gives 0.026 * 25000 + 1.3 *
    // 2500 = 3900 N, so the pair gives 7800, and the negative torque works against the turn.
    Body().SetAngularVelocity(engine::kRight);
    std::array<float, 4> displacements{0.2f, 0.2f, 0.2f, 0.2f};
    stage.Get<WheelRay>("Car").AccumForcesNoRays(0.02f, displacements, springs);
    EXPECT_NEAR(displacements[0], 0.2f - 1.3f * 0.02f, 0.001f);
    EXPECT_NEAR(springs.force.y, 2 * (0.026f * 25000 + 1.3f * 2500), 10) << "the front pair only";
    EXPECT_LT(springs.torque.x, 0);
}

TEST_F(RacingVehicle, TheChaseCameraStopsShortOfAWall) {
    Place("from: racing/arcade",
          R"({name: Camera, FollowVehicleClassic: {vehicle: /Car, useWheels: false, offsetBase: 1,
        pivotOffset: [0, 2, 0], sourceOffset: [0, 0, -8], rayCheck: true, rayCheckMask: all}}
          - {name: Wall, position: [0, 0, -5.5], BoxCollider: {size: [10, 10, 1]}})");
    auto& camera = stage.Get<FollowVehicleClassic>("Camera");
    // The camera is entered once before it is stepped by hand.
    camera.OnFollowVehicleClassicEnter(0);
    camera.OnFollowVehicleClassicExec(0);
    // It would stand at z -8, but the wall's near face is at -5, so it stops 2 cm in front of
    // that.
    EXPECT_TRUE(IsAt(camera.Owner().Position(), {0, 2, -4.98f}));
    // The wall's edge is now at x 0.001, just beside the camera's line at x 0. A thin ray would
    // miss it; the radius of 0.5 does not.
    stage.Object("Wall").SetPosition({5.001f, 0, -5.5f});
    camera.rayCheckRadius = 0.5f;
    camera.OnFollowVehicleClassicExec(0);
    EXPECT_TRUE(IsAt(camera.Owner().Position(), {0, 2, -4.98f})) << "a ray would pass its edge";

    stage.Object("Wall").SetActive(false);
    // With the wall gone, the camera is given many steps to return to its full distance.
    for (int step = 0; step < 100; ++step) camera.OnFollowVehicleClassicExec(0);
    EXPECT_TRUE(IsAt(camera.Owner().Position(), {0, 2, -8}));
    camera.StartNoise(0, 1, 2, false);
    camera.OnFollowVehicleClassicExec(0);
    EXPECT_FALSE(IsAt(camera.Owner().Forward(), engine::kForward, 0.001f));
}

TEST_F(RacingVehicle, ViewingCamerasCircleAndPan) {
    stage.Load(R"(
      - {name: Car}
      - {name: Showroom, CarCamAround: {target: /Car}}
      - {name: Map, position: [0, 9, 0], CameraBehaviors: {BoundLeft: -5, BoundRight: 5, BoundTop: 7, BoundBottom: -7, InvertZ: true}}
    )");
    engine::Input().QueueKeyDown(engine::Key::Right);
    engine::Input().QueueKeyDown(engine::Key::Up);
    // Both keys stay down for the whole time, long enough for the map camera to run into its
    // bounds. InvertZ turns Up into movement towards -z, so it ends at -7.
    stage.Seconds(13.6);
    EXPECT_TRUE(IsAt(stage.Object("Showroom").Position(), {5, 1.25f, 0}, 0.2f));
    EXPECT_TRUE(IsAt(stage.Object("Map").Position(), {5, 9, -7}));
}

TEST_F(RacingVehicle, AFastBodyIsPulledBackThroughAThinWall) {
    stage.Load(R"(
      - {name: Car, Body: {kinematic: true}, BoxCollider: {}, DontGoThroughThings: {layerMask: all}}
      - {name: Wall, position: [0, 0, 10.05], BoxCollider: {size: [9, 9, 0.1]}}
    )");
    // The first move is clear and stays as it is. The second passes the whole wall, whose near
    // face is at z 10, in one frame, and the body is set back to 9.55. It is kinematic, so nothing
    // but these moves and the correction shifts it.
    for (const auto& [to, found] : {std::pair(5.0f, 5.0f), {20.0f, 9.55f}}) {
        Object().SetPosition({0, 0, to});
        stage.Frames();
        EXPECT_TRUE(IsAt(Object().Position(), {0, 0, found}));
    }
}

}  // namespace
