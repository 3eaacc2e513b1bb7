/*
 * Tries the sprite UI's widgets one group at a time in small scenes written as YAML. The fixture
 * first loads a scene with the time and UI managers, because touches are given in UI units and
 * need the manager's camera to become pixels. Each test then loads its own objects, touches or
 * calls them, runs frames, and checks what they show. Callbacks are recorded as letters by
 * SignalDiary, so one string shows which signals came and in what order. Several tests pause the
 * game's time while the stage's clock runs on, to tell widgets that keep real time from those that
 * don't.
 */
#include <gmock/gmock.h>

#include "core/time/time_manager.h"
#include "engine/animation/clip_player.h"
#include "engine/physics/collider_2d.h"
#include "engine/platform/screen.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/text_mesh.h"
#include "sprite_ui.h"
#include "ui/core/button_companions.h"
#include "ui/core/frame_counters.h"
#include "ui/core/page_marks.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_nine_slice.h"
#include "ui/core/ui_popup.h"
#include "ui/core/ui_scroll_bar.h"
#include "ui/core/ui_scroller.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/save_me.h"
#include "ui/hud/ui_enter_exit_animations.h"

namespace {

using test::Drag, test::Lift, test::Pixels, test::Press, test::Tap;
using State = UIButton::StateType;

/// Writes down the signals that reach it, a letter each.
class SignalDiary : public engine::Component {
public:
    // Registers the methods under the names that the scenes' callbacks use. `Disable` takes the
    // button as an argument, so that a button can be switched off from within its own press
    // signal.
    static void Describe(engine::TypeBuilder<SignalDiary>& type) {
        type.Method("A", [](SignalDiary& self) { self.heard += 'A'; })
            .Method("B", [](SignalDiary& self) { self.heard += 'B'; })
            .Method("C", [](SignalDiary& self) { self.heard += 'C'; })
            .Method("Disable", [](SignalDiary&, engine::Ref<UIButton> button) { button->SetState(State::Disabled); });
    }

    std::string heard;
};

ENGINE_TYPE(SignalDiary);

// Sets up the managers and a `key` template, a button that writes A when pressed, B when released
// on it and C when released outside it.
class SpriteUI : public testing::Test {
protected:
    void SetUp() override {
        test::AddRig(stage);
        stage.Write("templates/key.yaml", R"(
            name: Key
            layer: UI
            BoxCollider2D: {}
            UIButton:
              onPressedEvent: {gameObject: ., method: A}
              onReleaseEvent: {gameObject: ., method: B}
              onReleaseOutsideEvent: {gameObject: ., method: C}
            SignalDiary: {}
        )");
        // Loaded before any test scene, since the widgets and the touch helpers look for the
        // manager. At 100 pixels a unit, a size of 300 by 80 in a scene becomes 3 by 0.8 units.
        stage.Load("[{name: Manager, TimeManager: {}, UIManager: {uiLayers: UI, pixelsPerUnit: 100}}]", "Base");
        manager = UIManager::Instance();
    }

    void Load(std::string_view yaml) {
        stage.Load(yaml);
        // Gives the new objects two frames to start and lay themselves out before they are
        // touched.
        stage.Frames(2);
    }
    // Empties the diary while reading it, so each check covers only the signals since the last
    // one.
    std::string Heard(std::string_view path) { return std::exchange(stage.Get<SignalDiary>(path).heard, {}); }
    bool Shows(std::string_view path) { return stage.Object(path).IsActive(); }

    // Declared before `manager`, so the Ref is destroyed first, while the application still
    // exists.
    test::Stage stage;
    engine::Ref<UIManager> manager;
};

TEST_F(SpriteUI, TheHighestButtonTakesTheTouchAndKeepsItOutside) {
    Load(R"(
      - {name: Low, from: key}
      - {name: High, from: key, position: [0.5, 0, 0], UIButton: {inputLayer: 1, normal: Look, disabled: Look, onPressed: Down},
         children: [{name: Look}, {name: Down}]}
    )");
    EXPECT_TRUE(Shows("Look"));
    Drag(stage, {0.2f, 0}, {3, 0}, 3);
    EXPECT_TRUE(Shows("Down") && !Shows("Look"));
    Lift(stage, {3, 0});
    Tap(stage, {0.2f, 0});
    // The drag gives A and C, as it ended outside, and the tap gives A and B. The whole drag
    // belonged to the button it began on.
    EXPECT_EQ(Heard("High"), "ACAB");

    // The button now switches itself off in the middle of its own press. It hears that press but
    // no release, and the touch doesn't pass to the button below.
    stage.Get<UIButton>("High").onPressedEvent.AddTarget(stage.Object("High"), "Disable");
    Tap(stage, {0.2f, 0});
    EXPECT_EQ(stage.Get<UIButton>("High").State(), State::Disabled);
    EXPECT_EQ(Heard("High") + Heard("Low"), "A");
    // A disabled button no longer takes touches, so the next tap goes through to the lower one.
    Tap(stage, {0.2f, 0});
    EXPECT_EQ(Heard("Low"), "AB");

    manager->disableInputs = true;
    Tap(stage, {0.2f, 0});
    EXPECT_EQ(Heard("Low"), "");
}

TEST_F(SpriteUI, OnlyAFramesFirstFingerSignalsUnlessAButtonOptsOut) {
    Load(R"(
      - {name: Key0, from: key}
      - {name: Key1, from: key, position: [1, 0, 0]}
      - {name: Key2, from: key, position: [2, 0, 0], UIButton: {shouldDisablePressSignal: false}}
      - {name: Key4, from: key, position: [4, 0, 0], UIButton: {shouldDisablePressSignal: false}}
    )");
    // All the touches arrive in one frame, and each finger's number is also the place of its key.
    for (const int finger : {0, 1, 2, 4}) engine::Input().QueueTouchDown(Pixels({finger, 0}), finger);
    stage.Frames();
    // Key0 has the first finger and Key2 opts out of the limit. Key4 opts out too, but is expected
    // to stay silent under finger 4.
    EXPECT_EQ(Heard("Key0") + "," + Heard("Key1") + "," + Heard("Key2") + "," + Heard("Key4"), "A,,A,");
    // Only the signal is held back: the second button still goes into its pressed state.
    EXPECT_EQ(stage.Get<UIButton>("Key1").State(), State::Pressed);
}

TEST_F(SpriteUI, CompanionsFollowARadioGroup) {
    Load(R"(
      - name: Group
        SignalDiary: {}
        UIToggleButton: {firstActive: One, onChange: {gameObject: ., method: A}}
        children:
          - {name: One, from: key}
          - name: Two
            from: key
            position: [2, 0, 0]
            UIButtonsColorModified: {disabled: "#ff0000"}
            ClipPlayer: {clip: $rig/Throb}
            StopAnimOnButtonDisable: {Button: ., Animations: [.]}
            children: [{name: Caption, from: rig/text}, {name: stroke, from: rig/text}]
      - name: Menu
        from: key
        position: [-3, 0, 0]
        UIButtonTextColor: {onPressed: "#0000ff"}
        UITessalineBtn: {arrow: $sprites/ui/arrow.png, arrowOver: $sprites/ui/arrow.png}
        children: [{from: rig/text, with: {text: Options}}]
    )");
    // The group marks its active button by disabling it, so the current choice can't be tapped
    // again.
    EXPECT_EQ(stage.Get<UIButton>("One").State(), State::Disabled);
    Tap(stage, {2, 0});
    EXPECT_EQ(Heard("Group"), "A");
    EXPECT_EQ(stage.Get<UIToggleButton>("Group").CurrentActiveIndex(), 1);
    EXPECT_EQ(stage.Get<UIButton>("One").State(), State::Normal);
    // The disabled colour is red, so green falls to 0 in the caption. The child named `stroke` is
    // left out and keeps its own colour.
    EXPECT_EQ(stage.Get<UITextField>("Caption").Mesh()->color.g, 0);
    EXPECT_EQ(stage.Get<UITextField>("stroke").Mesh()->color.g, 1);
    // Becoming the active button also disables it, and that is what stops its animation.
    EXPECT_FALSE(stage.Get<engine::ClipPlayer>("Two").IsPlaying());

    stage.Get<UIButton>("Menu").SetState(State::MouseOver);
    EXPECT_TRUE(Shows("Menu/arrowOver") && !Shows("Menu/arrow"));
    // The menu stands at -3, so its arrow is more than half a unit to the right of its centre,
    // past the text.
    EXPECT_GT(stage.Object("Menu/arrow").Position().x, -2.5f);
    Press(stage, {-3, 0});
    EXPECT_EQ(stage.Get<UITextField>("Menu/Text").Mesh()->color.r, 0);
}

TEST_F(SpriteUI, PopupsStackAndEachHoldsItsPause) {
    Load(R"(
      - {name: First, SignalDiary: {}, UIPopup: {showOnAwake: true, onShow: {gameObject: ., method: A},
                                                 onHide: {gameObject: ., method: B}, onRemoveFromStack: {gameObject: ~Diary, method: C}}}
      - {name: Second, UIPopup: {}}
      - {name: Note, UIPopup: {pausesGame: false}}
      - {name: Diary, SignalDiary: {}}
    )");
    EXPECT_TRUE(Shows("First") && !Shows("Second") && TimeManager::Master().IsPaused());
    // A popup that is up from the start sends no show signal.
    EXPECT_EQ(Heard("First"), "");
    manager->PushPopup("Second", true);
    manager->EnqueuePopup("Note");
    // An unknown name is ignored and leaves the stack as it is.
    manager->PushPopup("Unknown", true);
    EXPECT_TRUE(manager->BringPopupToFront("First"));
    EXPECT_TRUE(Shows("First") && !Shows("Second") && !Shows("Note"));

    EXPECT_TRUE(manager->PopPopup());
    // First was hidden by Second (B), shown again when brought to the front (A), and hidden by the
    // pop (B). Its removal from the stack then reaches the other diary as C.
    EXPECT_EQ(Heard("First") + Heard("Diary"), "BABC");
    EXPECT_TRUE(Shows("Second") && TimeManager::Master().IsPaused());
    // Second is already in the stack. Pushing it again must not add a second pause, or the game
    // would stay paused after it is destroyed.
    manager->PushPopup("Second", true);
    engine::DestroyNow(stage.Object("Second"));
    // The destroyed popup gives up its place and its pause. Note comes next, and it doesn't pause
    // the game.
    EXPECT_TRUE(Shows("Note") && !TimeManager::Master().IsPaused());
    manager->ClearPopups();
    EXPECT_FALSE(manager->PopPopup());
}

TEST_F(SpriteUI, APageStartsHiddenAndItsMarksIgnoreUnknownPages) {
    stage.Write("templates/mark.yaml", "{name: Mark, UIMark: {}, children: [{name: active}, {name: inactive}]}");
    Load(R"(
      - name: Page
        SignalDiary: {}
        UIPage: {onEnter: {gameObject: ., method: A}}
        children:
          - {name: Dots, UIPageIndicators: {indicatorPrefab: $templates/rig/icon}}
          - {name: Marks, UIPageMarks: {markPrefab: $templates/mark}}
    )");
    EXPECT_FALSE(Shows("Page"));
    stage.Object("Page").SetActive(true);
    EXPECT_EQ(Heard("Page"), "A");

    UIPageIndicators& dots = stage.Get<UIPageIndicators>("Dots");
    dots.InitIndicators(3);
    dots.SetSelected(2);
    // With three indicators the last index is 2, so this call must change nothing and the third
    // stays selected.
    dots.SetSelected(3);
    const auto sprites = dots.Owner().GetComponentsInChildren<engine::SpriteRenderer>();
    // The third of three dots stands at 0.35, which fits a row centred on 0 with 0.35 between the
    // dots.
    EXPECT_NEAR(sprites.at(2)->Owner().Position().x, 0.35f, 1e-5);
    EXPECT_EQ(sprites[2]->color.a, 1);
    EXPECT_EQ(sprites[0]->color.a, 0.5f);

    // Two marks with the second one current, as the index counts from 0. The first child of each
    // mark is the one for the active state.
    stage.Get<UIPageMarks>("Marks").ShowMarks(2, 1);
    EXPECT_FALSE(stage.Object("Marks").Child(0).Child(0).IsActive());
    EXPECT_TRUE(stage.Object("Marks").Child(1).Child(0).IsActive());
}

TEST_F(SpriteUI, TextWrapsShrinksAndWaitsToBeApplied) {
    Load(R"(
      - {name: Label, UITextField: {font: $fonts/body, size: 30, text: one two, width: 2, alignment: MiddleCenter}}
      - {name: Outline, from: rig/text, TextStroke: {RealText: ~Label, Stroke: .}}
    )");
    UITextField& field = stage.Get<UITextField>("Label");
    const engine::Ref<engine::TextMesh> mesh = field.Mesh();
    // Centred text sits in the middle of the field's width of 2, hence at 1.
    EXPECT_EQ(mesh->Owner().Position(), engine::Vec3(1, 0.5f, 0));
    // Just wide enough for "one two", so that the wrapping below has to break before a third word.
    field.width = field.GetTextSize().x + 0.2f;
    // Writing the field directly leaves the mesh as it was, even after a frame. The outline copies
    // the field's text and not the mesh's, so it already shows the new one.
    field.text = "other";
    stage.Frames();
    EXPECT_EQ(mesh->text, "one two");
    EXPECT_EQ(stage.Get<UITextField>("Outline").Mesh()->text, "other");

    field.wordWrap = true;
    // Lines break at spaces, and an empty line is dropped. A word that is too wide is broken only
    // after its hyphen, even if that part still doesn't fit. The é takes two bytes in UTF-8 and
    // must stay whole.
    for (const auto& [text, wrapped] : {std::pair{"one two three", "one two\nthree"},
                                        {"one\n\ntwo", "one\ntwo"},
                                        {"a incomprehensible-é", "a\nincomprehensible-\né"},
                                        {"", ""}}) {
        field.SetText(text);
        EXPECT_EQ(mesh->text, wrapped);
    }

    field.wordWrap = false;
    field.scaleToFit = true;
    field.SetText("a line that is much too long");
    EXPECT_NEAR(field.GetTextSize().x, field.width, 1e-3);
    // A text that fits goes back to the full size, 30 pixels at 100 a unit, instead of keeping the
    // scale of the long one. The empty text has no width to scale by and must give the same.
    for (const char* fitting : {"a", ""}) {
        field.SetText(fitting);
        EXPECT_FLOAT_EQ(mesh->characterSize, 0.3f);
    }
    engine::DestroyNow(field.Owner());
    // The mesh is an object of its own, so the field has to take it along when it is destroyed.
    EXPECT_FALSE(mesh);
}

TEST_F(SpriteUI, ATextResizesItsButtonAndThePanelKeepsItsCorners) {
    Load(R"(
      - {name: Button, from: rig/button, position: [1, 1, 0], with: {text: Go}, UIButton: {minSize: [300, 80]},
         children: [{name: Text, UITextField: {resizeButton: true}}]}
    )");
    // "Go" needs less room than the minimum of 300 by 80 pixels, so the button gets exactly 3 by
    // 0.8 units.
    EXPECT_EQ(stage.Get<engine::BoxCollider2D>("Button").size, engine::Vec2(3, 0.8f));
    // Gives the bounds of one of the nine slices: 0 is the lower left corner, 4 the middle and 8
    // the upper right corner. For a button at (1, 1) the left edge is 1 - 1.5 = -0.5 and the top
    // is 1 + 0.4 = 1.4. The corners keep their width of 0.16, and the middle takes the remaining 3
    // - 0.32.
    const auto piece = [&](int i) {
        return stage.Object("Panel_slices").Child(i).GetComponent<engine::Visual>()->WorldBounds();
    };
    EXPECT_NEAR(piece(0).Min().x, -0.5f, 1e-4);
    EXPECT_NEAR(piece(8).Max().y, 1.4f, 1e-4);
    EXPECT_NEAR(piece(8).Size().x, 0.16f, 1e-4);
    EXPECT_NEAR(piece(4).Size().x, 3 - 0.32f, 1e-4);

    stage.Object("Button").SetPosition({0, 1, 0});
    stage.Frames();
    EXPECT_NEAR(piece(0).Min().x, -1.5f, 1e-4);
    stage.Object("Button").SetActive(false);
    EXPECT_FALSE(engine::FindObject("Panel_slices") || engine::FindObject("Text_text"));
}

// The visible area runs from -1 to 1 across and from -2 to 2 up. The panel is 16 high in a view of
// 4, which leaves 12 units to scroll. Inside lies in view, while Below, at -3, lies outside it.
constexpr const char* kList = R"(
  - name: List
    layer: UI
    SignalDiary: {}
    BoxCollider2D: {}
    UIScroller: {xDragSets: Locked, yDragSets: Free, inputLayer: 5, mScrollArea: [-1, -2, 2, 4], onClickEvent: {gameObject: ., method: A}}
    children:
      - {from: rig/panel, with: {width: 2, height: 16, pivot: [1, 14]}}
      - {name: Inside, from: key, UIButton: {inputLayer: 1}}
      - {name: Below, from: key, position: [0, -3, 0]}
  - {name: Bar, layer: UI, from: rig/panel, with: {width: 0.2, pivot: [0.1, 0]}, BoxCollider2D: {},
     UIScrollBar: {scroller: ~List, draggable: true, bg: ~Track}}
  - {name: Track, from: rig/panel}
)";

TEST_F(SpriteUI, AListScrollsUnderTheFingerAndSpringsBack) {
    Load(kList);
    UIScroller& list = stage.Get<UIScroller>("List");
    Tap(stage, {0, -3});
    Tap(stage, {0, 0});
    // Below is out of view and hears nothing. The tap on Inside reaches both that button and the
    // list, whose click signal is also A.
    EXPECT_EQ(Heard("Below") + "," + Heard("Inside") + "," + Heard("List"), ",AB,A");

    Drag(stage, {0, 0}, {0, -1.5f}, 10);
    EXPECT_NEAR(list.Offset().y, -1.35f, 0.01f);
    // While the list is dragged its buttons are taken out of the input order, so none of them can
    // be pressed.
    EXPECT_EQ(stage.Get<UIButton>("Inside").inputLayer, -1);
    Lift(stage, {0, -1.5f});
    // Inside heard the press, but the drag turned its release into one outside, and the list
    // counted no click.
    EXPECT_EQ(Heard("Inside") + Heard("List"), "AC");
    stage.Seconds(5);
    // The list had been pulled past its start, so once it is let go it returns to about 0.
    EXPECT_GT(list.Offset().y, -0.05f);

    // The list's layer of 5 is added to the button's own 1 just once. Repeated rounds must not
    // raise it to 11 or 16.
    for (int i = 0; i < 2; ++i) list.BeginAddElements(), list.EndAddElements();
    EXPECT_EQ(stage.Get<UIButton>("Inside").inputLayer, 6);

    list.SetOffset({});
    Drag(stage, {0.8f, -1.9f}, {0.8f, 1.1f}, 3);
    Lift(stage, {0.8f, 1.1f});
    // Three units in three frames of 0.02 seconds is 50 units a second, and the list limits that
    // to 32.
    EXPECT_EQ(list.OffsetVelocity().y, 32);
}

TEST_F(SpriteUI, ABarDragsItsListWhichCanAlsoRollByItself) {
    Load(kList);
    UIScroller& list = stage.Get<UIScroller>("List");
    // The bar is as long as the visible share of the track: 4 units times 4 of 16.
    EXPECT_FLOAT_EQ(stage.Get<UINineSlice>("Bar").height, 1);
    // A bar of 1 in a track of 4 can travel 3 units. Dragging it by 1.5 is half of that, so the
    // list moves by half of its 12.
    Drag(stage, {1, 1.5f}, {1, 0}, 5);
    Lift(stage, {1, 0});
    EXPECT_NEAR(list.Offset().y, 6, 0.01f);

    // A new area makes the bar set itself up again, which must not give it a second button or
    // change its drawing order.
    list.SetScrollArea({-1, -1, 2, 3});
    stage.Frames(2);
    EXPECT_EQ(stage.Object("Bar").GetComponents<UIButton>().size(), 1u);
    EXPECT_EQ(stage.Get<UINineSlice>("Bar").sortingOrder, 2);

    list.Owner().AddComponent<UIScrollerController>();
    // Starts a quarter unit before the end. The result fits a roll of half a unit a second that
    // begins again from 0: half a second to the end, then one second for the last 0.5.
    list.SetOffset({0, list.OffsetRect().Max().y - 0.25f});
    stage.Seconds(1.5);
    EXPECT_NEAR(list.Offset().y, 0.5f, 0.03f);
}

TEST_F(SpriteUI, ARowFilledByCodeFollowsItsBar) {
    Load(R"(
      - {name: Row, layer: UI, BoxCollider2D: {}, UIScroller: {xDragSets: Free, yDragSets: Locked, mScrollArea: [-2, -1, 4, 2]}}
      - {name: Bar, from: rig/panel, layer: UI, BoxCollider2D: {}, UIScrollBar: {scroller: /Row, draggable: true}}
      - {name: Wide, from: rig/panel, position: [-2, 0, 0], with: {width: 16}}
    )");
    UIScroller& row = stage.Get<UIScroller>("Row");
    row.BeginAddElements();
    row.AddElement(stage.Object("Wide"));
    row.EndAddElements();
    // The content was added by code after the bar had started, so the bar is told to measure it
    // again.
    stage.Get<UIScrollBar>("Bar").SetBar();
    EXPECT_FLOAT_EQ(stage.Get<UINineSlice>("Bar").width, 1);
    EXPECT_EQ(row.Offset().x, 0);
    Drag(stage, {-1.5f, -1}, {0, -1}, 5);
    // Sideways, moving the bar to the right gives a negative offset. The numbers are those of the
    // upright list: half the travel moves it by 6 of 12.
    EXPECT_NEAR(row.Offset().x, -6, 0.01f);
}

TEST_F(SpriteUI, ACarouselSettlesOnItsStepsEvenInAPause) {
    Load(R"(
      - name: Row
        UIScroller: {yDragSets: Locked, mScrollArea: [-1, -1, 2, 2], mSnapSpace: [2, 0], snapStartXInterval: -3}
    )");
    UIScroller& row = stage.Get<UIScroller>("Row");
    row.BeginAddElements();
    for (int i = 0; i < 4; ++i)
        row.AddElement(*engine::Clone(stage.Asset<engine::SceneObject>("templates/rig/panel"), {2 * i, 0, 0}, {}));
    row.EndAddElements();
    row.SetOffset({-3, 0});
    // An offset of -3 is 1.5 steps of 2 and goes to the further step, -2. An offset of -2.8 is 1.4
    // steps and goes back to -1.
    EXPECT_EQ(row.snapX(), -2);
    row.SetOffset({-2.8f, 0});
    EXPECT_EQ(row.snapX(), -1);

    TimeManager::Master().Pause();
    // Asks for a step far past the last one. The row stops at -3 steps, an offset of -6, and gets
    // there although the game's time stands still.
    row.easeToSnapX(-9);
    EXPECT_TRUE(stage.Until([&] { return !row.IsEasing(); }));
    EXPECT_FLOAT_EQ(row.Offset().x, -6);
}

TEST_F(SpriteUI, LayoutFollowsTheScreensWidthOnly) {
    Load(R"(
      - {name: Edge, position: [-4.7, 3, 0], UILayoutAndScaling: {xLayout: Outer, yLayout: Outer, scalingType: KeepScreenSizeMin}}
      - {name: Middle, position: [2.7, 1, 0], UILayoutAndScaling: {xLayout: Inner, yLayout: Inner, scalingType: KeepPixelSize}}
    )");
    // The height stays the same and only the width changes, twice, so a layout that added each
    // change to the last would end in the wrong place.
    for (const int width : {1440, 1920}) {
        engine::Screen().width = width, engine::Screen().height = 1080;
        stage.Frames();
    }
    // The expected numbers fit a half height of 3.2 and a design of 3:2, whose left edge is at
    // -4.8. Edge keeps its distance of 0.1 from that side. Middle moves in proportion, 2.7 *
    // (16/9) / (3/2) = 3.2. Neither changes its height.
    EXPECT_LT(glm::distance(stage.Object("Edge").Position(), {0.1f - 3.2f * 16 / 9, 3, 0}), 1e-4);
    EXPECT_LT(glm::distance(stage.Object("Middle").Position(), {3.2f, 1, 0}), 1e-4);
    EXPECT_EQ(stage.Object("Edge").LocalScale().x, 1);
    EXPECT_FLOAT_EQ(stage.Object("Middle").LocalScale().x, 640.0f / 1080);
}

TEST_F(SpriteUI, FlyersReturnToTheirPoolTogether) {
    Load("[{name: Diary, SignalDiary: {}}]");
    // Without a registered prefab there is nothing to play, and the call gives an empty Ref.
    EXPECT_FALSE(manager->PlayFlyer("SimpleFlyer", {}));
    manager->RegisterFlyerPrefab(stage.Asset<UIFlyer>("templates/rig/flyer"));
    engine::Ref<UIFlyer> held;
    for (int i = 0; i < 3; ++i) {
        held = manager->PlayFlyer("SimpleFlyer", {i, 0, 0});
        held->onEnd.AddTarget(stage.Object("Diary"), "A");
    }
    // Only the last flyer is held back, so the other two can end and be counted before it.
    held->Pause();
    const UIManager::Flyers& playing = *manager->GetActiveFlyers("SimpleFlyer");
    EXPECT_TRUE(stage.Until([&] { return playing.Count() < 3; }));
    EXPECT_EQ(Heard("Diary"), "AA");
    held->Play();
    stage.Seconds(1.1);
    EXPECT_EQ(playing.Count(), 0);
    // A finished flyer is used again instead of a new one being made.
    EXPECT_EQ(manager->PlayFlyer("SimpleFlyer", {}), held);
    // Halfway through, it must still be in the air, so the second flight starts from the beginning
    // and doesn't carry on from the first one's time.
    stage.Seconds(0.5);
    EXPECT_EQ(playing.Count(), 1);
}

TEST_F(SpriteUI, TransitionsRunInAPauseAndExitsAreCounted) {
    using enum UIEnterExitAnimations::AnimationType;
    Load(R"(
      - name: Screen
        UIEnterExitAnimations:
          objectsToMove: [Left, Right]
          animations:
            - {type: EnterPage, coordinateToMove: x, endPoint: 1, duration: 0.5}
            - {type: ExitPage, coordinateToMove: x, endPoint: 20, duration: 0.5, delay: 0.2}
        children: [{name: Left}, {name: Right}]
      - {name: Shade, from: rig/panel, UIEnterExitAnimations: {objectsToMove: [.], animations: [{type: FadeIn, coordinateToMove: a, endPoint: 0.5, duration: 0.2}]}}
      - {name: Icon, from: rig/icon, UIEnterExitAnimations: {objectsToMove: [.], animations: [{type: FadeOut}]}, TweenAnimator: {}}
    )");
    TimeManager::Master().Pause();
    UIEnterExitAnimations& screen = stage.Get<UIEnterExitAnimations>("Screen");
    screen.StartEnterExitAnimation(EnterPage);
    stage.Object("Shade").Send("StartEnterExitAnimation", FadeIn);
    // No frame has run yet. Entering first puts the object where the exit would leave it, at 20,
    // and then moves it to 1.
    EXPECT_EQ(stage.Object("Left").Position().x, 20);
    // Longer than both transitions, and the game is paused, so they can't be running on game time.
    stage.Seconds(0.6);
    EXPECT_FLOAT_EQ(stage.Object("Left").Position().x, 1);
    EXPECT_FLOAT_EQ(stage.Get<UINineSlice>("Shade").color.a, 0.5f);
    stage.Object("Icon").Send("ResetEnterExitAnimation", FadeOut);
    // A reset shows the fade's end state at once, without playing it.
    EXPECT_EQ(stage.Get<engine::SpriteRenderer>("Icon").OwnMaterial(0).color.a, 0);

    screen.StartEnterExitAnimationWithParameters(ExitPage, 1);
    stage.Seconds(1.1);
    // Two objects leave, so two exits are counted. They have not moved yet, because the 1 second
    // given here is added to the animation's own delay of 0.2.
    EXPECT_EQ(UIEnterExitAnimations::activeAnimationsCounter(), 2);
    EXPECT_FLOAT_EQ(stage.Object("Right").Position().x, 1);
    // Switching the object off must not leave its exits counted. By the check 1.8 seconds have
    // passed, more than the 1.2 of delay and 0.5 of movement.
    screen.Owner().SetActive(false);
    stage.Seconds(0.7);
    EXPECT_EQ(UIEnterExitAnimations::activeAnimationsCounter(), 0);
}

TEST_F(SpriteUI, CountersAndTheCountdownKeepRealTime) {
    Load(R"(
      - {name: Fps, FpsCounter: {showGUI: true, nbDecimal: -1}, ShowFps: {}}
      - {name: Offer, SignalDiary: {}, SaveMe: {Duration: 1, TimeIsUp: {call: A}}}
    )");
    stage.Seconds(0.6);
    // A frame on the scripted clock lasts 0.02 seconds, which makes exactly 50 a second.
    EXPECT_EQ(stage.Get<ScreenText>("Fps").text, "50 FPS");
    TimeManager::Master().Pause();
    SaveMe& offer = stage.Get<SaveMe>("Offer");
    offer.StartCountdown();
    // Paused before a frame has run, so the 2 seconds that follow must not use up the countdown's
    // 1 second.
    offer.PauseCountdown();
    stage.Seconds(2);
    EXPECT_EQ(stage.Get<ScreenText>("FPS Display").text, "20.0ms 50.00FPS");
    EXPECT_EQ(Heard("Offer"), "");
    // The first start runs to its end and signals. A second start after that does nothing, because
    // a finished countdown has to be stopped before it can run again.
    for (const char* expected : {"A", ""}) {
        offer.StartCountdown();
        stage.Seconds(1.1);
        EXPECT_EQ(Heard("Offer"), expected);
    }
    // Stopping clears the finished state, so the next start counts its full second and signals
    // once more.
    offer.StopCountdown();
    offer.StartCountdown();
    stage.Seconds(1.1);
    EXPECT_EQ(Heard("Offer"), "A");
}

}  // namespace
