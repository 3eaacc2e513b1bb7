/*
 * Tests how shared objects come into being and end, and how work reaches the main thread or waits
 * there. The first types declare by attribute where a single instance may be found or made, and
 * the singleton tests create, duplicate, unload and destroy them. The later tests cover resources
 * with a default path, a queue filled from another thread, coroutine handles and a waiter that can
 * end in several ways. A restart of the stage clears what one game run remembers.
 */
#include <gmock/gmock.h>

#include <thread>

#include "engine/platform/date_time.h"
#include "framework/startup/default_resource.h"
#include "framework/startup/task_hosts.h"
#include "support/stage.h"

namespace {

using Way = SingletonAttribute::Type;

struct TownHall : BaseGameobjectSingleton<TownHall> {
    static SingletonAttribute Singleton() { return {{Way::ExistsInScene, Way::CreateOnNewGameObject}}; }
    // Counts only if the instance is already reachable through Instance() at this moment, so a
    // count of 1 proves both the order and that it ran once.
    void Initialise() override { initialisations += Instance().Get() == this; }
    int initialisations = 0;
};

// The opposite of the hall in its settings: it goes with its scene, is initialised on awake, and
// as a surplus copy loses just its component.
struct MarketStall : BaseGameobjectSingleton<MarketStall> {
    static SingletonAttribute Singleton() {
        return {.SingletonTypePriority = {Way::ExistsInScene, Way::LoadedFromResources},
                .DestroyOnLoad = true,
                .InitialiseOnAwake = true,
                .DestroyComponentOnly = true,
                .ResourcesLoadPath = "Stall"};
    }
};

// Has no Singleton() on purpose, for the log check below.
struct Squatter : BaseGameobjectSingleton<Squatter> {};

struct Bylaws : DefaultResource<Bylaws> {
    // The lookup path starts after the Resources folder and ends in the type's name, which gives
    // "Town/Bylaws".
    static constexpr DefaultResourceAttribute kDefaultResource{"Assets/Resources/Town"};
};

ENGINE_TYPE(TownHall);
ENGINE_TYPE(MarketStall);
ENGINE_TYPE(Squatter);
ENGINE_TYPE(Bylaws);

TEST(Singleton, ALastingOneIsMadeOnceAndNeverAgain) {
    test::Stage stage;
    const auto hall = TownHall::Instance();
    EXPECT_EQ(hall->Owner().Name(), "Town Hall");
    // The surplus hall goes together with its whole object, although that object asks to be kept.
    stage.Load("- {name: Second, TownHall: {}, DontDestroyGameObject: {}}");
    stage.Frames();
    EXPECT_FALSE(engine::FindObject("Second"));
    EXPECT_EQ(TownHall::Instance(), hall);
    EXPECT_EQ(hall->initialisations, 1);

    // Once destroyed, the instance is not made again for the rest of the run; asking for it gives
    // nothing and logs why. The restart lifts this.
    engine::DestroyNow(hall);
    EXPECT_FALSE(TownHall::Instance());
    EXPECT_EQ(stage.log.Count("TownHall is disposed"), 1);
    stage.Restart();
    EXPECT_TRUE(TownHall::Instance());
}

TEST(Singleton, OnlyOneThatIsBoundToItsSceneGoesWithIt) {
    test::Stage stage;
    const auto scene = stage.Load(R"(
      - {name: Hall, TownHall: {}}
      - {name: Stall, MarketStall: {}}
      - {name: Kept, MarketStall: {}, DontDestroyGameObject: {}}
    )");
    // Nothing has asked for an instance yet. The stall is ready because it initialises on awake,
    // and the hall still waits for its first use.
    EXPECT_TRUE(MarketStall::IsInitialised());
    EXPECT_FALSE(TownHall::IsInitialised());
    stage.Frames();
    engine::Scenes().Unload(scene);
    stage.Frames();
    EXPECT_EQ(TownHall::Instance()->Owner().Name(), "Hall");
    // One component left means that the second stall was removed and its object stayed.
    EXPECT_EQ(stage.Object("Kept").Components().size(), 1u);

    EXPECT_FALSE(MarketStall::Instance());
    EXPECT_TRUE(stage.log.TakeError("from folder Resources/Stall"));
    // The failed lookup above is not remembered: as soon as the resource exists, the next call
    // makes the stall from it.
    stage.Write("templates/stall.yaml", "{name: Spare, MarketStall: {}}");
    engine::Assets().SetResource("Stall", "templates/stall");
    EXPECT_EQ(MarketStall::Instance()->Owner().Name(), "Spare");

    EXPECT_TRUE(Squatter::Instance());
    EXPECT_EQ(stage.log.Count("Cannot find Singleton attribute on Squatter"), 1);
}

TEST(DefaultResource, ComesFromItsFolderOrFromWhatIsLoaded) {
    test::Stage stage;
    stage.Write("assets/town.yaml", "laws: {Bylaws: {}}");
    EXPECT_THAT(Bylaws::Instance, testing::ThrowsMessage<engine::Error>(
                                      testing::Eq("Couldn't load asset of type Bylaws at path 'Town/Bylaws'")));
    engine::Assets().SetResource("Town/Bylaws", "town/laws");
    EXPECT_EQ(Bylaws::Instance()->Name(), "laws");

    stage.Restart();
    // The restart dropped the registered path, so the instance can now only be found among the
    // loaded assets.
    const Bylaws& loaded = stage.Asset<Bylaws>("town/laws");
    EXPECT_EQ(Bylaws::Instance().Get(), &loaded);
}

TEST(MainThreadHelper, RunsActionsFromOtherThreadsInOrderOnTheMainThread) {
    test::Stage stage;
    std::vector<std::pair<int, std::thread::id>> ran;
    std::jthread([&] {
        for (int i : {1, 2}) MainThreadHelper::Enqueue([&, i] { ran.emplace_back(i, std::this_thread::get_id()); });
        // An empty function may be queued as well and has to be passed over.
        MainThreadHelper::Enqueue(std::function<void()>());
    }).join();
    // The actions were queued before there was a helper to run them. They must survive until it
    // exists, and then wait for a frame.
    MainThreadHelper::Create();
    EXPECT_TRUE(ran.empty());
    stage.Frames();
    const auto here = std::this_thread::get_id();
    EXPECT_THAT(ran, testing::ElementsAre(std::pair(1, here), std::pair(2, here)));
}

TEST(RunHandle, EndsOrStops) {
    test::Stage stage;
    std::string notes;
    const auto nap = []() -> engine::Task { co_await engine::Seconds(1); };
    const auto note = [&](const char* word) { return [&notes, word] { notes += word; }; };
    ::Run::Coroutine(nap(), note("ended "), note("never "));
    ::Run::Coroutine(nap(), note("never "), note("stopped "))->Stop();
    stage.Seconds(2);
    // Stop() runs its callback at once, while the other routine needs its full second, so
    // "stopped" comes first although it was started last.
    EXPECT_EQ(notes, "stopped ended ");
}

TEST(WaitForCondition, EveryEndingLeavesItReadyForTheNextWait) {
    test::Stage stage;
    engine::Time().SetScale(0);
    auto& waiter = stage.Add<WaitForCondition>();
    std::string notes;
    waiter.StartWaiting.AddListener([&] { notes += "("; });
    waiter.ConditionMet.AddListener([&] { notes += "met"; });
    waiter.TimedOut.AddListener([&] { notes += "late)"; });
    waiter.Canceled.AddListener([&] { notes += "off)"; });
    bool ready = false;
    // The condition reads `ready` by reference, so the test can change it during a wait. The last
    // function adds the closing bracket when the condition is met.
    WaitData data{engine::TimeSpan::kTicksPerSecond, [&] { return ready; }, [&] { notes += ")"; }};

    waiter.Cancel();
    waiter.Wait(data);
    // A second Wait during a running one is ignored, so it adds no bracket.
    waiter.Wait(data);
    stage.Seconds(1.1);
    waiter.Wait(data);
    waiter.Cancel();
    waiter.Wait(data);
    // Switching the object off ends the wait without any event, which leaves the one bracket that
    // is never closed.
    waiter.Owner().SetActive(false);
    waiter.Owner().SetActive(true);
    waiter.Wait(data);
    ready = true;
    // A single frame of five seconds passes the one second timeout, yet the condition is true and
    // wins.
    stage.Frames(1, 5);
    waiter.Wait(data);
    ready = false;
    data.Timeout = 0;
    // With no time allowed the wait is over within the call, and so is one without a condition.
    waiter.Wait(data);
    waiter.Wait({});
    EXPECT_EQ(notes, "(late)(off)((met)(met)(late)(late)");
}

}  // namespace
