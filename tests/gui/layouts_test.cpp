/*
 * Checks where the scrolling menu and the sizing helpers put things on the canvas. The Carousel
 * tests build a strip of items, push it by touch, wheel, scrollbar or direct calls, let time run
 * and read where the items came to rest. A selected item is expected near zero, the middle of the
 * canvas. The last two tests need no strip and load their own objects.
 */
#include "engine/render/camera.h"
#include "gui/gui_fixture.h"
#include "gui/layouts/layout_helpers.h"
#include "gui/layouts/scrolling_menu.h"

namespace {

using namespace engine;
using namespace Brindlewick::Gui::Runtime::Layouts;
using ScrollingMenu::ScrollingMenuLayout;

/// Five items of 200 in a view of 500, at time scale 0.
class Carousel : public OnGui {
protected:
    // The strings are pasted into the scene text: scroll adds fields to the scroll rectangle, form
    // completes the layout's type name, as in ScrollingMenuLayoutHorizontal, and menu adds fields
    // to that layout. With the time scale at 0, whatever still moves has to run on unscaled time.
    void Build(std::string_view form = "Horizontal", std::string_view menu = "_layoutDirection: Negative",
               std::string_view scroll = "") {
        Time().SetScale(0);
        std::string items;
        for (int i = 0; i < 5; ++i) {
            items += fmt::format(R"(
                - {{name: Item{}, UiRect: {{size: 200}}, UiGroup: {{}}, Button: {{}},
                   ScrollingMenuItem: {{_isSelectable: true, _canvasGroup: ., _effects: [.]}},
                   ScrollingMenuScaleEffect: {{_backgroundScale: 0.5, _foregroundScale: 1}}}})",
                                 i);
        }
        Show(fmt::format(R"(
    - name: Scroll
      UiRect: {{size: 500}}
      TouchArea: {{}}
      ContentDrivenScrollRect: {{m_Content: View/Strip, m_Viewport: View, {}}}
      children:
        - {{name: Bar, UiRect: {{anchor: BottomEdge, size: 20}}, Scrollbar: {{handle: Grip}}, children: [{{name: Grip, Image: {{}}}}]}}
        - name: View
          UiRect: {{}}
          children:
            - {{name: Selection, UiRect: {{size: 100}}}}
            - name: Strip
              ScrollingMenuLayout{}: {{_scrollRect: ../.., _selectionArea: ../Selection, {}}}
              children:{})",
                         scroll, form, menu, items));
    }
    ContentDrivenScrollRect& Scroll() { return stage.Get<ContentDrivenScrollRect>("Scroll"); }
};

TEST_F(Carousel, LinesItemsUpFromTheSelectionInEveryDirection) {
    const struct {
        const char *form, *menu;
        Vec2 step;
        float start;
    } cases[] = {{"Horizontal", "_layoutDirection: Negative", {200, 0}, 0},
                 {"Horizontal", "_layoutDirection: Positive", {-200, 0}, 0},
                 {"Vertical", "_startItemIndex: 2", {0, -200}, 2}};
    for (const auto& [form, menu, step, start] : cases) {
        SCOPED_TRACE(menu);
        stage.Restart();
        Build(form, menu);
        // With a start of 2 and a step of (0, -200), Item0 belongs at (0, 400) and Item4 at (0,
        // -400).
        EXPECT_LT(glm::distance(PlaceOf("Item0"), -start * step), 0.5f);
        EXPECT_LT(glm::distance(PlaceOf("Item4"), (4 - start) * step), 0.5f);
        stage.Get<ScrollingMenuLayout>("Strip").SelectItemAnimated(4);
        // Index 5 is one past the last item, and asking for it must not keep Item4 from the
        // middle.
        stage.Get<ScrollingMenuLayout>("Strip").SelectItem(5);
        stage.Seconds(5);
        EXPECT_LT(glm::length(PlaceOf("Item4")), 1);
    }
}

TEST_F(Carousel, AFlingCarriesOnAndSnapsWhileASlowDragFallsBack) {
    Build();
    // Item1 is one step from the selection; 0.625 is a quarter of the way from the background
    // scale of 0.5 to the foreground scale of 1.
    EXPECT_NEAR(stage.Object("Item1").LocalScale().x, 0.625f, 0.001f);
    int clicks = 0;
    stage.Get<Button>("Item0").onClick.AddListener([&] { ++clicks; });
    Press({0, 0});
    MoveTo({-80, 0});
    EXPECT_NEAR(PlaceOf("Item0").x, -80, 0.01f);
    // Holding still for a second lets the speed of the drag die away. What is left is an offset of
    // 80, less than half the step of 200, so the strip returns to Item0.
    stage.Seconds(1);
    Release();
    stage.Seconds(4);
    EXPECT_NEAR(PlaceOf("Item0").x, 0, 0.6f);

    Press({0, 0});
    for (const float x : {-20, -40, -60, -80}) MoveTo({x, 0});
    // Here the finger lifts while still moving, so the same 80 units carry the strip on to Item2.
    Release();
    stage.Seconds(5);
    EXPECT_NEAR(PlaceOf("Item2").x, 0, 0.01f);
    EXPECT_TRUE(stage.Get<Button>("Item2").IsInteractable());
    EXPECT_FALSE(stage.Get<Button>("Item0").IsInteractable());
    // Both presses began over Item0, and neither drag may count as a click on it.
    EXPECT_EQ(clicks, 0);
}

TEST_F(Carousel, CoastsStopsAtAPressAndStretchesPastItsEnd) {
    Build("Horizontal", "_layoutDirection: Negative", "m_HorizontalScrollbar: Bar");
    Scroll().velocity = {-1000, 0};
    stage.Seconds(1);
    // One second leaves 0.135 of the speed, so 1000 falls to 135.
    EXPECT_NEAR(Scroll().velocity.x, -135, 1);
    Press({0, 0});
    EXPECT_EQ(Scroll().velocity.x, 0);
    Release();

    Scroll().SetHorizontalNormalizedPosition(0);
    const float end = PlaceOf("Item0").x;
    Press({0, 0});
    MoveTo({100, 0});
    stage.Frames(3);
    // Past its end the strip gives way by less than the finger asks: 100 units of drag move it
    // 49.5.
    EXPECT_NEAR(PlaceOf("Item0").x - end, 49.5f, 0.1f);
    Release();
    stage.Seconds(3);
    EXPECT_NEAR(PlaceOf("Item0").x, 0, 1);
}

TEST_F(Carousel, AClampedStripFollowsTheWheelAndItsScrollbar) {
    Build("Horizontal", "_layoutDirection: Negative",
          "m_MovementType: Clamped, m_ScrollSensitivity: 5000, m_HorizontalScrollbar: Bar, "
          "m_HorizontalScrollbarVisibility: AutoHideAndExpandViewport, m_HorizontalScrollbarSpacing: 5");
    // The bar's 20 and the spacing of 5 come off the height of 500.
    EXPECT_FLOAT_EQ(RectOf("View").Size().y, 475);
    Scrollbar& bar = stage.Get<Scrollbar>("Bar");
    // The content is 1300 wide: five items of 200, and (500 - 200) / 2 = 150 at either end so that
    // the first and last can reach the middle.
    EXPECT_NEAR(bar.HandleSize(), 500.0f / 1300, 0.001f);
    MoveTo({0, 0});
    // A sensitivity of 5000 asks for far more than the 800 units the strip can travel, so clamping
    // stops it at Item4.
    Input().QueueWheel({0, 1});
    stage.Frames();
    EXPECT_NEAR(PlaceOf("Item4").x, 0, 0.6f);
    EXPECT_NEAR(bar.Value(), 1, 0.001f);

    int moves = 0;
    Scroll().onValueChanged.AddListener([&](Vec2) { ++moves; });
    bar.SetValue(0.5f);
    stage.Frames(5);
    EXPECT_NEAR(PlaceOf("Item2").x, 0, 0.6f);
    // The bar moves the strip once, and the frames that follow must not report the same change
    // again.
    EXPECT_EQ(moves, 1);
    EXPECT_TRUE(stage.Get<UiGroup>("Item2").IsInteractable());
    EXPECT_FALSE(stage.Get<UiGroup>("Item0").IsInteractable());
}

TEST_F(OnGui, AModelFollowsItsMenuItemAfterASecond) {
    Show("    - {name: Item, UiRect: {size: 100}, ScrollingMenuAnchorEffect: {_foregroundScale: 2}}");
    stage.Load(R"(
    - {name: Eye, Camera: {orthographic: true, orthographicSize: 3}}
    - {name: Model, position: [9, 1, 10]})",
               "World");
    auto& effect = *stage.Object("Item").AddComponent<ScrollingMenuAnchorEffect>();
    effect.Target = stage.Object("Model");
    effect.TargetCamera = stage.Object("Eye").GetComponent<Camera>();
    stage.Seconds(0.9);
    EXPECT_EQ(effect.Target->Position().x, 9);
    stage.Seconds(0.3);
    RectOf("Item").SetAnchoredPosition({200, 100});
    stage.Frames();
    // An orthographic size of 3 covers the 300 units from middle to top, so {200, 100} is (2, 1)
    // in the world. The expected y is that 1 and the Model's starting height of 1.
    EXPECT_LT(glm::distance(effect.Target->Position(), Vec3(2, 2, 10)), 0.001f);
}

TEST_F(OnGui, LayoutHelpersSizeTheirRectangles) {
    Show(R"(
    - name: Shelf
      UiRect: {anchor: Across, size: 50}
      AdjustScrollView: {_padding: 20, _spacing: 10}
      children: [{name: A, UiRect: {size: 200}}, {name: B, UiRect: {size: 200}}]
    - {name: Bare, UiRect: {}, AdjustScrollView: {}}
    - {name: Side, UiRect: {anchor: [0, 0, 0.25, 1], margin: [0, -40, 0, 0]}}
    - {name: Rest, AnchorToSiblings: {_leftSibling: ../Side}}
    - {name: Fit, ConstrainedAspectRatioFitter: {m_AspectMode: FitInParent, m_AspectRatio: 2}}
    - {name: Cover, ConstrainedAspectRatioFitter: {m_AspectMode: EnvelopeParent, m_AspectRatio: 2}}
    - {name: Flat, ConstrainedAspectRatioFitter: {m_AspectMode: FitInParent, m_AspectRatio: 0}}
    - {name: Tall, UiRect: {size: 500}, ConstrainedAspectRatioFitter: {m_AspectMode: HeightControlsWidth, m_AspectRatio: 2, _constraintValue: 0.25}}
    - name: Capped
      UiRect: {size: 500}
      ConstrainedAspectRatioFitter: {m_AspectMode: WidthControlsHeight, m_AspectRatio: 2, _constraintAxis: Horizontal, _constraintValue: 0.5}
    - name: Stack
      UiRect: {size: 100}
      ExtendableVerticalOrHorizontalLayoutGroup: {_layoutAxis: Vertical, padding: [0, 0, 0, 20]}
      children: [{name: One, UiRect: {anchor: Top, size: 100}}, {name: Two, UiRect: {anchor: Top, size: 50}}])");
    // Shelf is 20 + 200 + 10 + 200 + 20 wide. Rest gets what Side leaves of 800: a quarter,
    // widened by the margin to 240. Fit is the largest 2:1 shape inside the canvas and Cover the
    // smallest around it, while a ratio of 0 leaves Flat at full size. Tall would be 1000 wide,
    // but is held to a quarter of 800, which makes it 100 high. Capped is held to half of 800 in
    // the same way. Stack is 100 + 50 + 20 high.
    const std::pair<const char*, Vec2> sizes[] = {{"Shelf", {450, 50}}, {"Bare", {800, 600}},   {"Rest", {560, 600}},
                                                  {"Fit", {800, 400}},  {"Cover", {1200, 600}}, {"Flat", {800, 600}},
                                                  {"Tall", {200, 100}}, {"Capped", {400, 200}}, {"Stack", {100, 170}}};
    for (const auto& [name, size] : sizes) EXPECT_LT(glm::distance(RectOf(name).Size(), size), 0.01f) << name;
    EXPECT_NEAR(PlaceOf("Two").y, -50, 0.01f);
}

}  // namespace
