/*
 * Pins down the order in which the engine runs component callbacks, messages, scene loads,
 * destruction, time and tasks. Most tests load a small scene of probes, which write their
 * callbacks to the journal, step the stage by frames and compare the whole sequence as one string.
 * Reactions set with Journal::On run code in the middle of a callback, which is how the tests
 * interfere at a precise moment. A frame lasts 0.02 seconds unless a test gives another length,
 * and several expectations count on that.
 */
#include <gtest/gtest.h>

#include <array>
#include <thread>

#include "engine/scene/probe.h"

namespace test {
namespace {

using namespace engine;

TEST(Life, EveryPhaseGoesByScriptOrderAndThenHierarchy) {
    Stage stage;
    // C stands last in the scene but comes first in each phase, as EarlyProbe has script order -1.
    // A precedes its child B by hierarchy. The enabling starts after the last creation.
    stage.Load("[{name: A, FrameProbe: {}, children: [{name: B, FrameProbe: {}}]}, {name: C, EarlyProbe: {}}]");
    EXPECT_EQ(Journal::Take(), "C.create A.create B.create C.enable A.enable B.enable");
    stage.Frames();
    EXPECT_EQ(Journal::Take(),
              "C.first A.first B.first C.step A.step B.step C.frame A.frame B.frame C.after A.after B.after");

    // As the first root, B now comes before A. With the time scale at 0 the physics step drops out
    // of the frame, while the frame and after-frame callbacks still run.
    stage.Object("B").SetParent(nullptr);
    stage.Object("B").SetSiblingIndex(0);
    Time().SetScale(0);
    stage.Frames();
    EXPECT_EQ(Journal::Take(), "C.frame B.frame A.frame C.after B.after A.after");

    stage.app->Quit();
    EXPECT_EQ(Journal::Take(), "C.pause B.pause A.pause C.quit B.quit A.quit");
}

TEST(Life, ComponentSearchesTellATypeFromItsBasesAndKinAtEveryAsking) {
    Stage stage;
    stage.Load("[{name: A, Probe: {}, FrameProbe: {}, EarlyProbe: {}}, {name: B, EarlyProbe: {}}]");
    const SceneObject& a = stage.Object("A");
    // The second round must give the same answers as the first, when the engine has already been
    // asked about each of these types.
    for (int asking = 0; asking < 2; ++asking) {
        EXPECT_EQ(a.GetComponent<EarlyProbe>().Get(), a.Components()[2].get());
        EXPECT_EQ(a.GetComponent<FrameProbe>().Get(), a.Components()[1].get());
        EXPECT_EQ(a.GetComponents<Probe>().size(), 3u);
        // EarlyProbe derives from FrameProbe in C++, though its Describe names Probe as the base.
        // The search must find it as a FrameProbe all the same: two on A, and three in the scene
        // with B's.
        EXPECT_EQ(a.GetComponents<FrameProbe>().size(), 2u);
        EXPECT_EQ(a.GetComponent<Component>().Get(), a.Components()[0].get());
        EXPECT_TRUE(stage.Object("B").GetComponent<FrameProbe>());
        EXPECT_EQ(FindComponents<EarlyProbe>().size(), 2u);
        EXPECT_EQ(FindComponents<FrameProbe>().size(), 3u);
    }
}

TEST(Life, SearchesWorkDuringCreationAndSkipTheInactive) {
    Stage stage;
    // When A is created, B's callback has not run yet, but searches already find both probes.
    // Hidden is inactive, so scene-wide searches pass over it, while FindChild reaches it through
    // its parent. Since A switches itself off here, it is neither enabled nor disabled.
    Journal::On("A.create", [] {
        EXPECT_EQ(FindComponents<Probe>().size(), 2u);
        EXPECT_EQ(FindWithTag("Goal"), FindObject("/B"));
        EXPECT_FALSE(FindObject("Hidden"));
        EXPECT_TRUE(FindObject("B")->FindChild("Hidden"));
        FindObject("A")->SetActive(false);
    });
    stage.Load(R"(
      - {name: A, Probe: {}}
      - {name: B, tag: Goal, Probe: {}, children: [{name: Hidden, active: false, tag: Goal, Probe: {}}]}
    )");
    EXPECT_EQ(Journal::Take(), "A.create B.create B.enable");
    // B is active already, so nothing happens to it. Hidden gets its creation now, as that was put
    // off until its first activation.
    stage.Object("B").SetActiveWithChildren(true);
    EXPECT_EQ(Journal::Take(), "Hidden.create Hidden.enable");
}

TEST(Life, EnablingWaitsForEveryCreationAndOffThenOnRunsBothWithOneFirstFrame) {
    Stage stage;
    // Asking for enabling inside the creation callback must not bring it forward: A.enable still
    // follows B.create.
    Journal::On("A.create", [] { FindObject("A")->GetComponent<Probe>()->SetEnabled(true); });
    stage.Load("[{name: A, Probe: {}}, {name: B, Probe: {enabled: false}}]");
    stage.Object("A").Send("Ping");
    stage.Frames();
    EXPECT_EQ(Journal::Take(), "A.create B.create A.enable A.ping A.first");

    // The ping in the journal comes from this reaction, while A is being switched off. The one
    // sent afterwards, to the inactive object, is not heard.
    Journal::On("A.disable", [&] { stage.Object("A").Send("Ping"); });
    stage.Object("A").SetActive(false);
    stage.Object("A").Send("Ping");
    stage.Object("A").SetActive(true);
    stage.Get<Probe>("B").SetEnabled(true);
    // A has had its first frame and doesn't get another after being switched on again; B gets its
    // first one now.
    stage.Frames();
    EXPECT_EQ(Journal::Take(), "A.disable A.ping A.enable B.enable B.first");
}

TEST(Life, DestructionWaitsForTheFramesEndAndEmptiesReferences) {
    Stage stage;
    stage.Load("[{name: A, Probe: {}, children: [{name: B, Probe: {}}]}, {name: C, Probe: {}}]");
    stage.Frames();
    const Ref<Probe> child = stage.Get<Probe>("B");
    Journal::Take();
    // B still hears a message while its parent is being disabled, since its own turn comes after.
    Journal::On("A.disable", [&] { child->Owner().Send("Ping"); });

    Destroy(stage.Object("A"));
    // At 0.02 seconds a frame, 0.1 seconds take five frames: C outlives the four below and goes in
    // the fifth.
    Destroy(stage.Get<Probe>("C"), 0.1f);
    EXPECT_TRUE(child);
    stage.Frames(4);
    EXPECT_EQ(Journal::Take(), "A.disable B.ping B.disable A.destroy B.destroy");
    // The reference is empty now, and using it throws instead of reaching into freed memory.
    EXPECT_THROW(child->Note("late"), Error);
    stage.Frames();
    EXPECT_EQ(Journal::Take(), "C.disable C.destroy");
}

/// Its token lives exactly as long as its memory.
class Holder : public Component {
public:
    static void Describe(TypeBuilder<Holder>&) {}

    std::shared_ptr<int> token = std::make_shared<int>();
};
ENGINE_TYPE(Holder);

TEST(Life, TheMemoryOfWhatIsDestroyedComesBackAtTheFramesEndOrWhenFreed) {
    Stage stage;
    for (const bool frame : {true, false}) {
        Holder& holder = stage.Add<Holder>();
        // A weak pointer doesn't keep the token alive, so it expires at the moment the component's
        // memory is released. Between destruction and that moment the holder can still be read, as
        // the next lines do.
        const std::weak_ptr<int> token = holder.token;
        DestroyNow(Ref<Object>(holder.Owner()));
        EXPECT_TRUE(holder.IsDestroyed());
        EXPECT_FALSE(token.expired());
        frame ? stage.Frames() : FreeDestroyed();
        EXPECT_TRUE(token.expired()) << (frame ? "after a frame" : "when freed");
    }
}

TEST(Life, CallbacksMayDestroyWhatIsRunningOrThrow) {
    Stage stage;
    stage.Load("[{name: A, FrameProbe: {}, children: [{name: B, FrameProbe: {}}]}, {name: C, FrameProbe: {}}]");
    stage.Frames();
    // Each destruction sets off the other: A's frame destroys B, and B's disabling destroys its
    // parent A while B is still half way through. Each of the two must still be disabled and
    // destroyed exactly once, and B gets no frame.
    Journal::On("A.frame", [&] { DestroyNow(stage.Object("B")); });
    Journal::On("B.disable", [&] { DestroyNow(stage.Object("A")); });
    // Using an empty reference throws. The error is logged under C's path and type, and C goes on
    // to its after-frame callback.
    Journal::On("C.frame", [] { Ref<Probe>()->Note("never"); });
    Journal::Take();
    stage.Frames();
    EXPECT_EQ(Journal::Take(), "A.step B.step C.step A.frame B.disable A.disable A.destroy B.destroy C.frame C.after");
    EXPECT_TRUE(stage.log.TakeError("Test/C:FrameProbe: used an empty reference to test::Probe"));
}

TEST(Life, ReparentingKeepsTheWorldPoseAndAnAncestorsMoveShows) {
    Stage stage;
    stage.Load("[{name: A, position: [1, 0, 0], rotation: [0, 90, 0], scale: 2}, {name: B, position: [3, 0, 0]}]");
    SceneObject &a = stage.Object("A"), &b = stage.Object("B");
    // B lies 2 along x from A. Undoing A's turn of 90 degrees makes that 2 along z, and undoing
    // its scale of 2 makes it 1, hence (0, 0, 1). The local angle of -90 reads as 270.
    b.SetParent(a);
    EXPECT_LT(glm::distance(b.Position(), Vec3(3, 0, 0)), 1e-5f);
    EXPECT_LT(glm::distance(b.LocalPosition(), Vec3(0, 0, 1)), 1e-5f);
    EXPECT_NEAR(b.LocalEuler().y, 270, 1e-3f);
    EXPECT_EQ(b.WorldScale(), Vec3(1));
    // A is B's parent by now, so this would close a circle.
    EXPECT_THROW(a.SetParent(b), Error);

    b.ClearPoseChanged();
    EXPECT_FALSE(b.PoseChanged());
    a.SetPosition({});
    EXPECT_TRUE(b.PoseChanged());
}

TEST(Messages, ReachDisabledComponentsAndSurviveChangesOnTheWay) {
    Stage stage;
    stage.Load(R"(
      - name: A
        Probe: {enabled: false}
        children: [{name: B, Probe: {}}, {name: C, Probe: {}}, {name: D, Probe: {}}]
    )");
    // The broadcast is under way when B moves below D and C goes inactive. B must not be pinged a
    // second time through D, and C must not be pinged at all.
    Journal::On("B.ping", [&] {
        stage.Object("B").SetParent(stage.Object("D"));
        stage.Object("C").SetActive(false);
    });
    Journal::Take();
    SceneObject& root = stage.Object("A");
    // Ping takes no argument, so the given one is dropped. The number 1 converts to Mood::Wild for
    // SetMood and to a float for Slowly.
    root.Broadcast("Ping", "dropped");
    root.Send("SetMood", 1);
    root.Send("Slowly", 1);
    EXPECT_EQ(Journal::Take(), "A.ping B.ping C.disable D.ping A.Wild A.begin");

    root.Send("SetMood", "wild");
    EXPECT_TRUE(stage.log.TakeError("SetMood can't take wild"));
    EXPECT_FALSE(root.Send("", {}, Receiver::Required));
    EXPECT_FALSE(root.Send("Unheard", {}, Receiver::Required));
    EXPECT_TRUE(stage.log.TakeError("Unheard has no receiver"));
#ifdef QUORVEL_CHECKED
    EXPECT_TRUE(stage.log.TakeError("Test/A: no type hears the message 'Unheard'"));
#endif
}

/// However the code comes by a name, the checked builds see it where it is sent, once.
TEST(Messages, ANameThatNoTypeHearsIsLoggedTheFirstTimeItIsSent) {
#ifndef QUORVEL_CHECKED
    GTEST_SKIP() << "only the debug and sanitized builds check what they send";
#endif
    Stage stage;
    stage.Load("[{name: A, Probe: {}, children: [{name: B, Probe: {}}]}]");
    SceneObject &a = stage.Object("A"), &b = stage.Object("B");
    constexpr Name kConstant = "Pnig";
    const auto tell = [&](Name message) { a.Broadcast(message); };
    const std::array<Name, 1> table{"Pinng"};
    // An excused name can be sent without a handler and without an entry in the log.
    ExcuseUnheard({"AnnouncedForLater"});

    a.Send(kConstant);
    tell("SetMod");
    b.SendUpwards(table[0]);
    // Put together at run time, this makes Ping, which probes handle, so nothing may be logged.
    b.Send(Name(std::string("Pi") + "ng"));
    a.Send("AnnouncedForLater");
    // The second sending of the same unheard name must stay silent; the check further down finds
    // no error left over.
    a.Send(kConstant);
    b.Broadcast("Ping");
    EXPECT_TRUE(stage.log.TakeError("Test/A: no type hears the message 'Pnig'"));
    EXPECT_TRUE(stage.log.TakeError("Test/A: no type hears the message 'SetMod'"));
    EXPECT_TRUE(stage.log.TakeError("Test/A/B: no type hears the message 'Pinng'"));
    EXPECT_FALSE(stage.log.TakeError("no type hears")) << "each name is checked once, and a heard one never";

    stage.Restart();
    stage.Load("[{name: C, Probe: {}}]");
    stage.Object("C").Send(kConstant);
    EXPECT_TRUE(stage.log.TakeError("no type hears the message 'Pnig'")) << "a new application checks anew";
}

/// The slots that references read have no lock, so the checked builds stop at an object made on another thread.
TEST(Life, AnObjectMadeOffTheMainThreadStopsACheckedBuild) {
#ifndef QUORVEL_CHECKED
    GTEST_SKIP() << "only the debug and sanitized builds check the thread";
#endif
    struct Loose : Object {
        std::string Path() const override { return "loose"; }
    };
    EXPECT_DEATH(
        {
            Loose here;
            std::thread([] { Loose there; }).join();
        },
        "off the main thread");
}

TEST(Scenes, LoadAndUnloadInOrderOnALaterFrameAtAnyTimeScale) {
    Stage stage;
    stage.Write("scenes/One.yaml", "[{name: A, Probe: {}}, {name: Kept, Probe: {}}]");
    stage.Write("scenes/Two.yaml", "[{name: B, Probe: {}}]");
    Time().SetScale(0);
    // Kept survives the single load of Two, so A alone is destroyed. Both loads finish before the
    // first-frame callbacks, which is why A never gets one.
    Journal::On("Kept.create", [] { KeepAcrossScenes(*FindObject("Kept")); });
    const SceneOperation first = Scenes().Load("One");
    first.WhenDone([] { Journal::Write("loaded"); });
    Scenes().Load(Scenes().BuildIndexOf("Two"), LoadMode::Single);
    const SceneOperation missing = Scenes().Load("Three");
    EXPECT_FALSE(first.IsDone());

    stage.Frames();
    EXPECT_EQ(
        Journal::Take(),
        "A.create Kept.create A.enable Kept.enable loaded A.disable A.destroy B.create B.enable Kept.first B.first");
    // A load that fails counts as done too, so code that waits for it isn't held up.
    EXPECT_TRUE(missing.IsDone());
    EXPECT_TRUE(stage.log.TakeError("no scene 'Three'"));
}

TEST(Time, AStepOfZeroNeverLoopsAndAPauseIsNoPlayTime) {
    Stage stage;
    Time().SetPhysicsStep(0);
    stage.Frames(5);
    stage.app->SetPaused(true);
    // A minute passes while paused. Play time counts the six other frames, 6 x 0.02 = 0.12, and
    // real time adds the 60 seconds.
    stage.Frames(1, 60);
    stage.app->SetPaused(false);
    stage.Frames();
    EXPECT_NEAR(Time().Now(), 0.12f, 1e-5f);
    EXPECT_NEAR(Time().RealNow(), 60.12, 1e-5);
}

TEST(Dates, CountTicksFromYearOne) {
    const DateTime moment = DateTime::FromUnixSeconds(1'709'210'096);
    EXPECT_EQ(moment, DateTime::FromCalendar(2024, 2, 29, 12, 34, 56));
    EXPECT_EQ(DateTime::FromUnixSeconds(0).ticks, 621'355'968'000'000'000);
    // 29 February is day 31 + 29 = 60 of the year. Weekdays count from Sunday as 0, so this
    // Thursday is 4.
    EXPECT_EQ(std::tuple(moment.Year(), moment.Month(), moment.Day(), moment.DayOfYear(), moment.DayOfWeek()),
              std::tuple(2024, 2, 29, 60, 4));
    // A number of seconds far out of range ends in the last year, 9999, instead of overflowing.
    EXPECT_EQ(DateTime::FromUnixSeconds(1e300).Year(), 9999);
}

Task Nested(Probe* probe) {
    co_await probe->Slowly(0.1f);
    co_await EndOfFrame();
    probe->Note("drawn");
    // Throwing ends the task with an entry in the log, and a task that waits for it continues
    // nonetheless.
    Fail("broken");
}

Task After(Probe* probe, TaskHandle other) {
    co_await other;
    probe->Note("followed");
    // This stops the running task as well, but not in the middle: it goes on to its next co_await
    // and never returns from there.
    probe->StopAllTasks();
    probe->Note("stopping");
    co_await NextFrame();
    probe->Note("never");
}

TEST(Tasks, WaitNestFollowAndStop) {
    Stage stage;
    Probe& probe = stage.Add<Probe>("A");
    Probe& other = stage.Add<Probe>("B");
    stage.Frames();
    Journal::Take();
    const TaskHandle task = probe.StartTask(Nested(&probe));
    probe.StartTask(After(&probe, task));
    other.StartTask(other.Slowly(10));
    // The awaited Slowly belongs to the task that awaits it and isn't counted separately.
    EXPECT_EQ(probe.RunningTaskCount(), 2);
    probe.SetEnabled(false);
    // Tasks go on in a disabled component. After four frames, at 0.08 seconds, the wait of 0.1
    // isn't over; it ends within the next four.
    stage.Frames(4);
    EXPECT_EQ(Journal::Take(), "A.begin B.begin A.disable");
    stage.Frames(4);
    EXPECT_EQ(Journal::Take(), "A.end A.drawn A.followed A.stopping");
    EXPECT_TRUE(stage.log.TakeError("A:Probe: broken"));
    EXPECT_FALSE(task.IsRunning());
    EXPECT_EQ(std::pair(probe.RunningTaskCount(), other.RunningTaskCount()), std::pair(0, 1));
}

TEST(Tasks, DieWithDeactivationWhileDelayedCallsGoOn) {
    Stage stage;
    Probe& probe = stage.Add<Probe>("A");
    probe.StartTask(probe.Slowly(0));
    probe.CallRepeating("Ping", 0.1f, 0.2f);
    // Deactivating the object kills the Slowly task, so A.end never appears. The repeated call
    // lives on and falls due at 0.1 and 0.3 seconds, hence two pings.
    probe.Owner().SetActive(false);
    Journal::Take();
    stage.Seconds(0.3);
    EXPECT_EQ(Journal::Take(), "A.ping A.ping");
    probe.CancelCalls("Ping");
    stage.Seconds(1);
    EXPECT_EQ(Journal::Take(), "");
}

}  // namespace
}  // namespace test
