/*
 * Pins down the conventions of the rotation and rounding helpers, with small tolerances for the
 * rotations and exact results for the integers.
 */
#include "engine/base/math.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Math, YawTurnsForwardToTheRightAndPitchLooksDown) {
    EXPECT_LT(glm::distance(FromEuler({0, 90, 0}) * kForward, kRight), 1e-5f);
    EXPECT_LT(glm::distance(FromEuler({90, 0, 0}) * kForward, -kUp), 1e-5f);
    EXPECT_LT(Angle(LookRotation({1, 0, 1}), FromEuler({0, 45, 0})), 0.1f);
}

TEST(Math, EulerAnglesReadBackWithinOneTurn) {
    // Angles read back from 0 up to 360, so -10 returns as 350 and 360 as 0.
    const std::pair<Vec3, Vec3> cases[] = {{{10, 20, 30}, {10, 20, 30}},
                                           {{-10, -20, -30}, {350, 340, 330}},
                                           {{90, 40, 0}, {90, 40, 0}},
                                           {{0, 360, 0}, {}}};
    for (const auto& [given, expected] : cases) EXPECT_LT(glm::distance(ToEuler(FromEuler(given)), expected), 0.01f);
}

TEST(Math, ConversionsToIntRoundHalvesToEvenAndNeverOverflow) {
    EXPECT_EQ(RoundToInt(2.5f), 2);
    EXPECT_EQ(RoundToInt(3.5f), 4);
    // A plain cast of NaN or infinity to int is undefined in C++, so the helpers must catch both.
    EXPECT_EQ(TruncateToInt(std::nanf("")), 0);
    EXPECT_EQ(FloorToInt(kInfinity), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace engine
