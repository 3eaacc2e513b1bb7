/*
 * Runs the player's car on a simulated stage and checks how it answers input, collisions,
 * power-ups, slipstream, jumps, mud and the end of its time. The fixture builds a level with the
 * car, the managers, the score data and a piece of road, and most tests then call Race() to reach
 * steady cruising. From there a test queues keys, sends messages or calls the components directly,
 * lets simulated time pass, and reads the body's speed and position, the lane or the effects.
 * Lanes count from 0 on the left to 4 on the right, with 2 in the middle. The last test reads
 * pointer input without a car.
 */
#include "core/time/time_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/ui_shared_data.h"
#include "run/spawning/road.h"
#include "services/sound/quorvel_sounds_manager.h"
#include "support/game_data.h"
#include "support/hearing.h"
#include "vehicles/player/player_draft.h"
#include "vehicles/player/player_fx.h"
#include "vehicles/player/player_inputs.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/track/neverending_player.h"
#include "vehicles/track/token.h"
#include "vehicles/vehicle_utils.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vec3;

/// Stands under the level root, and notes what the car reports.
struct CarReports : engine::Component {
    // Registers the handlers under the names by which the messages arrive. The same component sits
    // on the player's car and on the traffic, so each object keeps its own tally.
    static void Describe(engine::TypeBuilder<CarReports>& type) {
        type.Method("OnLaneChanged", [](CarReports& self, int lanes) { self.laneChanges.push_back(lanes); })
            .Method("OnPlayerLand", [](CarReports& self) { ++self.landings; })
            .Method("OnPlayerWithShieldCollison", [](CarReports& self, Ref<engine::Collider>) { ++self.shieldBlows; });
    }

    // Holds how many lanes each change crossed, without direction: going from lane 2 to 3 adds 1,
    // and from 3 to 0 adds 3.
    std::vector<int> laneChanges;
    int landings = 0, shieldBlows = 0;
};
ENGINE_TYPE(CarReports);

// Body speeds are compared with these converted figures, while CurrentSpeed() is compared with the
// plain 250 or 200.
constexpr float kCruise = 250 * VehicleUtils::ToMetersPerSecs, kTurbo = 370 * VehicleUtils::ToMetersPerSecs;

class PlayerCarTest : public testing::Test {
protected:
    PlayerCarTest() {
        test::BootData(stage);
        // The assets are written before the scene is loaded, because the scene refers to them by
        // path.
        stage.Write("assets/tally.yaml", "metres: {IntVariable: {}}");
        stage.Write("templates/bubble.yaml", "{name: Bubble, ParticleSystem: {loop: true, rate: 5}}");
        stage.Write("templates/dust.yaml", "{name: Dust, ParticleSystem: {loop: true, rate: 5}}");
        stage.Write("templates/jets.yaml", "{name: Jets, ParticleSystem: {loop: true, rate: 5, startSize: 1}}");
        stage.Write("mud.wav", test::ToneFile(200, 0.5f));
        stage.Load(R"(
          - name: Level
            LevelRoot: {}
            children:
              - name: Car
                tag: Player
                layer: Player
                Body: {mass: 100, useGravity: false, freeze: [PositionY, Rotation]}
                BoxCollider: {size: [2, 1.5, 4.2], center: [0, 0.75, 0]}
                AudioSource: {clip: $mud.wav, loop: true}
                PlayerKinematics: {}
                PlayerInputs: {}
                PlayerDraft: {}
                PlayerFx: {ShieldRef: $templates/bubble, DirtDustRef: $templates/dust, blinkingParts: [PlayerCar]}
                NeverendingPlayer: {enabled: false}
                CarReports: {}
                children:
                  - {name: PlayerCar, MeshRenderer: {}}
                  - {name: Shield_pos}
                  - {name: DirtDust_pos}
                  - {name: RearSlipstream_pos_1}
                  - {name: Lamp, tag: TunnelLights}
                  - {name: Shadow, PlayerShadow: {playerRef: .., shadowVerticalOffset: 0.02}}
              - name: Managers
                tag: GameplayManagers
                QuorvelEnvironment: {}
                QuorvelGameplay: {enabled: false, slipstreamFX_1: $templates/jets}
                QuorvelSoundsManager: {}
              - {name: Scores, UISharedData: {enabled: false, maxSlipstreamMultiplier: 10, distanceTravelled: $tally/metres}}
              - {name: Road, Token: {width: 17.5, lengthOrRadius: 100}}
        )");
        car = stage.Get<PlayerKinematics>("Car");
        draft = stage.Get<PlayerDraft>("Car");
        body = car->PlayerRigidbody();
        // The component is disabled in this scene, so the test hands it the piece of road under
        // the car.
        stage.Get<NeverendingPlayer>("Car").lastToken = stage.Get<Token>("Road");
        car->Reset(0, engine::kForward * kCruise, Vec3(), road::kMiddleLane);
    }

    /// Brings the run to where the car cruises in the middle lane and takes input.
    void Race() {
        // The game has to be racing before the car is told to run. The second that follows lets
        // speed and lane settle, so that tests can compare against kCruise.
        Game().ChangeState(QuorvelGameplay::GameplayStates::Racing);
        Game().RaceStarted();
        car->Owner().Send("OnStartRunning");
        stage.Seconds(1);
    }

    // A hold of 0.06 s acts as a tap and moves one lane, while a longer one goes on across lanes.
    // The second after the release lets the change finish before the caller looks.
    void Hold(engine::Key key, double seconds) {
        engine::Input().QueueKeyDown(key);
        stage.Seconds(seconds);
        engine::Input().QueueKeyUp(key);
        stage.Seconds(1);
    }

    /// A car in the player's lane.
    SceneObject& PutAhead(float gap, float velocity) {
        // A fresh number for each car keeps lookups by name from finding an earlier one.
        const std::string name = fmt::format("Traffic{}", ++trafficCount);
        // The gap runs from centre to centre. Both cars are 4.2 long, so a gap of 14 leaves 9.8
        // between the bumpers.
        stage.Load(fmt::format(R"(
          - name: {}
            position: [{}, 0, {}]
            Body: {{mass: 100, useGravity: false, freeze: [PositionY, Rotation]}}
            BoxCollider: {{size: [2, 1.5, 4.2], center: [0, 0.75, 0]}}
            CarReports: {{}}
        )",
                               name, body->Position().x, body->Position().z + gap),
                   name);
        stage.Get<engine::Body>(name).SetVelocity(engine::kForward * velocity);
        return stage.Object(name);
    }

    QuorvelGameplay& Game() { return stage.Get<QuorvelGameplay>("Managers"); }
    int Multiplier() { return stage.Get<UISharedData>("Scores").ScoreDistanceMultiplier(); }
    // A trigger collider reports overlaps without blocking, so a car with one passes through
    // others.
    bool IsSolid() { return !stage.Get<engine::Collider>("Car").IsTrigger(); }

    test::Stage stage;
    Ref<PlayerKinematics> car;
    Ref<PlayerDraft> draft;
    Ref<engine::Body> body;
    int trafficCount = 0;
};

TEST_F(PlayerCarTest, ArrowKeysChangeLanesUpToTheEdge) {
    Race();
    Hold(engine::Key::Right, 0.06);
    EXPECT_EQ(car->CurrentLane(), 3);
    EXPECT_NEAR(body->Position().x, road::LaneX(3), 0.2);

    // Long enough to go from lane 3 to lane 0 in one hold, which is reported as a single change of
    // 3.
    Hold(engine::Key::Left, 1.5);
    EXPECT_NEAR(body->Position().x, road::LaneX(0), 0.2);
    // At the edge there is no lane left to take, so this tap must add nothing to the reports.
    Hold(engine::Key::Left, 0.06);
    EXPECT_THAT(stage.Get<CarReports>("Car").laneChanges, testing::ElementsAre(1, 3));

    car->Owner().Send("OnPause");
    Hold(engine::Key::Right, 0.06);
    EXPECT_EQ(car->CurrentLane(), 0);
}

TEST_F(PlayerCarTest, ATapBetweenTwoPhysicsStepsMovesOneLane) {
    Race();
    constexpr double kFastFrame = 1.0 / 240;
    // Each tap falls elsewhere within the step.
    for (const int lane : {3, 4, 3, 2, 1, 0}) {
        // The direction comes from the lane the car is in, and each entry lies one lane from the
        // one before. A missed tap would upset the later steps, hence the ASSERT below.
        const engine::Key key = lane > car->CurrentLane() ? engine::Key::Right : engine::Key::Left;
        // Press and release are queued together, so the key is never down across a frame boundary
        // and the tap has to be remembered until a physics step uses it.
        engine::Input().QueueKeyDown(key);
        engine::Input().QueueKeyUp(key);
        stage.Frames(193, kFastFrame);
        ASSERT_EQ(car->CurrentLane(), lane);
    }
}

TEST_F(PlayerCarTest, NoInputOutlastsAPause) {
    Race();
    engine::Input().QueueKeyDown(engine::Key::Left);
    stage.Frames(2);
    TimeManager::Master().Pause();
    // The key is let go and a right tap is made while time stands still. Losing the release would
    // carry the car on to lane 0, and keeping the tap would bring it back to lane 2, so lane 1
    // shows that neither happened.
    engine::Input().QueueKeyUp(engine::Key::Left);
    car->OnRightInputDown();
    car->OnRightInputUp();
    stage.Seconds(1);
    TimeManager::Master().Resume();
    stage.Seconds(2);
    EXPECT_EQ(car->CurrentLane(), 1);
}

TEST_F(PlayerCarTest, OnlyAMineOfTheBlowsFromAfarCostsTheLane) {
    Race();
    const struct {
        engine::Name message;
        float speedLost;
        int lane;
    } blows[] = {{"OnShooterDamage", 3.5f, 0}, {"OnHelicopterDamage", 25, 0}, {"OnMineCollision", kCruise * 0.3f, 1}};
    // From the leftmost lane a push to the left has no lane to lead to. Each blow does push left
    // at first, but after the mine the car ends up in lane 1.
    car->SetCurrentLane(0);
    for (const auto& blow : blows) {
        // Gives the car time to regain the speed that the previous blow took, so that each loss is
        // measured on its own.
        stage.Seconds(3);
        const float before = car->Speed();
        car->Owner().Send(blow.message);
        stage.Frames();
        EXPECT_NEAR(before - car->Speed(), blow.speedLost, 1) << blow.message.Text();
        EXPECT_LT(body->Velocity().x, 0) << blow.message.Text();
        stage.Seconds(1);
        EXPECT_EQ(car->CurrentLane(), blow.lane) << blow.message.Text();
    }
}

TEST_F(PlayerCarTest, FreeSteeringStopsBetweenLanesAndAtTheOuterOnes) {
    Race();
    // With this set, the car stops where the key is released instead of going on to the next lane.
    // The short hold must leave it at least 0.5 short of lane 3, and the long one must end at lane
    // 4 rather than beyond it.
    car->analogicInput = true;
    Hold(engine::Key::Right, 0.1);
    EXPECT_THAT(body->Position().x, testing::AllOf(testing::Gt(0.5f), testing::Lt(road::LaneX(3) - 0.5f)));
    Hold(engine::Key::Right, 2);
    EXPECT_NEAR(body->Position().x, road::LaneX(4), 0.15);
}

TEST_F(PlayerCarTest, AFrontHitAtTopSpeedHalvesItAndChangesLane) {
    Race();
    // Starts 15.8 from bumper to bumper and stands still, so the car reaches it well within the
    // second allowed below.
    PutAhead(20, 0);
    ASSERT_TRUE(stage.Until([&] { return car->IsOnCollisionEffect(); }, 1));
    EXPECT_NEAR(car->Speed(), kCruise / 2, 1);
    stage.Seconds(4);
    // Either neighbouring lane will do, since the test does not fix the side to which the car
    // swerves.
    EXPECT_THAT(car->CurrentLane(), testing::AnyOf(1, 3));
    EXPECT_EQ(Game().HitsRunCount(), 1);
    EXPECT_NEAR(car->Speed(), kCruise, 1);
}

TEST_F(PlayerCarTest, ASideHitCostsNoSpeedButHidesTheNextHalfSecond) {
    Race();
    engine::Contact side, front;
    // The normal points mostly sideways, which makes this a side hit. The front contact's normal
    // points straight back at the car.
    side.points = {{Vec3(), {0.95f, 0, 0.3f}}};
    front.points = {{Vec3(), -engine::kForward}};
    car->OnContactBegin(side);
    stage.Seconds(0.4);
    // Falls 0.4 s after the side hit and is ignored, so speed and lane stay as they were.
    car->OnContactBegin(front);
    EXPECT_NEAR(car->Speed(), kCruise, 1);
    EXPECT_EQ(car->CurrentLane(), road::kMiddleLane);
    stage.Seconds(0.2);
    // Now 0.6 s have passed since the side hit. That this contact counts also shows that the
    // ignored one did not start the half second anew. The total of 1 means that neither earlier
    // contact was counted as a hit.
    car->OnContactBegin(front);
    EXPECT_EQ(Game().HitsRunCount(), 1);
}

TEST_F(PlayerCarTest, AShieldGivenBeforeTheFirstFrameShowsAndTakesTheBlow) {
    // Sent before a single frame has run, so the shield must not depend on anything that is set up
    // in the first frame.
    car->Owner().Send("OnShieldActive", true);
    Race();
    EXPECT_TRUE(stage.Object("Bubble").IsActive());
    // The blow is reported to the car that was struck, so the tally is read from the traffic and
    // not from the player.
    const auto reports = PutAhead(20, 0).GetComponent<CarReports>();
    ASSERT_TRUE(stage.Until([&] { return reports->shieldBlows > 0; }, 1));
    EXPECT_GE(car->Speed(), kCruise);

    car->OnShieldActive(false);
    EXPECT_EQ(body->Mass(), 100);
    // Wakes every child, the bubble included, although the shield is off. The start message has to
    // hide it again.
    car->Owner().SetActiveWithChildren(true);
    car->Owner().Send("OnStartRunning");
    EXPECT_FALSE(stage.Object("Bubble").IsActive());
}

TEST_F(PlayerCarTest, TurboPassesThroughTrafficAndKeepsTheShieldForLater) {
    Race();
    car->OnShieldActive(true);
    car->OnTurboActive(true);
    // The repeated call finds the shield already put away by the first, and must not take that to
    // mean there was none to give back.
    car->OnTurboActive(true);
    PutAhead(30, 20);
    stage.Seconds(1);
    // Full turbo speed after the traffic has been overtaken shows that no collision slowed the
    // car.
    EXPECT_NEAR(car->Speed(), kTurbo, 2);
    EXPECT_FALSE(car->ShieldOn());
    EXPECT_EQ(Multiplier(), 0);

    // While the turbo is still on, this brings the speed down to about 9 above cruising, so its
    // end is not a sudden drop.
    car->OnTurboUpdate(0.24f);
    stage.Seconds(1);
    EXPECT_NEAR(car->Speed(), kCruise + 9, 1.1);
    car->OnTurboActive(false);
    EXPECT_TRUE(car->ShieldOn());
    // The shield is back at once, but the car stays a trigger for the protection time, so that it
    // does not turn solid inside another car.
    EXPECT_FALSE(IsSolid());
    stage.Seconds(Game().CollisionProtectionTime() + 0.1);
    EXPECT_TRUE(IsSolid());
}

TEST_F(PlayerCarTest, EachNewCarStepsTheSlipstreamUpAndTheSameOneDoesNot) {
    Race();
    for (int level = 0; level < 2; ++level) {
        // The leader matches the player's speed, so the gap holds and the same car stays ahead for
        // the whole 0.4 s, yet raises the multiplier by just one. Trail levels start at 0, one
        // below the multiplier.
        SceneObject& leader = PutAhead(14, car->Speed());
        stage.Seconds(0.4);
        EXPECT_EQ(Multiplier(), level + 1);
        EXPECT_EQ(draft->TrailLevel(), level);
        // Removed so that the next leader counts as a new car.
        engine::DestroyNow(leader);
    }
    const auto& jets = stage.Get<engine::ParticleSystem>("Jets");
    EXPECT_FLOAT_EQ(jets.startSize, 2.6f);
    EXPECT_GT(car->Speed(), kCruise + 5);

    // With no further leader the slipstream runs out, and the jets must return to size 1 from the
    // 2.6 of the second level.
    stage.Seconds(draft->draftDuration);
    EXPECT_FALSE(car->DraftOn());
    EXPECT_EQ(Multiplier(), 0);
    EXPECT_FLOAT_EQ(jets.startSize, 1);
    EXPECT_FALSE(jets.IsEmitting());
}

TEST_F(PlayerCarTest, TheMiddleLaneOfTheUsaDraftsByItself) {
    Race();
    // No traffic is placed in this test, so the draft can come from nothing but the environment
    // and the lane. Moving to lane 3 must end it.
    stage.Get<QuorvelEnvironment>("Managers").currentEnvironment = QuorvelEnvironment::Environments::USA;
    stage.Seconds(0.6);
    EXPECT_TRUE(draft->DraftUSAActive() && car->DraftOn());
    Hold(engine::Key::Right, 0.06);
    EXPECT_FALSE(draft->DraftUSAActive() || car->DraftOn());
}

TEST_F(PlayerCarTest, ARampJumpBouncesOnceAndOnlyThenBrakes) {
    Race();
    car->StartLifting();
    ASSERT_TRUE(stage.Until([&] { return car->IsJumping(); }, 0.5));
    EXPECT_GE(body->Position().y, 3);
    // The shadow stays on the road at its own offset of 0.02 while the car is at least 3 up.
    EXPECT_NEAR(stage.Object("Shadow").Position().y, 0.02, 0.001);
    // Time runs out in mid-air. The car must keep its forward acceleration until it has landed,
    // and only then brake.
    car->OnTimeEnded();
    EXPECT_GT(car->ForwardAcceleration(), 0);

    ASSERT_TRUE(stage.Until([&] { return !car->IsJumping(); }, 4));
    // The bounce must not count as a second landing.
    EXPECT_EQ(stage.Get<CarReports>("Car").landings, 1);
    EXPECT_EQ(body->Position().y, 0);
    EXPECT_LT(car->ForwardAcceleration(), 0);
}

TEST_F(PlayerCarTest, MudSlowsTheCarUntilItHasLeftEveryZone) {
    Race();
    // An exit without an enter must not be counted below zero. If it were, the calls would run -1,
    // 0, 1, 0 and the car would seem to have left the mud; counted properly they run 0, 1, 2, 1
    // and it is still in one zone.
    car->OnExitCentralMud();
    car->OnEnterCentralMud();
    car->OnEnterCentralMud();
    car->OnExitCentralMud();
    stage.Seconds(0.3);
    EXPECT_FLOAT_EQ(car->CurrentSpeed(), 200);
    EXPECT_TRUE(stage.Get<engine::ParticleSystem>("Dust").IsEmitting());

    const engine::AudioSource& tyres = stage.Get<engine::AudioSource>("Car");
    EXPECT_TRUE(tyres.IsPlaying());

    // The zone is left in a physics step, and the frame that follows must not take the car for still in it.
    car->OnExitCentralMud();
    EXPECT_FALSE(car->IsOnDirt());
    // Called by hand to run the effects right after the exit, before another physics step can come
    // between.
    stage.Get<PlayerFx>("Car").OnFrame();
    stage.Frames(2);
    EXPECT_FLOAT_EQ(car->CurrentSpeed(), 250);
    EXPECT_EQ(body->Position().y, 0);
    EXPECT_FALSE(stage.Get<engine::ParticleSystem>("Dust").IsEmitting());
    EXPECT_FALSE(tyres.IsPlaying()) << "the noise of the mud outlives it";
}

TEST_F(PlayerCarTest, WithoutTimeItStopsEvenWithNoDragUnlessACheckpointComes) {
    Race();
    car->OnTimeEnded();
    // The scene gives the body no drag, so the loss of speed has to come from the car's own
    // braking.
    stage.Seconds(1);
    EXPECT_LT(car->Speed(), kCruise - 10);
    car->OnCheckpointEnter();
    stage.Seconds(2);
    EXPECT_NEAR(car->Speed(), kCruise, 1);

    car->OnTimeEnded();
    ASSERT_TRUE(stage.Until([&] { return car->PlayerIsDead(); }));
    EXPECT_EQ(car->Speed(), 0);
    // The score of the run is the distance covered from the start, here allowed to differ by 2.
    EXPECT_NEAR(Game().CurrentRunScore(), body->Position().z - car->StartDistance().z, 2);
    car->PlayerIsResurrected();
    stage.Seconds(1);
    EXPECT_GT(car->Speed(), 10);
}

TEST_F(PlayerCarTest, AHelpingHandPullsAtTheTurbosRateForItsTwoSecondsOnly) {
    Race();
    car->OnTimeEnded();
    ASSERT_TRUE(stage.Until([&] { return car->PlayerIsDead(); }));
    Game().OnSaveMeHelpingHandPressed(10);
    // Slowed to a crawl now and then, the car shows at what rate it takes up speed again.
    const auto gainFromACrawl = [&] {
        // Near its top speed the car would gain little whatever the rate, so each measurement
        // starts again from 5.
        body->SetVelocity(engine::kForward * 5.0f);
        const float before = car->Speed();
        stage.Seconds(0.2);
        return (car->Speed() - before) / 0.2f;
    };
    // The measurements take 0.2 s each and begin 0, 1.6 and 2.2 s after the hand is pressed. The
    // second ends at 1.8 s, just inside the two seconds, and the third lies wholly after them.
    EXPECT_NEAR(gainFromACrawl(), car->forwardAccTurbo, 2);
    stage.Seconds(1.4);
    EXPECT_NEAR(gainFromACrawl(), car->forwardAccTurbo, 2) << "the hand let go before its two seconds";
    stage.Seconds(0.4);
    EXPECT_LT(gainFromACrawl(), car->forwardAccTurbo / 2) << "the hand still pulls after its two seconds";
}

TEST_F(PlayerCarTest, TunnelLightsKeepToWhatTheyWereLastTold) {
    // Nothing has been said about lights yet, so they must be off after the first frame.
    stage.Frames();
    SceneObject& lamp = stage.Object("Lamp");
    EXPECT_FALSE(lamp.IsActive());
    car->Owner().SetActiveWithChildren(true);  // As the track does when it starts a car.
    car->Owner().Send("OnStartRunning");
    EXPECT_FALSE(lamp.IsActive());

    car->Owner().Send("OnActivateLights", true);
    // Switched off behind the car's back; the next frame has to restore what the last message
    // asked for.
    lamp.SetActive(false);
    stage.Frames();
    EXPECT_TRUE(lamp.IsActive());
    car->Owner().Send("OnActivateLights", false);
    stage.Frames();
    EXPECT_FALSE(lamp.IsActive());
}

TEST_F(PlayerCarTest, BlinkingAlternatesAndEndsVisible) {
    // Each pair is the argument sent and the visibility expected. With false the part flips, and
    // with true it ends visible whether it was shown before, as in the third step, or hidden, as
    // in the fifth.
    const std::pair<bool, bool> steps[] = {{false, false}, {false, true}, {true, true}, {false, false}, {true, true}};
    for (const auto& [forceVisible, visible] : steps) {
        car->Owner().Send("ActivateBlink", forceVisible);
        EXPECT_EQ(stage.Get<engine::MeshRenderer>("PlayerCar").IsEnabled(), visible);
    }
}

TEST(PlayerInputsTest, APointerThatCrossesTheMiddleReleasesTheHalfThatItLeft) {
    test::Stage stage;
    engine::Input().QueueTouchDown({100, 100});
    stage.Frames();
    EXPECT_TRUE(PlayerInputs::CrossPlatformInput().LeftDown);
    EXPECT_FALSE(PlayerInputs::CrossPlatformInput().LeftUp);
    // Slides the same touch from the left half into the right one without lifting it. The left
    // half must be released, but the right one is not pressed, since no touch began there.
    engine::Input().QueueTouchMove({900, 100});
    stage.Frames();
    EXPECT_TRUE(PlayerInputs::CrossPlatformInput().LeftUp);
    EXPECT_FALSE(PlayerInputs::CrossPlatformInput().RightDown);
}

}  // namespace
