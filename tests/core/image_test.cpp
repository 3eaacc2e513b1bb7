/*
 * Draws small textures through Image and reads single pixels back to check blending, placement,
 * formats and compression. Rectangles given to a blit count their rows from the top while pixels
 * are read from the bottom, so a blit to the top left shows up at high values of y. Each test sets
 * up its own Stage before it makes a texture.
 */
#include <gmock/gmock.h>

#include "core/imaging/image.h"
#include "engine/render/painter.h"
#include "support/stage.h"

namespace {

using engine::Color32;
using engine::PixelFormat;

MATCHER_P(IsAbout, color, "") {
    const auto close = [](int a, int b) { return std::abs(a - b) <= 2; };
    *result_listener << fmt::format("{} {} {} {}", arg.r, arg.g, arg.b, arg.a);
    return close(arg.r, color.r) && close(arg.g, color.g) && close(arg.b, color.b) && close(arg.a, color.a);
}

TEST(Image, EachOperationBlendsAndMasksItsOwnWay) {
    test::Stage stage;
    engine::Texture source(engine::Bitmap(4, 4));
    source.Pixels().Fill({200, 100, 0, 51});
    const Color32 ground(50, 100, 200, 102);
    // The source's alpha is 51 / 255 = 0.2, so Blend gives 50 * 0.8 + 200 * 0.2 = 80 for red.
    // Multiply gives 50 * 200 / 255 = 39. Except for Copy and CopyAlpha, the ground keeps its
    // alpha of 102.
    const std::pair<BlitOpType, Color32> cases[] = {
        {BlitOpType::Copy, {200, 100, 0, 51}},       {BlitOpType::Blend, {80, 100, 160, 102}},
        {BlitOpType::Multiply, {39, 39, 0, 102}},    {BlitOpType::Add, {250, 200, 200, 102}},
        {BlitOpType::CopyAlpha, {50, 100, 200, 51}},
    };
    for (const auto& [type, expected] : cases) {
        const std::array<BlitOp, 1> topLeft{{{type, source, {0, 0, 4, 4}, {0, 0, 4, 4}}}};
        const auto result = Image::CreateTexture(8, 8, ground.ToColor(), topLeft, PixelFormat::Rgba);
        EXPECT_THAT(result->Pixels().Pixel(1, 6), IsAbout(expected)) << static_cast<int>(type);
        EXPECT_THAT(result->Pixels().Pixel(1, 1), IsAbout(ground));
    }
    EXPECT_FALSE(engine::Shared<engine::Painter>().ActiveTarget());
    EXPECT_THROW(ImageUtils::GetMaterial(BlitOpType::Count), engine::Error);
}

TEST(Image, StartsFromASourceAndCountsItsRowsFromTheTop) {
    test::Stage stage;
    // Half a texel is 0.5 / 8 = 0.0625. The rectangle is widened by that at the left and right and
    // narrowed by it at the top and bottom: the rows from 0.5 to 1 become 0.5625 to 0.9375.
    EXPECT_EQ(ImageUtils::SourceUv({0, 0, 4, 4}, {8, 8}), (engine::Rect{-0.0625f, 0.5625f, 0.625f, 0.375f}));

    engine::Texture source(engine::Bitmap(8, 8));
    // Whitens rows 4 to 7, the upper half.
    for (int i = 0; i < 32; ++i) source.Pixels().SetPixel(i % 8, 4 + i / 8, engine::kWhite);
    Image image(source);
    image.texture().Pixels().SetSampling({.smooth = false});
    image.SetUseMipMap(true);
    EXPECT_FALSE(image.texture().Pixels().GetSampling().smooth);
    EXPECT_TRUE(image.useMipMap());
    image.Blit({BlitOpType::Copy, source, {0, 0, 4, 4}, {4, 4, 4, 4}});
    const auto mask = image.Finalize(PixelFormat::Alpha, false);
    image.Dispose();
    EXPECT_THROW(image.Clear(engine::kBlack), engine::Error);
    EXPECT_EQ(mask->Pixels().Format(), PixelFormat::Alpha);
    // The mask outlives its image. White are the upper half, from the source, and the lower right
    // quarter, from the blit.
    EXPECT_EQ(mask->Pixels().Pixel(1, 6).a, 255);
    EXPECT_EQ(mask->Pixels().Pixel(1, 1).a, 0);
    EXPECT_EQ(mask->Pixels().Pixel(6, 1).a, 255);
}

TEST(Image, ACompressedResultDrawsCoarser) {
    test::Stage stage;
    const Color32 grey(110, 110, 110, 255);
    for (const bool compressed : {false, true}) {
        const auto texture = Image::CreateTexture(4, 4, grey.ToColor(), {}, PixelFormat::Rgba, true, compressed);
        const int drawn = Image(*texture).Finalize(PixelFormat::Rgba)->Pixels().Pixel(1, 1).r;
        EXPECT_NEAR(drawn, grey.r, 10);
        // The grey has to be one that compression cannot hold exactly, or this could not tell the
        // two apart.
        EXPECT_EQ(drawn != grey.r, compressed);
    }
}

}  // namespace
