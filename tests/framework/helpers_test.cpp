#include <gmock/gmock.h>

#include "engine/canvas/ui_rect.h"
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

std::string_view Description(Lamps lamps) {
    return lamps == Lamps::Fog ? "fog lamp" : "";
}

TEST(Helpers, SpacesGoBeforeWords) {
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
    const std::array<int, 4> cases[] = {{-1, 0, 9, 9}, {25, 0, 9, 5}, {-20, 1, 10, 10}, {5, 3, 3, 3}, {5, 4, 3, 5}};
    for (const auto& [value, min, max, wrapped] : cases) EXPECT_EQ(WrapValueInRange(value, min, max), wrapped);
    EXPECT_EQ(WrapIndex(-1, 4), 3);
    EXPECT_EQ(WrapIndex(5, 0), 0);
}

TEST(Helpers, SearchAndSwapLists) {
    std::vector<std::vector<int>> rows{{1}, {2, 3}};
    EXPECT_THAT(ArrayExtension::IndexOf(rows, 3), ElementsAre(1, 1));
    EXPECT_THAT(ArrayExtension::IndexOf(rows, 4), ElementsAre(-1, -1));
    IListExtension::Swap(rows[1], 0, 2);
    IListExtension::Swap(rows[1], 0, 1);
    EXPECT_EQ(ArrayExtension::IndexOf(rows[1], 3), 0);
}

TEST(Helpers, DescribeAndSplitEnumerations) {
    using namespace EnumExtension;
    EXPECT_EQ(GetValueFromDescription<Lamps>("fog lamp"), Lamps::Fog);
    EXPECT_EQ(GetValueFromDescription<Lamps>("Left"), Lamps::Left);
    EXPECT_THROW(GetValueFromDescription<Lamps>("Fog"), engine::Error);
    EXPECT_THAT(GetFlags(Lamps{11}), ElementsAre(Lamps::Hazard, Lamps::Fog));
    EXPECT_THAT(GetIndividualFlags(Lamps{11}), ElementsAre(Lamps::Left, Lamps::Right, Lamps::Fog));
    EXPECT_THAT(GetFlags(Lamps{5}), IsEmpty());
    EXPECT_THAT(GetFlags(Lamps::None), ElementsAre(Lamps::None));
    EXPECT_EQ(TrafficLightToggleAttribute("red").OffTexture, "TrafficLights/lightOff");
}

TEST(Helpers, WorkOnObjects) {
    test::Stage stage;
    stage.Load("- {name: Parent, UiRect: {}, children: [{name: Child, NonDrawingGraphic: {}}]}");
    auto& child = stage.Get<engine::UiRect>("Child");
    stage.Get<engine::UiRect>("Parent").SetSizeDelta({100, 50});
    RectTransformExtension::SetWidth(child, 40);
    EXPECT_EQ(child.Size(), engine::Vec2(40, 50));
    EXPECT_EQ(child.OffsetMin(), engine::Vec2(30, 0));

    TransformExtension::SetZScale(child.Owner(), 4);
    TransformExtension::Set2DScale(child.Owner(), 2);
    EXPECT_EQ(child.Owner().LocalScale(), engine::Vec3(2, 2, 4));
    Utils::SetGameObjectsActive(std::vector<engine::Ref<engine::UiRect>>{nullptr, child}, false);
    EXPECT_FALSE(child.Owner().IsActive());

    EXPECT_THAT(Utils::GenerateRandomDistinctInts(3, 7, 4), testing::UnorderedElementsAre(3, 4, 5, 6));
    EXPECT_THROW(Utils::GenerateRandomDistinctInts(3, 7, 5), engine::Error);
}

}  // namespace
