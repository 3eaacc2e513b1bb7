/*
 * Exact arithmetic on fractions with a 64-bit numerator and denominator. A zero denominator marks
 * the values that are not finite, and the sign of the numerator tells the infinities from NaN. The
 * public constructor brings a pair to lowest terms with the sign on top; the operations reduce
 * their operands, cancel common factors and multiply with overflow checks. Failures inside the
 * arithmetic and in conversions to integers surface as FractionException, while conversions from
 * doubles and text throw standard exceptions.
 */
#include "framework/common/fraction.h"

#include <cmath>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "engine/base/text.h"
#include "engine/reflection/describe.h"

namespace {

// Exact as a double, which the largest 64-bit integer is not, so comparing with >= gives the true
// limit.
constexpr double kTwoToThe63 = 0x1p63;
constexpr int kMaxRefinements = 596;

// The smallest 64-bit number is refused even without overflow, because its negative does not fit.
void ThrowIfOverflowed(bool overflowed, std::int64_t result) {
    if (overflowed || result == std::numeric_limits<std::int64_t>::min()) {
        throw std::overflow_error("The result does not fit in 64 bits");
    }
}

std::int64_t Product(std::int64_t a, std::int64_t b) {
    std::int64_t result = 0;
    const bool overflowed = __builtin_mul_overflow(a, b, &result);
    ThrowIfOverflowed(overflowed, result);
    return result;
}

std::int64_t Sum(std::int64_t a, std::int64_t b) {
    std::int64_t result = 0;
    const bool overflowed = __builtin_add_overflow(a, b, &result);
    ThrowIfOverflowed(overflowed, result);
    return result;
}

/// 1 when either is zero, so that it can always divide.
std::int64_t GCD(std::int64_t left, std::int64_t right) {
    // std::gcd is never negative, so dividing by the result keeps the sign of each term.
    return left == 0 || right == 0 ? 1 : std::gcd(left, right);
}

template <class Cause>
[[noreturn]] void ThrowCausedBy(const Cause& cause, const std::string& message) {
    // Throwing and catching the cause first makes it the exception being handled while
    // FractionException is built, which is what std::current_exception and std::nested_exception
    // rely on.
    try {
        throw cause;
    } catch (const Cause&) {
        throw FractionException(message);
    }
}

std::int64_t WholePart(Fraction value, std::string_view typeName) {
    if (value.Denominator() == 0) {
        ThrowCausedBy(std::domain_error("Not a finite number"),
                      fmt::format("Cannot convert {} to {}", value.ToString(), typeName));
    }
    // Integer division cuts towards zero, so -7/2 gives -3.
    return value.Numerator() / value.Denominator();
}

/// Walks the continued fraction of `value` until it reads back exactly or the next step would not fit.
Fraction ConvertPositiveDouble(int sign, double value) {
    // For 0.75 the steps are 0/1, 1/1 and 3/4, where the quotient equals the value and the loop
    // ends.
    double numerator = std::floor(value);
    double denominator = 1;
    double previousDenominator = 0;
    double rest = value;
    for (int step = 0; step < kMaxRefinements; ++step) {
        // The test for a whole `rest` also keeps the next line from dividing by zero.
        if (rest == std::floor(rest) || numerator / denominator == value) break;
        rest = 1 / (rest - std::floor(rest));
        const double nextDenominator = previousDenominator + denominator * std::floor(rest);
        // The numerator is not carried along by a recurrence of its own; it is the whole number
        // nearest to denominator times value.
        const double nextNumerator = std::floor(nextDenominator * value + 0.5);
        // Checked before anything is stored, so the last pair that fits remains and the casts
        // below stay in range.
        if (nextDenominator >= kTwoToThe63 || nextNumerator >= kTwoToThe63) break;
        previousDenominator = std::exchange(denominator, nextDenominator);
        numerator = nextNumerator;
    }
    return {sign * static_cast<std::int64_t>(numerator), static_cast<std::int64_t>(denominator)};
}

// `text` is the whole input, so the message for "3/x" quotes all of it and not just the half that
// failed.
template <class Number>
Number Parsed(std::optional<Number> number, std::string_view text) {
    if (!number) throw std::invalid_argument(fmt::format("\"{}\" is not a fraction", text));
    return *number;
}

// Sorts negative infinity, NaN, finite numbers, positive infinity. CompareTo uses it when at least
// one side is not finite; two NaNs tie.
int Rank(Fraction value) {
    if (value.IsNegativeInfinity()) return 0;
    if (value.IsNaN()) return 1;
    return value.IsPositiveInfinity() ? 3 : 2;
}

// Gives -1, 0 or 1 without subtracting, which could overflow. With 0 on the right it is the sign
// of `left`.
int Order(std::int64_t left, std::int64_t right) {
    return (left > right) - (left < right);
}

// The pair as content writes it, not yet reduced. It starts as 0/1 because 0/0 would be NaN.
struct Halves {
    static void Describe(engine::TypeBuilder<Halves>& type) {
        type.Field("_numerator", &Halves::numerator).Field("_denominator", &Halves::denominator);
    }

    std::int64_t numerator = 0, denominator = 1;
};

}  // namespace

void ReadContent(const engine::Node& node, engine::Loader& loader, Fraction& fraction) {
    Halves halves;
    engine::Read(node, loader, halves);
    // Goes through the constructor, so 2/-4 in content becomes -1/2.
    fraction = {halves.numerator, halves.denominator};
}

const Fraction Fraction::NaN = Indeterminates::NaN;
const Fraction Fraction::PositiveInfinity = Indeterminates::PositiveInfinity;
const Fraction Fraction::NegativeInfinity = Indeterminates::NegativeInfinity;
const Fraction Fraction::Zero;
const Fraction Fraction::Epsilon{1, kMax};
const Fraction Fraction::MaxValue = kMax;
const Fraction Fraction::MinValue = -kMax;

Fraction::Fraction(std::int64_t top, std::int64_t bottom) : numerator(Negatable(top)), denominator(Negatable(bottom)) {
    // Only the sign of the numerator is kept: 5/0 becomes 1/0, -5/0 becomes -1/0 and 0/0 stays.
    if (denominator == 0) {
        numerator = Order(numerator, 0);
        return;
    }
    // The divisor takes the sign of the denominator, which therefore ends up positive: 6/-8 has
    // the divisor -2 and becomes -3/4. Zero becomes 0/1.
    const std::int64_t divisor = std::gcd(numerator, denominator) * Order(denominator, 0);
    numerator /= divisor;
    denominator /= divisor;
}

Fraction Fraction::ToFraction(double value) {
    if (std::isnan(value)) return NaN;
    if (std::isinf(value)) return value < 0 ? NegativeInfinity : PositiveInfinity;
    if (value == 0) return Zero;
    // Has to come before the magnitude check, which would refuse this number as it does its
    // positive twin.
    if (value == -kTwoToThe63) return MinValue;
    if (std::abs(value) >= kTwoToThe63) {
        throw std::overflow_error(
            fmt::format("Double {} too {}", engine::FormatNumber(value), value > 0 ? "large" : "small"));
    }
    // Too small a number is an error instead of a silent zero; a true zero has already returned.
    if (std::abs(value) < EpsilonDouble) {
        throw std::range_error(fmt::format("Double {} cannot be represented", engine::FormatNumber(value)));
    }
    return ConvertPositiveDouble(value < 0 ? -1 : 1, std::abs(value));
}

Fraction Fraction::ToFraction(std::string_view text) {
    if (text.empty()) throw std::invalid_argument("inValue is empty");
    for (const Fraction named : {NaN, PositiveInfinity, NegativeInfinity}) {
        if (engine::Trim(text) == named.ToString()) return named;
    }
    if (const auto slash = text.find('/'); slash != std::string_view::npos) {
        return {Parsed(engine::ParseLong(text.substr(0, slash)), text),
                Parsed(engine::ParseLong(text.substr(slash + 1)), text)};
    }
    // Whole numbers skip the double, which would lose digits above 2^53.
    if (!engine::Contains(text, ".")) return Parsed(engine::ParseLong(text), text);
    return ToFraction(Parsed(engine::ParseDouble(text), text));
}

// Swaps the halves without reducing, so -2/3 becomes 3/-2 with the sign below. This is why the
// operations call Reduced first. Zero turns into positive infinity.
Fraction Fraction::Inverse() const {
    Fraction inverse = *this;
    std::swap(inverse.numerator, inverse.denominator);
    return inverse;
}

int Fraction::ToInt32() const {
    const std::int64_t whole = WholePart(*this, "Int32");
    // The range is checked after the cut, so 4294967295/2 still converts, to 2147483647.
    if (!std::in_range<int>(whole)) {
        ThrowCausedBy(std::overflow_error("The result does not fit in 32 bits"), "Cannot convert to Int32");
    }
    return static_cast<int>(whole);
}

std::int64_t Fraction::ToInt64() const {
    return WholePart(*this, "Int64");
}

double Fraction::ToDouble() const {
    if (IsNaN()) return std::numeric_limits<double>::quiet_NaN();
    if (IsInfinity()) return Order(numerator, 0) * std::numeric_limits<double>::infinity();
    return static_cast<double>(numerator) / static_cast<double>(denominator);
}

std::string Fraction::ToString() const {
    if (IsNaN()) return "NaN";
    if (IsInfinity()) return numerator > 0 ? "Infinity" : "-Infinity";
    return denominator == 1 ? std::to_string(numerator) : fmt::format("{}/{}", numerator, denominator);
}

// Unlike the plain ToString, this writes both halves even for a whole number, so 5 comes out as
// 5/1 with the format "0".
std::string Fraction::ToString(std::string_view format) const {
    return engine::FormatNumber(numerator, format) + "/" + engine::FormatNumber(denominator, format);
}

Fraction Fraction::Add(Fraction left, Fraction right) try {
    if (left.IsNaN() || right.IsNaN()) return NaN;
    left = left.Reduced();
    right = right.Reduced();
    // Without this, two equal infinities would add up to 0/0. Opposite ones do fall through to
    // that and give NaN.
    if (left.IsInfinity() && left == right) return left;
    // Scales by the least common denominator to keep the products small: for 1/6 + 1/4 the shared
    // factor is 2, giving (1*2 + 1*3) / (6*2) = 5/12.
    const std::int64_t shared = GCD(left.denominator, right.denominator);
    const std::int64_t leftRest = left.denominator / shared;
    const std::int64_t rightRest = right.denominator / shared;
    return {Sum(Product(left.numerator, rightRest), Product(right.numerator, leftRest)),
            Product(left.denominator, rightRest)};
} catch (const std::exception&) {
    throw FractionException("Add error");
}

Fraction Fraction::Multiply(Fraction left, Fraction right) try {
    // Reducing lifts each sign to the numerator, where an infinity's zero denominator can't swallow it.
    left = left.Reduced();
    right = right.Reduced();
    // Cancels crosswise before multiplying, since reducing afterwards would be too late to prevent
    // an overflow. 4/9 * 3/8 has the factors 4 and 3 and becomes 1/6. Zero times infinity ends as
    // 0/0, which is NaN.
    const std::int64_t falling = GCD(left.numerator, right.denominator);
    const std::int64_t rising = GCD(left.denominator, right.numerator);
    return {Product(left.numerator / falling, right.numerator / rising),
            Product(left.denominator / rising, right.denominator / falling)};
} catch (const std::exception&) {
    throw FractionException("Multiply error");
}

Fraction Fraction::Modulus(Fraction left, Fraction right) try {
    if (left.IsNaN() || right.IsNaN()) return NaN;
    // The quotient is cut towards zero, so the result takes the sign of `left`: -7/2 modulo 1 is
    // -1/2. A quotient that is not finite makes ToInt64 throw.
    return left - Fraction(Product((left / right).ToInt64(), right.numerator), right.denominator);
} catch (const std::exception&) {
    throw FractionException("Modulus error");
}

int Fraction::CompareTo(Fraction right) const try {
    if (denominator == 0 || right.denominator == 0) return Order(Rank(*this), Rank(right));
    const Fraction a = Reduced();
    const Fraction b = right.Reduced();
    // Shared factors go first, then the sides are multiplied crosswise: 3/4 against 5/6 compares 9
    // with 10. Reduced denominators are positive, so the order does not flip. Products that still
    // overflow throw.
    const std::int64_t top = GCD(a.numerator, b.numerator);
    const std::int64_t bottom = GCD(a.denominator, b.denominator);
    return Order(Product(a.numerator / top, b.denominator / bottom),
                 Product(b.numerator / top, a.denominator / bottom));
} catch (const std::exception&) {
    throw FractionException(fmt::format("CompareTo({}, {}) error", ToString(), right.ToString()));
}

bool Fraction::Equals(Fraction other) const {
    const Fraction a = Reduced();
    const Fraction b = other.Reduced();
    return a.numerator == b.numerator && a.denominator == b.denominator;
}

int Fraction::GetHashCode() const {
    // Reducing first gives equal fractions the same hash, in step with Equals.
    const Fraction reduced = Reduced();
    const auto bits = static_cast<std::uint64_t>(reduced.numerator ^ reduced.denominator);
    return static_cast<int>(bits ^ (bits >> 32));
}
