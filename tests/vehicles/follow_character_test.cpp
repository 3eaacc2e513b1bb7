/*
 * Drives a camera through a small scene and measures where it stands relative to a car, then
 * checks how a locked vehicle receives its materials and how a list of keys becomes a curve. The
 * camera tests share one stage, in which a state machine sends the camera its enter, exec and exit
 * messages. Each calls the follower or that machine, lets time pass and compares the camera's
 * offset with an expected framing. The last two tests stand apart from that scene.
 */
#include "vehicles/player/follow_character.h"

#include "core/objects/finite_state_machine.h"
#include "engine/physics/body.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "support/game_data.h"
#include "vehicles/player/locked_behaviour.h"
#include "vehicles/vehicle_utils.h"

namespace {

using engine::Vec3;

class FollowCharacterTest : public testing::Test {
protected:
    // State 1 blends into state 0 over one second, and state 2 has no handlers, so a camera in it
    // stays where it is put. The car stands at x = -6 so that a camera following it sideways would
    // be caught.
    FollowCharacterTest() {
        test::BootData(stage);
        stage.Load(R"(
          - {name: Car, tag: Player, position: [-6, 0, 100], Body: {useGravity: false}}
          - name: Camera
            Camera: {}
            FollowCharacter: {player: /Car}
            InterpolateState: {nextStateId: 0, interpolateInTime: 1}
            FiniteStateMachine:
              updateFunction: AfterFrame
              states:
                - {id: 0, onEnterMessage: OnFollowCharaEnter, onExecMessage: OnFollowCharaExec,
                   onExitMessage: OnFollowCharaExit}
                - {id: 1, onEnterMessage: OnInterpolateStateEnter, onExecMessage: OnInterpolateStateExec,
                   onExitMessage: OnInterpolateStateExit}
                - {id: 2}
        )");
        // The first test measures the default framing at once, so the camera has to be in place
        // before a test body begins.
        stage.Frames(2);
    }

    FollowCharacter& Follower() { return stage.Get<FollowCharacter>("Camera"); }
    /// How far the camera is from that place, which counts from the middle of the road where the car is drawn.
    float Miss(Vec3 expected) {
        const engine::SceneObject& car = stage.Object("Car");
        // Takes z alone from the car. The draw offset is added because the camera follows the car
        // as drawn, which can differ from its physics position.
        const Vec3 pivot{0, 0, car.Position().z + car.DrawOffset().z};
        return glm::distance(stage.Object("Camera").Position() - pivot, expected);
    }

    static constexpr Vec3 kDefault{0, 8.5f, -6.7f};
    static constexpr float kClose = 0.001f;
    test::Stage stage;
};

TEST_F(FollowCharacterTest, KeepsToTheMiddleAndFallsBackWithSpeedWithoutJudder) {
    EXPECT_LT(Miss(kDefault), kClose);
    EXPECT_EQ(stage.Get<engine::Camera>("Camera").fieldOfView, 55);

    stage.Get<engine::Body>("Car").SetVelocity({0, 0, 100});
    stage.Frames(5, 1.0 / 60);
    for (int frame = 0; frame < 12; ++frame) {
        // Measured afresh for each frame, because judder could cancel out over a longer stretch.
        // At speed 100 a frame must advance the camera by 100 / 60, about 1.667.
        const float before = stage.Object("Camera").Position().z;
        stage.Frames(1, 1.0 / 60);
        EXPECT_NEAR(stage.Object("Camera").Position().z - before, 100.0 / 60, 0.01);
    }
    // At this speed the camera hangs back 5 further, at z = -11.7 from the car instead of -6.7.
    EXPECT_LT(Miss(kDefault - Vec3(0, 0, 5)), kClose);
}

TEST_F(FollowCharacterTest, FramingsToggleAndTheFinalOneMirrorsWithTheCar) {
    Follower().OnSlideshowEvent();
    stage.Seconds(0.2);
    // After 0.2 s the camera must still be on its way, which shows that the framing blends in
    // rather than jumps.
    EXPECT_GT(Miss({4, 5, -2}), 1);
    stage.Seconds(3);
    EXPECT_LT(Miss({4, 5, -2}), kClose);
    Follower().OnSlideshowEvent();
    stage.Seconds(3);
    EXPECT_LT(Miss(kDefault), kClose);

    Follower().OnFinalCameraEvent();
    stage.Seconds(3);
    EXPECT_LT(Miss({0.5f, 5, -5.5f}), kClose);
    Follower().RestoreDefaultCamera(0);
    stage.Frames();
    EXPECT_LT(Miss(kDefault), kClose);
}

TEST_F(FollowCharacterTest, AnArcKeepsItsDistanceAndTheDeadFramingLooksDown) {
    // The goal mirrors the default to the front of the car. Halfway, an arc of radius 10.82 passes
    // straight overhead at that height, whereas a straight line would pass at 8.5 and miss by
    // about 2.3.
    Follower().InterpolateTo({kDefault * Vec3(1, 1, -1), {}}, 1);
    stage.Seconds(0.5);
    EXPECT_LT(Miss(engine::kUp * glm::length(kDefault)), 0.5f);

    Follower().OnDeadCamera();
    stage.Seconds(1.1);
    EXPECT_LT(Miss(kDefault), kClose);
    // The position equals the default one, so the lower look-at point is what tells this framing
    // apart.
    EXPECT_FLOAT_EQ(Follower().GetSourceAndTarget().target.y, 0.22f);
}

TEST_F(FollowCharacterTest, AWeakerShakeDoesNotReplaceAStrongerOne) {
    stage.Object("Camera").Send("StartShakeCamera", FollowCharacter::ShakeData{.duration = 0.5f, .noise = 0.8f});
    // Lasts far longer than the first shake, so had it taken over, the camera would still be
    // shaking at 0.7 s, when the last check expects rest.
    Follower().StartShakeCamera({.duration = 10, .noise = 0.3f});
    stage.Seconds(0.3);
    EXPECT_GT(Miss(kDefault), 0.01f);
    stage.Seconds(0.4);
    EXPECT_LT(Miss(kDefault), kClose);
}

TEST_F(FollowCharacterTest, BlendsFromOneStateIntoTheNext) {
    FiniteStateMachine& machine = stage.Get<FiniteStateMachine>("Camera");
    machine.SetState(2);
    // Moved while state 2 leaves the camera alone and before state 1 is entered, so that the blend
    // starts from x = 50. Three frames later it has covered less than half of the way to 0.
    stage.Object("Camera").SetPosition({50, 0, 0});
    machine.SetState(1);
    stage.Frames(3);
    EXPECT_THAT(stage.Object("Camera").Position().x, testing::AllOf(testing::Gt(25), testing::Lt(50)));
    stage.Seconds(1.1);
    EXPECT_EQ(machine.State(), 0);
    EXPECT_LT(Miss(kDefault), kClose);
}

TEST(LockedBehaviourTest, DressesEveryPartButThoseThatItSpares) {
    test::Stage stage;
    stage.Write("assets/looks.yaml", "{dark: {Material: {}}, wing: {Material: {}}}");
    stage.Load(R"(
      - name: pl_biplane
        MeshRenderer: {}
        LockedBehaviour: {}
        children: [{name: wings, MeshRenderer: {}}, {name: baron_propellers, MeshRenderer: {}}]
    )");
    const auto renderer = [&](std::string_view name) -> auto& {
        return stage.Get<engine::MeshRenderer>(name);
    };
    const LockedBehaviour::Materials looks{stage.Asset<engine::Material>("looks/dark"),
                                           stage.Asset<engine::Material>("looks/wing")};

    // The list holds the body and the propellers but not the wings. The body and wings are dressed
    // all the same, and the propellers are not, so being listed does not by itself decide who gets
    // a material.
    stage.Get<LockedBehaviour>("pl_biplane")
        .OnObjectLocked(looks, {renderer("pl_biplane"), renderer("baron_propellers")});
    EXPECT_EQ(renderer("pl_biplane").SharedMaterial(), looks[0]);
    EXPECT_EQ(renderer("wings").SharedMaterial(), looks[1]);
    EXPECT_FALSE(renderer("baron_propellers").SharedMaterial());
}

TEST(VehicleUtilsTest, CurvesAreStraightRoundedOrAsGiven) {
    using enum VehicleUtils::CurveSmooth;
    const std::vector<engine::CurveKey> keys{{0, 0}, {1, 2}, {2, 0}};
    // Between (0, 0) and (1, 2) the straight line gives 2 * 0.25 = 0.5. Rounding starts with slope
    // 2 and reaches the peak flat, which lifts the midpoint from 1 to 1.25. The keys as given are
    // flat at both ends, so 2 * (3 * 0.0625 - 2 * 0.015625) = 0.3125.
    EXPECT_FLOAT_EQ(VehicleUtils::CreateCurve(keys, Linear).Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(VehicleUtils::CreateCurve(keys, Auto).Evaluate(0.5f), 1.25f);
    EXPECT_FLOAT_EQ(VehicleUtils::CreateCurve(keys, Free).Evaluate(0.25f), 0.3125f);
}

}  // namespace
