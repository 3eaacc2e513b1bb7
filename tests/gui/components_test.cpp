/*
 * Exercises the interface components on a canvas: screens, tweens, popups, touch widgets, effects
 * and shop tiles. The tests describe their objects in text, show them, then tap or call a
 * component and let game time pass before they read the visible result. Sampling times are chosen
 * to fall between the phases of an animation, so they depend on the durations written in the same
 * test. The shop tests share a fixture that adds a wallet, an item and a tile template.
 */
#include "engine/animation/clip_player.h"
#include "engine/render/particle_system.h"
#include "gui/effects/bar_graph.h"
#include "gui/effects/counting_number.h"
#include "gui/effects/displays.h"
#include "gui/effects/sequences.h"
#include "gui/effects/tile_flips.h"
#include "gui/gui_fixture.h"
#include "gui/screens/base_screen.h"
#include "gui/screens/popup_manager.h"
#include "gui/tweens/base_tween.h"
#include "gui/widgets/inputs.h"
#include "gui/widgets/panels.h"
#include "progression/economy/digital_currency_purchaser.h"
#include "progression/economy/purchasable_item.h"

namespace {

using namespace engine;
using namespace Brindlewick::Gui::Runtime;
using Brindlewick::Tween::Runtime::BaseTween;

TEST_F(OnGui, AScreenWaitsForItsTweenBothWaysWhileTheGameIsPaused) {
    // The Card's tween ignores the time scale, which is what lets it finish here.
    Time().SetScale(0);
    Show(R"(
    - {name: Open, UiRect: {anchor: Left, size: 100}, Button: {onClick: {target: ../Options, call: Toggle}}}
    - {name: Hint, Canvas: {enabled: false}, SimpleScreen: {_canvas: .}}
    - name: Options
      Canvas: {enabled: false}
      SimpleScreen:
        _canvas: .
        _childScreens: [../Hint]
        _transitionInTween: Card
        _reverseTween: true
        _onBeginTransitionIn: {target: Card, call: PlayTweenForwardForced}
        _onBeginTransitionOut: {target: Card, call: PlayTweenBackwardsForced}
      children:
        - {name: Card, scale: 0, ScaleTween: {_target: ., _scale: [1, 1, 1], _tweenSettings: {_duration: 0.3, _ignoreTimescale: true}}})");
    for (const bool shown : {true, false, true, false}) {
        // The second tap comes while the screen is still in transition and must be ignored; if it
        // counted, it would turn the screen back.
        Tap({-350, 0});
        Tap({-350, 0});
        EXPECT_TRUE(stage.Get<BaseScreen>("Options").IsTransitioning());
        // The child screen switches as soon as the transition begins, whereas the screen itself
        // changes only when its tween is done.
        EXPECT_EQ(stage.Get<BaseScreen>("Hint").IsActive(), shown);
        stage.Seconds(0.4);
        EXPECT_EQ(stage.Get<BaseScreen>("Options").IsActive(), shown);
        EXPECT_EQ(stage.Get<Canvas>("Options").IsEnabled(), shown);
        EXPECT_EQ(stage.Object("Card").LocalScale().x, shown ? 1 : 0);
    }
}

TEST_F(OnGui, AScreenLeavesByItsOutTweenHoweverShort) {
    // A tween of no length can be over as soon as it is started, so the screen must not miss its
    // end and wait forever.
    for (const float seconds : {0.2f, 0.0f}) {
        SCOPED_TRACE(seconds);
        stage.Restart();
        Show(fmt::format(R"(
    - name: Options
      Canvas: {{}}
      SimpleScreen: {{_canvas: ., _setActive: true, _transitionOutTween: ., _onBeginTransitionOut: {{call: PlayTweenForwardForced}}}}
      ScaleTween: {{_target: ., _tweenSettings: {{_duration: {}}}}})",
                         seconds));
        BaseScreen& screen = stage.Get<BaseScreen>("Options");
        ASSERT_TRUE(screen.IsActive());
        screen.Hide();
        stage.Seconds(0.3);
        EXPECT_FALSE(screen.IsTransitioning() || stage.Get<Canvas>("Options").IsEnabled());
    }
}

TEST_F(OnGui, AScreenShownWithoutItsTweenCanStillLeaveByIt) {
    // The screen is set active from the start, so its tween was never played forward. Played
    // backwards from there it has no way to go, and the screen must still take it as finished.
    Show(R"(
    - name: Options
      Canvas: {}
      SimpleScreen: {_canvas: ., _setActive: true, _transitionInTween: ., _reverseTween: true, _onBeginTransitionOut: {call: PlayTweenBackwardsForced}}
      ScaleTween: {_target: ., _tweenSettings: {_duration: 0.2}})");
    stage.Get<BaseScreen>("Options").Hide();
    stage.Seconds(0.3);
    EXPECT_FALSE(stage.Get<BaseScreen>("Options").IsTransitioning());
}

TEST_F(OnGui, EachTweenReachesItsEndValue) {
    // The `&go` anchor holds the shared settings and `*go` repeats them, so the tweens all start
    // on enable and last 0.2 seconds.
    Show(R"(
    - name: All
      Image: {fillAmount: 0}
      RawImage: {}
      UiRect: {}
      ColourTween: {_target: ".:Image", _colour: "#000000", _tweenSettings: &go {_duration: 0.2, _playOnEnable: true}}
      FillTween: {_target: ., _fill: 0.5, _tweenSettings: *go}
      TextureOffsetTween: {_target: ., _textureOffset: [2, 0], _tweenSettings: *go}
      RotationTween: {_target: ., _rotation: [0, 0, 30], _tweenSettings: *go}
      AnchorMinTween: {_target: ., _translation: [0.25, 0], _tweenSettings: *go}
      AnchorMaxTween: {_target: ., _translation: [0.75, 1], _tweenSettings: *go}
      ScaleTween: {_tweenSettings: *go}
    - {name: Slid, UiRect: {}, AnchorTranslateTween: {_target: ., _minAnchorTranslation: [1, 0], _maxAnchorTranslation: [2, 1], _tweenSettings: *go}}
    - {name: Ring, Image: {fillAmount: 0}, SpinnerTween: {_target: ., _clockwise: true, _pause: 0.2, _tweenSettings: *go}}
    - {name: Flip, FlipTween: {_eulerAngles: [0, 90, 0], _pauseDuration: 0.2, _tweenSettings: *go}})");
    stage.Seconds(0.26);
    EXPECT_EQ(stage.Get<Image>("All").GetColor(), kBlack);
    EXPECT_EQ(stage.Get<Image>("All").FillAmount(), 0.5f);
    EXPECT_EQ(stage.Get<RawImage>("All").UvRect(), (Rect{2, 0, 1, 1}));
    EXPECT_NEAR(stage.Object("All").Euler().z, 30, 0.01f);
    // The canvas is 800 wide, and anchors at 0.25 and 0.75 leave half of it.
    EXPECT_EQ(RectOf("All").Size().x, 400);
    // Anchors at 1 and 2 put the middle of the object one full canvas width to the right.
    EXPECT_EQ(PlaceOf("Slid").x, 800);
    EXPECT_EQ(stage.Get<Image>("Ring").FillAmount(), 1);
    // A forward of -1 is half a turn. Way out, pause and way back take 0.2 seconds each, so the
    // object faces front again by the second look at 0.86 seconds.
    EXPECT_NEAR(stage.Object("Flip").Forward().z, -1, 0.001f);
    stage.Seconds(0.6);
    EXPECT_FALSE(stage.Get<Image>("Ring").FillClockwise());
    EXPECT_NEAR(stage.Object("Flip").Forward().z, 1, 0.001f);
}

TEST_F(OnGui, ATweenReplaysOnlyWhenForcedAndARecreatedOneRunsAlone) {
    Show(
        "    - {name: Box, LocalTranslateTween: {_target: ., _translation: [10, 0, 0], _tweenSettings: {_duration: 1, "
        "_ease: Linear, _relative: true}}}");
    BaseTween& tween = stage.Get<BaseTween>("Box");
    int completions = 0;
    tween.OnComplete.AddListener([&] { ++completions; });
    EXPECT_FALSE(tween.Tween().IsPlaying());
    tween.PlayTweenForwardForced();
    stage.Seconds(0.5);
    tween.PlayTweenBackwards();
    // The new tween starts from x = 5, where the old one had got to in half its time, and as it is
    // relative it ends at 15. Had the old one kept running, there would be two completions.
    tween.RecreateTweenAndPlayForward();
    stage.Seconds(2);
    // Without force a finished tween is not played again, so neither the place nor the count
    // changes.
    tween.PlayTweenForward();
    stage.Frames(2);
    EXPECT_NEAR(PlaceOf("Box").x, 15, 0.01f);
    EXPECT_EQ(completions, 1);
}

TEST_F(OnGui, PopupsAreReusedAndForgetOldTimersAndDeadCopies) {
    stage.Write("templates/note.yaml", R"(
      name: Note
      UiGroup: {alpha: 0}
      PopupVisuals: {}
      children: [{name: Background Reject Button, Button: {}}])");
    Assets().SetResource("Note", "templates/note");
    Time().SetScale(0);
    Show("    - {name: Empty}");
    int rejections = 0;
    const auto take = [&] {
        return PopupManager::GetPopupInstance({}, "Note", "Title", {}, {}, [&] { ++rejections; });
    };
    const Ref<PopupVisuals> first = take();
    first->Show(1);
    // The tap lands on the background, which rejects the popup and frees it for the next request.
    Tap({0, 0});
    EXPECT_EQ(rejections, 1);
    ASSERT_EQ(take(), first);
    // Shown without a time limit. The one second timer of its first showing must not close it now,
    // although the wait below is long enough for that.
    first->Show();
    // The first popup is in use, so this request needs a copy of its own.
    const Ref<PopupVisuals> second = take();
    second->Show(1);
    stage.Seconds(1.2);
    EXPECT_TRUE(first->IsShowing());
    EXPECT_FALSE(second->IsShowing());

    // The popups die with the canvas that held them. The manager must neither hand out a dead copy
    // nor look for the old canvas, and puts the new popup under one of its own.
    DestroyNow(stage.Object("Canvas"));
    EXPECT_EQ(take()->Owner().Parent()->Name(), "Popup Canvas");
    EXPECT_FALSE(PopupManager::GetPopupVisuals({}, "Missing"));
}

TEST_F(OnGui, WidgetsAnswerTouches) {
    Show(R"(
    - {name: Stick, UiRect: {size: [200, 100]}, Joystick: {_handleRectTransform: Knob}, children: [{name: Knob, UiRect: {size: 20}}]}
    - {name: Sound, UiRect: {anchor: Left, size: 100}, Image: {}, Switch: {onGraphic: ., onValueChanged: {target: ../Panel, call: Toggle}}}
    - {name: Panel, UiGroup: {alpha: 0, blocksInput: false}, CanvasToggle: {_canvasGroup: .}}
    - {name: Slide, UiRect: {anchor: Top, size: 10}, Slider: {}, SliderToggle: {_duration: 0.1}}
    - name: Menu
      UiRect: {anchor: Right, size: 100}
      UiGroup: {alpha: 0, interactable: false, blocksInput: false}
      BaseInGameMenu: {_canvasGroup: ., _hideWhenInputOutside: true, _checkListRectTransforms: [.]})");
    // The stick measures 200 by 100 and its reach is half the shorter side, 50, so a touch at 25
    // reads as 0.5.
    Press({25, 0});
    EXPECT_NEAR(stage.Get<Utils::Joystick>("Stick").CurrentValue().x, 0.5f, 0.001f);
    MoveTo({90, 90});
    Release();
    // The touch at (90, 90) lies out of reach and is pulled back to a length of 50 along the
    // diagonal, which is 35.36 on each axis.
    EXPECT_NEAR(PlaceOf("Knob").y, 35.36f, 0.01f);

    Tap({-350, 0});
    stage.Seconds(0.2);
    EXPECT_EQ(stage.Get<Image>("Sound").FadeAlpha(), 1);
    EXPECT_TRUE(stage.Get<Utils::CanvasToggle>("Panel").IsShowing());

    auto& menu = stage.Get<Utils::BaseInGameMenu>("Menu");
    menu.Toggle();
    // The menu covers x from 300 to 400. This tap is inside and leaves it open; the one at 200 is
    // outside and closes it.
    Tap({350, 0});
    EXPECT_TRUE(menu.IsShowing());
    Tap({200, 0});
    EXPECT_FALSE(menu.IsShowing());

    auto& slide = stage.Get<Utils::SliderToggle>("Slide");
    slide.Slide();
    // Set while the slide has only just begun. The toggle must settle on on, so that the next
    // slide goes to off.
    slide.SetIsOn(true);
    for (const bool on : {false, true}) {
        slide.Slide();
        stage.Seconds(0.2);
        EXPECT_EQ(slide.IsOn(), on);
        EXPECT_EQ(stage.Get<Slider>("Slide").Value(), on ? 1 : 0);
    }
}

TEST_F(OnGui, AnimatorsShowPanelsAndPopupsAndAClipThrowsASwitch) {
    // The machine knows one move, from Hidden to Shown, and Shown plays a clip of half a second.
    // The other clip writes the switch's field directly, without a touch.
    stage.Write("assets/moves.yaml", R"(
      grow: {Clip: {tracks: [{property: scale, keys: [[0, 0], [0.5, 1]]}]}}
      throw: {Clip: {tracks: [{property: Switch.m_IsOn, keys: [[0, true]]}]}}
      machine:
        StateMachine:
          states:
            Hidden: {on: [{to: Shown, when: Show}]}
            Shown: {clip: $moves/grow})");
    Show(R"(
    - {name: Panel, scale: 0, Animator: {machine: $moves/machine}, CanvasToggle: {_animator: .}}
    - {name: Note, scale: 0, Animator: {machine: $moves/machine}, PopupVisuals: {_showAnimatorBool: Show}}
    - {name: Sound, Image: {}, Switch: {onGraphic: .}, ClipPlayer: {clip: $moves/throw, playOnEnable: false}})");
    auto& panel = stage.Get<Utils::CanvasToggle>("Panel");
    panel.Toggle();
    stage.Get<PopupVisuals>("Note").Show();
    stage.Get<ClipPlayer>("Sound").Play();
    stage.Seconds(0.3);
    // The panel counts as shown only when the clip has played out, so not yet after 0.3 seconds.
    EXPECT_FALSE(panel.IsShowing());
    stage.Seconds(0.4);
    EXPECT_TRUE(panel.IsShowing());
    EXPECT_EQ(stage.Object("Note").LocalScale().x, 1);
    // The graphic follows the field that the clip wrote, just as it follows a tap.
    EXPECT_EQ(stage.Get<Image>("Sound").FadeAlpha(), 1);
}

TEST_F(OnGui, AGroupStartsItsEffectsWithThoseBelowThem) {
    // The group lists only Fire; Smoke is reached because it is a child of it.
    stage.Load(R"(
      - {name: Group, ParticleSystemGroup: {ParticleSystems: [/Fire]}}
      - {name: Fire, ParticleSystem: &idle {playOnEnable: false}, children: [{name: Smoke, ParticleSystem: *idle}]})");
    ASSERT_FALSE(stage.Get<ParticleSystem>("Smoke").IsPlaying());
    stage.Get<ParticleSystemGroup>("Group").Play();
    EXPECT_TRUE(stage.Get<ParticleSystem>("Smoke").IsPlaying());
}

TEST_F(OnGui, FollowersTrackTheirLeaders) {
    Show(R"(
    - {name: Long, UiRect: {size: [100, 30]}, Label: {text: ACCELERATION}}
    - {name: Short, Label: {text: UP}, MatchFontSize: {_referenceText: ../Long}, LayoutListener: {}})");
    // The long word has to shrink to fit its width of 100, and the short one takes over the
    // smaller size.
    EXPECT_LT(stage.Get<Label>("Short").FontSize(), 30);
    stage.Load(
        "- {name: Car, children: [{name: Shade, position: [0, 1, 0], UnparentAndFollow: {_applyYAxisRotation: true}}]}",
        "World");
    // A frame has to pass first, so that the shade has left its parent before the car moves and is
    // destroyed.
    stage.Frames();
    stage.Object("Car").SetPose({5, 0, 0}, FromEuler({20, 40, 0}));
    stage.Frames();
    DestroyNow(stage.Object("Car"));
    stage.Frames();
    // The offset of one unit up stays in world axes and is not tilted with the car. From the
    // rotation only the 40 degrees about the vertical are taken over, not the 20 of pitch.
    EXPECT_EQ(stage.Object("Shade").Position(), Vec3(5, 1, 0));
    EXPECT_LT(Angle(stage.Object("Shade").Rotation(), FromEuler({0, 40, 0})), 0.1f);
}

TEST_F(OnGui, TheCountdownPlaysTheSameTwice) {
    Show("    - {name: Count, RichLabel: {text: READY}, StartRaceSequence: {Text: .}}");
    int starts = 0;
    stage.Get<StartRaceSequence>("Count").OnComplete.AddListener([&] { ++starts; });
    // The second round finds the object as the first one left it, at scale 4 and with the last
    // text, so the sequence has to reset both itself.
    for (const int round : {1, 2}) {
        stage.Get<StartRaceSequence>("Count").PlayForward();
        // Each text has one second and is looked at in the middle of it, when it stands still at
        // the centre.
        for (const char* text : {"READY", "READY", "READY", "3", "2", "1", "<color=#FFB91FFF>Go!</color>"}) {
            stage.Seconds(0.5);
            EXPECT_EQ(TextOf("Count"), text);
            EXPECT_NEAR(PlaceOf("Count").x, 0, 0.01f);
            stage.Seconds(0.5);
        }
        EXPECT_EQ(starts, round);
        EXPECT_EQ(stage.Object("Count").LocalScale().x, 4);
    }
}

TEST_F(OnGui, QueuedMessagesEachGetTheirTurn) {
    // The tweens are in a list because a map can't hold the same key twice, and "#2" picks the
    // second of them.
    Show(R"(
    - name: Toast
      scale: 0
      Label: {}
      components:
        - ScaleTween: {_target: ., _scale: [1, 1, 1], _tweenSettings: {_duration: 0.2}}
        - ScaleTween: {_target: ., _scale: [0, 0, 0], _tweenSettings: {_duration: 0.2}}
        - InGameMessageHandler: {TextField: ., ShowTween: ".:ScaleTween", HideTween: ".:ScaleTween#2", MessageDisplayTime: 0.6})");
    // Switching the object off and on before the first message checks that the queue still runs
    // afterwards.
    stage.Object("Toast").SetActive(false);
    stage.Object("Toast").SetActive(true);
    for (const char* text : {"a", "b", "c"}) stage.Get<InGameMessageHandler>("Toast").ShowMessageQueued(text);
    for (const char* text : {"a", "b", "c"}) {
        // A message takes 0.2 seconds to appear, 0.6 to be read and 0.2 to go, one second in all,
        // so half a second in it is at full size.
        stage.Seconds(0.5);
        EXPECT_EQ(TextOf("Toast"), text);
        EXPECT_EQ(stage.Object("Toast").LocalScale().x, 1);
        stage.Seconds(0.5);
    }
}

TEST_F(OnGui, CoinNumbersDriftAndReturnToAPoolThatGrows) {
    stage.Load("- {name: Eye, tag: MainCamera, Camera: {orthographic: true, orthographicSize: 3}}", "World");
    Show(R"(
    - name: Coins
      UiRect: {}
      FloatingText: {CanvasRect: ., Pool: .}
      SimplePoolGameObject: {PreLoadedInstances: [Number]}
      children: [{name: Number, active: false, UiRect: {size: 80}, UiGroup: {}, Label: {}}])");
    // The pool starts with one number, and the second call comes while that is in use, so the pool
    // has to make another.
    for (const int coins : {25, 5}) stage.Get<FloatingText>("Coins").DisplayCoinEarned({{1, 2, 5}, coins});
    EXPECT_EQ(stage.Object("Coins").ChildCount(), 2);
    EXPECT_EQ(TextOf("Number"), "25");
    stage.Seconds(1.1);
    // The camera shows 3 units above its centre on a canvas 600 high, so a unit is 100 and the
    // point (1, 2) lands at (100, 200). The number then drifts 100 from there; the direction is
    // left open.
    EXPECT_NEAR(glm::distance(PlaceOf("Number"), Vec2(100, 200)), 100, 0.1f);
    EXPECT_FALSE(stage.Object("Coins").Child(1).IsActive());
}

TEST_F(OnGui, ABarGraphReportsHowFullItIs) {
    Show(R"(
    - name: Bar
      BarGraph: {Segments: [A, B, C], DisabledColor: "#000000", OffColor: "#00000000"}
      children: [{name: A, Image: {}}, {name: B, Image: {}}, {name: C, Image: {}}])");
    BarGraph& graph = stage.Get<BarGraph>("Bar");
    std::string heard;
    graph.LessThanFull.AddListener([&] { heard += "<"; });
    graph.Full.AddListener([&] { heard += "="; });
    graph.ExtraFull.AddListener([&](int extra) { heard += std::to_string(extra); });
    graph.SetMaxvalue(2);
    // Against a maximum of 2, the value 5 reports 3 too many, 2 reports full and 1 reports less
    // than full.
    for (const int value : {5, 2, 1}) graph.SetValue(value);
    EXPECT_EQ(heard, "3=<");
    // With a value of 1 and a maximum of 2, A is lit, B is within the maximum but off, and C lies
    // beyond it and is disabled.
    for (const auto& [name, color] : {std::pair{"A", kWhite}, {"B", kClear}, {"C", kBlack}})
        EXPECT_EQ(stage.Get<Image>(name).GetColor(), color);
}

TEST_F(OnGui, ABarGraphFlashesTheSegmentLitLast) {
    // The bar keeps its own colours while the flash runs, as the player may turn to another car meanwhile.
    Show(R"(
    - name: Bar
      BarGraph: {Segments: [A, B, C], OnColor: "#00ff00", OffColor: "#0000ff"}
      NewSegmentFlash: {flash: "#ffffff", seconds: 0.5}
      children:
        - {name: A, Image: {}, children: [{name: Glint, UiRect: {}, Image: {color: "#ffffff00"}}]}
        - {name: B, Image: {}, children: [{name: Glint, UiRect: {}, Image: {color: "#ffffff00"}}]}
        - {name: C, Image: {}, children: [{name: Glint, UiRect: {}, Image: {color: "#ffffff00"}}]})");
    BarGraph& graph = stage.Get<BarGraph>("Bar");
    graph.SetMaxvalue(3);
    graph.SetValue(2);
    // The value is 2, so B is the segment lit last and the only one that may flash or grow.
    stage.Get<NewSegmentFlash>("Bar").Play();
    stage.Frames();
    EXPECT_GT(stage.Get<Image>("B/Glint").GetColor().a, 0.5f);
    EXPECT_EQ(stage.Get<Image>("A/Glint").GetColor().a, 0);
    EXPECT_LT(stage.Object("B").LocalScale().x, 0.5f) << "the new segment grows into its place";
    EXPECT_EQ(stage.Object("A").LocalScale(), Vec3(1));
    // The bar is emptied in the middle of the flash. B must end in the bar's colour for off and at
    // full size, not in whatever the flash found when it began.
    graph.SetValue(0);
    stage.Frames(60);
    EXPECT_EQ(stage.Get<Image>("B/Glint").GetColor().a, 0);
    EXPECT_EQ(stage.Get<Image>("B").GetColor(), graph.OffColor);
    EXPECT_EQ(stage.Object("B").LocalScale(), Vec3(1));
}

TEST_F(OnGui, ARewardCountsUpToItsAmountAndThenSaysSo) {
    Show(R"(
    - name: Coins
      Label: {text: "+{0}"}
      ReplaceVeskTextInt: {ReplacePattern: "{0}", FormatPattern: N0}
      CountingNumber: {seconds: 1, delay: 0.2, secondsPerTick: 0.1})");
    CountingNumber& count = stage.Get<CountingNumber>("Coins");
    int ticks = 0, done = 0;
    count.onTick.AddListener([&] { ++ticks; });
    count.onDone.AddListener([&] { ++done; });
    count.CountTo(1234);
    // The label shows zero at once, so the raw pattern is not seen during the 0.2 second delay.
    EXPECT_EQ(TextOf("Coins"), "+0");
    stage.Seconds(0.6);
    EXPECT_GT(count.Shown(), 0);
    EXPECT_LT(count.Shown(), 1234);
    stage.Seconds(1);
    EXPECT_EQ(TextOf("Coins"), "+1,234");
    EXPECT_EQ(done, 1);
    // At one tick in 0.1 seconds, a count of one second has room for about ten.
    EXPECT_GE(ticks, 5);
    EXPECT_LE(ticks, 11);  // Not one for every number shown.

    count.CountTo(50);  // A new count starts again from nothing.
    stage.Seconds(0.3);
    EXPECT_LT(count.Shown(), 50);
    count.CountTo(0);  // Nothing earned is over at once, and the count before it never ends.
    stage.Seconds(1.5);
    EXPECT_EQ(TextOf("Coins"), "+0");
    // The counts to 1234 and to 0 were finished. The count to 50 was replaced on its way, so it
    // adds nothing.
    EXPECT_EQ(done, 2);
}

TEST_F(OnGui, ABalanceThatWasPaidIntoCountsUpFromWhatItHeld) {
    stage.Write("assets/purse.yaml", "coins: {IntVariable: {Value: 1500}}");
    Show(R"(
    - name: Balance
      Label: {text: "{0}"}
      ReplaceVeskTextInt: {ReplacePattern: "{0}", FormatPattern: N0}
      CountingNumber: {seconds: 1, total: $purse/coins})");
    CountingNumber& count = stage.Get<CountingNumber>("Balance");
    count.CountBy(300);
    // The total already contains the payment, so the count starts at 1500 - 300 = 1200 and ends at
    // the stored balance.
    EXPECT_EQ(TextOf("Balance"), "1,200");
    stage.Seconds(0.5);
    EXPECT_GT(count.Shown(), 1200);
    EXPECT_LT(count.Shown(), 1500);
    stage.Seconds(1);
    EXPECT_EQ(TextOf("Balance"), "1,500");
    count.CountBy(0);
    EXPECT_EQ(TextOf("Balance"), "1,500") << "nothing paid in shows the balance as it is";
}

class ShopTiles : public OnGui {
protected:
    // The assets refer to each other by name: the button of a tile offers the prize, at the cost
    // called free, through the one till. The back face is turned by 180 degrees so that it looks
    // at the player once the tile has turned, and it starts inactive.
    void SetUp() override {
        stage.Write("assets/stall.yaml", R"(
          till: {DigitalCurrencyPurchaser: {}}
          coins: {Wallet: {Amount: $stall/balance}}
          balance: {IntVariable: {}}
          free: {PurchasableWalletItemCost: {Data: {Wallet: $stall/coins}}}
          prize: {PurchasableWalletItem: {RewardData: {Quantity: 7, Wallet: $stall/coins}}})");
        stage.Write("templates/tile.yaml", R"(
          name: Tile
          UiRect: {size: 100}
          ShopButton: {enabled: false, DigitalCurrencyPurchaser: $stall/till, PurchasableItem: $stall/prize, PurchasableItemCost: $stall/free}
          ShopTileFlip: {FrontFace: Front, BackFace: Back, FrontFaceButton: Front, BackFaceButton: Back, Duration: 1, PauseDuration: 2}
          children:
            - {name: Front, UiRect: {}, Button: {onClick: {target: "..:ShopTileFlip", call: Flip}}, children: [{name: Icon}, {name: Title}, {name: Status, Label: {}}]}
            - {name: Back, UiRect: {}, active: false, rotation: [0, 180, 0], Button: {}})");
        // Claims are counted on the item itself, whichever tile was used to buy it.
        stage.Asset<BasePurchasableItem>("stall/prize").OnItemClaimed.AddListener([this] { ++claims; });
    }

    int claims = 0;
};

TEST_F(ShopTiles, TheBackOfAFlippedTileOffersItsItem) {
    Show("    - {name: Tile, from: tile}");
    Tap({0, 0});
    // The turn takes one second and the back then stays for two, so at 1.5 seconds a tap on the
    // same spot meets the back.
    stage.Seconds(1.5);
    Tap({0, 0});
    stage.Asset<DigitalCurrencyPurchaser>("stall/till").ConfirmPurchase();
    EXPECT_EQ(claims, 1);
    // Turn, pause and return take 1 + 2 + 1 seconds, and by now at least 4.1 have passed.
    stage.Seconds(2.6);
    EXPECT_TRUE(stage.Object("Front").IsActive() && stage.Get<Button>("Front").IsInteractable());
    // The back gets its listener for the time it is shown. Left in place, listeners would pile up
    // and one tap would buy several times.
    EXPECT_EQ(stage.Get<Button>("Back").onClick.ListenerCount(), 0u);
    EXPECT_NEAR(stage.Object("Tile").Forward().z, 1, 0.001f);
}

TEST_F(ShopTiles, SwingsAndSlidesComeBackByThemselves) {
    Show(R"(
    - {name: Swing, from: tile, VerticalTileFlip: {FrontFace: Front, BackFace: Back, Duration: 0.2, PauseDuration: 1}}
    - {name: Slide, from: tile, ShopTileSlide: {BuyButtonTransform: Front, GetMoreButtonTransform: Back, Duration: 0.2, PauseDuration: 1}})");
    stage.Get<VerticalTileFlip>("Swing").Flip();
    stage.Get<ShopTileSlide>("Slide").PlayForward();
    // At 0.8 seconds both are in their pause of one second. At 1.6 they are back, as the whole
    // trip takes 0.2 + 1 + 0.2.
    for (const bool away : {true, false}) {
        stage.Seconds(0.8);
        EXPECT_EQ(stage.Object("Swing/Back").IsActive(), away);
        // An anchor of 1 means that the button has slid away by the full width of its tile.
        EXPECT_EQ(RectOf("Slide/Front").AnchorMin().x, away ? 1 : 0);
    }
}

TEST_F(ShopTiles, TheRandomPickBuysAnAvailableTileAtOnceAndMarksItLater) {
    Show(R"(
    - {name: Pick, Button: {}, RandomSelectionTween: {Button: ., Children: [../Row/A, ../Row/B], Loop: 2, Duration: 0.1, Scale: [1, 1, 0]}}
    - {name: Row, children: [{name: A, from: tile}, {name: B, from: tile}]})");
    // With A unavailable the random pick can only fall on B, which makes the result certain.
    stage.Get<Button>("A/Front").SetInteractable(false);
    stage.Get<RandomSelectionTween>("Pick").PlayForward();
    // The purchase happens at the start and the animation only leads up to showing it, so the
    // status text is still empty here.
    EXPECT_EQ(claims, 1);
    EXPECT_EQ(TextOf("B/Front/Status"), "");
    stage.Seconds(1);
    EXPECT_EQ(TextOf("B/Front/Status"), "Equipped");
    // The run ends with A's button usable, although it was off when the run began.
    EXPECT_TRUE(stage.Get<Button>("A/Front").IsInteractable());
    EXPECT_NEAR(stage.Object("B").LocalScale().x, 1, 0.001f);
}

}  // namespace
