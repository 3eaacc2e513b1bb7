/*
 * Keeps one table of names and values per enumeration, filled by start-up registration and then
 * searched in either direction. Both lookups go through `EnumEntries`, which gives an empty span
 * for an unregistered type, so a value then prints as its number and a name parses to nothing.
 */
#include "engine/reflection/enum_names.h"

#include <map>
#include <typeindex>

#include "engine/base/text.h"

namespace engine::detail {

namespace {

std::map<std::type_index, std::vector<EnumEntry>>& Tables() {
    // Built at the first call, so a registration that runs before main finds the map ready in
    // whatever order the .cpp files initialise.
    static std::map<std::type_index, std::vector<EnumEntry>> tables;
    return tables;
}

}  // namespace

bool RegisterEnum(const std::type_info& type, std::string_view names, std::span<const int> values) {
    const std::vector<std::string> pieces = Split(names, ',');
    std::vector<EnumEntry> entries;
    for (std::size_t i = 0; i < values.size(); ++i) entries.push_back({std::string(Trim(pieces[i])), values[i]});
    Tables()[type] = std::move(entries);
    return true;
}

std::span<const EnumEntry> EnumEntries(const std::type_info& type) {
    const auto table = Tables().find(type);
    return table == Tables().end() ? std::span<const EnumEntry>() : table->second;
}

std::string EnumName(const std::type_info& type, int value) {
    for (const EnumEntry& entry : EnumEntries(type)) {
        // When two members share a value, the one listed first gives the name.
        if (entry.value == value) return entry.name;
    }
    return std::to_string(value);
}

std::optional<int> ParseEnum(const std::type_info& type, std::string_view name) {
    for (const EnumEntry& entry : EnumEntries(type)) {
        if (entry.name == name) return entry.value;
    }
    return std::nullopt;
}

}  // namespace engine::detail
