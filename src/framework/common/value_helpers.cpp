/*
 * Splits joined words by comparing each letter with its neighbours, and wraps integers into a
 * range through one shared remainder that is never negative.
 */
#include "framework/common/value_helpers.h"

#include <cstdint>

#include "engine/base/log.h"
#include "engine/base/text.h"

namespace {

// Lower-casing changes a capital and nothing else, so digits, signs and spaces do not count.
bool IsCapital(char32_t character) {
    const std::string text = engine::EncodeUtf8({&character, 1});
    return engine::ToLower(text) != text;
}

// The C++ remainder takes the sign of the value: -1 % 5 is -1, and (-1 + 5) % 5 gives 4. The size
// must be positive.
std::int64_t PositiveRemainder(std::int64_t value, std::int64_t size) {
    return (value % size + size) % size;
}

}  // namespace

std::string StringExtension::AddSpaceBeforeCapitalLetter(std::string_view text, bool preserveAcronyms) {
    const std::u32string letters = engine::DecodeUtf8(text);
    const auto startsWord = [&](std::size_t i) {
        if (i == 0 || !IsCapital(letters[i])) return false;
        if (!IsCapital(letters[i - 1])) return letters[i - 1] != U' ';
        // Within a run of capitals, only one followed by a non-capital starts a word: the R in
        // XMLReader.
        return preserveAcronyms && i + 1 < letters.size() && !IsCapital(letters[i + 1]);
    };
    std::string spaced;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (startsWord(i)) spaced += ' ';
        engine::AppendUtf8(spaced, letters[i]);
    }
    return spaced;
}

namespace Brindlewick::Common::Utils::Runtime::Utils {

int WrapValueInRange(int value, int min, int max) {
    if (max < min) {
        engine::Log("Min is greater than max. Value will be returned unchanged.");
        return value;
    }
    if (min == max) engine::Log("Min is equal to max.");
    // Widened because max - min + 1 can overflow an int. For 7 in 1..5: 1 + 6 % 5 = 2.
    return static_cast<int>(min + PositiveRemainder(std::int64_t{value} - min, std::int64_t{max} - min + 1));
}

int WrapIndex(int index, int rangeSize) {
    if (rangeSize < 2) {
        engine::Log("The range size is {}.", rangeSize);
        return 0;
    }
    return static_cast<int>(PositiveRemainder(index, rangeSize));
}

}  // namespace Brindlewick::Common::Utils::Runtime::Utils
