#pragma once

#include <optional>
#include <string_view>

#include "engine/assets/asset.h"
#include "engine/scene/event.h"
#include "engine/scene/shared.h"

/// Where a default resource is kept. What follows "Resources/" in `SavePath` goes before the class's name to make the
/// name of the resource: "Assets/Resources/Settings" gives "Settings/AdmobAdsSettings".
struct DefaultResourceAttribute {
    constexpr DefaultResourceAttribute(std::string_view savePath, bool saveInScriptFolder = false)
        : SavePath(savePath), SaveInScriptFolder(savePath.empty() && saveInScriptFolder) {}

    std::string_view SavePath;
    bool SaveInScriptFolder;
};

class BaseDefaultResource : public engine::Asset {
public:
    static constexpr std::string_view DefaultResourcePath = "Assets/Resources";

protected:
    static engine::Object* LoadAsset(engine::TypeQuery query, std::optional<DefaultResourceAttribute> attribute);
};

/// A settings asset that code reaches by its class. The scene set lists it under `resources:`.
///
///     class Tuning : public DefaultResource<Tuning> {
///     public:
///         static constexpr DefaultResourceAttribute kDefaultResource{"Assets/Resources/Settings"};
///     };
template <class T>
class DefaultResource : public BaseDefaultResource {
public:
    /// The first one that was loaded, or else the resource. Throws when a class with a save path has none.
    static engine::Ref<T> Instance() {
        if (const engine::Ref<T> loaded = engine::Shared<Slot>()._instance) return loaded;
        std::optional<DefaultResourceAttribute> attribute;
        if constexpr (requires { T::kDefaultResource; }) attribute = T::kDefaultResource;
        return engine::Shared<Slot>()._instance = static_cast<T*>(LoadAsset(engine::TypeQuery::Of<T>(), attribute));
    }

    /// A class that overrides this calls it first.
    void OnLoaded() override {
        engine::Ref<T>& instance = engine::Shared<Slot>()._instance;
        if (!instance) instance = static_cast<T*>(this);
    }

private:
    struct Slot {
        engine::Ref<T> _instance;
    };
};

/// The resource "Preloaded Scriptable Objects": what it wires to `OnLoad` runs before the first scene.
class PreloadedScriptableObject : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<PreloadedScriptableObject>& type);
    static void InEditorOnEnable();

    engine::Event<> OnLoad;
};
