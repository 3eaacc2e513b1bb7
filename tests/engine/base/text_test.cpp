/*
 * Fixes what the text helpers give for ordinary and awkward input. Bad input shows in three ways:
 * the number and hex parsers return an empty result, the formatters throw Error on a format they
 * cannot use, and DecodeUtf8 puts U+FFFD in place of bad bytes.
 */
#include "engine/base/text.h"

#include <gmock/gmock.h>

#include "engine/base/log.h"

namespace engine {
namespace {

// Durations and dates are counted in ticks of 100 ns, ten million to the second.
constexpr std::int64_t kSecond = 10'000'000;
constexpr std::int64_t kHour = 3600 * kSecond;

TEST(Text, SplitsAndReplaces) {
    EXPECT_THAT(Split(",a,,b", ','), testing::ElementsAre("", "a", "", "b"));
    EXPECT_EQ(Join(Split(",a,", ','), "--"), "--a--");
    // Inserted text is not searched again, or this would never end; an empty pattern leaves the
    // text as it is.
    EXPECT_EQ(ReplaceAll("x{0}{0}", "{0}", "{0}!"), "x{0}!{0}!");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

TEST(Text, ChangesCaseBeyondAscii) {
    // The signs ÷ and × sit among the accented letters, 32 apart like a pair of cases, yet must
    // stay. The capital of ÿ lies outside that block.
    EXPECT_EQ(ToUpper("élan ÿ ÷ łódź ώρας ёж"), "ÉLAN Ÿ ÷ ŁÓDŹ ΏΡΑΣ ЁЖ");
    EXPECT_EQ(ToLower("ÉLAN Ÿ × ŁÓDŹ ЁЖ"), "élan ÿ × łódź ёж");
    EXPECT_TRUE(EqualsIgnoringCase("Coupé", "COUPÉ"));
    EXPECT_FALSE(EqualsIgnoringCase("Coupé", "COUP"));
}

TEST(Text, ParsesWholeNumbersOnly) {
    EXPECT_EQ(ParseInt(" +12\n"), 12);
    EXPECT_EQ(ParseFloat("-2.5e1"), -25.0f);
    EXPECT_EQ(ParseLong("2147483648"), 2147483648LL);
    // The last is one more than the largest int, though ParseLong takes it.
    for (const char* bad : {"", "+", "+-1", "1x", "1.5", "2147483648"}) EXPECT_FALSE(ParseInt(bad)) << bad;
    for (const char* bad : {"1,5", "nan", "inf", "1e99"}) EXPECT_FALSE(ParseFloat(bad)) << bad;
}

TEST(Text, FormatsNumbers) {
    // A few rules to keep: a value that rounds to zero loses its minus and takes the third section
    // of a format, and a comma after the last digit divides by 1000, so 25400 shows as 25K.
    const std::tuple<float, const char*, const char*> cases[] = {
        {2.5f, "", "2.5"},
        {1 / 3.0f, "", "0.3333333"},
        {1e7f, "", "1E+07"},
        {0.0001f, "", "0.0001"},
        {0.00001f, "", "1E-05"},
        {12.345f, "0.00", "12.35"},
        {999.996f, "N", "1,000.00"},
        {-0.004f, "F2", "0.00"},
        {0.5f, "F0", "1"},
        {0.256f, "P1", "25.6 %"},
        {1234.5f, "e2", "1.23e+003"},
        {1234.56f, "#,##0.0 'km'", "1,234.6 km"},
        {0.05f, "#.###", ".05"},
        {7, "0.##", "7"},
        {12.5f, ".0", "12.5"},
        {1234, "00:00", "12:34"},
        {25400, "0,K", "25K"},
        {0.5f, "0%", "50%"},
        {-3, "'x'00", "-x03"},
        {-3, "+0;(0);none", "(3)"},
        {-0.2f, "+0;(0);none", "none"},
    };
    for (const auto& [value, format, text] : cases) EXPECT_EQ(FormatNumber(value, format), text) << format;
    EXPECT_EQ(FormatNumber(-7, "D3"), "-007");
    EXPECT_EQ(FormatNumber(-1, "X"), "FFFFFFFF");
    // The lowest value has no positive counterpart in 64 bits, so simply negating it to print the
    // digits would overflow.
    EXPECT_EQ(FormatNumber(std::numeric_limits<std::int64_t>::min(), "N0"), "-9,223,372,036,854,775,808");
    EXPECT_THROW(FormatNumber(1.5f, "D2"), Error);
}

TEST(Text, ReadsThePriceThatAFormattedTextShows) {
    const std::tuple<std::string_view, std::optional<int>> cases[] = {
        {"2,500", 2500},
        {"1 234 567", 1234567},
        {"3   SKIP", 3},
        {"+0 XP", 0},
        {"Unavailable", std::nullopt},
        {"", std::nullopt},
        {"99999999999", std::numeric_limits<int>::max()},
    };
    for (const auto& [text, number] : cases) EXPECT_EQ(DigitsOf(text), number) << text;
    EXPECT_EQ(DigitsOf(FormatNumber(40000, "N0")), 40000);
}

TEST(Text, FormatsDurationsAndDates) {
    EXPECT_EQ(FormatDuration(-90 * kSecond), "-00:01:30");
    EXPECT_EQ(FormatDuration(26 * kHour + kSecond * 3 / 2), "1.02:00:01.5000000");
    // A custom format shows no sign, so this negative duration reads like a positive one.
    EXPECT_EQ(FormatDuration(-26 * kHour - kSecond / 4, R"(d\.hh':'m\:ss\.ff)"), "1.02:0:00.25");
    for (const char* bad : {"hh:mm", "hhh", "h'", "h\\"}) EXPECT_THROW(FormatDuration(0, bad), Error) << bad;

    // The ticks from the start of year 1 to the start of 1970.
    constexpr std::int64_t kUnixEpoch = 621'355'968'000'000'000;
    EXPECT_EQ(FormatDate(0), "01/01/0001 00:00:00");
    EXPECT_EQ(FormatDate(kUnixEpoch + 12 * kHour, "ddd d MMMM yy, h:mm tt"), "Thu 1 January 70, 12:00 PM");
}

TEST(Text, DecodesUtf8AndHex) {
    EXPECT_EQ(EncodeUtf8(DecodeUtf8("aé€😀")), "aé€😀");
    // Each bad byte gives its own U+FFFD: two for the overlong pair, two for the sequence cut
    // short.
    EXPECT_EQ(DecodeUtf8("\xC0\x80z\xE2\x82"), U"\uFFFD\uFFFDz\uFFFD\uFFFD");
    EXPECT_EQ(ToHex(*FromHex("00Ff7a")), "00ff7a");
    for (const char* bad : {"0", "0g", "-1"}) EXPECT_FALSE(FromHex(bad)) << bad;
}

}  // namespace
}  // namespace engine
