#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <sstream>
#include <vector>

#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

using testing::HasSubstr;

class ProgramTest : public testing::Test {
protected:
    /// Runs shell commands in the scratch folder, with no display, and gives their exit status.
    int Run(const std::string& commands) {
        const int status = std::system(
            fmt::format("cd '{}'; PATH='{}':$PATH; unset DISPLAY WAYLAND_DISPLAY XDG_RUNTIME_DIR SDL_VIDEODRIVER\n"
                        "export ALSOFT_DRIVERS=null; ({}) >output 2>&1",
                        dir.Path().string(), test::BinDir().string(), commands)
                .c_str());
        output = dir.Read("output");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    /// Shows a scene at 4:3 and at 21:9, after the script's `setUp` lines, and checks its layout: that passes with no
    /// fault given, and else fails naming it. Gives what each run printed.
    std::vector<std::string> ExpectLayout(const std::string& scene, const char* fault, const std::string& setUp = "") {
        dir.Write("content/sets/test.yaml", "start: [Test]");
        dir.Write("content/scenes/Test.yaml", scene);
        std::vector<std::string> printed;
        for (const char* size : {"960x720", "1680x720"}) {
            const int status = Run(fmt::format(
                "quorvel-drive --content content --size {} do 'scenes test' {} 'frames 2' layout", size, setUp));
            if (!fault) {
                EXPECT_EQ(status, 0) << scene << output;
            } else {
                EXPECT_EQ(status, 1) << scene;
                EXPECT_THAT(output, HasSubstr(fault)) << scene << output;
                EXPECT_THAT(output, HasSubstr(fmt::format("At {}, the layout is at fault", size)));
            }
            printed.push_back(output);
        }
        return printed;
    }

    /// The same for each scene of a table, beside the fault that it must show or none.
    void ExpectLayouts(std::span<const std::pair<std::string, const char*>> cases, const std::string& setUp = "") {
        for (const auto& [scene, fault] : cases) ExpectLayout(scene, fault, setUp);
    }

    /// A scene with a fault and the same scene mended: the check must tell the two apart.
    void ExpectFaultOnlyIn(const std::string& faulty, const char* fault, const std::string& mended,
                           const std::string& setUp) {
        ExpectLayout(faulty, fault, setUp);
        ExpectLayout(mended, nullptr, setUp);
    }

    test::TempDir dir;
    std::string output;
};

TEST_F(ProgramTest, TheGameSaysWhyItCannotStart) {
    dir.Write("misspelt/settings.yaml", "web:\n  tiemService: x\n");
    const std::pair<const char*, const char*> cases[] = {
        {"quorvel --turbo", "--turbo"},
        {"quorvel --size 12", "\"12\" is not a size"},
        {"SDL_VIDEODRIVER=x11 quorvel --data-dir data", "no display"},
        {"SDL_VIDEODRIVER=offscreen quorvel --data-dir data --scenes nowhere", "nowhere"},
        {"SDL_VIDEODRIVER=offscreen quorvel --data-dir data --scenes ''", "a scene set's name can't be empty"},
        {"SDL_VIDEODRIVER=offscreen quorvel --data-dir misspelt", "settings.yaml:2"},
        {"SDL_VIDEODRIVER=offscreen flock . quorvel --data-dir .", "Another copy"},
    };
    for (const auto& [command, reason] : cases) {
        EXPECT_EQ(Run(command), 1) << command;
        EXPECT_THAT(output, testing::ContainsRegex(std::string("quorvel: [^\n]*") + reason));
    }
}

TEST_F(ProgramTest, TheGameQuitsInGoodOrderOnASignal) {
    // Closing the window unloads the graphics driver, after which its own memory would count as leaked.
    EXPECT_EQ(Run(R"(export ASAN_OPTIONS=detect_leaks=0
                     SDL_VIDEODRIVER=offscreen quorvel --data-dir data --size 320x200 &
                     until [ -d data ] || ! kill -0 $!; do sleep 0.05; done
                     kill -TERM $!; wait $!)"),
              0)
        << output;
}

TEST_F(ProgramTest, AScriptFailsAtTheLineThatDoesNotHold) {
    const std::pair<const char*, const char*> cases[] = {
        {"honk", "test.play:2: There is no verb \"honk\""},
        {"tap", "test.play:2: Usage: tap TARGET"},
        {"pass soon", "\"soon\" is not a number"},
        {"expect Gate.active == false", "test.play:2: Expected Gate.active == false, but it is true"},
        {"expect Gate.colour == red", "Gate has no field colour"},
        {"wait text=Open 1", "text=Open did not appear"},
        {"include test.play", "includes itself"},
        {"expect-error fire", "No error with \"fire\""},
    };
    dir.Write("content/sets/test.yaml", "start: [Test]");
    dir.Write("content/scenes/Test.yaml", "- name: Gate");
    for (const auto& [line, reason] : cases) {
        dir.Write("test.play", fmt::format("scenes test  # A comment.\n{}\n", line));
        EXPECT_EQ(Run("quorvel-drive --content content run test.play"), 1) << line;
        EXPECT_THAT(output, HasSubstr(reason));
    }
}

TEST_F(ProgramTest, ALoggedErrorFailsARunUnlessItIsExpected) {
    dir.Write("data/preferences.txt", "scribble");
    EXPECT_EQ(Run("quorvel-drive --data-dir data --scenes '' do 'frames 1'"), 1);
    dir.Write("data/preferences.txt", "scribble");
    EXPECT_EQ(Run("quorvel-drive --data-dir data --scenes '' do 'frames 1' 'expect-error damaged'"), 0) << output;
}

TEST_F(ProgramTest, ASeedAndAScriptGiveTheSameGameDrawnOrNot) {
    const auto hash = [&](int seed, const char* look) {
        const char* start = "'tap Places/Europe' 'tap Actions/Race' 'tap Content/Start' 'autopilot 0.5'";
        EXPECT_EQ(Run(fmt::format("quorvel-drive --seed {0} --size 320x200 do {1} 'pass 10' '{2}' 'pass 30' '{2}' "
                                  "'pass 5' 'print state-hash'",
                                  seed, start, look)),
                  0)
            << output;
        return output.substr(output.rfind("state-hash"));
    };
    const std::string unseen = hash(5, "frames 0");
    EXPECT_EQ(hash(5, "shot picture.png"), unseen);
    EXPECT_NE(hash(6, "frames 0"), unseen);
}

// The menus' music loops after 46 s, which is no start from its top, and each screen that asks for it again is one.
TEST_F(ProgramTest, ARecordingNotesThePausesAndWhereTheMusicStartsOver) {
    ASSERT_EQ(
        Run("quorvel-drive --record mix.wav do 'wait Places' 'pass 50' 'call Sounds.PlayOffGameMusic' 'pass 1' "
            "'tap Places/Europe' 'call Sounds.PlayOffGameMusic' 'tap Actions/Race' 'tap Content/Start' 'wait HUD' "
            "'until Countdown.active == false' 'tap Content/Pause' 'pass 2' 'tap Paused/Card/Content/Resume' 'pass 1'"),
        0)
        << output;
    std::vector<std::string> restarts;
    std::vector<std::pair<std::string, double>> pauses;
    std::istringstream moments(dir.Read("mix.moments"));
    for (std::string frame, what, rest; moments >> frame >> what && std::getline(moments, rest);) {
        if (what == "restart") restarts.push_back(rest);
        if (what != "restart") pauses.emplace_back(what, std::stod(frame) / 44100);
    }
    // Only where the tune is asked for again while it plays: the screens themselves carry on with it.
    EXPECT_THAT(restarts, testing::ElementsAre(HasSubstr("menu.wav 3."), HasSubstr("menu.wav 1.")));
    ASSERT_EQ(pauses.size(), 2);
    EXPECT_EQ(pauses[0].first, "paused");
    EXPECT_EQ(pauses[1].first, "playing");
    EXPECT_NEAR(pauses[1].second - pauses[0].second, 2, 0.1);
}

TEST_F(ProgramTest, CheckContentNamesFileLineAndType) {
    dir.Write("content/scenes/Faulty.yaml", "- name: Gate\n  Trebuchet: {}\n");
    EXPECT_EQ(Run("quorvel-drive --content content check-content"), 1);
    EXPECT_THAT(output, testing::ContainsRegex("Faulty.yaml:2:.*Trebuchet"));
}

}  // namespace

TEST_F(ProgramTest, TheLayoutCheckFindsTextOutOfPlace) {
    // A card with a goal above its bar, as the HUD's mission has; each case changes one thing.
    const auto card = [](const char* goal, const char* extra) {
        return fmt::format(R"(- name: Menu
  components: [Canvas]
  children:
    - name: Card
      UiRect: {{size: [500, 160]}}
      Image: {{color: "#1c2c5c"}}
      children:
        - {{name: Glow, UiRect: {{size: 300}}, Image: {{color: "#4473e640"}}}}
        - {{name: Goal, UiRect: {{margin: [20, 20, 10, 60]}}, Label: {{text: "{}", size: 40, minSize: 40, align: MiddleLeft}}}}
        - {{name: Bar, UiRect: {{anchor: BottomEdge, size: 24, margin: [20, 16]}}, Image: {{color: "#0b1330"}}}}
{})",
                           goal, extra);
    };
    const std::pair<std::string, const char*> cases[] = {
        {card("Collect five coins", ""), nullptr},
        {card("Crush nine oncoming vehicles with the monster truck in one run", ""),
         "at Menu/Card/Goal crowds Menu/Card/Bar"},
        {card("Collect five coins",
              "        - {name: Badge, UiRect: {anchor: TopRight, size: 60}, Image: {color: \"#ff3030\"}}\n"),
         nullptr},
        {card("Collect five coins",
              "        - {name: Badge, UiRect: {anchor: Left, size: 60, margin: [40, 0]}, Image: {color: "
              "\"#ff3030\"}}\n"),
         "Menu/Card/Goal crosses Menu/Card/Badge"},
        {card("Collect five coins",
              "        - {name: Plus, UiRect: {anchor: Left, size: 40, margin: [312, 0]}, Image: {color: "
              "\"#3fcf6e\"}}\n"),
         "Menu/Card/Goal crowds Menu/Card/Plus"},
        {card("Collect five coins",
              "        - {name: Seal, UiRect: {anchor: Left, size: [200, 60], margin: [10, 0]}, Image: {color: "
              "\"#3fcf6e\"}, Label: {text: \"On a plate\", size: 36}}\n"),
         "\"Collect five coins\" at Menu/Card/Goal crosses \"On a plate\" at Menu/Card/Seal"},
        {card("Collect five coins",
              "        - {name: Note, UiRect: {anchor: Top, size: [400, 60], at: [0, 20]}, Label: {text: \"Far too "
              "high\", size: 36}}\n"),
         "\"Far too high\" at Menu/Card/Note leaves its panel Menu/Card"},
        // A rule as wide as the card, through the goal's line.
        {card("Collect five coins",
              "        - {name: Rule, UiRect: {anchor: Across, size: 6, at: [0, 10]}, Image: {color: \"#ffffff\"}}\n"),
         "Menu/Card/Goal crosses Menu/Card/Rule"},
        // A divider as tall as the card, through the goal's words; and a fill as tall, from the card's side, that the
        // goal is written on, as a bar's is.
        {card("Collect five coins",
              "        - {name: Divider, UiRect: {anchor: Upright, size: 6, at: [-100, 0]}, Image: {color: "
              "\"#ffffff\"}}\n"),
         "Menu/Card/Goal crosses Menu/Card/Divider"},
        {card("Collect five coins",
              "        - {name: Fill, UiRect: {anchor: LeftEdge, size: 250}, Image: {color: \"#2f56c8\"}}\n"),
         nullptr},
    };
    ExpectLayouts(cases);
}

TEST_F(ProgramTest, TheLayoutCheckFindsAFlyerOverThePanelsOfTheSpriteHud) {
    // A clock's panel on a page of the sprite UI, and words that a flyer raises outside every page, as a run's are.
    const auto scene = [](const char* height) {
        return fmt::format(R"(- {{name: Clocks, TimeManager: {{}}}}
- name: Screens
  layer: UI
  UIManager: {{uiLayers: UI, pixelsPerUnit: 100}}
  children:
    - name: Hud
      UIPage: {{}}
      children: [{{name: Clock, from: classic/plate, with: {{size: [2, 0.9], color: "#1c2c5c"}}, position: [0, 2.6, 0]}}]
- name: Flyer
  layer: UI
  children: [{{name: Words, from: classic/text, with: {{text: "Police wrecked!", size: 60}}, position: [0, {}, 0]}}]
)",
                           height);
    };
    ExpectFaultOnlyIn(scene("2.3"), "\"Police wrecked!\" at Flyer/Words crosses Screens/Hud/Clock", scene("1.2"),
                      "'set Hud.active true'");
}

TEST_F(ProgramTest, TheLayoutCheckFindsTheCarCovered) {
    // A car in the middle of the view, and one thing laid over the screen in each case.
    const auto sceneWith = [](const char* cars, const char* over) {
        return fmt::format(R"(- name: Eye
  tag: MainCamera
  position: [0, 0, -10]
  Camera: {{fieldOfView: 40}}
{}
- name: Menu
  components: [Canvas]
  children:
{})",
                           cars, over);
    };
    const auto scene = [&](const char* over) {
        return sceneWith("- {name: Car, tag: Player, MeshRenderer: {mesh: {Mesh: {primitive: Cube}}}}", over);
    };
    // A carousel's front car in the middle and a smaller one to its right, whose scale is given.
    const auto carousel = [&](const char* besideScale, const char* over) {
        return sceneWith(fmt::format(R"(- name: Carousel
  UIScroller: {{}}
  children:
    - {{name: Front, <<: &car {{components: [{{Body: {{useGravity: false}}}}, {{PlayerDraft: {{enabled: false}}}}, {{PlayerKinematics: {{enabled: false}}}},
                                            {{MeshRenderer: {{mesh: {{Mesh: {{primitive: Cube}}}}}}}}]}}}}
    - {{name: Beside, position: [1.5, 0, 0], scale: {}, <<: *car}})",
                                     besideScale)
                             .c_str(),
                         over);
    };
    const char* overBeside =
        "    - {name: Arrow, UiRect: {size: [120, 120], at: [300, 0]}, Image: {color: \"#3f6fe8\"}}";
    const std::pair<std::string, const char*> cases[] = {
        {scene("    - {name: Card, UiRect: {anchor: Left, size: [300, 200], margin: [20, 0]}, Image: {color: "
               "\"#1c2c5c\"}}"),
         nullptr},
        {scene("    - {name: Card, UiRect: {size: [300, 200], at: [60, 0]}, Image: {color: \"#1c2c5c\"}}"),
         "Menu/Card covers the car Car"},
        // A wash is no cover, nor is a small mark on the car, nor a dialog and its shade.
        {scene("    - {name: Glow, UiRect: {size: [300, 200]}, Image: {color: \"#4473e640\"}}"), nullptr},
        {scene("    - {name: Lock, UiRect: {size: 40}, Image: {color: \"#ffffff\"}}"), nullptr},
        {scene("    - {name: Shade, Image: {color: \"#060b2090\"}}\n"
               "    - {name: Card, UiRect: {size: [300, 200]}, Image: {color: \"#1c2c5c\"}}"),
         nullptr},
        // Each car of a carousel on the screen is judged, and not only the one in front; one shrunk to nothing is gone.
        {carousel("0.5", overBeside), "Menu/Arrow covers the car Carousel/offsetNode/Beside"},
        {carousel("0", overBeside), nullptr},
    };
    ExpectLayouts(cases);
}

TEST_F(ProgramTest, TheLayoutCheckFindsTextUnderACanvasDrawnLater) {
    // A card's goal, or a flyer's words of the sprite UI; and a toast of a canvas of its own, as a trophy's is, with
    // what it lays over the middle of the screen.
    const char* card = R"(- name: Menu
  components: [Canvas]
  children:
    - name: Card
      UiRect: {size: [500, 160]}
      Image: {color: "#1c2c5c"}
      children:
        - {name: Goal, UiRect: {margin: [20, 20, 10, 60]}, Label: {text: "Collect five coins", size: 40, minSize: 40, align: MiddleLeft}}
)";
    const char* flyer = R"(- {name: Clocks, TimeManager: {}}
- {name: Screens, layer: UI, UIManager: {uiLayers: UI, pixelsPerUnit: 100}}
- name: Flyer
  layer: UI
  children: [{name: Words, from: classic/text, with: {text: "Police wrecked!", size: 60}}]
)";
    const auto toast = [](const char* canvas, const std::string& children) {
        return fmt::format("- name: Toast\n  Canvas: {}\n  children:\n{}", canvas, children);
    };
    const char* plate = "    - {name: Plate, UiRect: {size: [300, 100], at: [0, 20]}, Image: {color: \"#f2f5ff\"}}\n";
    const char* platedWords =
        "    - name: Plate\n"
        "      UiRect: {size: [300, 100], at: [0, 20]}\n"
        "      Image: {color: \"#f2f5ff\"}\n"
        "      children: [{name: Words, Label: {text: \"Lit up\", size: 36, color: \"#14204a\"}}]\n";
    struct Case {
        const char* under;
        std::string over;
        const char* fault;  ///< None where the layout holds.
    };
    const Case cases[] = {
        {card, toast("{order: 99, takesInput: false}", plate), "at Menu/Card/Goal lies under Toast/Plate"},
        // What is written on the toast is named with it.
        {card, toast("{order: 99, takesInput: false}", platedWords), "at Menu/Card/Goal lies under Toast/Plate"},
        {card,
         toast("{order: 99}",
               "    - {name: Words, UiRect: {size: [400, 60], at: [0, 20]}, Label: {text: "
               "\"Trophy earned\", size: 36}}\n"),
         "at Menu/Card/Goal lies under \"Trophy earned\" at Toast/Words"},
        // Drawn first, it is under the card; a wash lets the words show; one clear of them hides nothing.
        {card, toast("{order: -1}", plate), nullptr},
        {card, toast("{order: 99}", "    - {name: Glow, UiRect: {size: [300, 100]}, Image: {color: \"#4473e640\"}}\n"),
         nullptr},
        {card, toast("{order: 99}", "    - {name: Plate, UiRect: {size: [300, 100], at: [0, 300]}, Image: {}}\n"),
         nullptr},
        // A canvas with an order of its own is drawn in its turn, whatever the canvas above it.
        {card,
         toast("{order: -1}",
               "    - name: Layer\n      Canvas: {order: 99}\n      children:\n"
               "        - {name: Plate, UiRect: {size: [300, 100], at: [0, 20]}, Image: {}}\n"),
         "at Menu/Card/Goal lies under Toast/Layer/Plate"},
        // A dialog before the screen hides what it covers.
        {card, toast("{order: 99}", std::string("    - {name: Shade, Image: {color: \"#060b2090\"}}\n") + plate),
         nullptr},
        // Every canvas with no camera is drawn over what the cameras draw, the sprite UI's too.
        {flyer, toast("{order: -1}", plate), "\"Police wrecked!\" at Flyer/Words lies under Toast/Plate"},
    };
    for (const auto& [under, over, fault] : cases) {
        // What is written on a cover is named with the cover, and not again on its own.
        for (const std::string& printed : ExpectLayout(under + over, fault)) {
            EXPECT_THAT(printed, testing::Not(HasSubstr("Toast/Plate/Words"))) << under + over;
        }
    }
}

TEST_F(ProgramTest, TheLayoutCheckFindsAToastThatStandsOverWordsWhileSomethingElseMoves) {
    // A wheel that turns for good, as a showroom's car does, so that the screen never settles; and a toast that stops
    // for two seconds and goes again, before the check would give up waiting.
    const auto scene = [](const char* toastAt) {
        return fmt::format(R"(- name: Menu
  components: [Canvas]
  children:
    - name: Card
      UiRect: {{size: [500, 160]}}
      Image: {{color: "#1c2c5c"}}
      children:
        - {{name: Goal, UiRect: {{margin: [20, 20, 10, 60]}}, Label: {{text: "Collect five coins", size: 40, minSize: 40, align: MiddleLeft}}}}
    - {{name: Wheel, UiRect: {{anchor: BottomLeft, size: 100, margin: 40}}, Image: {{color: "#ffcb45"}}, ClipPlayer: {{clip: $motions/spin}}}}
- name: Toast
  Canvas: {{order: 99, takesInput: false}}
  children:
    - name: Plate
      UiRect: {{size: [300, 100], at: {}}}
      UiGroup: {{alpha: 0}}
      Image: {{color: "#f2f5ff"}}
      ClipPlayer: {{clip: $motions/notice, realTime: true}}
)",
                           toastAt);
    };
    ExpectFaultOnlyIn(scene("[0, 20]"), "at Menu/Card/Goal lies under Toast/Plate", scene("[0, 300]"), "'pass 0.2'");
}
