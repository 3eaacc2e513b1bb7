#pragma once

#include <initializer_list>

#include "core/xml/xml_node.h"
#include "data/config/config_tables.h"
#include "engine/base/log.h"
#include "engine/reflection/enum_names.h"

/// What the readers of the configuration's sections share.
namespace config {

using Qel::XML::XMLNode;
using Names = std::initializer_list<const char*>;

std::string RequiredText(const XMLNode& node, std::string_view attribute);
int RequiredInt(const XMLNode& node, std::string_view attribute);
/// The attributes under their own names; an absent float is NaN and an absent int 0.
ByName<float> Floats(const XMLNode& node, Names attributes);
ByName<int> Ints(const XMLNode& node, Names attributes);

/// What is wrong with the attributes below `document` once its sections have been read, read as strictly as the game
/// can read them; each fault names `file` and the line. An attribute that no reader asked for is one, with the names
/// that it could be, and so is one that a reader needs (asks for without a default of its own) and the element lacks.
/// An element that no reader asked anything of is not judged, since the game passes over the sections and settings
/// that it doesn't read.
std::vector<std::string> AttributeFaults(const XMLNode& document, std::string_view file);
/// Each attribute below `document` that no reader asked for once its sections have been read, with its element and
/// line, judged as `AttributeFaults` judges.
std::vector<std::string> UnreadAttributes(const XMLNode& document);

template <class Enum>
Enum Member(const std::string& name) {
    const std::optional<Enum> member = engine::ParseEnum<Enum>(name);
    if (!member) engine::Fail("'{}' is not a name that can stand here", name);
    return *member;
}

template <class Key>
std::string KeyText(const Key& key) {
    if constexpr (std::is_enum_v<Key>) {
        return engine::EnumName(key);
    } else {
        return fmt::format("{}", key);
    }
}

template <class Map>
void AddOnce(Map& map, typename Map::key_type key, typename Map::mapped_type value) {
    if (!map.try_emplace(key, std::move(value)).second) engine::Fail("'{}' is listed twice", KeyText(key));
}

/// `where` names the part of the file in the error.
template <class Map, class Key>
const typename Map::mapped_type& Lookup(const Map& map, const Key& key, std::string_view where) {
    const auto found = map.find(key);
    if (found == map.end()) engine::Fail("config.xml has no '{}' in <{}>", KeyText(key), where);
    return found->second;
}

template <class Map, class Key>
typename Map::mapped_type ValueOr(const Map& map, const Key& key, typename Map::mapped_type fallback) {
    const auto found = map.find(key);
    return found == map.end() ? fallback : found->second;
}

template <class T>
const T& Present(const std::optional<T>& element, std::string_view name) {
    if (!element) engine::Fail("config.xml has no <{}>", name);
    return *element;
}

}  // namespace config
