#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Text is UTF-8, and nothing here depends on the device's language: the decimal mark is always a full stop.
namespace engine {

/// Without white space at either end.
std::string_view Trim(std::string_view text);
/// Empty pieces are kept, so there is always one more piece than there are separators.
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(std::span<const std::string> pieces, std::string_view separator);
/// An empty `pattern` matches nothing.
std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement);
bool Contains(std::string_view text, std::string_view piece);
/// These three know the Latin, Greek and Cyrillic alphabets.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

/// Decimal numbers with an optional sign; white space around them is allowed. Anything else, or a number that the
/// type can't hold, gives nothing.
std::optional<int> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseLong(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

/// The fewest digits that parse back to the same value: for files.
std::string ShortestText(float value);
std::string ShortestText(double value);

/// A number for people to read. An empty format is the general one: 7 significant digits of a float, 15 of a double.
///
/// A standard format is a letter and an optional precision: D (padded digits), F (fixed), N (fixed, grouped),
/// P (percent), E (exponent), G (general), R (round trip), X (hexadecimal). Anything else is a picture such as
/// "#,##0.0 'km'": `0` is a digit, `#` a digit if needed, a comma groups (or, at the end, divides by 1000), `%`
/// multiplies by 100, and `;` starts the pictures for negatives and for zero. Halves round away from zero.
/// Throws `Error` for a letter that does not suit the number.
std::string FormatNumber(int value, std::string_view format = {});
std::string FormatNumber(std::int64_t value, std::string_view format = {});
std::string FormatNumber(float value, std::string_view format = {});
std::string FormatNumber(double value, std::string_view format = {});
/// The whole number that the digits of a formatted text make together, whatever groups them: 2500 from "2,500" or
/// from "x 2 500". None without a digit; a number too large for an int reads as the largest.
std::optional<int> DigitsOf(std::string_view text);

/// A duration in ticks of 100 ns. An empty format gives "[-][d.]hh:mm:ss[.fffffff]". Any other is made of runs of
/// d, h, m, s and f, with literal text quoted or after a backslash, as in `hh\:mm`; it never shows the sign.
/// Throws `Error` for anything else.
std::string FormatDuration(std::int64_t ticks, std::string_view format = {});

/// A date in ticks of 100 ns from year 1. The format is made of runs of y, M, d, H, h, m, s, f and t ("MMM" and "ddd"
/// give English names); other characters stand for themselves. An empty one is "MM/dd/yyyy HH:mm:ss".
std::string FormatDate(std::int64_t ticks, std::string_view format = {});

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

/// Takes the first character off `text`, which must not be empty. A malformed byte gives the replacement character.
char32_t PopCodePoint(std::string_view& text);
void AppendUtf8(std::string& text, char32_t codePoint);
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view codePoints);

/// Two lower-case digits a byte.
std::string ToHex(std::string_view bytes);
/// Nothing unless `text` is whole pairs of hexadecimal digits.
std::optional<std::string> FromHex(std::string_view text);

}  // namespace engine
