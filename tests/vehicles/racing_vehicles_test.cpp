#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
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

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

/// One car on a plain, which the test drives.
class RacingVehicle : public test::RacingStage {
protected:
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

    void Press(float throttle, float steering = 0) {
        stage.Get<VehicleInputs>("Car").SetThrottle(throttle);
        stage.Get<VehicleInputs>("Car").SetSteering(steering);
    }

    std::string Description() { return stage.Asset<engine::TextAsset>("config/roadster.xml").text; }
    engine::SceneObject& Object() { return stage.Object("Car"); }
    VehiclePhysics& Car() { return stage.Get<VehiclePhysics>("Car"); }
    engine::Body& Body() { return stage.Get<engine::Body>("Car"); }
    float Speed() { return glm::dot(Body().Velocity(), Object().Forward()); }
    int Gear() { return Car().parts.gearbox.CurrentGear(); }
};

class RacingTraction : public RacingVehicle, public testing::WithParamInterface<const char*> {};
INSTANTIATE_TEST_SUITE_P(Each, RacingTraction, testing::Values("RWD", "FWD", "AWD"));

TEST_P(RacingTraction, SettlesPullsAwayShiftsBrakesAndReverses) {
    stage.Write("config/car.xml", Replaced(Description(), "RWD", GetParam()));
    Place("from: racing/roadster, VehiclePhysics: {xml: $config/car.xml}");
    EXPECT_LT(Car().Speed(), 0.01f);
    for (const auto& corner : Car().parts.corners)
        EXPECT_NEAR(corner.suspension.displacement, 1200 * 9.81f / 4 / 35000, 0.005f);
    EXPECT_TRUE(IsAt(stage.Object("RearRight").Position(), {0.85f, 0.38f, -1.3f}, 0.03f));

    Press(1);
    std::vector<int> gears{Gear()};
    float secondsTo100 = 0;
    ASSERT_TRUE(stage.Until(
        [&] {
            if (Gear() != gears.back()) gears.push_back(Gear());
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
    EXPECT_THAT(Object().Position().z - brakedAt, AllOf(Gt(85), Lt(200)));
    stage.Seconds(3);
    EXPECT_EQ(Gear(), -1);
    EXPECT_LT(Speed(), -5);
}

TEST_F(RacingVehicle, CornersWithinItsGripAndLeansOutward) {
    Place();
    Car().dynamicStart = 72;
    Press(0.3f, 0.3f);
    stage.Seconds(3);
    EXPECT_THAT(Body().AngularVelocity().y * Speed(), AllOf(Gt(5), Lt(14))) << "sideways, to the right";
    EXPECT_GT(Object().Position().x, 10);
    EXPECT_GT(Car().parts.corners[0].suspension.displacement, Car().parts.corners[1].suspension.displacement + 0.02f);
}

TEST_F(RacingVehicle, HoldsItsSpeedLimitAndStopsWhenFrozen) {
    Place("from: racing/roadster, VehiclePhysics: {limitSpeed: 40}");
    Press(1);
    stage.Seconds(10);
    EXPECT_NEAR(Speed() * VehicleUtils::ToMph, 40, 2);
    Car().Freeze(false);
    stage.Seconds(10);
    EXPECT_NEAR(Speed(), 0, 0.01f);
}

TEST_F(RacingVehicle, ABrokenDescriptionSaysWhatIsMissing) {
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
    EXPECT_EQ(squeal->Volume(), 0);

    Car().dynamicStart = 90;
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
    const auto sourceOf = [](std::string_view clip) {
        const auto sources = engine::FindComponents<engine::AudioSource>();
        return *std::ranges::find_if(
            sources, [&](auto source) { return source->Clip() && source->Clip()->Name().starts_with(clip); });
    };
    VehicleSounds& sounds = stage.Get<VehicleSounds>("Car");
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
    EXPECT_TRUE(IsAt(VehiclesManager::Instance()->GetWheelWorldPosition(Object(), 3), {0.85f, 0.38f, -1.3f}));
    EXPECT_TRUE(IsAt(stage.Object("Shadow").Position(), {0, 0.05f, 0}));
    EXPECT_FALSE(VehiclesManager::Instance()->GetVehicleInterface(stage.Object("Ground")));

    engine::Input().QueueKeyDown(engine::Key::Up);
    stage.Seconds(3);
    EXPECT_THAT(Speed(), AllOf(Gt(11), Lt(18)));
    engine::Input().QueueKeyDown(engine::Key::Left);
    stage.Seconds(1);
    EXPECT_LT(Object().Forward().x, -0.4f);

    Object().SetPose({0, 50, 0}, engine::AngleAxis(80, engine::kForward));
    stage.Seconds(1);
    EXPECT_LT(engine::Angle(Object().Up(), engine::kUp), 70);
}

TEST_F(RacingVehicle, TheChaseCameraStopsShortOfAWall) {
    Place("from: racing/arcade",
          R"({name: Camera, FollowVehicleClassic: {vehicle: /Car, useWheels: false, offsetBase: 1,
        pivotOffset: [0, 2, 0], sourceOffset: [0, 0, -8], rayCheck: true, rayCheckMask: all}}
          - {name: Wall, position: [0, 0, -5.5], BoxCollider: {size: [10, 10, 1]}})");
    auto& camera = stage.Get<FollowVehicleClassic>("Camera");
    camera.OnFollowVehicleClassicEnter(0);
    camera.OnFollowVehicleClassicExec(0);
    EXPECT_TRUE(IsAt(camera.Owner().Position(), {0, 2, -4.98f}));

    stage.Object("Wall").SetActive(false);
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
    stage.Seconds(13.6);
    EXPECT_TRUE(IsAt(stage.Object("Showroom").Position(), {5, 1.25f, 0}, 0.2f));
    EXPECT_TRUE(IsAt(stage.Object("Map").Position(), {5, 9, -7}));
}

TEST_F(RacingVehicle, AFastBodyIsPulledBackThroughAThinWall) {
    stage.Load(R"(
      - {name: Car, Body: {kinematic: true}, BoxCollider: {}, DontGoThroughThings: {layerMask: all}}
      - {name: Wall, position: [0, 0, 10.05], BoxCollider: {size: [9, 9, 0.1]}}
    )");
    for (const auto& [to, found] : {std::pair(5.0f, 5.0f), {20.0f, 9.55f}}) {
        Object().SetPosition({0, 0, to});
        stage.Frames();
        EXPECT_TRUE(IsAt(Object().Position(), {0, 0, found}));
    }
}

}  // namespace
