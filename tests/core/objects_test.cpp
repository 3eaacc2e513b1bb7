/*
 * Checks the small core helpers: the latest-instance lookup, signals, the state machine,
 * intervals, the list stack, text formatting, and path and type lookup. Tests that need live
 * components build a test::Stage, add components or load them from text, and step the frames by
 * hand. What a component heard is read back with CoreListener::Take, which also empties the
 * record, so a later Take shows just what came after the earlier one. The collection and string
 * tests need no stage and compare plain values.
 */
#include "core/collections/interval.h"
#include "core/collections/list_stack.h"
#include "core/collections/tuple.h"
#include "core/math/qel_vector3.h"
#include "core/objects/finite_state_machine.h"
#include "core/objects/manager.h"
#include "core/objects/signal.h"
#include "core/util/core_utils.h"
#include "listener.h"

namespace {

using namespace Qel::Core;

// Describe is what lets the loader fill both fields from text and lets Clone carry them to the
// copy. The pair may be written in part: the test below gives just Second.
struct SignalOwner : Manager<SignalOwner> {
    static void Describe(engine::TypeBuilder<SignalOwner>& type) {
        type.Field("signal", &SignalOwner::signal).Field("pair", &SignalOwner::pair);
    }

    Signal signal;
    Tuple<int, Qel::Math::QelVector3> pair;
};
ENGINE_TYPE(SignalOwner);

// Get follows the order of creation and falls back when the newest is destroyed: with first and
// second alive it gives second, and once second is gone it gives first again rather than nothing.
TEST(Manager, TheLastOneWinsAndASurvivorIsFound) {
    test::Stage stage;
    EXPECT_FALSE(SignalOwner::Get());
    SignalOwner& first = stage.Add<SignalOwner>();
    SignalOwner& second = stage.Add<SignalOwner>();
    EXPECT_EQ(SignalOwner::Get(), &second);
    engine::DestroyNow(second);
    EXPECT_EQ(SignalOwner::Get(), &first);
}

TEST(Signal, IsWrittenThreeWaysAndFollowsAClone) {
    // The same signal as one bare target, as a list of targets, and as an object with a targets
    // list. The dot stands for the object that holds the signal.
    for (const char* signal : {"{gameObject: ., method: Say}", "[{gameObject: ., method: Say}]",
                               "{targets: [{gameObject: ., method: Say}, {gameObject: ., method: Unheard}]}"}) {
        test::Stage stage;
        stage.Load(fmt::format(
            "- {{name: A, CoreListener: {{}}, SignalOwner: {{signal: {}, pair: {{Second: [1, 2, 3]}}}}}}", signal));
        const engine::Ref<SignalOwner> clone = engine::Clone(stage.Get<SignalOwner>("A"));
        // Only the clone's listener is asked, so a target still bound to the original A would
        // leave its record empty and fail the next line.
        clone->signal.Invoke("hello");
        EXPECT_EQ(clone->GetComponent<CoreListener>()->Take(), "hello") << signal;
        EXPECT_EQ(clone->pair.Second.z, 3);
#ifdef QUORVEL_CHECKED
        // A target that nothing hears is the content check's to find; the checked builds also say so when it is sent.
        if (std::string_view(signal).find("Unheard") != std::string_view::npos) {
            EXPECT_TRUE(stage.log.TakeError("no type hears the message 'Unheard'"));
        }
#endif
    }
}

TEST(Signal, ChangesDuringADeliveryWaitForTheOutermostToEnd) {
    test::Stage stage;
    CoreListener &a = stage.Add<CoreListener>(), &b = stage.Add<CoreListener>(), &c = stage.Add<CoreListener>();
    CoreListener& late = stage.Add<CoreListener>();
    Signal signal;
    // c is added twice on purpose: targets aren't merged, so it hears each word twice.
    for (CoreListener* each : {&a, &b, &c, &c}) signal.AddTarget(each->Owner(), "Say");
    a.react = [&](const std::string& word) {
        // The inner delivery reaches a as well, since its removal is still waiting. Without this
        // return it would invoke again from within itself without end.
        if (word != "outer") return;
        signal.RemoveTarget(b.Owner());
        signal.RemoveTarget(b.Owner(), "Say");
        signal.RemoveTarget(a.Owner());
        signal.AddTarget(late.Owner(), "Say");
        signal.Invoke("inner");
    };
    // The outer delivery starts with a, b, c, c. Within a's turn the inner one runs to its end,
    // still reaching a and b, and also late, which was added before it began. The outer one then
    // goes on to b and c but not to late. That is why b hears inner before outer.
    signal.Invoke("outer");
    signal.Invoke("next");
    EXPECT_EQ(a.Take(), "outer inner");
    EXPECT_EQ(b.Take(), "inner outer");
    EXPECT_EQ(c.Take(), "inner inner outer outer next next");
    EXPECT_EQ(late.Take(), "inner next");

    engine::DestroyNow(c.Owner());
    signal.Invoke("last");
    signal.RemoveTarget(nullptr);
    // After "next" the targets were c, c and late. With c destroyed and these two calls made, its
    // two entries are gone and late is left.
    EXPECT_EQ(signal.Targets().size(), 1u);
    // Clearing the list from within a delivery must not upset the walk over it; the list is empty
    // once the delivery has ended.
    late.react = [&](const std::string&) { signal.RemoveAllTargets(); };
    signal.Invoke("clear");
    EXPECT_TRUE(signal.Targets().empty());
}

TEST(FiniteStateMachine, SendsItsStatesMessages) {
    test::Stage stage;
    stage.Load(R"(
      - name: Camera
        TimeManager: {}
        CoreListener: {}
        FiniteStateMachine:
          updateFunction: 1
          startState: 4
          states:
            - {id: 4, onEnterMessage: Enter, onExecMessage: Exec, onExitMessage: Exit}
            - {id: 1, onEnterMessage: Enter}
            - {id: 2, onEnterMessage: Unheard}
    )");
    auto& machine = stage.Get<FiniteStateMachine>("Camera");
    auto& camera = stage.Get<CoreListener>("Camera");
    // Loading doesn't enter the start state. Until the first update there is no state to give, and
    // asking is an error.
    EXPECT_THROW(machine.State(), engine::Error);
    stage.Frames(2);
    // The first frame both enters state 4 and executes it, and the second executes it again, so
    // two frames give one enter and two execs.
    EXPECT_EQ(camera.Take(), "enter exec exec");
    EXPECT_EQ(camera.lastTime, TimeManager::Master().TotalTime());
    EXPECT_THROW(machine.PrevState(), engine::Error);

    // With manual updates the two frames add nothing, and the single exec comes from ForceUpdate.
    // State 1 names no exec message, so the last ForceUpdate is silent.
    machine.manualUpdate = true;
    stage.Frames(2);
    machine.ForceUpdate();
    machine.SetState(1);
    machine.ForceUpdate();
    EXPECT_EQ(camera.Take(), "exec exit enter");
    EXPECT_EQ(machine.PrevState(), 4);

    machine.SetState(2);
    // The error is there before a further update, so SetState sends the enter message itself.
    EXPECT_TRUE(stage.log.TakeError("Unheard"));
    // No state has the id 7, and the machine ends up with no state rather than keeping state 2.
    machine.SetState(7);
    machine.ForceUpdate();
    EXPECT_FALSE(machine.HasState());
}

TEST(Interval, IsHalfOpenButClampsAndMergesAtItsEnd) {
    using Range = Interval<int>;
    const Range range = Range::Create(1, 5);
    EXPECT_TRUE(range.IsInRange(1));
    EXPECT_FALSE(range.IsInRange(5));
    // Clamp may return the upper end, 5, although IsInRange refuses it.
    EXPECT_EQ(range.Clamp(7), 5);
    EXPECT_EQ(range.Clamp(0), 1);
    // Intervals that merely touch can be merged: 1 to 5 and 5 to 9 give 1 to 9. With 6 to 7,
    // below, a gap is left after 5 and Merge throws.
    EXPECT_EQ(Range::Merge(range, Range::Create(5, 9)).ToString(), "[1, 9]");
    EXPECT_EQ(Range::Merge(range, Range::CreateLowerBound(3)).ToString(), "[1, +Inf]");
    EXPECT_EQ(Range::Merge(Range::CreateUpperBound(5), Range::CreateUpperBound(5)).ToString(), "[-Inf, 5]");
    EXPECT_TRUE(range.Overlaps(Range::CreateNoBounds()));
    EXPECT_THROW(Range::Merge(range, Range::Create(6, 7)), engine::Error);
}

TEST(ListStack, PopsTheLastAndRefusesWhenEmpty) {
    ListStack<int> stack;
    for (const int value : {1, 2}) stack.Push(value);
    EXPECT_EQ(stack.Pop(), 2);
    // Peek leaves the value in place, so Clear still has the 1 to remove before Pop is refused.
    EXPECT_EQ(stack.Peek(), 1);
    stack.Clear();
    EXPECT_THROW(stack.Pop(), engine::Error);
}

TEST(StringUtils, FormatsTimesAndNumbers) {
    using namespace StringUtils;
    // The argument counts seconds, whatever the name says: 75.257 is 1 minute, 15 seconds and 25
    // hundredths, cut and not rounded.
    EXPECT_EQ(MillisecondsToTime(75.257f, true), "01:15:25");
    // Minutes run on past 59 here: 3725 seconds are 62 minutes and 5 seconds. A negative time is
    // shown as zero.
    EXPECT_EQ(MillisecondsToTime(3725, false), "62:05");
    EXPECT_EQ(MillisecondsToTime(-3, false), "00:00");
    EXPECT_EQ(MillisecondsToHours(3725, true), "01:02:05");
    // Without seconds the rest is cut: 3599 seconds are 59 minutes, not a full hour.
    EXPECT_EQ(MillisecondsToHours(3599, false), "00:59");
    // The sign is kept out of the grouping, so no separator follows the minus.
    EXPECT_EQ(FormatGroupSeparator(-1234567, "."), "-1.234.567");
    EXPECT_EQ(FormatGroupSeparator(-1234, " "), "-1 234");
    EXPECT_EQ(FormatGroupSeparator(999, "."), "999");
    EXPECT_EQ(iOSUtils::YenHack("\xEF\xBF\xA5 5"), " \xC2\xA5 5");
}

TEST(CoreUtils, ShufflesAndLooksUp) {
    test::Stage stage;
    const std::vector<int> ordered{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> items = ordered;
    CoreUtils::Shuffle(items, engine::Random());
    EXPECT_NE(items, ordered);
    // Catches a shuffle that loses or repeats an item, which the inequality above would let
    // through.
    EXPECT_THAT(items, testing::UnorderedElementsAreArray(ordered));

    EXPECT_THAT(CoreUtils::GetFullPath("a.xml"), testing::MatchesRegex("file:///.*/a.xml"));
    CoreUtils::forcedDataPath() = "http://host";
    stage.Frames(1, 1.5);
    // The forced path takes the place of the file root, and the nocache value is the clock in
    // milliseconds: one frame of 1.5 seconds gives 1500.
    EXPECT_EQ(CoreUtils::GetFullPath("a.xml", true), "http://host/a.xml?nocache=1500");
    EXPECT_NE(CoreUtils::GetType("Qel.Racing.OceanBase"), nullptr);
    EXPECT_EQ(CoreUtils::GetType("Qel.Nothing"), nullptr);
}

}  // namespace
