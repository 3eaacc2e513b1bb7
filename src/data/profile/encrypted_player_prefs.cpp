/*
 * Stores preferences with both names and values enciphered by Blowfish and written as hexadecimal
 * text. The data key is random and is itself stored, wrapped with a key from the settings. Access
 * goes through GetEncodedKey, which sets up the shared cipher when first needed and remembers each
 * encoded name. A getter that finds an entry still under its plain name first moves it to the
 * enciphered form. Integers and floats are stored as four bytes, longs and dates as decimal text.
 */
#include "data/profile/encrypted_player_prefs.h"

#include <algorithm>
#include <bit>
#include <map>
#include <optional>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/platform/cipher.h"
#include "engine/platform/preferences.h"
#include "engine/platform/settings.h"
#include "engine/scene/shared.h"

namespace EncryptedPlayerPrefs {

namespace {

using engine::Blowfish;
using engine::Preferences;

// One whole Blowfish block, so the wrapped key is 8 bytes long too. Initialize judges the stored
// entry by that length.
constexpr std::size_t kKeyBytes = 8;

// The encoded names were made with this cipher, so both must be reset together: a name kept from
// an earlier key would lead to the wrong entry.
struct Ciphering {
    std::optional<Blowfish> bfForData;
    std::map<std::string, std::string, std::less<>> encodedKeys;
};

Ciphering& State() {
    return engine::Shared<Ciphering>();
}

Blowfish WrappingCipher() {
    const std::optional<std::string> key = engine::FromHex(engine::Setting("keys.wrappingKey"));
    if (!key || key->size() != kKeyBytes) engine::Fail("the setting keys.wrappingKey must be 16 hexadecimal digits");
    return Blowfish(*key);
}

// Each character outside ASCII becomes one '?', however many bytes it took. Keys pass through here
// as well, so they must differ in their ASCII characters.
std::string ToAscii(std::string_view text) {
    std::string ascii;
    while (!text.empty()) {
        const char32_t character = engine::PopCodePoint(text);
        ascii += character < 0x80 ? static_cast<char>(character) : '?';
    }
    return ascii;
}

std::string LittleEndianBytes(std::uint32_t word) {
    std::string bytes;
    // Lowest byte first: 258 gives the bytes 2, 1, 0, 0.
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(word >> shift);
    return bytes;
}

std::uint32_t LittleEndianWord(std::string_view bytes) {
    std::uint32_t word = 0;
    // Without the cast to unsigned char, a byte from 0x80 up could be negative and fill the higher
    // bits with ones. `bytes` must hold at least four.
    for (int i = 0; i < 4; ++i) word |= std::uint32_t{static_cast<unsigned char>(bytes[i])} << 8 * i;
    return word;
}

void Store(std::string_view key, std::string_view bytes) {
    // This comes first because it also makes sure that the cipher exists, which the last line
    // dereferences unchecked.
    const std::string& name = GetEncodedKey(key);
    // Removes the readable copy, which completes the move of an old plain entry.
    Preferences().DeleteKey(key);
    Preferences().SetString(name, BytesToHex(State().bfForData->Encipher(bytes)));
}

/// Whole blocks, or nothing for an entry that is absent, empty or cut short.
std::optional<std::string> Fetch(std::string_view key) {
    const std::string bytes = HexToBytes(Preferences().GetString(GetEncodedKey(key)));
    if (bytes.empty() || bytes.size() % Blowfish::kBlockBytes != 0) return std::nullopt;
    return State().bfForData->Decipher(bytes);
}

// An enciphered entry takes precedence, so a plain one is moved only while there is no other.
bool IsStillPlain(std::string_view key) {
    return !HasKey(key) && Preferences().HasKey(key);
}

}  // namespace

void Initialize() {
    if (State().bfForData) return;
    const Blowfish wrapping = WrappingCipher();
    std::string wrapped = HexToBytes(Preferences().GetString(keyString));
    // An empty entry just means that no key has been made yet. One of another length, say 5 bytes,
    // is copied aside before a new key overwrites it.
    if (!wrapped.empty() && wrapped.size() != kKeyBytes) {
        const std::string keptAs = std::string(keyString) + ".damaged";
        engine::LogError("the saved game's key is damaged, and is kept as the entry {}; its values start afresh",
                         keptAs);
        Preferences().SetString(keptAs, Preferences().GetString(keyString));
    }
    if (wrapped.size() != kKeyBytes) {
        wrapped = wrapping.Encipher(engine::SecureRandomBytes(kKeyBytes));
        Preferences().SetString(keyString, BytesToHex(wrapped));
    }
    // The key is taken from the wrapped form even when it is new, so the first start and later
    // ones get it in the same way.
    State().bfForData.emplace(wrapping.Decipher(wrapped));
}

// The reference stays valid as other names are added, since a map doesn't move its elements, but
// DeleteAll ends it. A name found in the map implies a ready cipher, so Initialize can wait until
// after the search.
const std::string& GetEncodedKey(std::string_view key) {
    Ciphering& state = State();
    if (const auto known = state.encodedKeys.find(key); known != state.encodedKeys.end()) return known->second;
    Initialize();
    return state.encodedKeys.emplace(key, BytesToHex(state.bfForData->Encipher(ToAscii(key)))).first->second;
}

int GetInt(std::string_view key, int defaultValue) {
    if (IsStillPlain(key)) SetInt(key, Preferences().GetInt(key, defaultValue));
    const std::optional<std::string> bytes = Fetch(key);
    // Fetch returns whole blocks of 8 bytes, of which the number takes the first four.
    return bytes ? static_cast<int>(LittleEndianWord(*bytes)) : defaultValue;
}

float GetFloat(std::string_view key, float defaultValue) {
    if (IsStillPlain(key)) SetFloat(key, Preferences().GetFloat(key, defaultValue));
    const std::optional<std::string> bytes = Fetch(key);
    // The bits are carried over unchanged, so the float comes back exactly, without rounding
    // through text.
    return bytes ? std::bit_cast<float>(LittleEndianWord(*bytes)) : defaultValue;
}

std::string GetString(std::string_view key, std::string_view defaultValue) {
    if (IsStillPlain(key)) {
        std::string plain = Preferences().GetString(key, defaultValue);
        SetString(key, plain);
        return plain;
    }
    std::optional<std::string> text = Fetch(key);
    if (!text) return std::string(defaultValue);
    // Deciphered text comes in whole blocks, so "abc" arrives as 8 bytes. Dropping the zero bytes
    // leaves the three letters.
    std::erase(*text, '\0');
    return ToAscii(*text);
}

std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) {
    const std::string text = GetString(key);
    // Only bare digits are parsed: "12a" gives the default, and so does a number that ParseLong
    // refuses.
    const bool digitsOnly = text.find_first_not_of("0123456789") == std::string::npos;
    return digitsOnly ? engine::ParseLong(text).value_or(defaultValue) : defaultValue;
}

engine::DateTime GetUtcDate(std::string_view key) {
    const engine::DateTime date{GetLong(key)};
    // Ticks that fall outside the calendar give a default DateTime, so callers never get an
    // impossible date.
    return date.IsOnCalendar() ? date : engine::DateTime();
}

void SetInt(std::string_view key, int value) {
    Store(key, LittleEndianBytes(static_cast<std::uint32_t>(value)));
}
void SetFloat(std::string_view key, float value) {
    Store(key, LittleEndianBytes(std::bit_cast<std::uint32_t>(value)));
}
void SetString(std::string_view key, std::string_view value) {
    Store(key, ToAscii(value));
}
void SetLong(std::string_view key, std::int64_t value) {
    SetString(key, std::to_string(value));
}
void SetUtcDate(std::string_view key, engine::DateTime date) {
    SetLong(key, date.ticks);
}
bool HasKey(std::string_view key) {
    return Preferences().HasKey(GetEncodedKey(key));
}

void DeleteKey(std::string_view key) {
    Preferences().DeleteKey(GetEncodedKey(key));
    // The plain entry has to go as well, or the next getter would take it for one not yet moved
    // and bring the value back.
    Preferences().DeleteKey(key);
}

void DeleteAll() {
    // The stored key goes with the entries, so the cipher must too. If it were kept, new values
    // would be written under a key that is no longer stored, and the next start couldn't read
    // them.
    State() = {};
    Preferences().DeleteAll();
}

void Save() {
    Preferences().Flush();
}
std::string BytesToHex(std::string_view bytes) {
    return engine::ToHex(bytes);
}

std::string HexToBytes(std::string_view hex) {
    std::string bytes;
    // Digits are taken in pairs, so "4a" gives the byte 74, and an odd one at the end is ignored.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(16 * GetHex(hex[i]) + GetHex(hex[i + 1]));
    return bytes;
}

int GetHex(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'z') return digit - 'a' + 10;
    return digit >= 'A' && digit <= 'Z' ? digit - 'A' + 10 : 0;
}

}  // namespace EncryptedPlayerPrefs
