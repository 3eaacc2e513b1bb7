/*
 * Tests how `drive::InkShares` reports the inked part of a sprite, as fractions of the sprite's
 * own rectangle. Sheets of known ink are built in memory, cut into sprites and measured, and each
 * share is compared with one worked out by hand. The first test varies the cut, the ink and the
 * border; the second keeps one `InkShares` while its sprite is replaced.
 */
#include <gtest/gtest.h>

#include <optional>

#include "drive/ink_shares.h"

namespace {

using engine::Bitmap;
using engine::Rect;
using engine::Sprite;
using engine::Texture;

/// A transparent sheet with ink over the given pixels.
Bitmap SheetWithInk(const Rect& ink) {
    Bitmap pixels(16, 8);
    // The far edges are left out: ink {10, 2, 4, 4} fills columns 10 to 13 and rows 2 to 5.
    for (int y = int(ink.y); y < int(ink.Max().y); ++y) {
        for (int x = int(ink.x); x < int(ink.Max().x); ++x) pixels.SetPixel(x, y, {255, 255, 255, 255});
    }
    return pixels;
}

void ExpectShare(const Rect& share, const Rect& expected, const char* what) {
    EXPECT_FLOAT_EQ(share.x, expected.x) << what;
    EXPECT_FLOAT_EQ(share.y, expected.y) << what;
    EXPECT_FLOAT_EQ(share.width, expected.width) << what;
    EXPECT_FLOAT_EQ(share.height, expected.height) << what;
}

TEST(InkShares, AreTheShareOfTheSpritesOwnRectangleThatItsInkFills) {
    Texture sheet(SheetWithInk({10, 2, 4, 4}));
    Texture blank(Bitmap(16, 8));
    struct Case {
        const char* what;
        Texture* texture;
        Rect rect;
        float border;
        Rect share;
    };
    const Case cases[] = {
        {"the whole sheet", &sheet, {0, 0, 16, 8}, 0, {10 / 16.0f, 2 / 8.0f, 4 / 16.0f, 4 / 8.0f}},
        {"the right half of the sheet", &sheet, {8, 0, 8, 8}, 0, {2 / 8.0f, 2 / 8.0f, 4 / 8.0f, 4 / 8.0f}},
        {"a sprite cut through the ink", &sheet, {12, 4, 4, 4}, 0, {0, 0, 2 / 4.0f, 2 / 4.0f}},
        {"a sprite with no ink", &blank, {0, 0, 16, 8}, 0, {0, 0, 1, 1}},
        {"a sprite that stretches between its borders", &sheet, {8, 0, 8, 8}, 2, {0, 0, 1, 1}},
    };
    for (const Case& each : cases) {
        Sprite sprite(*each.texture, each.rect);
        sprite.border = engine::Vec4(each.border);
        drive::InkShares shares;
        ExpectShare(shares.Of(sprite), each.share, each.what);
    }
}

/// The check keeps its measures for a whole script, through which sprites come and go.
TEST(InkShares, AreMeasuredAfreshForANewSpriteWhereAFreedOneStood) {
    Texture left(SheetWithInk({0, 0, 8, 8})), top(SheetWithInk({0, 6, 16, 2}));
    drive::InkShares shares;
    // The optional holds the sprite in its own storage, so a second `emplace` builds at the same
    // address.
    std::optional<Sprite> sprite;
    sprite.emplace(left, Rect{0, 0, 16, 8});
    const Sprite* const address = &*sprite;
    ExpectShare(shares.Of(*sprite), {0, 0, 0.5f, 1}, "the first sprite");
    sprite.reset();
    sprite.emplace(top, Rect{0, 0, 16, 8});
    // At another address, the last check would pass even if measures were kept by address alone.
    ASSERT_EQ(&*sprite, address) << "the second sprite was to stand where the first did";
    ExpectShare(shares.Of(*sprite), {0, 0.75f, 1, 0.25f}, "the second sprite, at the first one's address");
}

}  // namespace
