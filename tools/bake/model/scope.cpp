/*
 * Reads recipe values as words, numbers, lists and colours, looking names up from the innermost
 * scope outwards. Bind settles a value and stores the result, so a random choice given a name is
 * the same at each use, whereas one written in place is drawn again at every reading. Reading can
 * therefore advance the dice, which nested scopes share by pointer. Wrong values fail through the
 * Value they were read from, so the error points at the recipe.
 */
#include "model/scope.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <glm/common.hpp>
#include <ranges>

#include "model/expression.h"

namespace bake {
namespace {

// Checked before the cast in Count, so the number fits an int.
constexpr int kLargestCount = 100'000;

/// One of the alternatives in "a|b|c".
std::string Choose(const std::string& word, Dice& dice) {
    // A word without alternatives uses up no roll.
    if (word.find('|') == std::string::npos) return word;
    std::vector<std::string> choices;
    for (const auto choice : std::views::split(word, '|')) choices.emplace_back(choice.begin(), choice.end());
    // Roll stays below 1, so the index stays below the count. A choice written twice is twice as
    // likely: "a|a|b" gives a two times in three.
    return choices[static_cast<std::size_t>(dice.Roll() * choices.size())];
}

std::optional<vec3> ParseHexColor(std::string_view word) {
    if (word.size() != 7 || word[0] != '#') return std::nullopt;
    unsigned bits = 0;
    // Parsing has to reach the end, so "#12g456", which stops at the g, is no colour.
    if (std::from_chars(word.begin() + 1, word.end(), bits, 16).ptr != word.end()) return std::nullopt;
    // "#ff8000" splits into 255, 128 and 0, which gives about (1, 0.5, 0).
    return vec3(bits >> 16, bits >> 8 & 0xff, bits & 0xff) / 255.0f;
}

}  // namespace

float Dice::Roll() {
    std::uint64_t bits = state += 0x9e3779b97f4a7c15;  // SplitMix64
    bits = (bits ^ bits >> 30) * 0xbf58476d1ce4e5b9;
    bits = (bits ^ bits >> 27) * 0x94d049bb133111eb;
    // Keeps the top 24 bits, as many as a float holds exactly, so the largest result is
    // 16777215/16777216 and can't round up to 1.
    return static_cast<float>((bits ^ bits >> 31) >> 40) / (1 << 24);
}

// Paint, smoothing and canvas are copied, so changing them inside doesn't reach the outer scope.
// Names and colours are found through `outer` instead.
Scope Scope::Inner() const {
    Scope inner(*dice);
    inner.outer = this;
    inner.paint = paint;
    inner.creaseDegrees = creaseDegrees;
    inner.canvas = canvas;
    return inner;
}

void Scope::Bind(std::string_view name, const Value& value, const Scope& from) {
    variables.push_back(from.Settle(value));
    // The settled value may carry the key of the entry or variable it came from.
    variables.back().key = name;
}

void Scope::Bind(std::string_view name, float number) {
    // Has both forms, so a counter works in sums and in names.
    variables.push_back({.key = std::string(name), .word = fmt::to_string(number), .number = number});
}

void Scope::DefineColor(std::string_view name, const Value& definition) {
    colors.emplace_back(name, Color(definition));
}

const Value* Scope::Find(std::string_view name) const {
    // Newest first, so binding a name again hides the older value.
    for (const Value& variable : std::views::reverse(variables)) {
        if (variable.key == name) return &variable;
    }
    return outer ? outer->Find(name) : nullptr;
}

// Lists are settled item by item. Maps stay as they are, and their entries are worked out when
// read.
Value Scope::Settle(const Value& value) const {
    Value settled = value;
    if (value.IsList()) {
        for (Value& item : settled.items) item = Settle(item);
    }
    if (!value.IsWord() || value.number) return settled;

    settled.word = Choose(value.word, *dice);
    // Comes before the sum, so a name can stand for a list or a map too.
    if (const Value* variable = Find(settled.word)) return *variable;
    settled.number = Evaluate(settled.word, *this).number;
    if (settled.number) return settled;

    // A shaded colour, "wall*0.8": its name and its factor may both mean something else where it is used.
    if (const std::size_t star = settled.word.find('*'); star != std::string::npos) {
        const Value* variable = Find(settled.word.substr(0, star));
        if (const auto shade = Evaluate(settled.word.substr(star + 1), *this).number) {
            // With wall bound to "red" and dim to 0.5, "wall*dim" becomes "red*0.5". A name that
            // isn't a variable stays, to be looked up as a colour later.
            settled.word = fmt::format("{}*{}", variable ? variable->word : settled.word.substr(0, star), *shade);
        }
    }
    return settled;
}

// One step is enough, since bound values are already settled. The result refers to the argument or
// to a scope's variable and lives no longer than that.
const Value& Scope::Follow(const Value& value) const {
    const Value* variable = value.IsWord() && !value.number ? Find(value.word) : nullptr;
    return variable ? *variable : value;
}

const std::vector<Value>& Scope::List(const Value& value, std::size_t leastCount) const {
    const Value& list = Follow(value);
    // Fails on the value as used, not on the definition it led to.
    if (!list.IsList()) value.Fail("expected a list");
    if (list.items.size() < leastCount) value.Fail(fmt::format("expected a list of at least {}", leastCount));
    return list.items;
}

std::string Scope::Word(const Value& value) const {
    const Value settled = Settle(value);
    if (!settled.IsWord()) value.Fail("expected a word");
    return settled.word;
}

float Scope::Number(const Value& value) const {
    if (value.number) return *value.number;
    if (!value.IsWord()) value.Fail("expected a number");
    const Evaluation result = Evaluate(Choose(value.word, *dice), *this);
    if (!result.number) value.Fail(fmt::format("{} in '{}'", result.problem, value.word));
    return *result.number;
}

int Scope::Count(const Value& value, int least) const {
    const float count = std::round(Number(value));
    // Checked after rounding: 2.6 counts as 3.
    if (count < least || count > kLargestCount) {
        value.Fail(fmt::format("expected a count from {} to {}, not {}", least, kLargestCount, count));
    }
    return static_cast<int>(count);
}

std::vector<float> Scope::Numbers(const Value& value, std::size_t least, std::size_t most) const {
    const Value& list = Follow(value);
    // Read once, so a lone random number is the same in each place.
    if (!list.IsList()) return std::vector<float>(least, Number(value));
    if (list.items.size() < least || list.items.size() > most) {
        value.Fail(least == most ? fmt::format("expected {} numbers", least)
                                 : fmt::format("expected {} to {} numbers", least, most));
    }
    std::vector<float> numbers;
    for (const Value& item : list.items) numbers.push_back(Number(item));
    return numbers;
}

vec2 Scope::Vec2(const Value& value) const {
    const std::vector<float> numbers = Numbers(value, 2, 2);
    return {numbers[0], numbers[1]};
}

vec3 Scope::Vec3(const Value& value) const {
    const std::vector<float> numbers = Numbers(value, 3, 3);
    return {numbers[0], numbers[1], numbers[2]};
}

Paint Scope::Color(const Value& value) const {
    if (const Value& map = Follow(value); map.kind == Value::Kind::Map) {
        const Value* base = map.Find("rgb");
        if (!base) value.Fail("a colour needs 'rgb'");
        // The base may itself be a name, a shaded colour or another map; channels given here
        // replace its own.
        Paint result = Color(*base);
        constexpr std::string_view kChannels[] = {"gloss", "glow", "tint"};
        for (const Value& entry : map.items) {
            const auto channel = std::ranges::find(kChannels, entry.key);
            if (channel != std::end(kChannels)) {
                // The order of kChannels is the order of the components in Paint::surface.
                result.surface[channel - kChannels] = std::clamp(Number(entry), 0.0f, 1.0f);
            } else if (&entry != base) {
                entry.Fail(fmt::format("a colour has no '{}'", entry.key));
            }
        }
        return result;
    }
    const std::string word = Word(value);
    const std::size_t star = word.find('*');
    Paint result = NamedColor(word.substr(0, star), value);
    if (star != std::string::npos) {
        // May still be a sum, so it is read as a value of its own, at the place of the whole.
        const float shade = Number({.word = word.substr(star + 1), .place = value.place});
        // Shading changes the colour only, not gloss, glow or tint. 0.8 times 1.5 is cut to 1.
        result.color = glm::clamp(result.color * shade, 0.0f, 1.0f);
    }
    return result;
}

Paint Scope::NamedColor(const std::string& name, const Value& where) const {
    for (const auto& [defined, color] : std::views::reverse(colors)) {
        if (defined == name) return color;
    }
    // Hex is tried only in the outermost scope, after each defined name has been compared.
    if (outer) return outer->NamedColor(name, where);
    if (const std::optional<vec3> color = ParseHexColor(name)) return {*color};
    where.Fail(fmt::format("unknown colour '{}'", name));
}

}  // namespace bake
