/*
 * Queues touches and keys, advances the stage frame by frame and compares the state that each
 * frame shows. Events wait in the queue until a frame takes them, and some are held back for a
 * later one.
 */
#include "engine/input/input.h"

#include <gmock/gmock.h>

#include "support/stage.h"

namespace engine {
namespace {

using enum TouchPhase;
using testing::ElementsAre;

// Frames in which the finger does not exist add nothing, so the list may be shorter than the
// number of frames.
std::vector<TouchPhase> PhasesOf(int finger, test::Stage& stage, int frames) {
    std::vector<TouchPhase> phases;
    for (int frame = 0; frame < frames; ++frame) {
        stage.Frames();
        if (const Touch* touch = Input().FindTouch(finger)) phases.push_back(touch->phase);
    }
    return phases;
}

TEST(Input, APressAndItsReleaseNeverShareAFrame) {
    test::Stage stage;
    for (int tap = 0; tap < 2; ++tap) {
        Input().QueueTouchDown({5, 5});
        Input().QueueTouchUp({5, 5});
    }
    // Four queued events take four frames, and the last two of the six find no touch.
    EXPECT_THAT(PhasesOf(0, stage, 6), ElementsAre(Began, Ended, Began, Ended));

    Input().QueueKeyDown(Key::Escape);
    Input().QueueKeyUp(Key::Escape);
    const auto nextState = [&] {
        stage.Frames();
        return std::array{Input().KeyPressed(Key::Escape), Input().KeyHeld(Key::Escape),
                          Input().KeyReleased(Key::Escape)};
    };
    EXPECT_THAT(nextState(), ElementsAre(true, true, false));
    EXPECT_THAT(nextState(), ElementsAre(false, false, true));
    EXPECT_THAT(nextState(), ElementsAre(false, false, false));
}

TEST(Input, FingersMoveApartAndLosingTheFocusLetsGoOfEverything) {
    test::Stage stage;
    Input().QueueKeyDown(Key::Left);
    Input().QueueTouchDown({5, 5});
    Input().QueueTouchDown({50, 5}, 1);
    Input().QueueTouchMove({53, 5}, 1);
    Input().QueueTouchMove({57, 6}, 1);
    EXPECT_THAT(PhasesOf(1, stage, 2), ElementsAre(Began, Moved));
    // Both moves fall into one frame and add up: 3 + 4 across and 1 up.
    EXPECT_EQ(Input().FindTouch(1)->delta, Vec2(7, 1));
    EXPECT_EQ(Input().FindTouch(0)->phase, Stationary);
    EXPECT_EQ(Input().PointerPosition(), Vec2(5, 5));

    Input().QueueCancelAll();
    // A cancelled touch is seen for one frame and is gone in the next.
    EXPECT_THAT(PhasesOf(1, stage, 2), ElementsAre(Canceled));
    EXPECT_FALSE(Input().KeyHeld(Key::Left));
}

TEST(Input, AnAxisRisesInRealTimeAndTurnsAboutAtOnce) {
    test::Stage stage;
    Time().SetScale(0);
    Input().QueueKeyDown(Key::D);
    stage.Frames(10);
    // Game time stands still, yet ten frames of 0.02 s raise the axis by 3 per second.
    EXPECT_NEAR(Input().Axis(InputAxis::Horizontal), 0.6f, 0.01f);
    Input().QueueKeyUp(Key::D);
    Input().QueueKeyDown(Key::Left);
    stage.Frames();
    // The opposite key starts again from zero: one frame gives -0.06, not 0.6 - 0.06.
    EXPECT_NEAR(Input().Axis(InputAxis::Horizontal), -0.06f, 0.01f);
}

}  // namespace
}  // namespace engine
