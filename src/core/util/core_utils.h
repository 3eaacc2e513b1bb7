#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/date_time.h"
#include "engine/platform/random.h"
#include "engine/scene/scene_object.h"

namespace Qel::Core {

namespace CoreUtils {

/// Sorts the items by one random byte each. Items that draw the same byte keep their order, so this suits short lists.
template <std::ranges::random_access_range Items>
void Shuffle(Items&& items, engine::RandomSource& rng) {
    using Keyed = std::pair<std::uint8_t, std::ranges::range_value_t<Items>>;
    std::vector<Keyed> keyed;
    for (auto& item : items) keyed.emplace_back(static_cast<std::uint8_t>(rng.Bits()), std::move(item));
    std::ranges::stable_sort(keyed, {}, &Keyed::first);
    std::ranges::move(keyed | std::views::values, std::ranges::begin(items));
}

/// When set, the base of `GetFullPath`.
std::optional<std::string>& forcedDataPath();
/// The address of a file that lies beside the game's content folder. `noCache` adds a query that differs each time.
std::string GetFullPath(std::string_view localFilename, bool noCache = false);

/// A registered component or asset type, or null. Full stops may stand between its namespaces.
const engine::TypeInfo* GetType(std::string_view typeName);

}  // namespace CoreUtils

namespace StringUtils {

/// Despite their names, both take seconds; a negative time reads as 0.
/// "mm:ss" or "mm:ss:cc", in which the minutes go past 59.
std::string MillisecondsToTime(float time, bool printCents);
/// "hh:mm" or "hh:mm:ss".
std::string MillisecondsToHours(float time, bool printSeconds);

/// In groups of three digits: "-1.234.567".
std::string FormatGroupSeparator(int number, std::string_view separator);

}  // namespace StringUtils

namespace GameObjectExtensions {

/// The object's own `T`, or else that of its nearest ancestor which has one.
template <class T>
engine::Ref<T> GetComponentInParents(const engine::SceneObject& self) {
    return self.GetComponentInParent<T>();
}

}  // namespace GameObjectExtensions

/// What devices without these services answer in their place.
namespace iOSUtils {

/// Replaces each full-width yen sign, which the game's fonts lack, with a space and a plain one.
std::string YenHack(std::string_view input);

inline std::string GetAppVersion() {
    return "1.0";
}
/// The device's own local time.
engine::DateTime GetNetworkDate();
inline double GetNetworkTimeOffset() {
    return 0;
}
inline bool IsNetworkDateValid() {
    return true;
}

}  // namespace iOSUtils
}  // namespace Qel::Core
