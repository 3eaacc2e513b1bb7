#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// An interned text that compares as one integer: messages, methods, fields, tags and animator parameters.
/// A literal is hashed by the compiler; any other text is interned when the name is made.
class Name {
public:
    constexpr Name() = default;
    template <std::size_t N>
    consteval Name(const char (&literal)[N]) : hash(HashOf({literal, N - 1})), text(literal) {}
    Name(const std::string& text) : Name(std::string_view(text)) {}
    explicit Name(std::string_view text);

    constexpr std::string_view Text() const { return text; }
    std::string String() const { return text; }
    constexpr std::uint64_t Hash() const { return hash; }
    constexpr bool Empty() const { return hash == HashOf({}); }
    friend constexpr bool operator==(Name a, Name b) { return a.hash == b.hash; }

private:
    static constexpr std::uint64_t HashOf(std::string_view text) {
        std::uint64_t result = 0xcbf29ce484222325;
        for (const char c : text) result = (result ^ static_cast<unsigned char>(c)) * 0x100000001b3;
        return result;
    }

    std::uint64_t hash = HashOf({});
    const char* text = "";
};

}  // namespace engine

template <>
struct std::hash<engine::Name> {
    std::size_t operator()(engine::Name name) const noexcept { return name.Hash(); }
};
