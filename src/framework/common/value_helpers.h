#pragma once

#include <algorithm>
#include <array>
#include <iterator>
#include <ranges>
#include <string>
#include <string_view>
#include <utility>

namespace ArrayExtension {

/// Where `item` first stands, or -1.
template <std::ranges::range Items>
int IndexOf(const Items& items, const std::ranges::range_value_t<Items>& item) {
    const auto found = std::ranges::find(items, item);
    return found == std::end(items) ? -1 : static_cast<int>(std::distance(std::begin(items), found));
}

template <std::ranges::range Items>
bool IndexOf(const Items& items, const std::ranges::range_value_t<Items>& item, int& index) {
    index = IndexOf(items, item);
    return index != -1;
}

/// The row and column at which `item` first stands, or {-1, -1}.
template <std::ranges::range Rows>
std::array<int, 2> IndexOf(const Rows& rows, const std::ranges::range_value_t<std::ranges::range_value_t<Rows>>& item) {
    int row = 0;
    for (const auto& items : rows) {
        if (int column = 0; IndexOf(items, item, column)) return {row, column};
        ++row;
    }
    return {-1, -1};
}

}  // namespace ArrayExtension

namespace IListExtension {

/// Does nothing when either index is outside the list.
void Swap(std::ranges::random_access_range auto& list, int indexA, int indexB) {
    if (std::min(indexA, indexB) < 0 || std::max(indexA, indexB) >= std::ssize(list)) return;
    std::iter_swap(std::begin(list) + indexA, std::begin(list) + indexB);
}

}  // namespace IListExtension

namespace StringExtension {

/// "MainThreadHelper" gives "Main Thread Helper". With `preserveAcronyms`, "XMLReader" gives "XML Reader".
std::string AddSpaceBeforeCapitalLetter(std::string_view text, bool preserveAcronyms);

}  // namespace StringExtension

/// Each assigns, and tells whether that changed anything: `if (SetStruct(ratio, value)) SetDirty();`.
namespace SetPropertyUtility {

template <class T>
bool SetStruct(T& current, const T& value) {
    if (current == value) return false;
    current = value;
    return true;
}

template <class T>
bool SetEquatableStruct(T& current, const T& value) {
    return SetStruct(current, value);
}

template <class T>
bool SetColor(T& current, const T& value) {
    return SetStruct(current, value);
}

template <class T>
bool SetClass(T& current, const T& value) {
    return SetStruct(current, value);
}

}  // namespace SetPropertyUtility

namespace Brindlewick::Common::Utils::Runtime::Utils {

/// `value` wrapped into min..max, both included. A range of one value or none is logged.
int WrapValueInRange(int value, int min, int max);
/// `index` wrapped into 0..rangeSize-1, so that -1 is the last. A size below 2 is logged and gives 0.
int WrapIndex(int index, int rangeSize);

}  // namespace Brindlewick::Common::Utils::Runtime::Utils
