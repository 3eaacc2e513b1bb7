/*
 * Checks the easing formulas and the key curve against values worked out by hand. The first test
 * sweeps the eases by number for jumps and exact ends, the second compares single points, and the
 * third covers a curve's segments, ends and smoothed tangents.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include "engine/animation/key_curve.h"
#include "engine/base/math.h"

namespace engine {
namespace {

TEST(Ease, EveryCurveRunsFromZeroToOneWithoutAJump) {
    constexpr int kSamples = 2000;
    for (int number = 0; number <= static_cast<int>(Ease::InOutFlash); ++number) {
        float previous = 0;
        for (int i = 0; i <= kSamples; ++i) {
            const float value = Evaluate(static_cast<Ease>(number), static_cast<float>(i) / kSamples);
            // Since previous starts at 0, the first sample also checks that the curve begins
            // there.
            ASSERT_NEAR(value, previous, 0.04f) << "ease " << number << " at sample " << i;
            previous = value;
        }
        EXPECT_EQ(previous, 1);
    }
}

TEST(Ease, NamesGiveTheirShapes) {
    const std::tuple<Ease, float, float> cases[] = {
        {Ease::InSine, 0.5f, 0.2929f},    {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},  {Ease::OutExpo, 0.5f, 0.96875f},   {Ease::OutCirc, 0.5f, 0.866f},
        {Ease::OutBack, 0.58f, 1.1f},     {Ease::OutElastic, 0.15f, 1.354f}, {Ease::OutBounce, 1 / 2.75f, 1},
        {Ease::OutBounce, 0.5f, 0.7656f}, {Ease::Flash, 2 / 3.0f, 0},
    };
    for (const auto& [ease, t, value] : cases) EXPECT_NEAR(Evaluate(ease, t), value, 1e-3f) << static_cast<int>(ease);
}

TEST(KeyCurve, FollowsTangentsAndHoldsItsEnds) {
    // The keys come unsorted. From 0 to 2 both tangents match the slope 4 / 2, so the curve is a
    // straight line; the infinite tangent then holds 4 until the next key.
    KeyCurve curve({{4, 0}, {0, 0, 0, 2}, {2, 4, 2, kInfinity}});
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1);
    EXPECT_EQ(curve.Evaluate(3.9f), 4);
    EXPECT_EQ(curve.Evaluate(-1), 0);
    EXPECT_EQ(curve.Evaluate(9), 0);

    curve.SmoothTangents(1);
    // The last key has one neighbour, so its slope is (0 - 4) / (4 - 2) = -2.
    curve.SmoothTangents(2);
    EXPECT_EQ(curve.Keys()[1].outTangent, 0);
    EXPECT_EQ(curve.Keys()[2].inTangent, -2);
    EXPECT_FLOAT_EQ(curve.Evaluate(3), 2.5f);
}

}  // namespace
}  // namespace engine
