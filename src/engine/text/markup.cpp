#include "engine/text/markup.h"

#include <charconv>
#include <cstdint>

#include "engine/base/text.h"

namespace engine {
namespace {

constexpr std::string_view kOpenColor = "<color=#";
constexpr std::string_view kCloseColor = "</color>";

std::optional<Color> TakeColorTag(std::string_view& text) {
    if (!text.starts_with(kOpenColor)) return std::nullopt;
    const std::string_view rest = text.substr(kOpenColor.size());
    std::uint32_t rgba = 0;
    const std::size_t digits = std::from_chars(rest.data(), rest.data() + rest.size(), rgba, 16).ptr - rest.data();
    if ((digits != 6 && digits != 8) || !rest.substr(digits).starts_with('>')) return std::nullopt;
    if (digits == 6) rgba = rgba << 8 | 0xFF;
    text = rest.substr(digits + 1);
    const auto channel = [rgba](int shift) { return static_cast<float>(rgba >> shift & 0xFF) / 255; };
    return Color{channel(24), channel(16), channel(8), channel(0)};
}

}  // namespace

std::vector<StyledCharacter> ReadCharacters(std::string_view text, bool markup) {
    std::vector<StyledCharacter> characters;
    characters.reserve(text.size());
    std::vector<Color> openColors;
    while (!text.empty()) {
        if (const auto color = markup ? TakeColorTag(text) : std::nullopt) {
            openColors.push_back(*color);
        } else if (!openColors.empty() && text.starts_with(kCloseColor)) {
            openColors.pop_back();
            text.remove_prefix(kCloseColor.size());
        } else {
            characters.push_back({PopCodePoint(text)});
            if (!openColors.empty()) characters.back().color = openColors.back();
        }
    }
    return characters;
}

std::string WithoutMarkup(std::string_view text) {
    std::string plain;
    for (const StyledCharacter& character : ReadCharacters(text, true)) AppendUtf8(plain, character.code);
    return plain;
}

}  // namespace engine
