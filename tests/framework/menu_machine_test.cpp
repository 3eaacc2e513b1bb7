/*
 * Drives a menu state machine whose states load sets of scenes, and reads the result as a list of
 * loaded scene names. A trigger picks the next state, the scenes that must go are asked to leave,
 * they answer through a shared event, and then the new set is loaded. The fixture writes the
 * assets and scenes as text, starts the game from them and lets a second pass after each step.
 * Both the running and the paused game go through every test.
 */
#include <gmock/gmock.h>

#include "engine/canvas/label.h"
#include "engine/input/input.h"
#include "framework/scenes/scene_setup_loader.h"
#include "framework/variables/variables.h"
#include "support/stage.h"

namespace {

// States and Triggers are paired by position. Hour refers to Night, the second state, so Boot
// raises Sleep and the machine moves on to Home. Preloaded sets Coins to 1500 over the 1200
// written here, which is how a test can tell that it ran.
constexpr const char* kAssets = R"(
Request: {GameEventScene: {}}
Ready: {GameEventScene: {}}
Greeted: {GameEventString: {}}
Coins: {IntVariable: {Value: 1200}}
Day: {StateVariable: {}}
Night: {StateVariable: {}}
Hour: {StateReference: {Value: $nav/Night}}
Wake: {AnimatorTrigger: {}}
Sleep: {AnimatorTrigger: {}}
Home: {RuntimeSceneSetupData: {SceneSetup: {MainScene: t_home, RequiredScenes: [t_first, t_bar]}}}
Shop: {RuntimeSceneSetupData: {SceneSetup: {MainScene: t_shop, RequiredScenes: [t_bar]}}}
Till: {RuntimeSceneSetupData: {SceneSetup: {MainScene: t_till}}}
Popup: {RuntimeSceneSetupData: {SceneSetup: {MainScene: t_popup}}}
Preloaded:
  PreloadedScriptableObject: {OnLoad: {target: $nav/Coins, call: Set, with: 1500}}
Loader:
  SceneSetupLoader:
    SceneReadyToUnload: $nav/Ready
    UnloadSceneRequest: {target: $nav/Request, call: RaiseEvent}
    MenuFSM: $nav/Machine
Machine:
  StateMachine:
    any: {ToShop: Shop, ToTill: Till, ToAside: Aside}
    states:
      Boot:
        behaviours:
          - RaiseTriggerForStatesOnStateEnter:
              {SceneSetupLoader: $nav/Loader, StateReference: $nav/Hour, States: [$nav/Day, $nav/Night], Triggers: [$nav/Wake, $nav/Sleep]}
        on: {Wake: Shop, Sleep: Home}
      Home:
        behaviours: [{SceneSetupState: {SceneSetupLoader: $nav/Loader, SceneSetup: $nav/Home, AddToNavigationStack: true}}]
      Shop:
        behaviours: [{SceneSetupState: {SceneSetupLoader: $nav/Loader, SceneSetup: $nav/Shop, AddToNavigationStack: true}}]
      Till:
        behaviours: [{SceneSetupState: {SceneSetupLoader: $nav/Loader, SceneSetup: $nav/Till, AddToNavigationStack: true}}]
      Aside: {}
)";

/// Takes half a second to play itself out.
constexpr const char* kScreen = R"(
params: {greeting: Hello}
name: Screen
SceneHandler:
  UnloadSceneRequest: $nav/Request
  ReadyToUnloadEvent: $nav/Ready
  OnSceneLoaded: {target: $nav/Greeted, call: RaiseEvent, with: $(greeting)}
  OnUnloadSceneRequest: {call: StartWaiting}
RaiseEventAfterDelay: {Delay: 0.5, IgnoreTimescale: true, RaiseEvent: {call: ReadyToUnload}}
UnloadGameobjectScene: {}
)";

// These objects live in a scene that no move unloads, so they can watch the others come and go.
// Title gets its pattern replaced again for each new greeting, and Awaiting renames itself once
// some scene has answered.
constexpr const char* kFirstScene = R"(
- name: Title
  Label: {text: "In the {0}"}
  ReplaceVeskTextString: {ReplacePattern: "{0}"}
  GameEventListenerString: {GameEvent: $nav/Greeted, Response: {call: ReplaceText}}
- name: Purse
  Label: {text: "# coins"}
  UpdateVeskTextInt: {ReplacePattern: "#", FormatPattern: N0, IntReference: $nav/Coins}
- name: Back
  Button: {}
  BackButtonLogic: {_button: ., _sceneSetupLoader: $nav/Loader}
- name: Awaiting
  GameEventListenerScene: {GameEvent: $nav/Ready, Response: {set: name, with: Answered}}
- name: Opener
  SceneLoader: {SceneField: t_popup, LoadSceneMode: Additive}
)";

/// The parameter is the time scale.
class MenuMachine : public testing::TestWithParam<float> {
protected:
    // The files must exist before Start reads them. The time scale is set after the start, and the
    // Settle that follows gives the first menu time to load under it.
    void SetUp() override {
        stage.Write("assets/nav.yaml", kAssets);
        stage.Write("templates/t_screen.yaml", kScreen);
        stage.Write("scenes/t_first.yaml", kFirstScene);
        // This handler hears the request but has no event to answer with, so a move that drops the
        // bar must go on without its answer.
        stage.Write("scenes/t_bar.yaml", "- {name: Half wired, SceneHandler: {UnloadSceneRequest: $nav/Request}}");
        for (const std::string name : {"home", "shop", "till", "popup"}) {
            // Doubled braces come out as single ones, giving for example "- {name: home, from:
            // t_screen, with: {greeting: home}}".
            stage.Write("scenes/t_" + name + ".yaml",
                        fmt::format("- {{name: {0}, from: t_screen, with: {{greeting: {0}}}}}", name));
        }
        stage.Write("sets/t_menus.yaml", R"(
start: [t_first]
resources: {Scene Setup Loader: $nav/Loader, Preloaded Scriptable Objects: $nav/Preloaded}
)");
        stage.Start("t_menus");
        stage.log.TakeError("Settings/");  // This set has no settings for the services that start with the game.
        engine::Time().SetScale(GetParam());
        Settle();
    }

    /// The loaded scenes, once whatever was asked has had time to happen.
    std::string Settle() {
        // Twice the half second that a screen takes to leave, so a whole exchange fits in.
        stage.Seconds(1);
        return LoadedScenes();
    }
    static std::string LoadedScenes() {
        std::string names;
        // Cuts the leading "t_" and puts a space after each name, so the lists expected below end
        // in a space.
        for (const auto& scene : engine::Scenes().Loaded()) names += scene->Name().substr(2) + " ";
        return names;
    }
    std::string Go(engine::Name trigger) {
        Loader().GoTo(trigger);
        return Settle();
    }
    std::string TapBackKey() {
        // The key stays down for ten frames, so that the press and the release are seen in
        // different ones.
        engine::Input().QueueKeyDown(engine::Key::Escape);
        stage.Frames(10);
        engine::Input().QueueKeyUp(engine::Key::Escape);
        return Settle();
    }
    SceneSetupLoader& Loader() { return stage.Asset<SceneSetupLoader>("nav/Loader"); }
    RuntimeSceneSetupData& Popup() { return stage.Asset<RuntimeSceneSetupData>("nav/Popup"); }
    std::string Text(const char* object) { return stage.Get<engine::Label>(object).Text(); }

    test::Stage stage;
};

TEST_P(MenuMachine, WalksForwardThroughTheHandshakeAndBackByTheStack) {
    EXPECT_EQ(LoadedScenes(), "first bar home ");
    EXPECT_EQ(Text("Title"), "In the home");
    EXPECT_EQ(Text("Purse"), "1,500 coins");
    // A handle to this very scene. Had the bar been unloaded and loaded again the list of names
    // would read the same, but the handle would be empty.
    const auto bar = engine::Scenes().Find("t_bar");

    Loader().GoTo("ToShop");
    // Shorter than the 0.5 second delay in the screen's template, so the old screen is still
    // playing itself out.
    stage.Seconds(0.4);
    EXPECT_EQ(LoadedScenes(), "first bar home ") << "home has not answered yet";
    EXPECT_FALSE(engine::FindObject("Answered"));
    Loader().GoBack();
    // Nothing is raised here: the label has to notice the new value by itself.
    stage.Asset<IntVariable>("nav/Coins").Value = 7;
    EXPECT_EQ(Settle(), "first bar shop ") << "no step back during a load";
    EXPECT_TRUE(engine::FindObject("Answered"));
    EXPECT_TRUE(bar) << "a scene that both need stays as it is";
    EXPECT_EQ(Text("Title"), "In the shop");
    EXPECT_EQ(Text("Purse"), "7 coins");

    // Till does not require the bar, so this move has to unload it and meets the handler that
    // cannot answer.
    EXPECT_EQ(Go("ToTill"), "first till ");
    EXPECT_EQ(stage.log.Count("t_bar has no active SceneHandler that can answer"), 1);
    EXPECT_EQ(TapBackKey(), "first bar shop ");
    // While the button is hidden the key must do nothing; after Show it steps back again.
    stage.Object("Back").Send("Hide");
    EXPECT_EQ(TapBackKey(), "first bar shop ");
    stage.Object("Back").Send("Show");
    EXPECT_EQ(TapBackKey(), "first bar home ");
    EXPECT_EQ(TapBackKey(), "first bar home ") << "the root can't be left";
}

TEST_P(MenuMachine, HistoryCanBeCutAndStatesOffItStepBackToItsTop) {
    for (const engine::Name trigger : {engine::Name("ToShop"), {"ToTill"}, {"ToShop"}, {"ToTill"}}) Go(trigger);
    Loader().ClearHistoryKeepRoot();
    EXPECT_EQ(TapBackKey(), "first bar shop ");
    // Aside has no scene setup, so it changes no scenes and adds nothing to the stack. Going back
    // from it returns to the top entry, the shop, and not to the one below.
    Go("ToAside");
    Loader().GoBack();
    EXPECT_EQ(Settle(), "first bar shop ");
    Loader().ClearHistory();
    EXPECT_EQ(TapBackKey(), "first bar shop ");
    // No trigger leads to Home except from Boot, so the state is set by its name.
    Loader().SetState("Home");
    EXPECT_EQ(Settle(), "first bar home ");
}

TEST_P(MenuMachine, PopupsComeAndGoWithoutHangingTheMenus) {
    Loader().LoadPopUpSceneAsynchronously(Popup());
    EXPECT_EQ(Settle(), "first bar home popup ");
    Loader().UnloadSceneAsynchronously(engine::Scenes().Find("t_popup"));
    EXPECT_EQ(Settle(), "first bar home ");

    Loader().LoadPopUpSceneAsynchronously(Popup());
    Settle();
    // The popup leaves without being asked. If the loader still counted on its answer, the next
    // move would wait for a scene that is gone.
    stage.Object("popup").Send("UnloadScene");
    Settle();
    EXPECT_EQ(Go("ToShop"), "first bar shop ") << "a listed popup closed itself earlier";

    Loader().LoadPopUpSceneAsynchronously(Popup());
    Settle();
    Loader().GoTo("ToTill");
    // Three frames let the request go out, while the answers are still half a second away.
    stage.Frames(3);
    stage.Object("popup").Send("UnloadScene");
    EXPECT_EQ(Settle(), "first till ") << "it closed itself in place of answering";

    Loader().LoadPopUpSceneAsynchronouslyIgnoreStack(Popup());
    Settle();
    // The popup loaded outside the stack outlives the move. It stands before the bar because the
    // till had no bar, which is therefore loaded afresh.
    EXPECT_EQ(Go("ToShop"), "first popup bar shop ");
    stage.Object("popup").Send("UnloadScene");
    stage.Object("Opener").Send("LoadScene");
    EXPECT_EQ(Settle(), "first bar shop popup ");
}

TEST_P(MenuMachine, ASceneThatAnswersAndThenClosesItselfDoesNotCutAnothersExitShort) {
    Loader().LoadPopUpSceneAsynchronously(Popup());
    Settle();
    Loader().GoTo("ToShop");
    // Popup and home are both being waited for. The popup answers and then closes, which must
    // count once: taken as two answers, it would stand in for home's and end its exit early.
    stage.Frames(3);
    stage.Object("popup").Send("ReadyToUnload");
    stage.Object("popup").Send("UnloadScene");
    stage.Frames(10);
    EXPECT_EQ(LoadedScenes(), "first bar home ");
    EXPECT_EQ(Settle(), "first bar shop ");
}

// At scale 0 anything that waits in scaled time would never finish, so the second run shows that
// the menus work while the game is paused.
INSTANTIATE_TEST_SUITE_P(RunningAndPaused, MenuMachine, testing::Values(1.0f, 0.0f));

}  // namespace
