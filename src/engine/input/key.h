#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// A key that types a character has that character's lower-case code.
enum class Key {
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,  ///< Also a phone's back key.
    Space = 32,
    // clang-format off
    Digit0 = '0', Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    // clang-format on
    Up = 128,
    Down,
    Right,
    Left,
    Shift,
    Control,
};

inline constexpr int kKeyCodeCount = static_cast<int>(Key::Control) + 1;

/// The key for a lower-case letter, a digit, or a word such as "left", "space" or "escape".
std::optional<Key> KeyNamed(std::string_view name);

}  // namespace engine
