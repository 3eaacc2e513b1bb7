/*
 * Bakes a small content folder into a second temporary folder and checks which outputs are made,
 * remade, removed or refused. The fixture writes the sources before each test. Runs within one
 * test share both folders, so a later run meets what the earlier ones left there.
 */
#include "baker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace bake {
namespace {

class BakerTest : public testing::Test {
protected:
    BakerTest() {
        content.Write("models/rocks/_palette.yaml", "colors: {stone: '#808080'}");
        content.Write("models/rocks/rock.yaml", "shapes: [{sphere: 1~2, rough: 0.2, color: stone}]");
        content.Write("models/crate.yaml", "shapes: [{box: 1}]");
        content.Write("sprites/dot.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>");
        content.Write("sprites/dot.yaml", "border: 1");
    }

    Report Run(std::uint64_t version = 1) { return Bake({content.Path(), baked.Path(), "", version}); }
    bool IsBaked(const char* path) const { return std::filesystem::exists(baked.Path() / path); }

    test::TempDir content;
    test::TempDir baked;
};

TEST_F(BakerTest, BakesOnlyWhatChangedAndAlwaysTheSameBytes) {
    // Five files are written but four are baked: the palette only feeds rock.yaml and has no
    // output of its own.
    EXPECT_EQ(Run().baked, 4);
    EXPECT_THAT(baked.Read("sprites/dot.png"), testing::StartsWith("\x89PNG"));
    EXPECT_EQ(baked.Read("sprites/dot.yaml"), "border: 1");
    const std::string rock = baked.Read("models/rocks/rock.glb");
    EXPECT_EQ(Run().baked, 0);

    // A new version rebakes all four although no source changed, which is what lets the next line
    // compare the bytes.
    EXPECT_EQ(Run(2).baked, 4);
    EXPECT_EQ(baked.Read("models/rocks/rock.glb"), rock);

    content.Write("models/rocks/_palette.yaml", "colors: {stone: '#404040'}");
    std::filesystem::remove(baked.Path() / "sprites/dot.png");
    // Two: the rock, because its palette changed, and the sprite, because its output is gone.
    EXPECT_EQ(Run(2).baked, 2);
    EXPECT_NE(baked.Read("models/rocks/rock.glb"), rock);

    std::filesystem::remove(content.Path() / "models/crate.yaml");
    Run(2);
    EXPECT_FALSE(IsBaked("models/crate.glb"));
}

TEST_F(BakerTest, ABrokenSourceIsNamedUntilMendedAndStopsNoOther) {
    content.Write("models/crate.yaml", "shapes: [{box: 1, color: stone}]");
    content.Write("sprites/dot.svg", "<svg");
    // The second attempt shows that a failed source is tried and named again rather than taken as
    // done.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THAT(Run().errors,
                    testing::ElementsAre(testing::HasSubstr("crate.yaml:1"), testing::HasSubstr("dot.svg")));
    }
    EXPECT_TRUE(IsBaked("models/rocks/rock.glb"));
    EXPECT_FALSE(IsBaked("sprites/dot.png"));
}

}  // namespace
}  // namespace bake
