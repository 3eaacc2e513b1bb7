#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class PlayerPrefsKeyVariable;

/// Bools, longs and doubles in the plain store, which keeps only ints, floats and texts. Saved games depend on the
/// encodings: a bool is the int 1 or 0; a long is the ints `key_low` and `key_high`; a double is its bits as a long.
namespace PlayerPrefsExtension {

void SetBool(std::string_view key, bool value);
bool GetBool(std::string_view key, bool defaultValue = false);
void SetLong(std::string_view key, std::int64_t value);
/// A missing half counts as 0.
std::int64_t GetLong(std::string_view key);
/// The default unless both halves are there.
std::int64_t GetLong(std::string_view key, std::int64_t defaultValue);
void SetDouble(std::string_view key, double value);
double GetDouble(std::string_view key);
double GetDouble(std::string_view key, double defaultValue);

}  // namespace PlayerPrefsExtension

/// Both preference stores behind one face: `encrypted` picks the secondary store, and enciphers nothing.
namespace PlayerPrefsUtils {

/// A text, or a key variable, which stands for its name.
struct Key {
    Key(const char* text) : text(text) {}
    Key(std::string_view text) : text(text) {}
    Key(const std::string& text) : text(text) {}
    Key(const PlayerPrefsKeyVariable& variable);

    std::string_view text;
};

/// `T` is one of the six types of the named forms below.
template <class T>
void Set(Key key, T value, bool saveImmediately, bool encrypted);
template <class T>
T Get(Key key, bool encrypted);
template <class T>
T Get(Key key, T defaultValue, bool encrypted);

inline constexpr auto& SetBool = Set<bool>;
inline constexpr auto& SetInt = Set<int>;
inline constexpr auto& SetLong = Set<std::int64_t>;
inline constexpr auto& SetFloat = Set<float>;
inline constexpr auto& SetDouble = Set<double>;
inline constexpr auto& SetString = Set<std::string>;

inline bool GetBool(Key key, bool encrypted) {
    return Get<bool>(key, encrypted);
}
inline bool GetBool(Key key, bool defaultValue, bool encrypted) {
    return Get(key, defaultValue, encrypted);
}
inline int GetInt(Key key, bool encrypted) {
    return Get<int>(key, encrypted);
}
inline int GetInt(Key key, int defaultValue, bool encrypted) {
    return Get(key, defaultValue, encrypted);
}
inline std::int64_t GetLong(Key key, bool encrypted) {
    return Get<std::int64_t>(key, encrypted);
}
inline std::int64_t GetLong(Key key, std::int64_t defaultValue, bool encrypted) {
    return Get(key, defaultValue, encrypted);
}
inline float GetFloat(Key key, bool encrypted) {
    return Get<float>(key, encrypted);
}
inline float GetFloat(Key key, float defaultValue, bool encrypted) {
    return Get(key, defaultValue, encrypted);
}
inline double GetDouble(Key key, bool encrypted) {
    return Get<double>(key, encrypted);
}
inline double GetDouble(Key key, double defaultValue, bool encrypted) {
    return Get(key, defaultValue, encrypted);
}
inline std::string GetString(Key key, bool encrypted) {
    return Get<std::string>(key, encrypted);
}
inline std::string GetString(Key key, std::string defaultValue, bool encrypted) {
    return Get(key, std::move(defaultValue), encrypted);
}

void Save(bool encrypted);
void SaveAll();

}  // namespace PlayerPrefsUtils
