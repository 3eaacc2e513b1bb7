/*
 * Text helpers that work on UTF-8 and ignore the locale. PopCodePoint and AppendUtf8 are the one
 * reader and writer of characters, and case mapping, comparison and conversion to and from UTF-32
 * are loops over them. Numbers go through from_chars and to_chars. Bad input does not throw:
 * parsers return nothing, and the decoder yields replacement characters.
 */
#include "engine/base/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <type_traits>

namespace engine {
namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
constexpr char32_t kLastCodePoint = 0x10FFFF;

/// Capitals from `first` to `last`, every `stride`, whose small letters lie `offset` further on.
struct CaseRange {
    char32_t first = 0, last = 0;
    int offset = 0;
    unsigned stride = 1;

    // A stride of 2 fits alphabets where capitals and small letters alternate: Ā (U+0100) is held,
    // ā (U+0101) is not.
    bool Holds(char32_t capital) const {
        return capital >= first && capital <= last && (capital - first) % stride == 0;
    }
};

// Alternating ranges are split where the parity changes: capitals are even up to Ķ and odd from Ĺ.
// Ÿ stands alone because its small letter lies before it, at 376 - 121 = 255.
constexpr CaseRange kCaseRanges[] = {
    {U'A', U'Z', 32},   {U'À', U'Ö', 32},   {U'Ø', U'Þ', 32},   {U'Ā', U'Į', 1, 2}, {U'Ĳ', U'Ķ', 1, 2},
    {U'Ĺ', U'Ň', 1, 2}, {U'Ŋ', U'Ŷ', 1, 2}, {U'Ÿ', U'Ÿ', -121}, {U'Ź', U'Ž', 1, 2}, {U'Ș', U'Ț', 1, 2},
    {U'Ά', U'Ά', 38},   {U'Έ', U'Ί', 37},   {U'Ό', U'Ό', 64},   {U'Ύ', U'Ώ', 63},   {U'Α', U'Ρ', 32},
    {U'Σ', U'Ϋ', 32},   {U'Ѐ', U'Џ', 80},   {U'А', U'Я', 32},   {U'Ґ', U'Ґ', 1},
};

char32_t SmallLetter(char32_t letter) {
    for (const CaseRange& range : kCaseRanges) {
        if (range.Holds(letter)) return letter + range.offset;
    }
    return letter;
}

char32_t CapitalLetter(char32_t letter) {
    // Final sigma shares its capital with σ, and the table can give each capital only one small
    // letter. ToLower therefore turns Σ into σ even at the end of a word.
    if (letter == U'ς') return U'Σ';
    for (const CaseRange& range : kCaseRanges) {
        // Undoes the offset and asks whether a capital lies there. For a low code point the
        // subtraction wraps to a huge value, which no range holds.
        if (range.Holds(letter - range.offset)) return letter - range.offset;
    }
    return letter;
}

// Malformed bytes come out as replacement characters, so the result can be longer than the input.
std::string MapLetters(std::string_view text, char32_t (*map)(char32_t)) {
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) AppendUtf8(result, map(PopCodePoint(text)));
    return result;
}

template <class T>
std::optional<T> Parse(std::string_view text) {
    text = Trim(text);
    // from_chars refuses a leading plus, so it is dropped here, but not before a minus, or "+-5"
    // would read as -5.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Checking the end refuses trailing text, such as "12px"; a number out of range sets the
    // error.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars also accepts "inf" and "nan".
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

template <class T>
std::string Shortest(T value) {
    // Enough for the longest double, which takes 24 characters, as in -2.2250738585072014e-308.
    std::array<char, 32> buffer{};
    return {buffer.data(), std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr};
}

}  // namespace

// The result points into the caller's text and lasts only as long as that does.
std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == text.npos) return {};
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (std::size_t end; (end = text.find(separator)) != text.npos; text.remove_prefix(end + 1)) {
        pieces.emplace_back(text.substr(0, end));
    }
    // What follows the last separator is a piece even when empty, so an empty text gives one empty
    // piece.
    pieces.emplace_back(text);
    return pieces;
}

std::string Join(std::span<const std::string> pieces, std::string_view separator) {
    std::string result;
    for (const std::string& piece : pieces) {
        // Compares addresses, not contents, so an empty or repeated piece still gets its
        // separator.
        if (&piece != pieces.data()) result += separator;
        result += piece;
    }
    return result;
}

std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement) {
    if (pattern.empty()) return std::string(text);
    std::string result;
    // The search goes on after each match and never looks into the replacement, so turning "a"
    // into "aa" ends. Matches don't overlap: "aaa" with "aa" made "b" gives "ba".
    for (std::size_t at; (at = text.find(pattern)) != text.npos; text.remove_prefix(at + pattern.size())) {
        result.append(text.substr(0, at)).append(replacement);
    }
    return result.append(text);
}

bool Contains(std::string_view text, std::string_view piece) {
    return text.find(piece) != text.npos;
}

std::string ToLower(std::string_view text) {
    return MapLetters(text, SmallLetter);
}

std::string ToUpper(std::string_view text) {
    return MapLetters(text, CapitalLetter);
}

// Comparing capitals makes ς equal σ. Letters are matched one to one, so ß does not equal "ss".
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    while (!a.empty() && !b.empty()) {
        if (CapitalLetter(PopCodePoint(a)) != CapitalLetter(PopCodePoint(b))) return false;
    }
    return a.empty() && b.empty();
}

std::optional<int> ParseInt(std::string_view text) {
    return Parse<int>(text);
}

std::optional<std::int64_t> ParseLong(std::string_view text) {
    return Parse<std::int64_t>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    return Parse<float>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
    return Parse<double>(text);
}

std::string ShortestText(float value) {
    return Shortest(value);
}

std::string ShortestText(double value) {
    return Shortest(value);
}

// On malformed input only the lead byte is taken, so reading resumes at the very next one: E2 41
// gives a replacement character and then "A".
char32_t PopCodePoint(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    if (lead < 0x80) return lead;

    const std::size_t trailing = lead >= 0xF0 ? 3 : (lead >= 0xE0 ? 2 : 1);
    // Refuses continuation bytes standing alone, leads of no valid length, and sequences cut off
    // by the end of the text.
    if (lead < 0xC0 || lead >= 0xF8 || text.size() < trailing) return kReplacementCharacter;
    // The mask keeps the lead's payload, 5 bits of a two-byte sequence. For é, C3 A9, that is 3,
    // and then 3 * 64 + 41 = 233.
    char32_t codePoint = lead & (0x3F >> trailing);
    for (const char byte : text.substr(0, trailing)) {
        if ((byte & 0xC0) != 0x80) return kReplacementCharacter;
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }

    constexpr char32_t kLeastForLength[] = {0, 0x80, 0x800, 0x10000};
    const bool isSurrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // Overlong forms are refused so that each character has one encoding: C0 80 would decode to 0,
    // below the least value for two bytes.
    if (codePoint < kLeastForLength[trailing] || codePoint > kLastCodePoint || isSurrogate) {
        return kReplacementCharacter;
    }
    // Left until every check has passed, so a failure above leaves these bytes to be read again.
    text.remove_prefix(trailing);
    return codePoint;
}

void AppendUtf8(std::string& text, char32_t codePoint) {
    if (codePoint > kLastCodePoint) codePoint = kReplacementCharacter;
    // Each threshold passed adds a byte: € (U+20AC) passes two, and is written as E2 82 AC.
    const int trailing = (codePoint >= 0x80) + (codePoint >= 0x800) + (codePoint >= 0x10000);
    constexpr char32_t kLeadBits[] = {0, 0xC0, 0xE0, 0xF0};
    text += static_cast<char>(kLeadBits[trailing] | (codePoint >> (6 * trailing)));
    for (int i = trailing - 1; i >= 0; --i) text += static_cast<char>(0x80 | ((codePoint >> (6 * i)) & 0x3F));
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string codePoints;
    while (!text.empty()) codePoints += PopCodePoint(text);
    return codePoints;
}

std::string EncodeUtf8(std::u32string_view codePoints) {
    std::string text;
    for (const char32_t codePoint : codePoints) AppendUtf8(text, codePoint);
    return text;
}

std::string ToHex(std::string_view bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    // Unsigned, so that bytes from 0x80 up don't shift to a negative index.
    for (const unsigned char byte : bytes) text.append({kDigits[byte >> 4], kDigits[byte & 0xF]});
    return text;
}

std::optional<std::string> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (; !text.empty(); text.remove_prefix(2)) {
        unsigned char byte = 0;
        // Parsing stops at the first character that is no digit, so the end shows whether both
        // were used: "1g" and "0x" fail. Capital digits are accepted, and an empty text gives an
        // empty string.
        if (std::from_chars(text.data(), text.data() + 2, byte, 16).ptr != text.data() + 2) return std::nullopt;
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

}  // namespace engine
