#pragma once

#include <cstdint>

#include "model/mesh.h"
#include "model/value.h"

namespace bake {

/// Random numbers that are the same on every machine.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state(seed) {}
    /// From 0 up to, but never, 1.
    float Roll();
    float Between(float low, float high) { return low + (high - low) * Roll(); }

private:
    std::uint64_t state;
};

/// The names that a shape can see, and the reading of values in their light. A wrong value throws, naming its line.
class Scope {
public:
    explicit Scope(Dice& dice) : dice(&dice) {}
    /// A scope inside this one, which must outlive it.
    Scope Inner() const;

    /// Gives a name to a value, working out its sums and random choices once, in `from`.
    void Bind(std::string_view name, const Value& value, const Scope& from);
    void Bind(std::string_view name, float number);
    void DefineColor(std::string_view name, const Value& definition);
    const Value* Find(std::string_view name) const;

    /// What a name stands for; any other value as it is.
    const Value& Follow(const Value& value) const;
    const std::vector<Value>& List(const Value& value, std::size_t leastCount = 0) const;
    std::string Word(const Value& value) const;
    float Number(const Value& value) const;
    int Count(const Value& value, int least) const;
    /// A list of so many numbers. A lone number fills all `least` places.
    std::vector<float> Numbers(const Value& value, std::size_t least, std::size_t most) const;
    vec2 Vec2(const Value& value) const;
    vec3 Vec3(const Value& value) const;
    Paint Color(const Value& value) const;

    Dice* dice;
    Paint paint;                   ///< For shapes that name no colour.
    float creaseDegrees = 0;       ///< Edges that bend less are shaded smooth.
    const Mesh* canvas = nullptr;  ///< What decals are laid on.

private:
    Value Settle(const Value& value) const;
    Paint NamedColor(const std::string& name, const Value& where) const;

    const Scope* outer = nullptr;
    std::vector<Value> variables;
    std::vector<std::pair<std::string, Paint>> colors;
};

}  // namespace bake
