/*
 * Finds, creates and retires the one instance of each singleton class, whose state is kept in its
 * `Class` record. `GetInstance` uses the recorded instance or else tries the attribute's sources
 * in order, while `OnCreate` lets an object that appears by itself claim the record or be removed
 * as a duplicate. `Init` runs `Initialise` once for the instance, on creation if the attribute
 * asks for that and otherwise on the first request. `OnDestroy` clears the record and settles
 * whether the class may have another instance.
 */
#include "framework/startup/singleton.h"

#include "engine/engine.h"
#include "framework/common/value_helpers.h"

ENGINE_TYPE(DontDestroyGameObject);

namespace {

SingletonBase* FindInScenes(engine::TypeQuery query) {
    const std::vector<engine::Object*> found = engine::FindComponents(query);
    return found.empty() ? nullptr : static_cast<SingletonBase*>(found.front());
}

SingletonBase* CreateOnNewObject(engine::TypeQuery query, const std::string& className) {
    const auto object = engine::CreateObject(StringExtension::AddSpaceBeforeCapitalLetter(className, true));
    return static_cast<SingletonBase*>(&object->AddComponent(*query.type));
}

}  // namespace

std::string SingletonBase::Class::Name() const {
    return engine::TypeOf(*query.type).name;
}

SingletonBase* SingletonBase::GetInstance(Class& singleton) {
    // Once disposed, a class gets no new instance, so callers have to allow for null.
    if (singleton.isDisposed) {
        engine::LogWarning("{} is disposed, you cannot get the instance. This message is harmless.", singleton.Name());
        return nullptr;
    }
    if (singleton._instance) {
        // An instance recorded by `OnCreate` may not have been initialised yet. If it has, `Init`
        // returns at once.
        Init(singleton);
    } else if (singleton.attribute) {
        const auto& types = singleton.attribute->SingletonTypePriority;
        for (const SingletonAttribute::Type& type : types) {
            // The address tells whether this is the last source. Failures before it stay quiet,
            // since another source may still succeed, and only the last one is reported.
            if (TryGenerateInstance(singleton, type, &type == &types.back())) break;
        }
    } else {
        GenerateWithoutAttribute(singleton);
    }
    return singleton._instance.Get();
}

void SingletonBase::GenerateWithoutAttribute(Class& singleton) {
    engine::LogWarning("Cannot find Singleton attribute on {}. This message is harmless.", singleton.Name());
    singleton._instance = FindInScenes(singleton.query);
    if (!singleton._instance) singleton._instance = CreateOnNewObject(singleton.query, singleton.Name());
    engine::KeepAcrossScenes(singleton._instance->Owner());
    Init(singleton);
}

// Records an instance from one source and initialises it, or returns false so that `GetInstance`
// moves on to the next source.
bool SingletonBase::TryGenerateInstance(Class& singleton, SingletonAttribute::Type type, bool warn) {
    const SingletonAttribute& attribute = *singleton.attribute;
    const std::string name = singleton.Name();
    const std::string& path = attribute.ResourcesLoadPath;
    const auto fail = [warn](const std::string& reason) {
        if (warn) engine::LogError("{}", reason);
        return false;
    };

    switch (type) {
        case SingletonAttribute::Type::ExistsInScene:
            singleton._instance = FindInScenes(singleton.query);
            if (singleton._instance) break;
            return fail(fmt::format("Cannot find an object of type {}. Please add one to the scene.", name));
        case SingletonAttribute::Type::LoadedFromResources:
            if (path.empty()) {
                return fail(
                    fmt::format("SingletonAttribute.ResourcesLoadPath is not a valid Resources location in {}.", name));
            }
            if (const engine::Object* source = engine::Assets().Resource(path, singleton.query)) {
                // The resource serves as a template: the instance is a clone of it, not the loaded
                // asset itself.
                singleton._instance = engine::Clone(static_cast<const SingletonBase&>(*source));
                break;
            }
            return fail(fmt::format(
                "Failed to load prefab with {} component attached to it from folder Resources/{}. Please add "
                "a prefab with the component to that location, or update the location.",
                name, path));
        case SingletonAttribute::Type::CreateOnNewGameObject:
            singleton._instance = CreateOnNewObject(singleton.query, name);
            break;
        default: engine::Fail("The singleton {} asks for a type that is out of range", name);
    }

    // The flags and the lifetime are settled before `Init`, so that `Initialise` finds the object
    // already set up.
    if (attribute.OverrideHideFlags) singleton._instance->hideFlags = attribute.HideFlags;
    if (!attribute.DestroyOnLoad) engine::KeepAcrossScenes(singleton._instance->Owner());
    Init(singleton);
    return true;
}

void SingletonBase::Init(Class& singleton) {
    // `Initialise` may well ask for the instance itself.
    if (singleton.isInitialised || std::exchange(singleton.isInitialising, true)) return;
    engine::Guard(singleton._instance.Get(), [&] { singleton._instance->Initialise(); });
    singleton.isInitialising = false;
    singleton.isInitialised = true;
}

void SingletonBase::OnCreate() {
    Class& singleton = OwnClass();
    // `GetInstance` may have recorded this object already, and then it sees to the rest itself.
    if (singleton._instance.Get() == this) return;
    // Disposal counts as much as a rival does, so an object that appears late can't bring the
    // class back.
    if (singleton._instance || singleton.isDisposed) return RemoveDuplicate(singleton);

    singleton._instance = this;
    if (singleton.attribute && singleton.attribute->InitialiseOnAwake) Init(singleton);
    // Without an attribute the object is kept, just as in `GenerateWithoutAttribute`.
    if (!singleton.attribute || !singleton.attribute->DestroyOnLoad) engine::KeepAcrossScenes(Owner());
}

void SingletonBase::RemoveDuplicate(Class& singleton) {
    // This initialises the recorded instance, not the duplicate that is about to go.
    if (singleton._instance && singleton.attribute && singleton.attribute->InitialiseOnAwake) Init(singleton);
    const bool maySpareObject = !singleton.attribute || singleton.attribute->DestroyComponentOnly;
    // With two or more components on the object, only this one is destroyed and the others are
    // spared. An object that carries nothing else goes as a whole.
    if (maySpareObject && Owner().Components().size() > 1) {
        engine::Destroy(this);
    } else {
        engine::Destroy(Owner());
    }
}

void SingletonBase::OnDestroy() {
    Class& singleton = OwnClass();
    // A duplicate on its way out must not clear the record of the real instance.
    if (singleton._instance && singleton._instance.Get() != this) return;
    engine::Guard(this, [&] { CleanUp(); });
    singleton._instance = nullptr;
    // An instance meant to outlast its scene is not replaced once destroyed, and later requests
    // get null. One with `DestroyOnLoad` goes with its scene, and lowering `isInitialised` lets
    // its successor run `Initialise` in turn.
    singleton.isDisposed = !singleton.attribute || !singleton.attribute->DestroyOnLoad;
    if (!singleton.isDisposed) singleton.isInitialised = false;
}
