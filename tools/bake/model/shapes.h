#pragma once

#include "model/scope.h"

namespace bake {

/// One shape as a recipe writes it: `{box: [2, 1, 4], bevel: 0.1}` has the argument [2, 1, 4] and one option.
struct ShapeCall {
    const Value* Option(std::string_view name) const { return entry.Find(name); }
    float Number(std::string_view name, float fallback) const;
    vec2 Vec2(std::string_view name, vec2 fallback) const;
    int Sides(int fallback) const;
    /// A list of [x, y] points, or four numbers for a rectangle's corners (an ellipse when it has `sides`).
    Outline ArgumentOutline() const;

    const Value& entry;
    const Value& argument;
    const Scope& scope;
};

struct ShapeKind {
    std::string_view name;
    Mesh (*build)(const ShapeCall& call);
    std::array<std::string_view, 6> options;
};

/// The built-in shape of that name, or null.
const ShapeKind* FindShape(std::string_view name);

}  // namespace bake
