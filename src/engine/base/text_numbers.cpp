/*
 * Turns numbers into text by a format, either a letter with a precision such as "N2" or a picture
 * such as "#,##0.0". Format settles NaN, infinities and empty formats, then sends the rest to
 * FormatStandard or FormatByPicture. Apart from hexadecimal and R, both build the text from a
 * Decimal: it is scaled, then rounded on its decimal digits, and then written out, so that the
 * sign and the choice of the zero section follow the rounded value. DigitsOf stands apart and
 * gathers the digits of a text into an int.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/base/log.h"
#include "engine/base/text.h"

namespace engine {
namespace {

constexpr int kGroupDigits = 3;

/// A number as decimal digits, so that rounding goes by what a person would read and not by the binary value.
struct Decimal {
    bool negative = false;
    // 12.34 is held as "1234" with point 2, 0.05 as "5" with point -1, and 1200 as "12" with point
    // 4.
    std::string digits;  ///< No zeros at either end; empty for zero.
    int point = 0;       ///< How many digits stand before the decimal mark. May lie outside `digits`.

    bool IsZero() const { return digits.empty(); }
    int Count() const { return static_cast<int>(digits.size()); }
    // Reading '0' outside `digits` restores the zeros dropped at either end and lets Whole and
    // Fraction pad.
    char Digit(int index) const { return index >= 0 && index < Count() ? digits[index] : '0'; }
    std::string Sign() const { return negative && !IsZero() ? "-" : ""; }

    void DropTrailingZeros() {
        digits.erase(digits.find_last_not_of('0') + 1);
        if (IsZero()) point = 0;
    }

    void Scale(int powerOfTen) {
        // Zero keeps its point at 0; with a point of 2, Whole would write it as "00".
        if (!IsZero()) point += powerOfTen;
    }

    // Rounds halves away from zero, since the sign is kept apart. The count may be zero or less:
    // 0.6 without decimals keeps no digits and becomes 1, while 0.06 asks for -1 digits and
    // becomes zero.
    void KeepDigits(int count) {
        if (count >= Count()) return;
        const bool roundsUp = Digit(count) >= '5';
        digits.resize(std::max(count, 0));
        if (roundsUp) {
            // A carry turns nines into zeros, which can be dropped because `point` stays: 1.996 to
            // two decimals goes from "199" to "1" to "2".
            digits.erase(digits.find_last_not_of('9') + 1);
            if (digits.empty()) {
                digits = "1";
                // The carry ran past the first digit, so the number gains a place: 9.96 to one
                // decimal becomes "1" with point 2, which is 10.
                ++point;
            } else {
                ++digits.back();
            }
        }
        DropTrailingZeros();
    }

    void KeepDecimals(int count) { KeepDigits(point + count); }

    std::string Whole(int leastDigits) const {
        std::string text;
        // For 0.05 with one digit asked for, the loop covers index -2 alone and gives "0".
        for (int i = std::min(0, point - leastDigits); i < point; ++i) text += Digit(i);
        return text;
    }

    std::string Fraction(int leastDigits) const {
        std::string text;
        for (int i = point; i < std::max(Count(), point + leastDigits); ++i) text += Digit(i);
        return text;
    }
};

template <class T>
constexpr int kGeneralDigits = std::is_integral_v<T> ? 19 : (std::is_same_v<T, float> ? 7 : 15);

template <class T>
Decimal ToDecimal(T value, int significantDigits = kGeneralDigits<T>) {
    Decimal number{.negative = value < 0};
    if constexpr (std::is_integral_v<T>) {
        // Cutting the minus off the text avoids negating the value, which would overflow for the
        // lowest integer.
        number.digits = std::to_string(value).substr(number.negative ? 1 : 0);
        number.point = number.Count();
    } else {
        const int digits = std::max(significantDigits, kGeneralDigits<T>);
        // 1234.5 as a double gives "1.23450000000000e+03", hence point 4. Infinity and NaN have no
        // exponent to split off and must not get here.
        const std::vector<std::string> halves = Split(fmt::format("{:.{}e}", std::abs(value), digits - 1), 'e');
        number.digits = ReplaceAll(halves[0], ".", "");
        number.point = *ParseInt(halves[1]) + 1;
    }
    number.DropTrailingZeros();
    return number;
}

bool EndsGroup(int digitsToTheRight) {
    return digitsToTheRight > 0 && digitsToTheRight % kGroupDigits == 0;
}

std::string Grouped(std::string_view digits) {
    std::string text;
    for (int left = static_cast<int>(digits.size()); const char digit : digits) {
        text += digit;
        if (EndsGroup(--left)) text += ',';
    }
    return text;
}

std::string WithMark(const std::string& fraction) {
    return fraction.empty() ? fraction : "." + fraction;
}

std::string Fixed(Decimal number, int decimals, bool grouped) {
    number.KeepDecimals(decimals);
    const std::string whole = number.Whole(1);
    return number.Sign() + (grouped ? Grouped(whole) : whole) + WithMark(number.Fraction(decimals));
}

// Writes all the digits that are left, so callers round first. With `point` at 1, one digit stands
// before the mark: 1234.5 with six decimals and three exponent digits gives "1.234500E+003".
std::string Scientific(Decimal number, int leastDecimals, char letter, int exponentDigits) {
    const int exponent = number.IsZero() ? 0 : number.point - 1;
    number.point = 1;
    return fmt::format("{}{}{}{}{:+0{}}", number.Sign(), number.Whole(1), WithMark(number.Fraction(leastDecimals)),
                       letter, exponent, exponentDigits + 1);
}

// Rounds before choosing the notation, as a carry can change it: 999.9 at three digits becomes
// 1000, which has four places, and gives "1E+03". 0.0001 has point -3 and is written out, while
// 0.00001 has -4 and gives "1E-05".
std::string General(Decimal number, int digits, char exponentLetter) {
    constexpr int kMostLeadingZeros = 3;
    number.KeepDigits(digits);
    if (number.point > digits || number.point < -kMostLeadingZeros) return Scientific(number, 0, exponentLetter, 2);
    return number.Sign() + number.Whole(1) + WithMark(number.Fraction(0));
}

/// One section of a picture such as "#,##0.0 'km'".
class Picture {
public:
    /// Takes the section, and the semicolon that ends it, off `format`.
    explicit Picture(std::string_view& format) {
        while (!format.empty()) {
            const char symbol = format.front();
            format.remove_prefix(1);
            if (symbol == ';') break;
            Read(symbol, format);
        }
        // Commas that no whole digit followed divide by a thousand each, so "0,," shows 1234567 as
        // "1".
        powerOfTen -= kGroupDigits * loneCommas;
    }

    bool Empty() const { return slots.empty(); }

    // Scales first, so that rounding counts the places that are shown: 0.125 under "0%" becomes
    // 12.5 and then 13.
    Decimal Rounded(Decimal number) const {
        number.Scale(powerOfTen);
        number.KeepDecimals(decimalPlaces);
        return number;
    }

    std::string Fill(const Decimal& rounded) const {
        const std::string whole = rounded.Whole(leastWholeDigits);
        const std::string fraction = rounded.Fraction(leastDecimals);
        std::string text;
        int wholeLeft = static_cast<int>(whole.size());
        // The first place takes every digit that has no place of its own.
        const auto writeWhole = [&](int digitsToLeave) {
            // With 12345 under "00-00", the first place leaves three digits for the others and
            // writes "12"; the rest follow one by one, giving "123-45".
            while (wholeLeft > digitsToLeave) {
                text += whole[whole.size() - wholeLeft];
                if (EndsGroup(--wholeLeft) && grouped) text += ',';
            }
        };
        int placesLeft = wholePlaces;
        std::size_t decimalsWritten = 0;
        for (const Slot& slot : slots) {
            if (slot.kind == Kind::Literal) text += slot.literal;
            if (slot.kind == Kind::WholeDigit) writeWhole(--placesLeft);
            // Under ".00" there are no whole places, so 12.5 writes its "12" here.
            if (slot.kind == Kind::Mark) writeWhole(0);
            if (slot.kind == Kind::Mark && !fraction.empty()) text += '.';
            if (slot.kind == Kind::DecimalDigit && decimalsWritten < fraction.size()) {
                text += fraction[decimalsWritten++];
            }
        }
        return text;
    }

private:
    enum class Kind { Literal, WholeDigit, Mark, DecimalDigit };
    struct Slot {
        Kind kind;
        char literal = 0;
    };

    void Read(char symbol, std::string_view& rest) {
        switch (symbol) {
            case '0':
            case '#': return AddPlace(symbol == '0');
            case '.':
                if (!std::exchange(hasMark, true)) slots.push_back({Kind::Mark});
                return;
            case ',':
                // A comma counts between the first whole place and the mark. It waits in
                // loneCommas until a further whole digit makes it a grouping comma or the
                // constructor makes it a division.
                if (wholePlaces > 0 && !hasMark) ++loneCommas;
                return;
            case '%': powerOfTen += 2; return AddLiteral("%");
            case '\\': return TakeLiteral(rest, 1, 0);
            case '\'':
            // Without a closing quote, the literal runs to the end of the format, semicolons
            // included.
            case '"': return TakeLiteral(rest, std::min(rest.find(symbol), rest.size()), 1);
            default: return AddLiteral({&symbol, 1});
        }
    }

    void AddPlace(bool always) {
        slots.push_back({hasMark ? Kind::DecimalDigit : Kind::WholeDigit});
        if (hasMark) {
            ++decimalPlaces;
            if (always) leastDecimals = decimalPlaces;
            return;
        }
        ++wholePlaces;
        // From the first '0' on, every whole place is shown, even one written as '#': "0##" gives
        // 5 as "005".
        if (always || leastWholeDigits > 0) ++leastWholeDigits;
        if (std::exchange(loneCommas, 0) > 0) grouped = true;
    }

    void AddLiteral(std::string_view text) {
        for (const char c : text) slots.push_back({Kind::Literal, c});
    }

    void TakeLiteral(std::string_view& rest, std::size_t length, std::size_t closingLength) {
        AddLiteral(rest.substr(0, length));
        rest.remove_prefix(std::min(length + closingLength, rest.size()));
    }

    std::vector<Slot> slots;
    int wholePlaces = 0, leastWholeDigits = 0;
    int decimalPlaces = 0, leastDecimals = 0;
    int loneCommas = 0;  ///< Those with no whole digit after them so far.
    int powerOfTen = 0;
    bool hasMark = false, grouped = false;
};

std::string FormatByPicture(const Decimal& number, std::string_view format) {
    // The order matters, as each constructor takes its section off the shared `format`.
    const Picture forPositive(format), forNegative(format), forZero(format);
    // A section for negatives draws its own sign, so "0;(0)" shows -5 as "(5)"; without one, the
    // positive section gets a minus in front.
    const bool signIsDrawn = number.negative && !forNegative.Empty();
    const Picture& picture = signIsDrawn ? forNegative : forPositive;
    const Decimal rounded = picture.Rounded(number);
    // Zero is judged after rounding: 0.4 under "0;;'none'" gives "none", and -0.3 under "0;(0)"
    // gives "0".
    if (rounded.IsZero()) return (forZero.Empty() ? forPositive : forZero).Fill(rounded);
    return (signIsDrawn ? "" : rounded.Sign()) + picture.Fill(rounded);
}

bool IsStandardFormat(std::string_view format) {
    constexpr std::size_t kLongest = 3;
    const char letter = format.front();
    return ((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z')) && format.size() <= kLongest &&
           format.find_first_not_of("0123456789", 1) == format.npos;
}

template <class T>
std::string FormatStandard(T value, std::string_view format) {
    const std::optional<int> precision = ParseInt(format.substr(1));
    const bool small = format.front() >= 'a';
    const char letter = ToUpper(format.substr(0, 1)).front();
    const char exponentLetter = small ? 'e' : 'E';
    Decimal number = ToDecimal(value);

    if (letter == 'F' || letter == 'N') return Fixed(number, precision.value_or(2), letter == 'N');
    if (letter == 'P') {
        number.Scale(2);
        return Fixed(number, precision.value_or(2), true) + " %";
    }
    if (letter == 'E') {
        const int decimals = precision.value_or(6);
        // Reads the value again, since the precision may ask for more digits than `number` holds.
        number = ToDecimal(value, decimals + 1);
        number.KeepDigits(decimals + 1);
        return Scientific(number, decimals, exponentLetter, 3);
    }
    if (letter == 'G') {
        const int digits = precision.value_or(0) > 0 ? *precision : kGeneralDigits<T>;
        return General(ToDecimal(value, digits), digits, exponentLetter);
    }
    if constexpr (std::is_integral_v<T>) {
        const int width = std::max(precision.value_or(1), 1);
        if (letter == 'D') return number.Sign() + number.Whole(width);
        if (letter == 'X') {
            // The unsigned type shows negatives in two's complement, so -1 as an int gives
            // "ffffffff".
            const std::string digits = fmt::format("{:0{}x}", static_cast<std::make_unsigned_t<T>>(value), width);
            return small ? digits : ToUpper(digits);
        }
    } else if (letter == 'R') {
        return ToUpper(ShortestText(value));
    }
    Fail("The number format \"{}\" does not suit {}", format, value);
}

template <class T>
std::string Format(T value, std::string_view format) {
    if constexpr (std::is_integral_v<T>) {
        if (format.empty()) return std::to_string(value);
    } else {
        if (std::isnan(value)) return "NaN";
        if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
        if (format.empty()) format = "G";
    }
    return IsStandardFormat(format) ? FormatStandard(value, format) : FormatByPicture(ToDecimal(value), format);
}

}  // namespace

std::optional<int> DigitsOf(std::string_view text) {
    constexpr int kLargest = std::numeric_limits<int>::max();
    std::optional<int> number;
    for (const char each : text) {
        if (each < '0' || each > '9') continue;
        const int digit = each - '0';
        const int sofar = number.value_or(0);
        // Compares before multiplying, so nothing overflows. After 214748364 a 7 still fits, while
        // an 8 gives the largest int, which then stays whatever digits follow.
        number = sofar > (kLargest - digit) / 10 ? kLargest : sofar * 10 + digit;
    }
    return number;
}

std::string FormatNumber(int value, std::string_view format) {
    return Format(value, format);
}

std::string FormatNumber(std::int64_t value, std::string_view format) {
    return Format(value, format);
}

std::string FormatNumber(float value, std::string_view format) {
    return Format(value, format);
}

std::string FormatNumber(double value, std::string_view format) {
    return Format(value, format);
}

}  // namespace engine
