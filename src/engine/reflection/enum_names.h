/*
 * Gives enumerations a typed way to and from text. The macro hands the member list over twice, as
 * source text and as values, and the templates reduce both to `int` and a `type_info`, so the
 * tables and searches need no template code.
 */
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/reflection/registration.h"

namespace engine {

struct EnumEntry {
    std::string name;
    int value = 0;
};

namespace detail {

std::span<const EnumEntry> EnumEntries(const std::type_info& type);
std::string EnumName(const std::type_info& type, int value);
std::optional<int> ParseEnum(const std::type_info& type, std::string_view name);
bool RegisterEnum(const std::type_info& type, std::string_view names, std::span<const int> values);

// The two lists must match by position: `Open, Shut` arrives as the text "Open, Shut" and the
// values `{Open, Shut}`, and piece 0 names value 0. A member written with an initialiser or a
// scope would carry that text in its name.
template <class Enum>
bool RegisterEnum(std::string_view names, std::initializer_list<Enum> members) {
    std::vector<int> values;
    for (const Enum member : members) values.push_back(static_cast<int>(member));
    return RegisterEnum(typeid(Enum), names, values);
}

}  // namespace detail

/// The member's name, or the number of a value that has none.
template <class Enum>
std::string EnumName(Enum value) {
    return detail::EnumName(typeid(Enum), static_cast<int>(value));
}

template <class Enum>
std::optional<Enum> ParseEnum(std::string_view name) {
    const std::optional<int> value = detail::ParseEnum(typeid(Enum), name);
    // The explicit `optional` gives the conditional a type that `nullopt` converts to.
    return value ? std::optional(static_cast<Enum>(*value)) : std::nullopt;
}

}  // namespace engine

/// Gives an enumeration its names, once, in any .cpp file: `ENGINE_ENUM(Door::State, Open, Shut);`
#define ENGINE_ENUM(Enum, ...)                                                    \
    ENGINE_AT_START_UP([] {                                                       \
        using enum Enum;                                                          \
        return ::engine::detail::RegisterEnum<Enum>(#__VA_ARGS__, {__VA_ARGS__}); \
    }())
