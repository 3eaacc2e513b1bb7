/*
 * Evaluates arithmetic while reading it, without building a tree: the parsing methods take their
 * part off the front of `rest` and return its value. Control runs from Comparison down to Term,
 * and brackets and function arguments lead back up to Comparison. A mistake does not stop the
 * parse; the first one is remembered, 0 stands in for the value, and Run reports it in place of a
 * number.
 */
#include "model/expression.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "model/scope.h"

namespace bake {
namespace {

/// Recursive descent, one function for each strength of operator, weakest first.
class Parser {
public:
    Parser(std::string_view text, const Scope& scope) : rest(text), scope(scope) {}

    Evaluation Run() {
        const float number = Comparison();
        // Text is left over when no operator could use it, like the 3 in "2 3". Trailing spaces
        // are gone by now, as a Take that finds nothing still skips them.
        if (!rest.empty()) Complain(fmt::format("unexpected '{}'", rest));
        // Catches division by zero and the root of a negative number, unless a comparison has
        // already turned them into 0 or 1.
        if (!std::isfinite(number)) Complain("no finite result");
        return problem.empty() ? Evaluation{number} : Evaluation{std::nullopt, problem};
    }

private:
    // Gives 1 or 0 and does not chain: in "1<2<3" the second "<" is left over for Run to complain
    // about.
    float Comparison() {
        const float left = Range();
        if (Take("==")) return left == Range();
        if (Take("!=")) return left != Range();
        if (Take("<")) return left < Range();
        if (Take(">")) return left > Range();
        return left;
    }

    float Range() {
        const float low = Sum();
        // Sums bind tighter than "~", so "4~5+1" draws between 4 and 6.
        return Take("~") ? scope.dice->Between(low, Sum()) : low;
    }

    float Sum() {
        // A loop groups from the left, so 9-3-2 is 4; recursing on the right side would give 8.
        float sum = Product();
        while (true) {
            if (Take("+")) {
                sum += Product();
            } else if (Take("-")) {
                sum -= Product();
            } else {
                return sum;
            }
        }
    }

    float Product() {
        float product = Term();
        while (true) {
            if (Take("*")) {
                product *= Term();
            } else if (Take("/")) {
                product /= Term();
            } else if (Take("%")) {
                // fmod keeps the sign of the left side: -7 % 3 is -1, not 2.
                product = std::fmod(product, Term());
            } else {
                return product;
            }
        }
    }

    float Term() {
        // Take also skips the spaces that from_chars below would stumble over.
        if (Take("-")) return -Term();
        if (Take("(")) return Closed(Comparison());
        if (!rest.empty() && std::isalpha(static_cast<unsigned char>(rest[0]))) return Named();
        float number = 0;
        const auto [end, error] = std::from_chars(rest.begin(), rest.end(), number);
        if (error != std::errc()) return Complain("expected a number");
        rest.remove_prefix(end - rest.begin());
        return number;
    }

    float Named() {
        std::size_t length = 0;
        while (length < rest.size() &&
               (std::isalnum(static_cast<unsigned char>(rest[length])) || rest[length] == '_')) {
            ++length;
        }
        const std::string_view name = rest.substr(0, length);
        rest.remove_prefix(length);
        // A bracket makes the name a function, even if a variable is called the same.
        if (Take("(")) return Closed(Call(name));
        const Value* variable = scope.Find(name);
        if (!variable) return Complain(fmt::format("unknown name '{}'", name));
        return variable->number ? *variable->number : Complain(fmt::format("'{}' is not a number", name));
    }

    float Call(std::string_view name) {
        // Read before the name is checked; min and max then read a second one after the comma.
        const float argument = Comparison();
        if (name == "sin") return std::sin(glm::radians(argument));
        if (name == "cos") return std::cos(glm::radians(argument));
        if (name == "abs") return std::abs(argument);
        if (name == "sqrt") return std::sqrt(argument);
        if (name == "floor") return std::floor(argument);
        if (name == "min" && Take(",")) return std::min(argument, Comparison());
        if (name == "max" && Take(",")) return std::max(argument, Comparison());
        return Complain(fmt::format("unknown function '{}'", name));
    }

    float Closed(float inside) { return Take(")") ? inside : Complain("missing ')'"); }

    bool Take(std::string_view symbol) {
        while (rest.starts_with(' ')) rest.remove_prefix(1);
        if (!rest.starts_with(symbol)) return false;
        rest.remove_prefix(symbol.size());
        return true;
    }

    float Complain(std::string what) {
        // Later problems may merely follow from the first, so they are dropped.
        if (problem.empty()) problem = std::move(what);
        return 0;
    }

    std::string_view rest;
    const Scope& scope;
    std::string problem;
};

}  // namespace

Evaluation Evaluate(std::string_view text, const Scope& scope) {
    return Parser(text, scope).Run();
}

}  // namespace bake
