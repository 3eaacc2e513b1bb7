/*
 * Writes and reads typed values under text keys in one of two preference stores. The first
 * namespace packs bools, longs and doubles into the ints of the plain store. The second picks the
 * store by `encrypted`, and its Set and Get go through Write and Read overloads, one pair for each
 * type. Those use the packing for the plain store and the store's own typed calls for the
 * secondary one. Set flushes only when asked to; otherwise that is left to a later Save of the
 * same store.
 */
#include "framework/preferences/player_prefs_utils.h"

#include <bit>

#include "engine/platform/preferences.h"
#include "framework/variables/variables.h"

namespace PlayerPrefsExtension {
namespace {

constexpr int kHalfBits = 32;

// A long under `score` lives in `score_low` and `score_high`; `score` itself is not written.
std::string LowKey(std::string_view key) {
    return std::string(key) + "_low";
}

std::string HighKey(std::string_view key) {
    return std::string(key) + "_high";
}

}  // namespace

void SetBool(std::string_view key, bool value) {
    engine::Preferences().SetInt(key, value);
}

bool GetBool(std::string_view key, bool defaultValue) {
    // Any stored int but 1 reads as false, even 2. The default goes in as 1 or 0, so it passes the
    // same test.
    return engine::Preferences().GetInt(key, defaultValue) == 1;
}

void SetLong(std::string_view key, std::int64_t value) {
    // The cast keeps the low 32 bits, which may come out as a negative int: 4294967295 is stored
    // as low -1 and high 0.
    engine::Preferences().SetInt(LowKey(key), static_cast<int>(value));
    engine::Preferences().SetInt(HighKey(key), static_cast<int>(value >> kHalfBits));
}

std::int64_t GetLong(std::string_view key) {
    const std::int64_t high = engine::Preferences().GetInt(HighKey(key));
    // The low half turns unsigned before it is widened. Otherwise a low of -1 would fill the upper
    // bits with ones, and 4294967295 would come back as -1.
    return high << kHalfBits | static_cast<std::uint32_t>(engine::Preferences().GetInt(LowKey(key)));
}

std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) {
    // One half alone doesn't make a number, so it counts as absent here.
    const bool whole = engine::Preferences().HasKey(LowKey(key)) && engine::Preferences().HasKey(HighKey(key));
    return whole ? GetLong(key) : defaultValue;
}

void SetDouble(std::string_view key, double value) {
    // The bits are kept, not the rounded value, so a double comes back exactly. 1.0 is stored as
    // high 1072693248 and low 0.
    SetLong(key, std::bit_cast<std::int64_t>(value));
}

double GetDouble(std::string_view key) {
    return std::bit_cast<double>(GetLong(key));
}

double GetDouble(std::string_view key, double defaultValue) {
    // The default makes the same trip through its bits and returns unchanged when a half is
    // absent.
    return std::bit_cast<double>(GetLong(key, std::bit_cast<std::int64_t>(defaultValue)));
}

}  // namespace PlayerPrefsExtension

namespace PlayerPrefsUtils {
namespace {

engine::PreferenceStore& Store(bool encrypted) {
    return encrypted ? engine::SecondaryPreferences() : engine::Preferences();
}

// Set and Get pass exactly the type of one overload. A new type needs its own Write and Read, or a
// call might convert to another type or be ambiguous.
void Write(std::string_view key, bool value, bool encrypted) {
    encrypted ? Store(encrypted).SetBool(key, value) : PlayerPrefsExtension::SetBool(key, value);
}
bool Read(std::string_view key, bool fallback, bool encrypted) {
    return encrypted ? Store(encrypted).GetBool(key, fallback) : PlayerPrefsExtension::GetBool(key, fallback);
}

void Write(std::string_view key, int value, bool encrypted) {
    Store(encrypted).SetInt(key, value);
}
int Read(std::string_view key, int fallback, bool encrypted) {
    return Store(encrypted).GetInt(key, fallback);
}

void Write(std::string_view key, std::int64_t value, bool encrypted) {
    encrypted ? Store(encrypted).SetLong(key, value) : PlayerPrefsExtension::SetLong(key, value);
}
std::int64_t Read(std::string_view key, std::int64_t fallback, bool encrypted) {
    return encrypted ? Store(encrypted).GetLong(key, fallback) : PlayerPrefsExtension::GetLong(key, fallback);
}

void Write(std::string_view key, float value, bool encrypted) {
    Store(encrypted).SetFloat(key, value);
}
float Read(std::string_view key, float fallback, bool encrypted) {
    return Store(encrypted).GetFloat(key, fallback);
}

void Write(std::string_view key, double value, bool encrypted) {
    encrypted ? Store(encrypted).SetDouble(key, value) : PlayerPrefsExtension::SetDouble(key, value);
}
double Read(std::string_view key, double fallback, bool encrypted) {
    return encrypted ? Store(encrypted).GetDouble(key, fallback) : PlayerPrefsExtension::GetDouble(key, fallback);
}

void Write(std::string_view key, const std::string& value, bool encrypted) {
    Store(encrypted).SetString(key, value);
}
std::string Read(std::string_view key, const std::string& fallback, bool encrypted) {
    return Store(encrypted).GetString(key, fallback);
}

}  // namespace

// The key holds only a view, so the characters of the name must outlive it.
Key::Key(const PlayerPrefsKeyVariable& variable) : text(variable.Name()) {}

template <class T>
void Set(Key key, T value, bool saveImmediately, bool encrypted) {
    Write(key.text, value, encrypted);
    // Flushes the store just written, not the other one.
    if (saveImmediately) Save(encrypted);
}

template <class T>
T Get(Key key, T defaultValue, bool encrypted) {
    return Read(key.text, defaultValue, encrypted);
}

template <class T>
T Get(Key key, bool encrypted) {
    // Plain longs and doubles skip the check for both halves. With only a high half of 1 stored,
    // this gives 4294967296, where the form with a default gives the default.
    if constexpr (std::is_same_v<T, std::int64_t>) {
        if (!encrypted) return PlayerPrefsExtension::GetLong(key.text);
    } else if constexpr (std::is_same_v<T, double>) {
        if (!encrypted) return PlayerPrefsExtension::GetDouble(key.text);
    }
    return Read(key.text, T{}, encrypted);
}

// The template bodies are visible only in this file, so callers link against these instantiations.
// Each type needs all three.
template void Set(Key, bool, bool, bool);
template bool Get<bool>(Key, bool);
template bool Get(Key, bool, bool);
template void Set(Key, int, bool, bool);
template int Get<int>(Key, bool);
template int Get(Key, int, bool);
template void Set(Key, std::int64_t, bool, bool);
template std::int64_t Get<std::int64_t>(Key, bool);
template std::int64_t Get(Key, std::int64_t, bool);
template void Set(Key, float, bool, bool);
template float Get<float>(Key, bool);
template float Get(Key, float, bool);
template void Set(Key, double, bool, bool);
template double Get<double>(Key, bool);
template double Get(Key, double, bool);
template void Set(Key, std::string, bool, bool);
template std::string Get<std::string>(Key, bool);
template std::string Get(Key, std::string, bool);

void Save(bool encrypted) {
    Store(encrypted).Flush();
}

void SaveAll() {
    // A flush reaches one store, so both need their own.
    Save(false);
    Save(true);
}

}  // namespace PlayerPrefsUtils
