/*
 * Checks line breaking, fitting, kerning, fallback glyphs, colour markup and the bounds of text in
 * the scene. Expected widths are measured with the same face through WidthOf instead of being
 * written as numbers, so the tests hold for the proportions of whichever default font is in use.
 * The fixture's stage comes before the face because the face is looked up in the running
 * application.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/text/font.h"
#include "engine/text/markup.h"
#include "engine/text/text_mesh.h"
#include "engine/text/typeface.h"
#include "support/stage.h"

namespace {

using namespace engine;

class Typesetting : public testing::Test {
protected:
    float WidthOf(std::string_view text, TextFormat format = {}) { return LayOutText(face, text, format).bounds.width; }

    test::Stage stage;
    const Typeface& face = FaceOf(nullptr);
};

TEST_F(Typesetting, WrapsAtSpacesAndHyphensAndSplitsOnlyOverlongWords) {
    const struct {
        const char *text, *widestLine;
        int lines;
        bool splits;
    } cases[] = {
        {"mmm mmm mmm", "mmm mmm", 2, false}, {"mmm   mmm", "mmm", 2, false}, {"mmm \nmm", "mmm", 2, false},
        {"mmm-mmm", "mmm-", 2, false},        {"m\n\nm\n", "m", 4, false},    {"mmmmm", "mm", 3, true},
    };
    for (const auto& [text, widestLine, lines, splits] : cases) {
        SCOPED_TRACE(text);
        const TextLayout layout = LayOutText(face, text, {.wrapWidth = WidthOf(widestLine)});
        EXPECT_EQ(layout.lineCount, lines);
        EXPECT_EQ(layout.splitsWord, splits);
        EXPECT_FLOAT_EQ(layout.bounds.width, WidthOf(widestLine));
    }
    // A negative width still leaves one character on each line, so the layout comes to an end.
    EXPECT_EQ(LayOutText(face, "abc", {.wrapWidth = -5}).lineCount, 3);
}

TEST_F(Typesetting, FittingShrinksJustEnoughAndNeverEnlarges) {
    const TextFormat format{.size = 100, .wrapWidth = 300};
    EXPECT_EQ(FitText(face, "GO", format, {300, 100}, 10).size, 100);
    // The box has height for several lines, yet the word must shrink to fit on one instead of
    // being split.
    const TextLayout fitted = FitText(face, "CHECKPOINT", format, {300, 400}, 10);
    EXPECT_EQ(fitted.lineCount, 1);
    EXPECT_NEAR(fitted.bounds.width, 298, 2.1f);
    // The last argument is the smallest size allowed, and the shrinking stops there.
    EXPECT_EQ(FitText(face, "CHECKPOINT", format, {300, 400}, 90).size, 90);
}

TEST_F(Typesetting, KernsPairsButKeepsEvenDigitsSteady) {
    EXPECT_LT(WidthOf("AV"), WidthOf("A") + WidthOf("V") - 0.02f);
    // Digits differ in width by default, which makes the equality on the next line meaningful.
    EXPECT_NE(WidthOf("117"), WidthOf("808"));
    EXPECT_FLOAT_EQ(WidthOf("117", {.evenDigits = true}), WidthOf("808", {.evenDigits = true}));
}

TEST_F(Typesetting, BorrowsMissingCharactersFromTheFallbackFont) {
    EXPECT_EQ(face.Find(U'é').typeface, &face);
    // Glyph 0 is a font's sign for a missing character, so any other index means that a font had
    // it.
    EXPECT_NE(face.Find(U'Ж').index, 0u);
}

TEST(Markup, NestsColoursAndLeavesOtherBracketsAsText) {
    const auto characters = ReadCharacters("<color=#ff0000>a<color=#00ff0000>é</color>c</color>d", true);
    ASSERT_EQ(characters.size(), 4u);
    EXPECT_EQ(characters[1].code, U'é');
    // Eight digits include the alpha, here 00; six leave it at 1. Each closing tag returns to the
    // colour outside it, so c is red again and d has none.
    EXPECT_EQ(characters[1].color, (Color{0, 1, 0, 0}));
    EXPECT_EQ(characters[2].color, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(characters[3].color);
    for (const char* plain : {"1 < 2", "<color=#12>x</color>", "<color=#ff0000"})
        EXPECT_EQ(WithoutMarkup(plain), plain);
}

TEST_F(Typesetting, AFaultyFontIsAnErrorThatNamesIt) {
    stage.Write("fonts/cut.ttf", "OTTO");
    // One file exists but breaks off after four bytes, the other doesn't exist.
    for (const char* file : {"cut.ttf", "absent.ttf"}) {
        const Ref<Font> font = Assets().Create<Font>();
        font->file = file;
        EXPECT_THAT([&] { font->Face(); }, testing::ThrowsMessage<Error>(testing::HasSubstr(file)));
    }
}

TEST_F(Typesetting, MeshBoundsFollowAtOnceWhileInactive) {
    stage.Load("- {name: Sign, active: false, position: [5, 0, 0], scale: 2, TextMesh: {text: a, anchor: LowerRight}}");
    TextMesh& mesh = stage.Get<TextMesh>("Sign");
    EXPECT_NEAR(mesh.WorldBounds().Size().x, 2 * WidthOf("a"), 1e-4);
    mesh.text = "<color=#ff0000>mm</color>\na";
    mesh.characterSize = 3;
    // No frame has run since the changes. Scale 2 times character size 3 gives 6 for the width of
    // the wider line, and two lines make the height 12. The lower right corner stays at the
    // object's position, x = 5 and y = 0.
    const Bounds bounds = mesh.WorldBounds();
    EXPECT_NEAR(bounds.Size().x, 6 * WidthOf("mm"), 1e-4);
    EXPECT_NEAR(bounds.Size().y, 12 * kLineHeight, 1e-4);
    EXPECT_NEAR(bounds.Max().x, 5, 1e-4);
    EXPECT_NEAR(bounds.Min().y, 0, 1e-4);
}

}  // namespace
