// The verbs that do what a player does. They all go through the input queue, as the window's events do.

#include <algorithm>
#include <cmath>

#include "drive/driver.h"
#include "drive/registry.h"
#include "drive/targets.h"
#include "engine/input/input.h"

namespace drive {
namespace {

using engine::Input;
using engine::Vec2;

// At the usual 60 frames a second this makes 15 moves.
constexpr double kUsualDragSeconds = 0.25;

engine::Key KeyOf(const std::string& name) {
    const std::optional<engine::Key> key = engine::KeyNamed(name);
    if (!key) engine::Fail("There is no key \"{}\"", name);
    return *key;
}

// Asks only that the target is present, not that it has come to rest. The limit counts on the
// scripted clock.
void Wait(Driver& driver, const Arguments& arguments) {
    if (!driver.Until([&] { return IsPresent(arguments[0]); }, arguments.Number(1, Driver::kUsualPatienceSeconds))) {
        engine::Fail("{} did not appear; the screen shows: {}", arguments[0], ShownTexts());
    }
}

void WaitGone(Driver& driver, const Arguments& arguments) {
    if (!driver.Until([&] { return !IsPresent(arguments[0]); }, arguments.Number(1, Driver::kUsualPatienceSeconds))) {
        engine::Fail("{} is still there", arguments[0]);
    }
}

// The finger stays down until `Release`. The hooks run before the touch is queued, so they see the
// screen still untouched.
void Press(Driver& driver, const Arguments& arguments) {
    const Vec2 place = AwaitPlace(driver, arguments[0]);
    driver.AtRest();
    Input().QueueTouchDown(place);
    driver.Frames();
}

// Lifts the finger wherever the pointer is now. The arguments go unread, which lets `Drag` hand
// over its own.
void Release(Driver& driver, const Arguments&) {
    driver.Launch();
    Input().QueueTouchUp(Input().PointerPosition());
    driver.Frames();
}

void TapTarget(Driver& driver, const Arguments& arguments) {
    const Vec2 place = AwaitPlace(driver, arguments[0]);
    driver.AtRest();
    Tap(driver, place);
}

// A target that does not show in time is no failure; the script just goes on.
void TapIfShown(Driver& driver, const Arguments& arguments) {
    if (driver.Until([&] { return PlaceOf(arguments[0]).has_value(); }, arguments.Number(1))) {
        TapTarget(driver, arguments);
    }
}

// The end is located before the finger goes down, so the drag aims at where it was then, even if
// the press moves things.
void Drag(Driver& driver, const Arguments& arguments) {
    const Vec2 to = AwaitPlace(driver, arguments[1]);
    Press(driver, arguments);
    const Vec2 from = Input().PointerPosition();
    // At least one move, even for 0 seconds; 0.5 s at 60 frames a second gives 30.
    const long steps = std::max(1L, std::lround(arguments.Number(2, kUsualDragSeconds) / driver.frameSeconds));
    for (long step = 1; step <= steps; ++step) {
        // Without the casts the whole-number division would give 0 until the last step. That
        // step's share is 1, so the finger lifts at `to`.
        Input().QueueTouchMove(engine::Lerp(from, to, static_cast<float>(step) / static_cast<float>(steps)));
        driver.Frames();
    }
    Release(driver, arguments);
}

void PressKey(Driver& driver, const Arguments& arguments) {
    // Looked up before the launch, so that a wrong name fails without starting the game.
    const engine::Key key = KeyOf(arguments[0]);
    driver.Launch();
    Input().QueueKeyDown(key);
    // The press gets a frame of its own, so it never shares one with the release, even when the
    // hold is 0 seconds.
    driver.Frames();
    driver.Pass(arguments.Number(1));
    Input().QueueKeyUp(key);
    driver.Frames();
}

}  // namespace

// The words after the verb are its arguments in order: TARGET is `arguments[0]`, SECONDS
// `arguments[1]`. The 30 s in the text repeats `kUsualPatienceSeconds` and has to be changed along
// with it.
DRIVE_VERB("wait TARGET [SECONDS]", "Runs until the target is there; 30 s at most, unless given.", Wait);
DRIVE_VERB("wait-gone TARGET [SECONDS]", "Runs until the target is not there.", WaitGone);
DRIVE_VERB("tap TARGET", "Waits for the target to come to rest, and taps it.", TapTarget);
DRIVE_VERB("tap-if TARGET [SECONDS]", "Taps the target if it shows now, or within that time.", TapIfShown);
DRIVE_VERB("press TARGET", "Puts a finger down.", Press);
DRIVE_VERB("release", "Lifts the finger.", Release);
DRIVE_VERB("drag FROM TO [SECONDS]", "Drags from one target to another.", Drag);
DRIVE_VERB("key NAME [SECONDS]", "Presses a key, holds it and lets go.", PressKey);

}  // namespace drive
