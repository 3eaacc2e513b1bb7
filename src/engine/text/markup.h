#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace engine {

struct StyledCharacter {
    char32_t code = 0;
    std::optional<Color> color;  ///< Set inside a colour tag.
};

/// Decodes UTF-8, giving U+FFFD for each damaged sequence. With `markup`, `<color=#RRGGBB>` or `<color=#RRGGBBAA>`
/// colours the text up to its `</color>`; these nest, and anything else in angle brackets is plain text.
std::vector<StyledCharacter> ReadCharacters(std::string_view text, bool markup);
std::string WithoutMarkup(std::string_view text);

}  // namespace engine
