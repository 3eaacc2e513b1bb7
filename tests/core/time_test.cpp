/*
 * Checks the game clocks: clamping and scaling of frame time, nested pauses, clocks beside the
 * master, and timed changes of speed. Each test gets a scene with a time manager, the effects
 * component and a listening car. It then steps the stage by frames of 0.02 seconds and compares
 * the clocks' totals, the engine's time scale and the messages the car heard.
 */
#include "core/time/interpolated_time_effects.h"
#include "core/time/time_manager.h"
#include "listener.h"

namespace {

using Qel::Core::TimeSource;

// The order of the members matters, since they are initialised as declared: the stage must exist
// to load the scene, and the scene must be loaded before the references below it can be bound.
struct Clocks : testing::Test {
    test::Stage stage;
    engine::Ref<engine::Scene> scene = stage.Load(R"(
      - {name: Time, TimeManager: {}, InterpolatedTimeEffects: {}}
      - {name: Level, LevelRoot: {}, children: [{name: Car, CoreListener: {}}]}
    )");
    TimeSource& master = TimeManager::Master();
    InterpolatedTimeEffects& effects = *InterpolatedTimeEffects::Instance();
    CoreListener& car = stage.Get<CoreListener>("Car");
};

TEST_F(Clocks, ALongFrameIsClampedBeforeTheMultiplier) {
    stage.Frames(1, 10);
    // A frame counts for at most a twelfth of a second, however long it took.
    EXPECT_FLOAT_EQ(master.TotalTime(), 1.0f / 12);
    master.SetTimeMultiplier(2);
    stage.Frames(1, 0.5);
    // Clamped first, 0.5 becomes 1/12 and is then doubled to 1/6. Multiplying first would give
    // 1/12.
    EXPECT_FLOAT_EQ(master.DeltaTime(), 1.0f / 6);
    master.SetTimeMultiplier(-3);
    EXPECT_EQ(engine::Time().Scale(), 0);
    master.Reset();
    stage.Frames(2);
    EXPECT_FLOAT_EQ(master.TotalTime(), 0.04f);
}

TEST_F(Clocks, PausesAreCountedAndCostNoGameTime) {
    master.SetTimeMultiplier(0.5f);
    stage.Frames();
    // The car pauses again from within the pause message, which brings the count to two. One
    // Resume therefore isn't enough, and the application's own pause and return in between change
    // nothing.
    car.react = [&](const std::string& word) {
        if (word == "pause") master.Pause();
    };
    master.Pause();
    stage.app->SetPaused(true);
    stage.app->SetPaused(false);
    master.Resume();
    stage.Seconds(2);
    EXPECT_EQ(car.Take(), "pause");
    // One sum stands for three zeros: the frame's step, the multiplier and the engine's scale.
    EXPECT_EQ(master.DeltaTime() + master.TimeMultiplier() + engine::Time().Scale(), 0);

    master.Resume();
    stage.Frames();
    EXPECT_EQ(car.Take(), "resume");
    EXPECT_EQ(engine::Time().Scale(), 0.5f);
    // Two frames ran, each at half speed: 2 x 0.01. The two seconds spent paused add nothing.
    EXPECT_NEAR(master.TotalTime(), 0.02f, 1e-6f);
}

TEST_F(Clocks, AnUnmatchedResumeSwallowsTheNextPause) {
    master.Resume();
    ExpectAssertion(stage.log, "assertion failed @");
    // The unmatched Resume was reported but still counted, so this Pause only brings the count
    // back to level and the car hears nothing.
    master.Pause();
    EXPECT_FALSE(master.IsPaused());
    EXPECT_EQ(car.Take(), "");
}

TEST_F(Clocks, OtherClocksRunThroughThePauseAndMayDieFirst) {
    TimeSource ui;
    TimeManager::Instance()->AddSource(ui);
    stage.Frames();
    // The effects go before the time manager does, and the pause that follows must work without
    // them.
    engine::DestroyNow(effects);
    master.Pause();
    stage.Frames(4);
    // Five frames of 0.02 seconds, four of them while the master stood paused.
    EXPECT_FLOAT_EQ(ui.TotalTime(), 0.1f);
    // The new master isn't paused, so the switch itself tells the car to resume.
    TimeManager::Instance()->SetMasterSource(ui);
    EXPECT_EQ(car.Take(), "pause resume");

    engine::DestroyNow(stage.Object("Time"));
    // A clock may outlive its manager. Pausing it then reaches nobody.
    ui.Pause();
    EXPECT_EQ(car.Take(), "");
    EXPECT_THROW(TimeManager::Master(), engine::Error);
    stage.Load("- {name: Late, InterpolatedTimeEffects: {}}");
    stage.Frames();
    EXPECT_TRUE(stage.log.TakeError("no loaded scene holds a TimeManager"));
}

TEST_F(Clocks, RampsEndExactlyHoweverLateTheyFinish) {
    stage.Frames();
    const float step = engine::Time().PhysicsStep();
    // The arguments are the duration, the start and the end of the multiplier. The second ramp has
    // no length and waits for the first.
    effects.AddInterpEffect(1, 1, 0.2f);
    effects.AddInterpEffect(0, 0.2f, 0.5f);
    stage.Frames(25);
    // Half of the one-second ramp has passed after 25 frames: halfway from 1 to 0.2 is 0.6. The
    // physics step shrinks in proportion.
    EXPECT_NEAR(master.TimeMultiplier(), 0.6f, 1e-4f);
    EXPECT_NEAR(engine::Time().PhysicsStep(), 0.6f * step, 1e-5f);

    master.Pause();
    stage.Seconds(10);
    master.Resume();
    stage.Frames();
    // The long pause carries the first ramp far past its end, yet it lands on 0.2 exactly. The
    // second ramp is applied a frame later.
    EXPECT_FLOAT_EQ(engine::Time().PhysicsStep(), 0.2f * step);
    stage.Frames();
    EXPECT_EQ(master.TimeMultiplier(), 0.5f);
    EXPECT_TRUE(effects.IsRallenty());

    effects.ReturnToNormal(1);
    stage.Frames(25);
    EXPECT_NEAR(master.TimeMultiplier(), 0.75f, 1e-4f);
    // Dropping the ramps midway doesn't freeze the speed at 0.75: the next frame restores both the
    // multiplier and the physics step in full.
    effects.RemoveAllInterpEffects();
    stage.Frames();
    EXPECT_EQ(master.TimeMultiplier(), 1);
    EXPECT_EQ(engine::Time().PhysicsStep(), step);
}

}  // namespace
