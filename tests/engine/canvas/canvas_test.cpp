/*
 * Builds small interface scenes from YAML text, runs a few frames and checks rectangles in pixels,
 * touch targets, control events or the colours of a screenshot. The fixture pairs a 400 x 200
 * screen with an equal reference size, so one unit is one pixel until a test changes either.
 * Positions count from the bottom left corner. Touches go through the input queue and need frames
 * to take effect, while the probe gathers its callbacks as text for a test to take and compare.
 */
#include "engine/canvas/canvas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/canvas/controls.h"
#include "engine/canvas/label.h"
#include "engine/canvas/layout.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/reflection/describe.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "support/stage.h"

namespace {

using namespace engine;

/// Writes down what the canvas asks of it.
class CanvasProbe : public Graphic, public DragHandler, public WheelHandler {
public:
    void OnRectResized() override { heard += "resize "; }
    void OnDragBegin(const PointerEvent&) override { heard += "begin "; }
    void OnDrag(const PointerEvent&) override { heard += "drag "; }
    void OnDragEnd(const PointerEvent&) override { heard += "end "; }
    void OnWheel(const PointerEvent&) override { heard += "wheel "; }
    void BuildMesh(FlatMesh&, Rect) override { heard += "mesh "; }
    // Answers 10 for both axes. The counter shows whether a layout has asked again.
    std::optional<float> PreferredLength(int) override {
        ++measured;
        return 10;
    }
    // Empties the record as it returns it, so two calls in a row report separate stretches of
    // time.
    std::string Take() { return std::exchange(heard, {}); }

    // Words in the order of the calls, each followed by a space, which is why expected strings end
    // in one.
    std::string heard;
    int measured = 0;
};
// Lets the scene texts below name the probe as a component.
ENGINE_TYPE(CanvasProbe);

/// A canvas of 400 x 200 units on a screen of as many pixels.
class OnCanvas : public testing::Test {
protected:
    // The children must arrive indented as items of the canvas's list. The doubled braces are
    // fmt's escape for single ones. The screen is sized before loading so that the first layout
    // already uses it.
    void Show(std::string_view children) {
        Resize(400, 200);
        stage.Load(fmt::format("- name: Canvas\n  Canvas: {{referenceSize: [400, 200]}}\n  children:\n{}", children));
        stage.Frames();
    }
    void Resize(int width, int height) {
        Screen().width = width;
        Screen().height = height;
    }
    // Corners 0 and 2 are opposite, so their difference is the size. Place and size go into one
    // four-part vector, and a single distance then bounds the error of all four numbers.
    void ExpectAt(std::string_view name, Rect pixels) {
        const auto corners = stage.Get<UiRect>(name).WorldCorners();
        const Vec4 found(Vec2(corners[0]), Vec2(corners[2] - corners[0]));
        EXPECT_LT(glm::distance(found, Vec4(pixels.Min(), pixels.Size())), 0.01f)
            << fmt::format("{} is at {}, {}, {} x {}", name, found.x, found.y, found.z, found.w);
    }
    /// Presses at the first point, passes the others and lets go at the last.
    void Swipe(std::vector<Vec2> points) {
        // Needs at least one point. The first is also sent as a move that goes nowhere, and two
        // frames follow each move because a press and the move behind it are reported in
        // successive frames.
        Input().QueueTouchDown(points.front());
        for (const Vec2& point : points) {
            Input().QueueTouchMove(point);
            stage.Frames(2);
        }
        Input().QueueTouchUp(points.back());
        stage.Frames();
    }
    // Gives an empty string where no canvas takes the touch.
    std::string HitAt(Vec2 point) {
        const Ref<SceneObject> hit = HitTestCanvases(point);
        return hit ? hit->Name() : "";
    }

    test::Stage stage;
};

TEST_F(OnCanvas, ShortFormsPlaceRectanglesThatFollowTheScreen) {
    Show(R"(
    - {name: Corner, UiRect: {anchor: TopRight, size: [40, 20], margin: 10}}
    - {name: Bar, UiRect: {anchor: BottomEdge, size: 30, margin: [10, 20, 0, 5]}}
    - {name: Half, UiRect: {anchor: [0, 0, 0.5, 1], margin: 10}, children: [{name: Plain, children: [{name: In, Image: {}}]}]}
    - {name: Middle, UiRect: {size: 20, at: [5, 0]}})");
    // Top right with a margin of 10: 400 - 10 - 40 = 350 and 200 - 10 - 20 = 170.
    ExpectAt("Corner", {350, 170, 40, 20});
    // The first two margins are left and right, the last is the bottom: 400 - 10 - 20 leaves a
    // width of 370, lifted by 5.
    ExpectAt("Bar", {10, 5, 370, 30});
    // Half covers x from 0 to 200 less 10 on every side. Plain has no rectangle of its own in the
    // text and still passes the full area on to In.
    ExpectAt("In", {10, 10, 180, 180});
    ExpectAt("Middle", {195, 90, 20, 20});

    Resize(1000, 400);
    stage.Frames();
    // The smaller ratio wins, min(1000 / 400, 400 / 200) = 2, so the canvas is now 500 x 200
    // units. Corner starts at (500 - 10 - 40) * 2 = 900.
    ExpectAt("Corner", {900, 340, 80, 40});
    ExpectAt("In", {20, 20, 460, 360});
    stage.Get<Canvas>("Canvas").SetScaling(CanvasScaling::Match, {250, 400});
    // Matching blends the ratios 1000 / 250 = 4 and 400 / 400 = 1 by their geometric mean, 2. A
    // plain average would give 2.5.
    EXPECT_FLOAT_EQ(stage.Get<Canvas>("Canvas").ScaleFactor(), 2);
}

TEST_F(OnCanvas, RectangleAndObjectAreOnePoseThroughMovesClonesAndNewParents) {
    Show(R"(
    - {name: Left, UiRect: {anchor: LeftEdge, size: 100}, children: [{name: Chip, UiRect: {anchor: Bottom, size: 20}}]}
    - {name: Right, UiRect: {anchor: RightEdge, size: 200}})");
    SceneObject& chip = stage.Object("Chip");
    UiRect& rect = stage.Get<UiRect>("Chip");
    // Moves the object, not the rectangle. The change must show up as an anchored position without
    // a frame in between.
    chip.SetPosition(chip.Position() + Vec3(7, 3, 0));
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(7, 3));
    stage.Get<UiRect>("Left").SetLength(0, 120);
    // The anchor is the middle of the parent's bottom edge, which went from 50 to 60 as Left grew:
    // 60 + 7 - 10 = 57.
    ExpectAt("Chip", {57, 3, 20, 20});
    rect.SetOffsetMax(rect.OffsetMax() + Vec2(10, 0));
    // Moving the upper corner widens the chip to the right and leaves its left edge in place.
    ExpectAt("Chip", {57, 3, 30, 20});

    Clone(chip, stage.Object("Right"))->SetName("Copy");
    // The clone keeps its pose relative to the parent. Its left edge is 3 left of the anchor, and
    // Right's anchor is at 300, hence 297.
    ExpectAt("Copy", {297, 3, 30, 20});
    chip.SetParent(stage.Object("Right"));
    // Without a Keep argument a new parent leaves the chip where it is on the screen.
    ExpectAt("Chip", {57, 3, 30, 20});
    stage.Object("Copy").SetParent(stage.Object("Left"), Keep::LocalPose);
    // Keeping the local pose instead carries the copy along with the anchor, from 300 - 3 to 60 -
    // 3.
    ExpectAt("Copy", {57, 3, 30, 20});
}

TEST_F(OnCanvas, LinesShareSpareRoomAndCloseGaps) {
    Show(R"(
    - name: Row
      Row: {padding: 10, spacing: 10, align: UpperLeft}
      children:
        - {name: Fixed, UiRect: {size: 60}}
        - {name: One, UiRect: {}}
        - {name: Loose, LayoutItem: {ignore: true}}
        - {name: Two, LayoutItem: {grow: 2}, Grid: {cell: 50, spacing: 10, columns: 1, align: UpperLeft}})");
    ExpectAt("Fixed", {10, 130, 60, 60});
    // An ignored item takes no slot in the row and keeps its own anchors, here the whole parent.
    ExpectAt("Loose", {0, 0, 400, 200});
    stage.Object("Fixed").SetActive(false);
    for (const char* name : {"A", "B"}) CreateObject(name, stage.Object("Two"))->AddComponent<UiRect>();
    stage.Get<LayoutItem>("Two").grow = 3;
    stage.Frames();
    // With Fixed gone, 400 - 20 - 10 = 370 is left. Two needs 50 for its grid column, and the
    // spare 320 is split 1 to 3: One gets 80, Two gets 50 + 240 = 290.
    ExpectAt("One", {10, 10, 80, 180});
    ExpectAt("Two", {100, 10, 290, 180});
    // B is the second cell of a single column: 190 - 50 - 10 - 50 = 80.
    ExpectAt("B", {100, 80, 50, 50});
}

TEST_F(OnCanvas, AFittedColumnGrowsWithItsWrappedText) {
    Show(R"(
    - name: Card
      UiRect: {anchor: Top, size: [100, 0]}
      Column: {padding: 5}
      Fitter: {height: true}
      children:
        - {name: Body, RichLabel: {text: mmm, size: 20, padding: [0, 2]}}
        - {name: Foot, UiRect: {anchor: Across, size: 30}})");
    // The height is 10 of column padding, 30 for Foot and 28 for Body, which is one line of 24
    // plus its own padding of 2 above and below. The card hangs from the top, so 200 - 68 = 132.
    ExpectAt("Card", {150, 132, 100, 68});
    RichLabel& body = stage.Get<RichLabel>("Body");
    body.SetText("mmm <color=#ff0000>mmm</color> mmm");
    stage.Frames();
    // The 90 units inside the padding hold one word per line. Three lines make Body 76 high, so
    // Foot starts at 200 - 5 - 76 - 30 = 89.
    ExpectAt("Foot", {155, 89, 90, 30});
    EXPECT_EQ(body.CurrentLayout().size, 20);
    EXPECT_FALSE(body.Overflows());
    // Tags are dropped, and wrapping puts no line breaks into the text.
    EXPECT_EQ(body.ShownText(), "mmm mmm mmm");
}

TEST_F(OnCanvas, TouchesRespectOrderMasksGroupsAndSwitchedOffCanvases) {
    Show(R"(
    - {name: Popup, UiRect: {size: 40}, Canvas: {order: 5}, Image: {}}
    - {name: Back, TouchArea: {}}
    - name: Window
      UiRect: {size: 100}
      Mask: {}
      UiGroup: {}
      children:
        - {name: Wide, UiRect: {size: [300, 50]}, Image: {}}
        - {name: Seen, Label: {text: a}}
        - {name: Unseen, UiRect: {at: [100, 0]}, Label: {text: b}})");
    // Popup comes first among the siblings, yet its canvas order of 5 lifts it over Window.
    EXPECT_EQ(HitAt({200, 100}), "Popup");
    EXPECT_EQ(HitAt({240, 100}), "Wide");
    // Wide reaches to x = 350, but the mask ends at 250. Beyond that the touch falls through to
    // Back.
    EXPECT_EQ(HitAt({260, 100}), "Back");
    EXPECT_EQ(stage.Get<Label>("Seen").ScreenPlace(), Vec2(200, 100));
    EXPECT_FALSE(stage.Get<Label>("Unseen").ScreenPlace());

    // Hiding the group takes its children out of touch tests and denies its labels a place on the
    // screen.
    stage.Get<UiGroup>("Window").SetShown(false);
    EXPECT_EQ(HitAt({240, 100}), "Back");
    EXPECT_FALSE(stage.Get<Label>("Seen").ScreenPlace());
    stage.Get<Canvas>("Canvas").SetEnabled(false);
    // Popup has a canvas of its own, but it is nested and goes dark with the outer one, though its
    // object stays active.
    EXPECT_EQ(HitAt({200, 100}), "");
    EXPECT_TRUE(stage.Object("Popup").IsActive());
}

TEST_F(OnCanvas, AClickNeedsAReleaseOnTheButtonAndADragCancelsIt) {
    Show(R"(
    - name: Scroll
      CanvasProbe: {}
      UiGroup: {}
      children: [{name: Buy, UiRect: {size: 100}, Button: {}, children: [{name: Icon, Image: {}}]}])");
    int clicks = 0, sounds = 0;
    stage.Get<Button>("Buy").onClick.AddListener([&] { ++clicks; });
    Shared<ControlEvents>().onAnyClick.AddListener([&] { ++sounds; });
    CanvasProbe& scroll = stage.Get<CanvasProbe>("Scroll");
    // Drops the resize notes from building the canvas.
    scroll.Take();

    // Icon covers the button, so the click has to reach Buy from its child. Three pixels of travel
    // still count as a tap.
    Swipe({{200, 100}, {203, 100}});
    EXPECT_EQ(clicks, 1);
    // Buy ends at x = 250, so this release is outside and gives no click. Four pixels are too few
    // to start a drag either.
    Swipe({{248, 100}, {252, 100}});
    EXPECT_EQ(scroll.Take(), "");
    // Ends where it began, on the button, but the 30 pixels in between turned the press into a
    // drag that Scroll receives.
    Swipe({{200, 100}, {230, 100}, {200, 100}});
    Input().QueueWheel({0, 1});
    stage.Frames();
    EXPECT_EQ(scroll.Take(), "begin drag drag end wheel ");
    EXPECT_FALSE(stage.Get<Button>("Buy").IsPressed());

    // A press that is cancelled must not click, and neither must a tap inside a group that is not
    // interactable. Both counters therefore stay at 1.
    Input().QueueTouchDown({200, 100});
    Input().QueueCancelAll();
    stage.Frames(3);
    stage.Get<UiGroup>("Scroll").SetInteractable(false);
    Swipe({{200, 100}});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sounds, 1);
}

TEST_F(OnCanvas, ATriggerIsHeldUntilItsLastFingerLiftsOrItIsHidden) {
    Show(R"(
    - {name: Lamp, active: false}
    - name: Pedal
      PointerTrigger: {onDown: {target: ~Lamp, set: active, with: true}, onUp: {target: ~Lamp, set: active, with: false}})");
    Input().QueueTouchDown({10, 10}, 0);
    Input().QueueTouchDown({20, 10}, 1);
    Input().QueueTouchUp({10, 10}, 0);
    // The finger 0 release waits for a later frame than its press, so several frames are needed to
    // work through the queue. Finger 1 still holds the pedal.
    stage.Frames(3);
    EXPECT_TRUE(stage.Object("Lamp").IsActive());
    stage.Object("Pedal").SetActive(false);
    // Hiding the pedal sends onUp at once, with no frame in between.
    EXPECT_FALSE(stage.Object("Lamp").IsActive());
}

TEST_F(OnCanvas, TogglesSlidersAndScrollbarsFollowTheFinger) {
    Show(R"(
    - {name: Music, UiRect: {anchor: TopLeft, size: 40}, Image: {}, Toggle: {onGraphic: .}}
    - name: Level
      UiRect: {size: [200, 20]}
      Slider: {maxValue: 4, wholeNumbers: true, fill: Fill}
      children: [{name: Fill, Image: {}}]
    - name: Bar
      UiRect: {anchor: RightEdge, size: 20}
      Scrollbar: {direction: Down, handleSize: 0.5, handle: Thumb}
      children: [{name: Thumb, Image: {}}])");
    // The image is the toggle's own mark and starts faded out. It must still take the tap that
    // follows.
    EXPECT_EQ(stage.Get<Image>("Music").FadeAlpha(), 0);
    Swipe({{10, 190}});
    EXPECT_TRUE(stage.Get<Toggle>("Music").IsOn());

    std::vector<float> levels;
    stage.Get<Slider>("Level").onValueChanged.AddListener([&](float value) { levels.push_back(value); });
    Swipe({{155, 100}, {160, 100}, {390, 0}, {245, 100}});
    // Level spans x from 100 to 300, 50 pixels a step: 155 gives 1.1, rounded to 1. 160 rounds to
    // 1 again and is not reported, 390 is held to 4 though the finger has left the slider, and 245
    // gives 2.9, so 3.
    EXPECT_THAT(levels, testing::ElementsAre(1, 4, 3));
    ExpectAt("Fill", {100, 90, 150, 20});
    EXPECT_EQ(stage.Get<Image>("Music").FadeAlpha(), 1);

    Swipe({{390, 190}, {390, 160}});
    // The press lands on the thumb, which is dragged along instead of jumping to the finger. It is
    // half of the 200 high bar, so it can travel 100, and 30 pixels down make 0.3.
    EXPECT_NEAR(stage.Get<Scrollbar>("Bar").Value(), 0.3f, 1e-4);
    ExpectAt("Thumb", {380, 70, 20, 100});
}

TEST_F(OnCanvas, ACameraCanvasCoversItsViewAndTakesTouches) {
    Resize(400, 200);
    stage.Load(R"(
    - {name: Eye, position: [3, 4, 50], rotation: [20, 90, 0], Camera: {clear: Color}}
    - name: Canvas
      Canvas: {camera: /Eye, referenceSize: [800, 400]}
      children: [{name: Tile, UiRect: {anchor: BottomLeft, size: 100}, Image: {color: "#ff0000"}}])");
    // The reference is twice the screen, so a tile of 100 units covers 50 pixels. Touch and
    // picture are both probed on either side of that edge, with a camera that is moved and turned.
    stage.Frames();
    const Vec2 corner = stage.Get<Camera>("Eye").WorldToScreen(stage.Get<UiRect>("Tile").WorldCorners()[2]);
    EXPECT_LT(glm::distance(corner, Vec2(50, 50)), 0.1f);
    EXPECT_EQ(HitAt({48, 48}), "Tile");
    EXPECT_EQ(HitAt({52, 48}), "");
    const Bitmap shot = Shared<Renderer>().Screenshot();
    EXPECT_EQ(shot.Pixel(48, 48).r, 255);
    EXPECT_EQ(shot.Pixel(52, 48).r, 0);
}

TEST_F(OnCanvas, AnUnchangedCanvasIsNeitherLaidOutNorMeshedAgain) {
    Show("    - {name: Row, Row: {}, children: [{name: Probe, CanvasProbe: {}}]}");
    CanvasProbe& probe = stage.Get<CanvasProbe>("Probe");
    // Taking a screenshot makes the canvas draw, and that is when meshes are asked for, so it must
    // come before the record is taken.
    const auto frame = [&] {
        stage.Frames();
        Shared<Renderer>().Screenshot(false);
        return probe.Take();
    };
    // The first drawing still has to build the mesh. It is run once here to leave a settled
    // canvas.
    frame();
    probe.measured = 0;
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(probe.measured, 0);
    stage.Get<Row>("Row").SetPadding({.top = 10});
    // The new padding changes the probe's size, and the layout must be finished before the mesh is
    // built.
    EXPECT_EQ(frame(), "resize mesh ");
}

TEST_F(OnCanvas, DrawsFillsMasksSlicesAndTextInFewCalls) {
    Show(R"(
    - {name: Back, Image: {color: "#000000"}}
    - {name: Clock, UiRect: {anchor: BottomLeft, size: 100}, Image: {radius: 999, fill: Radial, fillAmount: 0.75}}
    - {name: Letter, UiRect: {anchor: TopLeft, size: 100}, Label: {text: I, size: 90}}
    - name: Porthole
      UiRect: {anchor: Bottom, size: 100}
      Image: {radius: 999}
      Mask: {}
      children: [{name: Sea, UiRect: {size: 300}, UiGroup: {alpha: 0.5}, Image: {color: "#0000ff"}}]
    - {name: Word, UiRect: {anchor: Top, size: 90}, Label: {text: I}}
    - {name: Framed, UiRect: {anchor: BottomRight, size: 100}, Image: {borderScale: 2}}
    - {name: Raw, UiRect: {anchor: TopRight, size: 80}, RawImage: {uvRect: [0.4, 0.4, 0.2, 0.2]}})");
    Bitmap frame(12, 12);
    // A white rim 3 texels wide around a blank middle, so a sample tells which part of the texture
    // was stretched there.
    frame.Fill(kWhite);
    frame.Paste(Bitmap(6, 6), 3, 3);
    const Ref<Texture> texture = Assets().Create<Texture>(frame);
    const Ref<Sprite> sprite = Assets().Create<Sprite>(texture, Rect{0, 0, 12, 12});
    // The border of 4 takes in the rim and one blank texel. At a border scale of 2, x = 303 is 1.5
    // texels in and white, while x = 312 lies past the 8 pixel border in the blank middle.
    // Stretched whole, 312 would still show the rim.
    sprite->border = Vec4(4);
    stage.Get<Image>("Framed").SetSprite(sprite);
    // The uv rectangle picks texels 4.8 to 7.2, inside the blank middle.
    stage.Get<RawImage>("Raw").SetTexture(texture);

    const Bitmap shot = Shared<Renderer>().Screenshot();
    const struct {
        int x, y, red;
    } samples[] = {{70, 70, 255}, {30, 30, 255},  {30, 70, 0},    {97, 3, 0},   {50, 150, 255},
                   {25, 150, 0},  {200, 50, 127}, {303, 50, 255}, {312, 50, 0}, {325, 160, 0}};
    for (const auto& [x, y, red] : samples) EXPECT_NEAR(shot.Pixel(x, y).r, red, 2) << x << ", " << y;
    // Checks the round mask through blue, because the sea has no red to give it away outside the
    // circle.
    EXPECT_EQ(shot.Pixel(153, 3).b, 0);
    EXPECT_LE(Shared<Renderer>().Statistics().drawCalls, 3);
}

TEST_F(OnCanvas, AGridWrapsAtItsWidthAndBarsFillFromTheirSide) {
    Show(R"(
    - {name: Back, Image: {color: "#000000"}}
    - name: Bars
      UiRect: {anchor: BottomLeft, size: [250, 200]}
      Grid: {cell: 100, spacing: 0, align: LowerLeft}
      children:
        - {name: Rightwards, Image: {fill: Right, fillAmount: 0.25}}
        - {name: Downwards, Image: {fill: Down, fillAmount: 0.25}}
        - {name: Leftwards, Image: {fill: Left, fillAmount: 0.25}})");
    Bitmap white(4, 4);
    white.Fill(kWhite);
    // The other two bars have no sprite. This one checks that a textured image is cut the same
    // way.
    stage.Get<Image>("Leftwards").SetSprite(Assets().Create<Sprite>(Assets().Create<Texture>(white), Rect{0, 0, 4, 4}));
    const Bitmap shot = Shared<Renderer>().Screenshot();
    const struct {
        int x, y, red;
    } samples[] = {{20, 150, 255}, {30, 150, 0}, {150, 180, 255}, {150, 170, 0}, {80, 50, 255}, {70, 50, 0}};
    for (const auto& [x, y, red] : samples) EXPECT_NEAR(shot.Pixel(x, y).r, red, 2) << x << ", " << y;
}

TEST_F(OnCanvas, AHeldButtonDipsAndSpringsBack) {
    Show(R"(
    - {name: Back, Image: {color: "#000000"}}
    - {name: Play, UiRect: {anchor: BottomLeft, size: 200}, Image: {}, Button: {}})");
    // Three pixels inside the button's right edge at rest: white there, black once the button has
    // shrunk.
    const auto edge = [] { return Shared<Renderer>().Screenshot(false).Pixel(197, 100).r; };
    Input().QueueTouchDown({198, 100});
    stage.Seconds(0.2);
    EXPECT_EQ(edge(), 0);
    // The finger is now beyond the drawn edge but must still count as on the button, or pressing
    // near the rim would lose the click.
    EXPECT_EQ(HitAt({198, 100}), "Play");
    Input().QueueTouchUp({198, 100});
    stage.Seconds(1);
    EXPECT_EQ(edge(), 255);
}

}  // namespace
