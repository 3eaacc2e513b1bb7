/*
 * Loads small YAML clips and a state machine onto a staged lamp, advances time by set amounts, and
 * compares the resulting pose, fields and event text with values worked out by hand. Clip events
 * and state changes both append to one string on the lamp, so a single comparison checks which
 * callbacks ran and in what order. Reading that string also clears it, so every expected text
 * covers only what happened since the previous read.
 */
#include <gmock/gmock.h>

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/animation/key_curve.h"
#include "support/stage.h"

namespace engine {
namespace {

struct Lantern : Component {
    static void Describe(TypeBuilder<Lantern>& type) {
        // Tracks reach tint by its registered name, as in Lantern.tint.a, and clip events reach
        // OnCue the same way. cues is not registered, so it is plain test state.
        type.Field("tint", &Lantern::tint)
            .Field("easing", &Lantern::easing)
            .Method("OnCue", [](Lantern& self, int cue) { self.cues += std::to_string(cue); });
    }

    Color tint;
    KeyCurve easing;
    std::string cues;
};

struct Doorman : StateBehaviour {
    void OnStateEnter(Animator& animator, const StateInfo& state) override { Write(animator, "+", state); }
    void OnStateExit(Animator& animator, const StateInfo& state) override { Write(animator, "-", state); }
    static void Write(Animator& animator, const char* sign, const StateInfo& state) {
        // The Lantern pointer is used unchecked, so this behaviour needs a Lantern on the
        // Animator's own object. Place puts one there.
        animator.GetComponent<Lantern>()->cues += sign + state.name.String();
    }
};

ENGINE_TYPE(Lantern);
ENGINE_TYPE(Doorman);

class AnimationTest : public testing::Test {
protected:
    AnimationTest() {
        // Rise lists its later event first, so the expected "12" proves firing by time, not by
        // listing. Door's Push needs both conditions, and Keys starts at 1, one short of passing.
        stage.Write("assets/moves.yaml", R"(
Rise:
  Clip:
    tracks:
      - {property: position.y, keys: [[0, 0], [1, 10]]}
      - {property: Lantern.tint.a, ease: InQuad, keys: [[0, 0], [1, 1]]}
      - {path: Flame, property: active, keys: [[0, false], [0.6, true]]}
    events: [{time: 1, send: OnCue, with: 2}, {time: 0, send: OnCue, with: 1}]
Swell:
  Clip: {wrap: Hold, tracks: [{property: scale, keys: [[0, 1], [1, [3, 3, 5]]]}]}
Door:
  StateMachine:
    any: {Reset: Shut}
    parameters: {Keys: 1}
    states:
      Shut:
        behaviours: [{Doorman: {}}]
        on: [{to: Open, trigger: Push, when: [not Barred, Keys > 1]}]
      Open:
        behaviours: [{Doorman: {}}]
        clip: $moves/Swell
        speed: 2
        on: [{to: Ajar, after: clip}]
      Ajar:
        on: {Push: Open}
)");
        stage.Frames();
    }

    // The component text is spliced into the lamp's flow mapping, so it must be valid there. The
    // child must be called Flame because Rise addresses it by that path.
    SceneObject& Place(const std::string& component) {
        stage.Load("- {name: Lamp, Lantern: {easing: [[0, 0], [2, 4]]}, children: [{name: Flame}], " + component + "}");
        return stage.Object("Lamp");
    }
    std::string TakeCues() { return std::exchange(stage.Get<Lantern>("Lamp").cues, {}); }

    test::Stage stage;
};

TEST_F(AnimationTest, AClipMovesPosesFieldsAndFlagsThenGivesWayToTheQueue) {
    SceneObject& lamp = Place("position: [4, 0, 0], ClipPlayer: {clips: [$moves/Rise, $moves/Swell]}");
    ClipPlayer& player = *lamp.GetComponent<ClipPlayer>();
    player.PlayQueued("Swell");
    stage.Seconds(0.5);
    // Halfway through Rise, y is 5 while x keeps its loaded 4. InQuad gives 0.5 squared, 0.25, and
    // Flame stays off until 0.6.
    EXPECT_LT(glm::distance(lamp.LocalPosition(), Vec3(4, 5, 0)), 1e-3f);
    EXPECT_NEAR(lamp.GetComponent<Lantern>()->tint.a, 0.25f, 1e-3f);
    EXPECT_FALSE(lamp.Child(0).IsActive());
    EXPECT_NEAR(player.State().NormalizedTime(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(lamp.GetComponent<Lantern>()->easing.Evaluate(0.5f), 1);

    // Three seconds have now passed: one of Rise, then two of the one-second Swell. Hold keeps
    // Swell playing at its last key while normalized time runs on to 2.
    stage.Seconds(2.5);
    EXPECT_EQ(TakeCues(), "12");
    EXPECT_TRUE(lamp.Child(0).IsActive());
    EXPECT_EQ(lamp.LocalScale(), Vec3(3, 3, 5));
    EXPECT_TRUE(player.IsPlaying("Swell"));
    EXPECT_NEAR(player.State("Swell").NormalizedTime(), 2, 1e-3f);
    EXPECT_THROW(player.Play("Fall"), Error);
}

TEST_F(AnimationTest, APlayerSamplesStopsLoopsAndRestartsWithItsObject) {
    SceneObject& lamp = Place("ClipPlayer: {clip: $moves/Rise, realTime: true}");
    ClipPlayer& player = *lamp.GetComponent<ClipPlayer>();
    // Sample applies the pose at once without firing events, and Stop leaves that pose in place.
    player.State().SetNormalizedTime(1);
    player.Sample();
    player.Stop();
    stage.Frames();
    EXPECT_EQ(lamp.LocalPosition().y, 10);
    EXPECT_EQ(TakeCues(), "");

    lamp.SetActive(false);
    lamp.SetActive(true);
    stage.Seconds(1);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(TakeCues(), "12");

    player.State().wrap = WrapMode::Loop;
    player.Play();
    // One 2.25-second step crosses two loop ends: 1 at the start, then 2 and 1 at each wrap,
    // giving "12121". The remaining quarter puts y at 2.5.
    stage.Frames(1, 2.25);
    EXPECT_EQ(TakeCues(), "12121");
    EXPECT_NEAR(lamp.LocalPosition().y, 2.5f, 1e-3f);
}

TEST_F(AnimationTest, AClipPlayedOnlyIfShownLeavesAHiddenObjectStill) {
    SceneObject& lamp = Place("ClipPlayer: {clip: $moves/Rise, playOnEnable: false}");
    ClipPlayer& player = *lamp.GetComponent<ClipPlayer>();
    lamp.SetActive(false);
    player.PlayIfShown();
    // playOnEnable is off, so showing the lamp starts nothing, and the earlier hidden request is
    // not remembered.
    lamp.SetActive(true);
    stage.Seconds(0.5);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(lamp.LocalPosition().y, 0);

    player.PlayIfShown();
    stage.Seconds(0.5);
    EXPECT_NEAR(lamp.LocalPosition().y, 5, 1e-3f);
    player.PlayIfShown();
    EXPECT_EQ(player.State().NormalizedTime(), 0) << "it starts again";
}

TEST_F(AnimationTest, ATriggerWaitsForItsConditionsAtAnyTimeScale) {
    Animator& door = *Place("Animator: {machine: $moves/Door}").GetComponent<Animator>();
    Time().SetScale(0);
    door.SetTrigger("Push");
    door.SetBool("Barred", true);
    door.SetInteger("Keys", door.GetInteger("Keys") + 1);
    // Keys is now 2, but Barred still blocks the move. The trigger stays pending across these
    // frames and fires once Barred clears, even with time stopped.
    stage.Frames(3);
    door.SetBool("Barred", false);
    EXPECT_EQ(TakeCues(), "+Shut");
    stage.Frames(3);
    EXPECT_EQ(TakeCues(), "-Shut+Open");
    // Swell lasts one second and Open plays it at speed 2, hence 0.5.
    EXPECT_EQ(door.CurrentState().length, 0.5f);

    Time().SetScale(1);
    stage.Seconds(1);
    // Ajar also answers Push, so a leftover trigger would have sent the door back to Open.
    EXPECT_EQ(door.CurrentState().name, Name("Ajar")) << "the trigger was used up";
    EXPECT_EQ(door.Owner().LocalScale().x, 3);

    door.SetTrigger("Reset");
    door.Play("Open");
    stage.Frames(2);
    // The first -Open comes from the earlier move to Ajar, which has no behaviour to log its own
    // entry. Play then enters Open, and Reset leaves it for Shut from any state.
    EXPECT_EQ(TakeCues(), "-Open+Open-Open+Shut");
    door.SetTrigger("Pull");
    EXPECT_TRUE(stage.log.TakeError("no parameter 'Pull'"));
}

TEST_F(AnimationTest, FaultyContentNamesItsPlace) {
    const std::pair<const char*, const char*> cases[] = {
        {"StateMachine: {states: {A: {on: [{to: B}]}}}", "no state 'B'"},
        {"StateMachine: {states: {A: {on: [{to: A, when: Keys >= 2}]}}}", "not a condition"},
        {"StateMachine: {default: B, states: {A: {}}}", "default state 'B'"},
        {"Clip: {tracks: [{property: Lantern.glow, keys: [[0, 1]]}]}", "Lantern.glow"},
        {"Clip: {tracks: [{property: scale.w, keys: [[0, 1]]}]}", "scale.w"},
        {"Clip: {tracks: [{property: scale, keys: [[1, 1], [0, 1]]}]}", "order"},
    };
    int number = 0;
    for (const auto& [yaml, message] : cases) {
        const std::string file = fmt::format("faulty{}", ++number);
        // Doubled braces are literal in the format string, so each case becomes "it: {...}" in a
        // file of its own, whose name the log must mention.
        stage.Write("assets/" + file + ".yaml", fmt::format("it: {{{}}}", yaml));
        const std::string player =
            std::string_view(yaml).starts_with("Clip") ? "ClipPlayer: {clip" : "Animator: {machine";
        Guard(nullptr, [&] { Place(player + ": $" + file + "/it}"); });
        stage.Frames(2);
        EXPECT_GT(stage.log.Count(file), 0);
        EXPECT_TRUE(stage.log.TakeError(message)) << yaml;
    }
}

}  // namespace
}  // namespace engine
