#pragma once

#include "engine/scene/event.h"
#include "framework/preferences/player_prefs_utils.h"
#include "framework/variables/variables.h"

/// Assets through which content loads and saves single values. Each family exists for bool, int, long, float, double
/// and string, and content calls the methods of the last five classes with that type's name behind: `LoadInt`.

/// A value with its own key, store and default: `PlayerPrefsInt`.
template <class T>
class BasePlayerPrefs : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<BasePlayerPrefs>& type);

    virtual void Save(T value) {
        PlayerPrefsUtils::Set(Key, value, true, Encrypted);
        OnValueSaved.Invoke(value);
    }
    void Save(const BaseGenericVariable<T>& variable) { Save(variable.Value); }
    virtual T Get() {
        const T value = PlayerPrefsUtils::Get(Key, DefaultValue, Encrypted);
        OnValueLoaded.Invoke(value);
        return value;
    }
    void Load() { Get(); }

    std::string Key;
    bool Encrypted = false;
    T DefaultValue{};
    engine::Event<T> OnValueLoaded, OnValueSaved;
};

/// The base of the assets whose key is a constant or a key variable.
class KeyedPreferenceAsset : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<KeyedPreferenceAsset>& type);

    PlayerPrefsKeyReference Key;

protected:
    /// The name of the linked variable, whatever else `Key` says; without one, its value. Two operations have always
    /// gone by this, and saved games hold their values under it.
    std::string KeyVariableName() const { return Key.Variable ? Key.Variable->Name() : Key.Value(); }
};

/// Reads a value, zero when absent, and announces it: `GetIntFromPlayerPrefs`, `GetIntFromEncryptedPlayerPrefs`.
template <class T, bool Encrypted>
class PreferenceLoader : public KeyedPreferenceAsset {
public:
    static void Describe(engine::TypeBuilder<PreferenceLoader>& type);

    T Get() { return Get(Key.Value()); }
    T Get(PlayerPrefsUtils::Key key) {
        const T value = PlayerPrefsUtils::Get<T>(key, Encrypted);
        OnValueLoaded.Invoke(value);
        return value;
    }

    engine::Event<T> OnValueLoaded;
};

/// Writes, flushes and announces a value: `SaveIntInPlayerPrefs`, `SaveIntInEncryptedPlayerPrefs`.
template <class T, bool Encrypted>
class PreferenceSaver : public KeyedPreferenceAsset {
public:
    static void Describe(engine::TypeBuilder<PreferenceSaver>& type);

    void Save(T value) {
        constexpr bool kGoesByName = Encrypted && std::is_same_v<T, double>;
        PlayerPrefsUtils::Set(kGoesByName ? KeyVariableName() : Key.Value(), value, true, Encrypted);
        OnValueSaved.Invoke(value);
    }

    engine::Event<T> OnValueSaved;
};

/// Like a plain saver, but leaves the flush to whoever saves next: `SetIntInPlayerPrefs`.
template <class T>
class PreferenceSetter : public KeyedPreferenceAsset {
public:
    static void Describe(engine::TypeBuilder<PreferenceSetter>& type);

    void Set(T value) {
        PlayerPrefsUtils::Set(Key.Value(), value, false, false);
        OnValueSet.Invoke(value);
    }

    engine::Event<T> OnValueSet;
};

/// Writes and flushes any type but bool in the plain store.
class SaveValueInPlayerPrefs : public KeyedPreferenceAsset {
public:
    static void Describe(engine::TypeBuilder<SaveValueInPlayerPrefs>& type);

    template <class T>
    void Save(T value) {
        PlayerPrefsUtils::Set(Key.Value(), value, true, false);
    }
};

/// Reads any type but bool from the plain store.
class GetValueFromPlayerPrefs : public KeyedPreferenceAsset {
public:
    static void Describe(engine::TypeBuilder<GetValueFromPlayerPrefs>& type);

    template <class T>
    T Get() {
        return Get<T>(std::is_same_v<T, int> ? KeyVariableName() : Key.Value());
    }
    template <class T>
    T Get(PlayerPrefsUtils::Key key) {
        return PlayerPrefsUtils::Get<T>(key, false);
    }
};

using PlayerPrefsBool = BasePlayerPrefs<bool>;
using PlayerPrefsInt = BasePlayerPrefs<int>;
using PlayerPrefsLong = BasePlayerPrefs<std::int64_t>;
using PlayerPrefsFloat = BasePlayerPrefs<float>;
using PlayerPrefsDouble = BasePlayerPrefs<double>;
using PlayerPrefsString = BasePlayerPrefs<std::string>;

using GetBoolFromPlayerPrefs = PreferenceLoader<bool, false>;
using GetIntFromPlayerPrefs = PreferenceLoader<int, false>;
using GetLongFromPlayerPrefs = PreferenceLoader<std::int64_t, false>;
using GetFloatFromPlayerPrefs = PreferenceLoader<float, false>;
using GetDoubleFromPlayerPrefs = PreferenceLoader<double, false>;
using GetStringFromPlayerPrefs = PreferenceLoader<std::string, false>;

using GetBoolFromEncryptedPlayerPrefs = PreferenceLoader<bool, true>;
using GetIntFromEncryptedPlayerPrefs = PreferenceLoader<int, true>;
using GetLongFromEncryptedPlayerPrefs = PreferenceLoader<std::int64_t, true>;
using GetFloatFromEncryptedPlayerPrefs = PreferenceLoader<float, true>;
using GetDoubleFromEncryptedPlayerPrefs = PreferenceLoader<double, true>;
using GetStringFromEncryptedPlayerPrefs = PreferenceLoader<std::string, true>;

using SaveBoolInPlayerPrefs = PreferenceSaver<bool, false>;
using SaveIntInPlayerPrefs = PreferenceSaver<int, false>;
using SaveLongInPlayerPrefs = PreferenceSaver<std::int64_t, false>;
using SaveFloatInPlayerPrefs = PreferenceSaver<float, false>;
using SaveDoubleInPlayerPrefs = PreferenceSaver<double, false>;
using SaveStringInPlayerPrefs = PreferenceSaver<std::string, false>;

using SaveBoolInEncryptedPlayerPrefs = PreferenceSaver<bool, true>;
using SaveIntInEncryptedPlayerPrefs = PreferenceSaver<int, true>;
using SaveLongInEncryptedPlayerPrefs = PreferenceSaver<std::int64_t, true>;
using SaveFloatInEncryptedPlayerPrefs = PreferenceSaver<float, true>;
using SaveDoubleInEncryptedPlayerPrefs = PreferenceSaver<double, true>;
using SaveStringInEncryptedPlayerPrefs = PreferenceSaver<std::string, true>;

using SetBoolInPlayerPrefs = PreferenceSetter<bool>;
using SetIntInPlayerPrefs = PreferenceSetter<int>;
using SetLongInPlayerPrefs = PreferenceSetter<std::int64_t>;
using SetFloatInPlayerPrefs = PreferenceSetter<float>;
using SetDoubleInPlayerPrefs = PreferenceSetter<double>;
using SetStringInPlayerPrefs = PreferenceSetter<std::string>;
