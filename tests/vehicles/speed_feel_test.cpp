// The shipped camera in a run's big moments.

#include <gtest/gtest.h>

#include "core/objects/finite_state_machine.h"
#include "core/time/time_manager.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "run/control/quorvel_gameplay.h"
#include "run/effects/image_effects.h"
#include "run/spawning/road.h"
#include "support/shipped_game.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/player/speed_feel.h"

namespace {

// The camera, its blur and the speed feel all sit on the one object named Camera. Limits such as
// widerView and fallSeconds are read from the loaded SpeedFeel, so the tests follow those settings
// when they are retuned.
class SpeedFeelInRun : public test::ShippedGame {
protected:
    engine::Camera& Camera() { return stage.Get<engine::Camera>("Camera"); }
    MotionBlur& Blur() { return stage.Get<MotionBlur>("Camera"); }
    SpeedFeel& Feel() { return stage.Get<SpeedFeel>("Camera"); }

    float LinesRate() {
        // Adds up the rates of all particle systems under Rush Lines, so no test depends on how
        // many there are. It reads the rate setting and doesn't count live particles.
        float rate = 0;
        for (const auto& lines : stage.Object("Camera/Rush Lines").GetComponentsInChildren<engine::ParticleSystem>()) {
            rate += lines->rate;
        }
        return rate;
    }

    void AwaitTurboEnd() {
        // A failed ASSERT returns from this helper only; the calling test goes on with its next
        // line.
        ASSERT_TRUE(stage.Until([this] { return !Controller().IsTurboActive(); }, 10));
        // The view begins to narrow when the turbo ends, so the fall gets its full time and half a
        // second more before a test expects exactly 0.
        stage.Seconds(Feel().fallSeconds + 0.5);
    }
};

TEST_F(SpeedFeelInRun, ATurboWidensTheViewAndLinesItsEdgesThenGivesTheViewBack) {
    CruiseAlone();
    const float usual = Camera().fieldOfView;
    EXPECT_EQ(LinesRate(), 0);

    Controller().ActivateTurbo();
    stage.Seconds(1);
    EXPECT_NEAR(Camera().widening, Feel().widerView, 1);
    EXPECT_EQ(Camera().fieldOfView, usual) << "the widening is drawn, and is no part of the camera's own view";
    EXPECT_GT(LinesRate(), 100);

    // Whoever else sets the view meanwhile keeps what they set.
    Camera().fieldOfView += 10;
    AwaitTurboEnd();
    // If the turbo's end put back a view saved at its start, the 10 added meanwhile would be lost
    // here.
    EXPECT_EQ(Camera().fieldOfView, usual + 10);
    EXPECT_EQ(Camera().widening, 0);
    EXPECT_EQ(LinesRate(), 0);
}

// A turbo's widening goes at once when the race stops being the camera's business, and doesn't come back after.
TEST_F(SpeedFeelInRun, APauseOrACameraTakenForAGarageEndsTheWideningAtOnce) {
    CruiseAlone();
    Controller().ActivateTurbo();
    stage.Seconds(1);
    // Without a widening to begin with, the zeros below would prove nothing.
    ASSERT_GT(Camera().widening, Feel().widerView / 2);
    TimeManager::Master().Pause();
    stage.Frames();
    EXPECT_EQ(Camera().widening, 0);
    EXPECT_EQ(LinesRate(), 0);
    TimeManager::Master().Resume();
    stage.Seconds(1);
    ASSERT_GT(Camera().widening, Feel().widerView / 2) << "the turbo goes on after the pause";

    stage.Get<FiniteStateMachine>("Camera").SetEnabled(false);
    stage.Frames();
    EXPECT_EQ(Camera().widening, 0);
}

TEST_F(SpeedFeelInRun, TheBlurOnlyKicksInAsAMomentStartsAndOnlyWhereSomethingIsDrawn) {
    CruiseAlone();
    Controller().ActivateTurbo();
    stage.Seconds(0.2);
    EXPECT_FALSE(Blur().IsEnabled()) << "a game that draws nothing needs no blur";
    AwaitTurboEnd();

    engine::Shared<engine::Renderer>().Screenshot(false);
    Controller().ActivateTurbo();
    stage.Seconds(0.2);
    EXPECT_TRUE(Blur().IsEnabled());
    EXPECT_GT(Blur().blurStrength, 0);
    // It lasts as long as its longest smear reaches a pixel, and no longer.
    const engine::Vec2 picture = Camera().PixelRect().Size();
    // The limit of 120 frames makes a blur that stays on fail below and not hang the test.
    for (int frame = 0; frame < 120 && Blur().IsEnabled(); ++frame) {
        EXPECT_GE(Blur().LongestSmear(picture), 1);
        stage.Frames();
    }
    EXPECT_FALSE(Blur().IsEnabled());
    EXPECT_LT(Blur().LongestSmear(picture), 1);
    // Between 0 and 1 pixel shows that the blur went off at the pixel limit, before its strength
    // had run out.
    EXPECT_GT(Blur().LongestSmear(picture), 0) << "the kick has not yet faded out";
    stage.Seconds(Feel().kickSeconds);
    EXPECT_TRUE(Controller().IsTurboActive());
    EXPECT_FALSE(Blur().IsEnabled());
}

TEST_F(SpeedFeelInRun, ARampAndATransformEachHaveTheirMomentAndThenItPasses) {
    CruiseAlone();
    const float usual = Camera().fieldOfView;
    Put(ObjectType::TruckTurbo, road::kMiddleLane, 40);
    ASSERT_TRUE(stage.Until([] { return Car().IsJumping(); }, 4));
    stage.Seconds(0.3);
    EXPECT_GT(Camera().widening, Feel().widerView / 2);
    // The second moment has to start from exactly 0, or widening left over from the ramp could
    // pass for the transform's.
    ASSERT_TRUE(stage.Until([this] { return Camera().widening == 0; }, 15));

    Board(TruckCargo::Bigfoot);
    stage.Seconds(0.3);
    EXPECT_GT(Camera().widening, Feel().widerView / 2);
    stage.Seconds(Feel().transformSeconds + Feel().fallSeconds);
    // The special car is still active, so the widening ended by its own time and not with the car.
    EXPECT_TRUE(Controller().IsSpecialCarActive());
    EXPECT_EQ(Camera().widening, 0);
    EXPECT_EQ(Camera().fieldOfView, usual);
}

}  // namespace
