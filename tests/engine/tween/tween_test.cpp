/*
 * Runs tweens and timelines on one box and checks positions, callback order and lifetime at chosen
 * times. Moves are linear along x, so a position follows directly from the time passed. Callbacks
 * append words to a shared string, which tests compare as a sequence. Tweens advance when the
 * stage runs frames, so a test sets them up, lets time pass and then looks.
 */
#include "engine/tween/tween.h"

#include <gmock/gmock.h>

#include "support/stage.h"

namespace engine {
namespace {

class TweenTest : public testing::Test {
protected:
    Tween MoveX(float to, float seconds) {
        return TweenLocalPosition(*box, Axis::X, to, seconds).SetEase(Ease::Linear);
    }
    float X() const { return box->LocalPosition().x; }
    Tween::Callback Note(std::string word) {
        return [this, word] { notes += word + " "; };
    }
    std::string TakeNotes() { return std::exchange(notes, {}); }
    Tween Watched(Tween tween) {
        return tween.OnPlay(Note("play"))
            .OnPause(Note("pause"))
            .OnStepComplete(Note("step"))
            .OnComplete(Note("complete"))
            .OnRewind(Note("rewind"))
            .OnKill(Note("kill"));
    }

    void SetUp() override { stage.Frames(); }

    test::Stage stage;
    // Declared after the stage because the object is created in the application that the stage
    // starts.
    Ref<SceneObject> box = CreateObject("Box");
    std::string notes;
};

TEST_F(TweenTest, TakesItsStartAfterTheDelayAndEndsExactly) {
    const Tween tween = Watched(MoveX(10.1f, 1).SetDelay(0.5f));
    stage.Seconds(0.4);
    // The box moves during the delay, and the tween must start from there. At 1.0 seconds it is
    // half way from 2.1 to 10.1, at 6.1. The y of 7 must survive, as the tween drives x alone.
    box->SetLocalPosition({2.1f, 7, 0});
    stage.Seconds(0.6);
    EXPECT_NEAR(X(), 6.1f, 1e-4f);
    EXPECT_TRUE(IsTweening(*box));
    stage.Seconds(0.5);
    EXPECT_EQ(box->LocalPosition(), Vec3(10.1f, 7, 0));
    EXPECT_EQ(notes, "play step complete kill ");
    // The finished tween was killed, and restarting through the old handle doesn't revive it.
    EXPECT_FALSE(tween.Restart().IsAlive());
}

TEST_F(TweenTest, LoopsOfEveryKindForSingleTweensAndTimelines) {
    const std::tuple<LoopType, float, float> cases[] = {
        {LoopType::Restart, 2, 10}, {LoopType::Yoyo, 8, 0}, {LoopType::Incremental, 12, 20}};
    for (const bool inTimeline : {false, true}) {
        for (const auto& [type, during, after] : cases) {
            box->SetLocalPosition({});
            (inTimeline ? Timeline(*box).Append(MoveX(10, 1)) : MoveX(10, 1)).SetLoops(2, type);
            // This is 0.2 into the second loop: a restart is at 2, a yoyo on its way back at 8,
            // and an incremental loop at 10 + 2.
            stage.Seconds(1.2);
            EXPECT_NEAR(X(), during, 1e-3f) << EnumName(type);
            stage.Seconds(1);
            EXPECT_EQ(X(), after) << EnumName(type);
        }
    }
}

TEST_F(TweenTest, ArrivingBackwardsRewindsAndCanPlayAgain) {
    // Paused before it has begun, the tween doesn't report play. Without the automatic kill it
    // stays usable after completing.
    const Tween tween = Watched(MoveX(10, 1).SetAutoKill(false)).Pause();
    stage.Seconds(1);
    EXPECT_EQ(TakeNotes(), "");
    tween.PlayForward();
    stage.Seconds(1);
    EXPECT_EQ(TakeNotes(), "play step complete ");

    // Going backwards from 10 for 0.4 seconds leaves 6. Arriving at the start reports rewind, not
    // step or complete.
    tween.PlayBackwards();
    stage.Seconds(0.4);
    tween.TogglePause();
    stage.Seconds(1);
    EXPECT_NEAR(X(), 6, 1e-3f);
    tween.TogglePause();
    stage.Seconds(1);
    EXPECT_EQ(TakeNotes(), "play pause play rewind ");
    EXPECT_EQ(X(), 0);

    // A restart uses the start taken the first time, 0, and not the box's present place; half way
    // is therefore 5.
    box->SetLocalPosition({99, 0, 0});
    tween.Restart();
    stage.Seconds(0.5);
    EXPECT_NEAR(X(), 5, 1e-3f);
}

TEST_F(TweenTest, SpeedSnappingCurvesAndRealTime) {
    int count = 4800;
    // When speed based, the 2 means units per second, so 3 units take 1.5 seconds.
    const Tween bySpeed = MoveX(3, 2).SetRelative().SetSpeedBased().SetSnapping();
    const Tween counting = TweenValue<int>(
        *box, [&] { return count; }, [&](int value) { count = value; }, 200, 1);
    // The curve's keys span 0 to 5, but it is stretched over the tween's one second: after half of
    // it the count has risen by 100 of 200.
    const Timeline both =
        Timeline(*box).Append(bySpeed).Join(counting.SetEase(KeyCurve({{0, 0}, {5, 1}})).SetRelative());
    EXPECT_EQ(both.SetRealTime().Duration(), 1.5f);
    float scaled = -1;
    TweenFromTo(*box, 0, 1, 1, [&](float value) { scaled = value; });

    Time().SetScale(0);
    stage.Seconds(0.5);
    EXPECT_EQ(count, 4900);
    // At 0.9 seconds the move has come 1.8 units, which snapping rounds to 2. The tween on scaled
    // time hasn't left its start value.
    stage.Seconds(0.4);
    EXPECT_EQ(X(), 2);
    EXPECT_EQ(scaled, 0);
}

TEST_F(TweenTest, NestedLoopsReplayInOrderWhateverTheFrameLength) {
    // The whole timeline lasts 1 + 3 x 1 = 4 seconds. Short frames spread it out, while one frame
    // of 30 seconds runs through it at once; both must give the same notes in the same order.
    for (const double frame : {0.02, 30.0}) {
        box->SetLocalPosition({});
        const auto place = [&] { notes += fmt::format("{} ", X()); };
        const Timeline slide(*box);
        // Each loop starts again from 0, drops at once to -1, and rises by 1 twice, so both places
        // read the same in the three loops.
        slide.AppendCallback([&] { notes += fmt::format("#{} ", 3 - slide.CompletedLoops()); })
            .Append(MoveX(-1, 0))
            .AppendCallback(place)
            .Append(MoveX(1, 0.2f))
            .AppendInterval(0.6f)
            .Append(MoveX(1, 0.2f))
            .AppendCallback(place)
            .SetRelative()
            .SetLoops(3);
        const Tween all = Timeline(*box)
                              .AppendInterval(1)
                              .Append(slide)
                              .AppendCallback(Note("go"))
                              .OnComplete(Note("done"))
                              .SetRealTime();
        stage.Frames(static_cast<int>(std::ceil(4 / frame)), frame);
        EXPECT_EQ(TakeNotes(), "#3 -1 1 #2 -1 1 #1 -1 1 go done ");
        EXPECT_FALSE(all.IsAlive());
    }
}

TEST_F(TweenTest, InstantStepsBlinkInAYoyoAndAreUndoneBackwards) {
    const Tween blink = Timeline(*box)
                            .Append(MoveX(1, 0))
                            .AppendInterval(0.2f)
                            .Append(MoveX(0, 0))
                            .SetLoops(kLoopForever, LoopType::Yoyo);
    stage.Seconds(0.1);
    // The samples fall in the middle of loops of 0.2 seconds, at 0.1, 0.3, 0.5 and 0.7. The wait
    // after the last one carries the box into a loop where it stands at 1.
    for (const float expected : {1, 0, 1, 0}) {
        EXPECT_EQ(X(), expected);
        stage.Seconds(0.2);
    }
    blink.Kill();

    const Tween jump = Timeline(*box).Append(MoveX(5, 0)).Append(MoveX(7, 0.1f)).SetLoops(2).SetAutoKill(false);
    stage.Seconds(1);
    EXPECT_EQ(X(), 7);
    // Both loops and their instant steps are undone, back to the 1 that the blinking left behind.
    jump.PlayBackwards();
    stage.Seconds(1);
    EXPECT_EQ(X(), 1);
}

TEST_F(TweenTest, RotationsTakeTheWayThatIsAsked) {
    // The short way to 340 is 20 degrees backwards, so half of it is -10, read as 350. The full
    // way passes through 170.
    const std::tuple<RotateMode, float> cases[] = {{RotateMode::Shortest, 350}, {RotateMode::Full, 170}};
    for (const auto& [mode, halfway] : cases) {
        box->SetLocalEuler({});
        TweenRotation(*box, {0, 340, 0}, 1, mode).SetEase(Ease::Linear);
        stage.Seconds(0.5);
        EXPECT_NEAR(box->Euler().y, halfway, 0.01f);
        KillTweens(*box);
    }

    box->SetLocalEuler({});
    const Timeline flip(*box);
    for (const float pitch : {90, 90, -90, -90}) flip.Append(TweenLocalRotation(*box, {pitch, 0, 0}, 0.5f));
    // Made relative, the pitches add up: 90, 180, 90 and 0 at the ends of the half seconds. Angles
    // between rotations are compared, since one rotation can be written as several sets of Euler
    // angles.
    flip.SetRelative();
    stage.Seconds(1.5);
    EXPECT_LT(Angle(box->Rotation(), FromEuler({90, 0, 0})), 0.1f);
    stage.Seconds(0.5);
    EXPECT_LT(Angle(box->Rotation(), Quat()), 0.1f);
}

TEST_F(TweenTest, APunchPeaksAtItsStrengthAndComesBack) {
    PunchScale(*box, Vec3(0.5f), 1, 1, 0).SetEase(Ease::Linear);
    // The single swing is at its peak half way, at 1 + 0.5.
    stage.Seconds(0.5);
    EXPECT_NEAR(box->LocalScale().x, 1.5f, 1e-3f);
    stage.Seconds(0.5);
    EXPECT_EQ(box->LocalScale(), Vec3(1));
}

TEST_F(TweenTest, StoppingNeverCompletes) {
    const Tween sprite = Watched(MoveX(10, 1)).SetGroup(TweenGroup::Sprites);
    const Ref<SceneObject> other = CreateObject("Other");
    const Tween holder = Timeline(*box).Append(TweenScale(*other, Vec3(2), 1)).OnComplete(Note("never"));
    const Tween orphan = TweenScale(*other, Vec3(2), 1).OnKill(Note("never"));
    stage.Seconds(0.5);

    // Killing by group takes the sprite tween at x = 5 and leaves the timeline on the same box
    // running.
    KillTweens(TweenGroup::Sprites);
    EXPECT_FALSE(sprite.IsAlive());
    EXPECT_TRUE(holder.IsPlaying());
    // Losing its target ends the timeline without its completion callback, and the orphan ends
    // without even its kill callback.
    DestroyNow(other);
    stage.Seconds(1);
    EXPECT_FALSE(holder.IsAlive() || orphan.IsAlive());
    EXPECT_EQ(notes, "play kill ");
    EXPECT_NEAR(X(), 5, 1e-3f);
}

TEST_F(TweenTest, CallbacksMayFailKillOrRestart) {
    const Timeline timeline(*box);
    // An error in a callback is logged, and the next callback still runs. Killing the timeline
    // from inside takes effect at once, so the last one doesn't.
    timeline.AppendCallback([] { Fail("broken"); })
        .AppendCallback(Note("after"))
        .AppendCallback([&] { timeline.Kill(); })
        .AppendCallback(Note("never"));
    int runs = 0;
    const Tween again = MoveX(1, 0);
    again.OnComplete([&] {
        if (++runs < 3) again.Restart();
    });
    // A loop without length would never use up a frame's time. It runs once a frame instead, hence
    // three ticks in three frames.
    const Tween endless = Timeline(*box).AppendCallback(Note("tick")).SetLoops(kLoopForever);

    stage.Frames(3);
    EXPECT_TRUE(stage.log.TakeError("broken"));
    EXPECT_EQ(notes, "after tick tick tick ");
    EXPECT_EQ(runs, 3);
    // A timeline that never ends has no length after which a next step could start, so it can't be
    // nested.
    EXPECT_THROW(Timeline(*box).Append(endless), Error);
}

}  // namespace
}  // namespace engine
