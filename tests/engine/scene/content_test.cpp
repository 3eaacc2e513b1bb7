/*
 * Loads YAML content into a stage and checks the objects, calls and error messages that come of
 * it. The fixture writes a lamp template and a file of tallies before each of its tests; most of
 * them load a scene that draws on these, then read fields or invoke an event and compare the
 * journal. Taking the journal empties it, so a test takes it once to drop earlier lines and again
 * for its result. The last test checks files without loading a scene.
 */
#include <gmock/gmock.h>

#include "engine/assets/content_check.h"
#include "engine/scene/probe.h"

namespace test {
namespace {

using namespace engine;
using testing::HasSubstr;

// The defaults under params stand in for whatever a use of the template leaves out. A null extra
// adds no call, so a plain lamp's onNumber pings its Bulb and does nothing more.
constexpr std::string_view kLamp = R"(
params: {word: plain, extra: null}
name: Lamp
Probe:
  text: a $(word) lamp
  friends: [Bulb]
  tally: $tallies/ring
  onNumber: [{target: Bulb, call: Ping}, $(extra)]
children:
  - {name: Bulb, Probe: {number: 1, mood: Wild}}
)";
// The two entries point at each other, and ring's pattern is the lamp whose tally is ring again,
// so references run in circles within a file and between files.
constexpr std::string_view kTallies = R"(
ring: {Tally: {next: $tallies/other, pattern: $templates/lamp}}
other: {Tally: {count: 40, next: $tallies/ring}}
)";

struct Content : testing::Test {
    Content() {
        stage.Write("templates/lamp.yaml", kLamp);
        stage.Write("assets/tallies.yaml", kTallies);
    }

    Stage stage;
};

TEST_F(Content, OverridesAndParametersLieOverATemplate) {
    // Probe changes the template's component while +Probe adds a second one, hence number 2 and
    // two components. The child entry finds Bulb by name: its number goes from 1 to 3, its mood
    // stays Wild, and Tall's layer reaches it.
    stage.Load(R"(
      - name: Tall
        from: lamp
        with: {word: tall, extra: {target: ~Other/Bulb, set: active, with: false}}
        layer: UI
        components: [{Probe: {number: 2}}, +Probe]
        children: [{name: Bulb, Probe: {number: 3}}]
      - {name: Other, from: lamp}
    )");
    const Probe& tall = stage.Get<Probe>("Tall");
    EXPECT_EQ(std::tuple(tall.text, tall.number, tall.Owner().Components().size()), std::tuple("a tall lamp", 2, 2u));
    const Probe& bulb = *tall.friends.at(0);
    EXPECT_EQ(std::tuple(bulb.number, bulb.mood, bulb.Owner().Layer()),
              std::tuple(3, Probe::Mood::Wild, LayerNamed("UI")));
    EXPECT_EQ(tall.tally->next->next, stage.Get<Probe>("Other").tally);

    Journal::Take();
    // The journal leaves out paths: the ping is from Tall's Bulb, the disable from the one under
    // Other.
    tall.onNumber.Invoke(0);
    EXPECT_EQ(Journal::Take(), "Bulb.ping Bulb.disable");
    EXPECT_FALSE(stage.Object("Other/Bulb").IsActive());
}

TEST_F(Content, ACloneRemapsItsOwnTreeAndSharesAssets) {
    SceneObject& pattern = *stage.Asset<Tally>("tallies/ring").pattern;
    pattern.FindChild("Bulb")->GetComponent<Probe>()->number = 9;
    EXPECT_FALSE(FindComponent<Probe>());

    const Ref<Probe> copy = Clone(*pattern.GetComponent<Probe>());
    // Renaming one Bulb lets the journal tell the trees apart: each event must ping the Bulb of
    // its own clone, not the one it was copied from.
    const Ref<Probe> second = Clone(*copy, copy->Owner());
    second->friends.at(0)->Owner().SetName("Second");
    EXPECT_EQ(second->friends.at(0)->number, 9);
    EXPECT_EQ(second->tally, pattern.GetComponent<Probe>()->tally);
    Journal::Take();
    second->onNumber.Invoke(0);
    copy->onNumber.Invoke(0);
    EXPECT_EQ(Journal::Take(), "Second.ping Bulb.ping");
}

TEST_F(Content, WiredCallsChooseOverloadsByTheirArguments) {
    // Invoke passes 5, which is the argument unless "with" replaces it. Add(long) picks the
    // overload that multiplies by 1000, so 2 becomes 2000.
    const std::pair<const char*, int> cases[] = {
        {"call: Add", 5},
        {"call: Add, with: 2", 2},
        {"call: Add(long), with: 2", 2000},
        {"call: Add, with: $tallies/other", 40},
        {"call: Add, with: {Tally: {count: 3}}", 3},
        {"set: count", 5},
    };
    for (const auto& [wiring, expected] : cases) {
        // Doubled braces are fmt's escape. The first case becomes [{Probe: {onNumber: {target:
        // $tallies/ring, call: Add}}}].
        const auto scene = stage.Load(fmt::format("[{{Probe: {{onNumber: {{target: $tallies/ring, {}}}}}}}]", wiring));
        Tally& tally = stage.Asset<Tally>("tallies/ring");
        tally.count = 0;
        scene->Roots()[0]->GetComponent<Probe>()->onNumber.Invoke(5);
        EXPECT_EQ(tally.count, expected) << wiring;
    }
}

TEST_F(Content, ListenersEndWithTheirOwnerAndAnErrorStopsOnlyItsOwn) {
    Event<int> event;
    Probe& owner = stage.Add<Probe>();
    int sum = 0;
    // This one throws at both calls, yet the listener after it still gets the 1. The 10 is not
    // added, because that listener's owner is gone by then.
    event.AddListener([](int) { Fail("deaf"); });
    event.AddListener(owner, [&](int value) { sum += value; });
    event.Invoke(1);
    DestroyNow(owner);
    event.Invoke(10);
    EXPECT_EQ(sum, 1);
    EXPECT_TRUE(stage.log.TakeError("deaf"));
}

TEST_F(Content, AFaultNamesItsFileAndLineAndLeavesNothing) {
    stage.Write("templates/loop.yaml", "from: loop");
    const std::pair<const char*, const char*> cases[] = {
        {"Prob: {}", "Test.yaml:3: there is no component type 'Prob'"},
        {"Probe: {numbr: 1}", "Test.yaml:3: Probe has no field 'numbr'"},
        {"Probe: {number: 1.5}", "Test.yaml:3: '1.5' is no whole number"},
        {"Probe: {mood: Sad}", "Test.yaml:3: 'Sad' is none of Calm, Wild"},
        {"Probe: {friends: [~Nobody]}", "Test.yaml:3: there is no object '~Nobody'"},
        {"Probe: {tally: $tallies/none}", "Test.yaml:3: assets/tallies.yaml defines no 'none'"},
        {"Probe: {tally: $templates/lamp}", "has no Tally"},
        {"Probe: {tally: $../secret.txt}", "there is no file '../secret.txt'"},
        {"Probe: {onNumber: {call: Pong}}", "Test.yaml:3: Test/B has no 'Pong' to call"},
        {"Probe: {onNumber: {call: Ping, with: 1}}", "suit none of Ping()"},
        {"Probe: {onNumber: {call: Slowly, with: soon}}", "'soon' is no number"},
        {"Probe: {onNumber: {send: Pong}}", "no type handles 'Pong'"},
        {"from: lantern", "Test.yaml:3: there is no file 'templates/lantern.yaml'"},
        {"from: loop", "templates/loop.yaml:1: the template is built from itself"},
        {"colour: red", "Test.yaml:3: an object has no 'colour'"},
        {"children: &self [*self]", "nested too deeply"},
        {"children: [", "Test.yaml:"},
    };
    for (const auto& [line, message] : cases) {
        // The case lands on the third line, below a valid object A, which must not survive the
        // failure or run a callback.
        EXPECT_THAT([&] { stage.Load(fmt::format("- {{name: A, Probe: {{}}}}\n- name: B\n  {}", line)); },
                    testing::ThrowsMessage<ContentError>(HasSubstr(message)));
    }
    EXPECT_TRUE(FindComponents<Probe>(Inactive::Include).empty());
    EXPECT_EQ(Journal::Take(), "");
}

TEST(ContentCheck, ReportsEveryFaultyFileAndRunsNothing) {
    Stage stage([](ApplicationSettings& settings) { settings.contentDirs.resize(1); });
    stage.Write("scenes/Good.yaml", "[{Probe: {}}, {Probe: {}}]");
    stage.Write("scenes/Bad.yaml", "[{Probe: {tally: $tallies/bad}}]");
    stage.Write("assets/tallies.yaml", "bad: {Tally: {count: many}}");
    stage.Write("sets/default.yaml", "start: [Absent]");
    const ContentReport report = CheckContent();
    EXPECT_THAT(report.errors,
                testing::ElementsAre(HasSubstr("assets/tallies.yaml:1"), HasSubstr("sets/default.yaml:1")));
    // Two placements come from Good and one from Bad, which is counted although the asset it
    // refers to is faulty. That fault is reported once, at the asset's own file.
    EXPECT_EQ(report.placementsByType.at("test::Probe"), 3);
    EXPECT_EQ(Journal::Take(), "");
}

}  // namespace
}  // namespace test
