#pragma once

#include <concepts>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <string_view>

#include "engine/base/log.h"

namespace engine {
class Loader;
class Node;
}  // namespace engine

/// An overflow, or a conversion that has no answer. The cause is nested in it: see `std::rethrow_if_nested`.
class FractionException : public engine::Error, public std::nested_exception {
public:
    using engine::Error::Error;
};

/// An exact rational number of two 64-bit halves, in lowest terms with a positive denominator. A zero denominator
/// stands for the two infinities and not-a-number. Arithmetic throws `FractionException` and never wraps.
class Fraction {
public:
    enum class Indeterminates { NaN = 0, PositiveInfinity = 1, NegativeInfinity = -1 };

    static const Fraction NaN, PositiveInfinity, NegativeInfinity, Zero, Epsilon, MaxValue, MinValue;
    static constexpr double EpsilonDouble = 0x1p-63;

    constexpr Fraction() = default;
    /// Wherever the least 64-bit integer comes in it becomes the next one up, so that every value can be negated.
    constexpr Fraction(std::signed_integral auto whole) : numerator(Negatable(whole)) {}
    Fraction(std::int64_t numerator, std::int64_t denominator);
    Fraction(double value) : Fraction(ToFraction(value)) {}
    Fraction(std::string_view text) : Fraction(ToFraction(text)) {}
    constexpr Fraction(Indeterminates kind) : numerator(static_cast<int>(kind)), denominator(0) {}

    static Fraction ToFraction(std::signed_integral auto whole) { return whole; }
    /// The simplest fraction that reads back as `value`, or the nearest that fits. Throws `std::overflow_error` for
    /// a value beyond 64 bits and `std::range_error` for one nearer to zero than `EpsilonDouble`.
    static Fraction ToFraction(double value);
    /// "3/4", "7", "0.75", "NaN", "Infinity" or "-Infinity". Throws `std::invalid_argument` for anything else.
    static Fraction ToFraction(std::string_view text);

    /// The setters and the inverses reduce nothing, and may leave the sign below. Every operation accepts that.
    std::int64_t Numerator() const { return numerator; }
    std::int64_t Denominator() const { return denominator; }
    void SetNumerator(std::int64_t value) { numerator = Negatable(value); }
    void SetDenominator(std::int64_t value) { denominator = Negatable(value); }
    Fraction Inverse() const;
    static Fraction Inverted(Fraction value) { return value.Inverse(); }

    bool IsNaN() const { return denominator == 0 && numerator == 0; }
    bool IsInfinity() const { return denominator == 0 && numerator != 0; }
    bool IsPositiveInfinity() const { return denominator == 0 && numerator > 0; }
    bool IsNegativeInfinity() const { return denominator == 0 && numerator < 0; }

    /// The whole-number conversions truncate toward zero.
    int ToInt32() const;
    std::int64_t ToInt64() const;
    double ToDouble() const;
    explicit operator int() const { return ToInt32(); }
    explicit operator std::int64_t() const { return ToInt64(); }
    explicit operator double() const { return ToDouble(); }

    /// "3/4", "3" or the name of an indeterminate.
    std::string ToString() const;
    /// Always both halves, each in a number format of `engine::FormatNumber`.
    std::string ToString(std::string_view format) const;
    operator std::string() const { return ToString(); }

    static Fraction Negate(Fraction value) { return {-value.numerator, value.denominator}; }
    static Fraction Add(Fraction left, Fraction right);
    static Fraction Multiply(Fraction left, Fraction right);
    /// Has the sign of `left`.
    static Fraction Modulus(Fraction left, Fraction right);

    friend Fraction operator-(Fraction value) { return Negate(value); }
    friend Fraction operator+(Fraction left, Fraction right) { return Add(left, right); }
    friend Fraction operator-(Fraction left, Fraction right) { return Add(left, -right); }
    friend Fraction operator*(Fraction left, Fraction right) { return Multiply(left, right); }
    friend Fraction operator/(Fraction left, Fraction right) { return Multiply(left, right.Inverse()); }
    friend Fraction operator%(Fraction left, Fraction right) { return Modulus(left, right); }

    /// -1, 0 or 1 in the order: negative infinity, not-a-number, the finite values, positive infinity.
    int CompareTo(Fraction right) const;
    bool Equals(Fraction other) const;
    int GetHashCode() const;

    /// Not-a-number is both equal and unequal to itself: it can be found in a list, and `x != x` still detects it.
    friend bool operator==(Fraction left, Fraction right) { return left.Equals(right); }
    friend bool operator!=(Fraction left, Fraction right) { return left.IsNaN() || !left.Equals(right); }
    friend auto operator<=>(Fraction left, Fraction right) { return left.CompareTo(right) <=> 0; }

private:
    static constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

    static constexpr std::int64_t Negatable(std::int64_t value) { return value < -kMax ? -kMax : value; }
    Fraction Reduced() const { return {numerator, denominator}; }

    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
};

/// Content writes the two halves: `{_numerator: 3, _denominator: 4}`.
void ReadContent(const engine::Node& node, engine::Loader& loader, Fraction& fraction);
