#pragma once

#include <algorithm>
#include <bit>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"
#include "engine/reflection/enum_names.h"

/// For enumerations that have an `ENGINE_ENUM`. A member is described by its name, unless a function beside the
/// enumeration gives it a text: `std::string_view Description(BannerSize size)`, empty for a member without one.
namespace EnumExtension {

/// All members, ascending as unsigned numbers.
template <class Enum>
std::vector<Enum> GetValues() {
    std::vector<Enum> values;
    for (const auto& entry : engine::detail::EnumEntries(typeid(Enum)))
        values.push_back(static_cast<Enum>(entry.value));
    std::ranges::sort(values, {}, [](Enum value) { return static_cast<std::uint64_t>(value); });
    return values;
}

template <class Enum>
std::string GetDescription(Enum value) {
    if constexpr (requires { Description(value); }) {
        if (const std::string_view text = Description(value); !text.empty()) return std::string(text);
    }
    return engine::EnumName(value);
}

/// Throws when no member is described so.
template <class Enum>
requires std::is_enum_v<Enum> Enum GetValueFromDescription(std::string_view description) {
    for (const auto& entry : engine::detail::EnumEntries(typeid(Enum))) {
        if (GetDescription(static_cast<Enum>(entry.value)) == description) return static_cast<Enum>(entry.value);
    }
    engine::Fail("Not found. (description: \"{}\")", description);
}

/// Those of `values` that together make up `value`, later ones being preferred; none when they can't.
template <class Enum>
std::vector<Enum> GetFlags(Enum value, const std::vector<Enum>& values = GetValues<Enum>()) {
    const bool startsWithZero = !values.empty() && values.front() == Enum{};
    if (value == Enum{}) return std::vector<Enum>(startsWithZero ? 1 : 0);

    std::vector<Enum> flags;
    auto left = static_cast<std::uint64_t>(value);
    for (auto flag = values.rbegin(); flag != values.rend() - startsWithZero; ++flag) {
        const auto bits = static_cast<std::uint64_t>(*flag);
        if ((left & bits) != bits) continue;
        flags.insert(flags.begin(), *flag);
        left &= ~bits;
    }
    return left == 0 ? flags : std::vector<Enum>();
}

/// The members that are a single bit.
template <class Enum>
std::vector<Enum> GetFlagValues() {
    std::vector<Enum> values = GetValues<Enum>();
    std::erase_if(values, [](Enum value) { return !std::has_single_bit(static_cast<std::uint64_t>(value)); });
    return values;
}

template <class Enum>
std::vector<Enum> GetIndividualFlags(Enum value) {
    return GetFlags(value, GetFlagValues<Enum>());
}

}  // namespace EnumExtension
