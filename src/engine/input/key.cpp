/*
 * Finds the key for a name in content, trying the table of words first and then single characters;
 * capitals and unknown words give nothing.
 */
#include "engine/input/key.h"

#include <utility>

namespace engine {

std::optional<Key> KeyNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, Key> kWords[] = {
        {"backspace", Key::Backspace}, {"tab", Key::Tab},     {"return", Key::Return},   {"escape", Key::Escape},
        {"space", Key::Space},         {"up", Key::Up},       {"down", Key::Down},       {"right", Key::Right},
        {"left", Key::Left},           {"shift", Key::Shift}, {"control", Key::Control},
    };
    for (const auto& [word, key] : kWords) {
        if (word == name) return key;
    }
    if (name.size() != 1) return std::nullopt;
    const char c = name.front();
    // The enum counts up from 'a' and '0', so the cast turns 'd' into Key::D.
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return static_cast<Key>(c);
    return std::nullopt;
}

}  // namespace engine
