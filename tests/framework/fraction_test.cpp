/*
 * Pins down fraction arithmetic on 64-bit parts: reduction, conversion from doubles and text,
 * ordering, and the errors raised when a result does not fit. Many results are compared as text,
 * because the printed form shows sign, reduction and indeterminate values alike. Gearing carries a
 * fraction through content loading and cloning.
 */
#include "framework/common/fraction.h"

#include <gmock/gmock.h>

#include "support/stage.h"

namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(Fraction, ArithmeticGivesLowestTerms) {
    const Fraction half(1, 2), infinity = Fraction::PositiveInfinity;
    // The smallest 64-bit integer has no positive counterpart, so it is stored one higher. A
    // remainder takes the sign of its left operand. Inverse swaps the parts without moving the
    // sign, and the resulting 2/-1 still counts as finite when added to infinity.
    const std::pair<Fraction, const char*> cases[] = {
        {{6, -4}, "-3/2"},
        {{0, 5}, "0"},
        {{0, 0}, "NaN"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775807"},
        {half + Fraction(1, 3), "5/6"},
        {half - 0.5, "0"},
        {Fraction(2, 3) * Fraction(9, 4), "3/2"},
        {Fraction::MaxValue * Fraction::Epsilon, "1"},
        {Fraction(-7, 2) % 1, "-1/2"},
        {Fraction(7, 2) % -1, "1/2"},
        {(-half).Inverse(), "2/-1"},
        {half / 0, "Infinity"},
        {infinity + infinity, "Infinity"},
        {infinity - infinity, "NaN"},
        {infinity / -2, "-Infinity"},
        {infinity + (-half).Inverse(), "Infinity"},
        {Fraction::NaN * 3, "NaN"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(value.ToString(), text);
    EXPECT_EQ(Fraction(3).ToString("D2"), "03/01");
}

TEST(Fraction, ComesFromDoublesAndText) {
    EXPECT_EQ(Fraction(0.1).ToString(), "1/10");
    EXPECT_EQ(Fraction(-1.0 / 3).ToString(), "-1/3");
    for (const double awkward : {3.141592653589793, 1.2345678912345e-7, 987654321.123456}) {
        EXPECT_DOUBLE_EQ(Fraction(awkward).ToDouble(), awkward);
    }
    // Two to the 63rd is one above the largest numerator, and 1e-20 is smaller than
    // 1/9223372036854775807, about 1.1e-19.
    EXPECT_THAT([] { Fraction::ToFraction(0x1p63); }, ThrowsMessage<std::overflow_error>(HasSubstr("too large")));
    EXPECT_THROW(Fraction::ToFraction(1e-20), std::range_error);

    for (const auto& [text, value] :
         {std::pair{"6/8", "3/4"}, {" 7 ", "7"}, {"0.25", "1/4"}, {" -Infinity", "-Infinity"}}) {
        EXPECT_EQ(Fraction::ToFraction(text).ToString(), value);
    }
    for (const char* bad : {"", "1/x", "half"}) EXPECT_THROW(Fraction::ToFraction(bad), std::invalid_argument);
}

struct Gearing : engine::Component {
    static void Describe(engine::TypeBuilder<Gearing>& type) { type.Field("ratio", &Gearing::ratio); }

    Fraction ratio;
};
ENGINE_TYPE(Gearing);

TEST(Fraction, IsAFieldThatContentWritesAndClonesKeep) {
    test::Stage stage;
    stage.Load("- {name: Box, Gearing: {ratio: {_numerator: 6, _denominator: -8}}}");
    EXPECT_EQ(engine::Clone(stage.Get<Gearing>("Box"))->ratio.ToString(), "-3/4");
}

TEST(Fraction, OrdersIndeterminatesToo) {
    const Fraction rising[] = {Fraction::NegativeInfinity, Fraction::NaN, Fraction(-1, 2).Inverse(), 0, {5, 2}, 8,
                               Fraction::PositiveInfinity};
    // The array is in the expected order, so comparing indices gives the -1, 0 or 1 wanted from
    // CompareTo. NaN ranks just above negative infinity.
    for (int a = 0; a < std::ssize(rising); ++a) {
        for (int b = 0; b < std::ssize(rising); ++b) EXPECT_EQ(rising[a].CompareTo(rising[b]), (a > b) - (a < b));
    }
    // Both operators answer true for NaN, so neither can be replaced by negating the other.
    EXPECT_TRUE(Fraction::NaN == Fraction::NaN && Fraction::NaN != Fraction::NaN);
    EXPECT_EQ(rising[2].GetHashCode(), Fraction(-2).GetHashCode());
}

TEST(Fraction, OverflowNamesTheOperation) {
    const auto fails = [](const char* message) { return ThrowsMessage<FractionException>(HasSubstr(message)); };
    EXPECT_THAT([] { return Fraction::MaxValue + 1; }, fails("Add error"));
    EXPECT_THAT([] { return Fraction::MaxValue * 2; }, fails("Multiply error"));
    // Division by zero gives Infinity, but a remainder by zero throws.
    EXPECT_THAT([] { return Fraction(1) % 0; }, fails("Modulus error"));
    // Even a comparison can overflow: bringing both sides to a common denominator needs
    // 9223372036854775807 * 2.
    EXPECT_THAT([] { return Fraction::MaxValue < Fraction(1, 2); }, fails("CompareTo(9223372036854775807, 1/2) error"));
    EXPECT_THAT([] { return Fraction(1LL << 40).ToInt32(); }, fails("Cannot convert to Int32"));
    EXPECT_THAT([] { return Fraction::PositiveInfinity.ToInt64(); }, fails("Cannot convert Infinity to Int64"));
}

}  // namespace
