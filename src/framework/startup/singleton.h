#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/shared.h"

/// How a singleton comes to be and how long it lives.
struct SingletonAttribute {
    enum class Type : std::uint8_t { ExistsInScene, LoadedFromResources, CreateOnNewGameObject };

    static constexpr int kHideInHierarchy = 1, kHideInInspector = 2;

    std::vector<Type> SingletonTypePriority;  ///< Tried in this order.
    bool DestroyOnLoad = false;               ///< Goes with its scene, after which another may take its place.
    bool InitialiseOnAwake = false;           ///< Does not wait for the first `Instance()`.
    int HideFlags = 0;                        ///< For tools that list objects.
    bool OverrideHideFlags = false;
    bool DestroyComponentOnly = false;  ///< A duplicate spares an object that has other components.
    std::string ResourcesLoadPath;      ///< The template for `LoadedFromResources`.
};

/// The part of a singleton that does not depend on its class.
class SingletonBase : public engine::Component {
public:
    /// A class that overrides either of these calls it first.
    void OnCreate() override;
    void OnDestroy() override;

    int HideFlags() const { return hideFlags; }

protected:
    struct Class {
        engine::TypeQuery query;
        std::optional<SingletonAttribute> attribute;
        engine::Ref<SingletonBase> _instance;
        bool isDisposed = false, isInitialised = false, isInitialising = false;

        std::string Name() const;
    };

    virtual void Initialise() {}
    virtual void CleanUp() {}

    static SingletonBase* GetInstance(Class& singleton);

private:
    virtual Class& OwnClass() const = 0;

    static void Init(Class& singleton);
    static bool TryGenerateInstance(Class& singleton, SingletonAttribute::Type type, bool warn);
    static void GenerateWithoutAttribute(Class& singleton);
    void RemoveDuplicate(Class& singleton);

    int hideFlags = 0;
};

/// A component of which the application has one, found or made at first use. A second one destroys its whole object.
///
///     class Jukebox : public BaseGameobjectSingleton<Jukebox> {
///     public:
///         static SingletonAttribute Singleton() { return {{SingletonAttribute::Type::CreateOnNewGameObject}}; }
///     };
template <class T>
class BaseGameobjectSingleton : public SingletonBase {
public:
    /// Empty when it can't be made, and once the instance that should have lasted has been destroyed.
    static engine::Ref<T> Instance() { return static_cast<T*>(GetInstance(engine::Shared<ClassOfT>())); }
    static bool IsDisposed() { return engine::Shared<ClassOfT>().isDisposed; }
    static bool IsInitialised() { return engine::Shared<ClassOfT>().isInitialised; }

private:
    struct ClassOfT : Class {
        ClassOfT() {
            query = engine::TypeQuery::Of<T>();
            if constexpr (requires { T::Singleton(); }) attribute = T::Singleton();
        }
    };

    Class& OwnClass() const final { return engine::Shared<ClassOfT>(); }
};

/// Makes its object survive scene loads.
class DontDestroyGameObject : public engine::Component {
public:
    void OnFirstFrame() override { engine::KeepAcrossScenes(Owner()); }
};
