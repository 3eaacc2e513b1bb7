#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bake {

class Scope;

struct Evaluation {
    std::optional<float> number;
    std::string problem;  ///< Why there is no number.
};

/// Works out a sum such as "height/2 + sin(i*30)" or "4~6". docs/models.md lists the operators.
Evaluation Evaluate(std::string_view text, const Scope& scope);

}  // namespace bake
