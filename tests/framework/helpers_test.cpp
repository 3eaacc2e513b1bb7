/*
 * Exercises small helpers for text, wrapping, lists, enum flags, transforms, physics bodies and
 * delayed calls. Pure functions are checked against expected results, while object helpers act on
 * a stage. The transform steps build on the state left by the call before them, so their order
 * matters.
 */
#include <gmock/gmock.h>

#include "engine/canvas/ui_rect.h"
#include "engine/physics/body.h"
#include "engine/physics/body_2d.h"
#include "framework/common/attributes.h"
#include "framework/common/enum_extension.h"
#include "framework/common/object_helpers.h"
#include "framework/common/value_helpers.h"
#include "support/stage.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

enum class Lamps { None = 0, Left = 1, Right = 2, Hazard = 3, Fog = 8 };
ENGINE_ENUM(Lamps, Fog, None, Left, Right, Hazard);

// The enum helpers find this overload through the namespace of Lamps, so it must stay beside the
// enum. Left has an empty description and is found by name, whereas Fog answers to its description
// but not its name.
std::string_view Description(Lamps lamps) {
    return lamps == Lamps::Fog ? "fog lamp" : "";
}

TEST(Helpers, SpacesGoBeforeWords) {
    // The flag decides whether a run of capitals is split before its last letter, as in XML
    // Reader. A capital already after a space gets no second one, and capitals outside ASCII count
    // too.
    const std::tuple<const char*, bool, const char*> cases[] = {{"MainThreadHelper", true, "Main Thread Helper"},
                                                                {"In House", true, "In House"},
                                                                {"XMLReader", true, "XML Reader"},
                                                                {"XMLReader", false, "XMLReader"},
                                                                {"ABC", true, "ABC"},
                                                                {"belÉté", false, "bel Été"},
                                                                {"", true, ""}};
    for (const auto& [text, acronyms, spaced] : cases) {
        EXPECT_EQ(StringExtension::AddSpaceBeforeCapitalLetter(text, acronyms), spaced);
    }
}

TEST(Helpers, WrapBothWays) {
    using namespace Brindlewick::Common::Utils::Runtime::Utils;
    // Both ends belong to the range: 0 to 9 holds ten values, so -1 becomes 9 and 25 becomes 5.
    // When min is above max, the value comes back unchanged.
    const std::array<int, 4> cases[] = {{-1, 0, 9, 9}, {25, 0, 9, 5}, {-20, 1, 10, 10}, {5, 3, 3, 3}, {5, 4, 3, 5}};
    for (const auto& [value, min, max, wrapped] : cases) EXPECT_EQ(WrapValueInRange(value, min, max), wrapped);
    EXPECT_EQ(WrapIndex(-1, 4), 3);
    // An empty list yields index 0 instead of a division by zero.
    EXPECT_EQ(WrapIndex(5, 0), 0);
}

TEST(Helpers, SearchAndSwapLists) {
    std::vector<std::vector<int>> rows{{1}, {2, 3}};
    EXPECT_THAT(ArrayExtension::IndexOf(rows, 3), ElementsAre(1, 1));
    EXPECT_THAT(ArrayExtension::IndexOf(rows, 4), ElementsAre(-1, -1));
    // Index 2 lies outside the two-item row, so this swap does nothing, and the next one brings 3
    // to the front.
    IListExtension::Swap(rows[1], 0, 2);
    IListExtension::Swap(rows[1], 0, 1);
    EXPECT_EQ(ArrayExtension::IndexOf(rows[1], 3), 0);
}

TEST(Helpers, DescribeAndSplitEnumerations) {
    using namespace EnumExtension;
    EXPECT_EQ(GetValueFromDescription<Lamps>("fog lamp"), Lamps::Fog);
    EXPECT_EQ(GetValueFromDescription<Lamps>("Left"), Lamps::Left);
    EXPECT_THROW(GetValueFromDescription<Lamps>("Fog"), engine::Error);
    // 11 is 8 + 3. GetFlags keeps the combined Hazard where GetIndividualFlags splits it into 1
    // and 2. Both list by rising value, although Fog is registered first.
    EXPECT_THAT(GetFlags(Lamps{11}), ElementsAre(Lamps::Hazard, Lamps::Fog));
    EXPECT_THAT(GetIndividualFlags(Lamps{11}), ElementsAre(Lamps::Left, Lamps::Right, Lamps::Fog));
    // 5 is 1 + 4, and as no name covers the 4, the result is empty instead of just Left.
    EXPECT_THAT(GetFlags(Lamps{5}), IsEmpty());
    EXPECT_THAT(GetFlags(Lamps::None), ElementsAre(Lamps::None));
    EXPECT_EQ(TrafficLightToggleAttribute("red").OffTexture, "TrafficLights/lightOff");
}

TEST(Helpers, WorkOnObjects) {
    test::Stage stage;
    stage.Load("- {name: Parent, UiRect: {}, children: [{name: Child, NonDrawingGraphic: {}}]}");
    auto& child = stage.Get<engine::UiRect>("Child");
    stage.Get<engine::UiRect>("Parent").SetSizeDelta({100, 50});
    // The child spans its parent's 100 by 50 and stays centred when narrowed, so its left edge
    // moves to (100 - 40) / 2 = 30.
    RectTransformExtension::SetWidth(child, 40);
    EXPECT_EQ(child.Size(), engine::Vec2(40, 50));
    EXPECT_EQ(child.OffsetMin(), engine::Vec2(30, 0));

    TransformExtension::SetZScale(child.Owner(), 4);
    TransformExtension::Set2DScale(child.Owner(), 2);
    EXPECT_EQ(child.Owner().LocalScale(), engine::Vec3(2, 2, 4));
    Utils::SetGameObjectsActive(std::vector<engine::Ref<engine::UiRect>>{nullptr, child}, false);
    EXPECT_FALSE(child.Owner().IsActive());

    // The upper bound is excluded: 3 to 7 offers four numbers, so a request for four returns all
    // of them and one for five throws.
    EXPECT_THAT(Utils::GenerateRandomDistinctInts(3, 7, 4), testing::UnorderedElementsAre(3, 4, 5, 6));
    EXPECT_THROW(Utils::GenerateRandomDistinctInts(3, 7, 5), engine::Error);
}

TEST(Helpers, PositionsAreInTheWorldAndScalesAreLocal) {
    using namespace TransformExtension;
    test::Stage stage;
    stage.Load("- {name: Parent, position: [10, 20, 30], scale: 2, children: [{name: Child, rotation: [0, 90, 0]}]}");
    engine::SceneObject& child = stage.Object("Child");
    SetYPosition(child, 2);
    EXPECT_EQ(child.Position(), engine::Vec3(10, 2, 30));
    SetZPosition(child, 4);
    SetPosition(child, engine::Vec2(6, 8));
    SetXPosition(child, 0);
    EXPECT_EQ(child.Position(), engine::Vec3(0, 8, 4));
    SetScale(child, 3);
    SetXScale(child, 1);
    SetYScale(child, 2);
    EXPECT_EQ(child.LocalScale(), engine::Vec3(1, 2, 3));

    ResetPosition(child);
    ResetRotation(child);
    ResetScale(child);
    // Position resets to the world origin, not to the parent's place, while scale resets to a
    // local 1, which the parent's scale turns into 2.
    EXPECT_EQ(child.WorldMatrix(), engine::Compose({}, engine::AngleAxis(0, engine::kUp), engine::Vec3(2)));

    auto& rect = stage.Add<engine::UiRect>();
    SetMinAnchorX(rect, 0.1f);
    SetMinAnchorY(rect, 0.2f);
    SetMaxAnchorX(rect, 0.7f);
    SetMaxAnchorY(rect, 0.8f);
    EXPECT_EQ(rect.AnchorMin(), engine::Vec2(0.1f, 0.2f));
    EXPECT_EQ(rect.AnchorMax(), engine::Vec2(0.7f, 0.8f));
}

TEST(Helpers, ResetBodiesStopMovingAndTurning) {
    test::Stage stage;
    auto& solid = stage.Add<engine::Body>();
    auto& flat = stage.Add<engine::Body2D>();
    solid.SetVelocity(engine::kUp);
    solid.SetAngularVelocity(engine::kUp);
    flat.SetVelocity({1, 1});
    flat.SetAngularVelocity(90);
    Utils::ResetRigidBodyForces(solid);
    Utils::ResetRigidBody2DForces(flat);
    // Both velocities pointed up, so the sum cannot hide one that was left unreset.
    EXPECT_EQ(solid.Velocity() + solid.AngularVelocity(), engine::Vec3(0));
    EXPECT_EQ(engine::Vec3(flat.Velocity(), flat.AngularVelocity()), engine::Vec3(0));
}

struct Metronome : engine::Component {
    static void Describe(engine::TypeBuilder<Metronome>& type) {
        type.Method("Tick", [](Metronome& self) { self.heard += "."; }).Method("Ring", [](Metronome& self) {
            self.heard += "!";
        });
    }

    std::string heard;
};
ENGINE_TYPE(Metronome);

TEST(Helpers, DelayedCallsRepeatUntilCancelledByName) {
    test::Stage stage;
    auto& metronome = stage.Add<Metronome>();
    // Ticks fall at 0.1, 0.5 and 0.9 s, and the one due at 1.3 s is cancelled at 1 s. Ring, due at
    // 1.5 s, goes by another name and survives the cancel.
    ComponentExtension::InvokeRepeating(metronome, "Tick", 0.1f, 0.4f);
    ComponentExtension::Invoke(metronome, "Ring", 1.5f);
    stage.Seconds(1);
    ComponentExtension::CancelInvoke(metronome, "Tick");
    stage.Seconds(3);
    EXPECT_EQ(metronome.heard, "...!");
}

}  // namespace
