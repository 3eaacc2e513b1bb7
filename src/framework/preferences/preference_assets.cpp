/*
 * Gives content the method and field names of the preference assets, then registers each asset
 * type. Most method names are a verb with the value type behind it, built by WithTypeName. Several
 * forms of a method share one name and differ in what they take: nothing, a value, a text key, a
 * variable or a reference. The methods lead to the class bodies in the header, which pass the
 * values on to PlayerPrefsUtils.
 */
#include "framework/preferences/preference_assets.h"

#include "engine/reflection/describe.h"

namespace {

/// "Load" gives "LoadInt" for an int.
template <class T>
engine::Name WithTypeName(const std::string& verb) {
    // Any kind without a case of its own is named as a string, so a new value type needs a case
    // here.
    switch (engine::KindOf<T>()) {
        case engine::ValueKind::Bool: return verb + "Bool";
        case engine::ValueKind::Int: return verb + "Int";
        case engine::ValueKind::Long: return verb + "Long";
        case engine::ValueKind::Float: return verb + "Float";
        case engine::ValueKind::Double: return verb + "Double";
        default: return verb + "String";
    }
}

/// Calls `visit` with a value of each type that the two untyped assets handle.
void ForEachTypeButBool(auto visit) {
    // The values are empty and serve only to carry their types, from which `visit` deduces `T`.
    // The comma fold visits them from left to right.
    std::apply([&](auto... values) { (visit(values), ...); },
               std::tuple<int, std::int64_t, float, double, std::string>());
}

}  // namespace

template <class T>
void BasePlayerPrefs<T>::Describe(engine::TypeBuilder<BasePlayerPrefs>& type) {
    // Overload picks one of the two Save methods, since their bare address would be ambiguous.
    // `Get` and `Load` both lead to Load, which returns nothing, so the loaded value arrives
    // through `OnValueLoaded`.
    type.Field("Key", &BasePlayerPrefs::Key)
        .Field("Encrypted", &BasePlayerPrefs::Encrypted)
        .Field("DefaultValue", &BasePlayerPrefs::DefaultValue)
        .Field("OnValueLoaded", &BasePlayerPrefs::OnValueLoaded)
        .Field("OnValueSaved", &BasePlayerPrefs::OnValueSaved)
        .Method("Save", engine::Overload<T>(&BasePlayerPrefs::Save))
        .Method("Save", engine::Overload<const BaseGenericVariable<T>&>(&BasePlayerPrefs::Save))
        .Method("Get", &BasePlayerPrefs::Load)
        .Method("Load", &BasePlayerPrefs::Load);
}

void KeyedPreferenceAsset::Describe(engine::TypeBuilder<KeyedPreferenceAsset>& type) {
    type.Field("Key", &KeyedPreferenceAsset::Key);
}

template <class T, bool Encrypted>
void PreferenceLoader<T, Encrypted>::Describe(engine::TypeBuilder<PreferenceLoader>& type) {
    type.template Base<KeyedPreferenceAsset>().Field("OnValueLoaded", &PreferenceLoader::OnValueLoaded);
    // Both verbs do the same: an int loader answers to `LoadInt` and `GetInt`. Each takes no key,
    // a text or a key variable; without one it uses the asset's own. The lambdas drop the result,
    // which `OnValueLoaded` has already passed on.
    for (const engine::Name name : {WithTypeName<T>("Load"), WithTypeName<T>("Get")}) {
        type.Method(name, [](PreferenceLoader& self) { self.Get(); })
            .Method(name, [](PreferenceLoader& self, const std::string& key) { self.Get(key); })
            .Method(name, [](PreferenceLoader& self, const PlayerPrefsKeyVariable& key) { self.Get(key); });
    }
}

template <class T, bool Encrypted>
void PreferenceSaver<T, Encrypted>::Describe(engine::TypeBuilder<PreferenceSaver>& type) {
    // The name doesn't tell the store: an int saver is called by `SaveInt` for either one, and the
    // asset's type decides.
    const engine::Name name = WithTypeName<T>("Save");
    type.template Base<KeyedPreferenceAsset>()
        .Field("OnValueSaved", &PreferenceSaver::OnValueSaved)
        // The reference goes first, or `with: $names/player` would be saved as that very text.
        .Method(name, [](PreferenceSaver& self, const GenericReference<T>& value) { self.Save(value.Value()); })
        .Method(name, &PreferenceSaver::Save);
}

template <class T>
void PreferenceSetter<T>::Describe(engine::TypeBuilder<PreferenceSetter>& type) {
    // Content calls these by name, so the two slips stay.
    const engine::Name name = std::is_same_v<T, float> ? "SetFLoat" : WithTypeName<T>("Set");
    // A bool setter thus takes a plain value by `SetBool` but a reference by `SetInt`. A float one
    // uses `SetFLoat` for both, and an int one `SetInt` for both.
    const engine::Name forReference = std::is_same_v<T, bool> ? "SetInt" : name;
    type.template Base<KeyedPreferenceAsset>()
        .Field("OnValueSet", &PreferenceSetter::OnValueSet)
        .Method(forReference, [](PreferenceSetter& self, const GenericReference<T>& value) { self.Set(value.Value()); })
        .Method(name, &PreferenceSetter::Set);
}

void SaveValueInPlayerPrefs::Describe(engine::TypeBuilder<SaveValueInPlayerPrefs>& type) {
    type.Base<KeyedPreferenceAsset>();
    // One asset gets five names, `SaveInt` to `SaveString`, each for a reference and for a plain
    // value. All of them write under the asset's one key.
    ForEachTypeButBool([&]<class T>(const T&) {
        const engine::Name name = WithTypeName<T>("Save");
        type.Method(name,
                    [](SaveValueInPlayerPrefs& self, const GenericReference<T>& value) { self.Save(value.Value()); })
            .Method(name, &SaveValueInPlayerPrefs::Save<T>);
    });
}

void GetValueFromPlayerPrefs::Describe(engine::TypeBuilder<GetValueFromPlayerPrefs>& type) {
    type.Base<KeyedPreferenceAsset>();
    // Each type gets three forms under one name. Without a key, `GetInt` goes by the name of the
    // linked variable while the other four use the key's value; a key passed in is used as it is.
    ForEachTypeButBool([&]<class T>(const T&) {
        const engine::Name name = WithTypeName<T>("Get");
        type.Method(name, [](GetValueFromPlayerPrefs& self) { self.Get<T>(); })
            .Method(name, [](GetValueFromPlayerPrefs& self, const std::string& key) { self.Get<T>(key); })
            .Method(name, [](GetValueFromPlayerPrefs& self, const PlayerPrefsKeyVariable& key) { self.Get<T>(key); });
    });
}

ENGINE_TYPE(SaveValueInPlayerPrefs);
ENGINE_TYPE(GetValueFromPlayerPrefs);

// The Describe bodies of these templates are visible only in this file, so their types are
// registered here.
ENGINE_TYPE(PlayerPrefsBool);
ENGINE_TYPE(PlayerPrefsInt);
ENGINE_TYPE(PlayerPrefsLong);
ENGINE_TYPE(PlayerPrefsFloat);
ENGINE_TYPE(PlayerPrefsDouble);
ENGINE_TYPE(PlayerPrefsString);

ENGINE_TYPE(GetBoolFromPlayerPrefs);
ENGINE_TYPE(GetIntFromPlayerPrefs);
ENGINE_TYPE(GetLongFromPlayerPrefs);
ENGINE_TYPE(GetFloatFromPlayerPrefs);
ENGINE_TYPE(GetDoubleFromPlayerPrefs);
ENGINE_TYPE(GetStringFromPlayerPrefs);

// The same loaders with the flag set, so they read from the secondary store.
ENGINE_TYPE(GetBoolFromEncryptedPlayerPrefs);
ENGINE_TYPE(GetIntFromEncryptedPlayerPrefs);
ENGINE_TYPE(GetLongFromEncryptedPlayerPrefs);
ENGINE_TYPE(GetFloatFromEncryptedPlayerPrefs);
ENGINE_TYPE(GetDoubleFromEncryptedPlayerPrefs);
ENGINE_TYPE(GetStringFromEncryptedPlayerPrefs);

ENGINE_TYPE(SaveBoolInPlayerPrefs);
ENGINE_TYPE(SaveIntInPlayerPrefs);
ENGINE_TYPE(SaveLongInPlayerPrefs);
ENGINE_TYPE(SaveFloatInPlayerPrefs);
ENGINE_TYPE(SaveDoubleInPlayerPrefs);
ENGINE_TYPE(SaveStringInPlayerPrefs);

// Among these, the double saver alone writes under the linked variable's name, if there is one.
ENGINE_TYPE(SaveBoolInEncryptedPlayerPrefs);
ENGINE_TYPE(SaveIntInEncryptedPlayerPrefs);
ENGINE_TYPE(SaveLongInEncryptedPlayerPrefs);
ENGINE_TYPE(SaveFloatInEncryptedPlayerPrefs);
ENGINE_TYPE(SaveDoubleInEncryptedPlayerPrefs);
ENGINE_TYPE(SaveStringInEncryptedPlayerPrefs);

// These write to the plain store without a flush, so a later save there has to do it.
ENGINE_TYPE(SetBoolInPlayerPrefs);
ENGINE_TYPE(SetIntInPlayerPrefs);
ENGINE_TYPE(SetLongInPlayerPrefs);
ENGINE_TYPE(SetFloatInPlayerPrefs);
ENGINE_TYPE(SetDoubleInPlayerPrefs);
ENGINE_TYPE(SetStringInPlayerPrefs);
