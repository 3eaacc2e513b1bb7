/*
 * Finds the asset behind `DefaultResource<T>::Instance` by building a resource name from the class
 * and its optional attribute. A start-up hook also fires the `OnLoad` event of one preloaded
 * asset.
 */
#include "framework/startup/default_resource.h"

#include "engine/base/text.h"
#include "engine/engine.h"
#include "engine/scene/system.h"

ENGINE_TYPE(PreloadedScriptableObject);
ENGINE_START_UP_HOOK(BeforeFirstScene, PreloadedScriptableObject::InEditorOnEnable);

namespace {

std::string FolderWithinResources(std::string_view savePath) {
    constexpr std::string_view kRoot = "/resources";
    // The position is found in a lower-case copy but used on `savePath`, which keeps its case.
    // "Assets/Resources/Settings" is cut to "/Settings" and comes out as "Settings/", while
    // "Assets/Resources" comes out empty, so that the class name stands alone.
    if (const auto root = engine::ToLower(savePath).rfind(kRoot); root != std::string::npos) {
        savePath.remove_prefix(root + kRoot.size());
    }
    if (savePath.starts_with('/')) savePath.remove_prefix(1);
    return std::string(savePath) + (savePath.empty() || savePath.ends_with('/') ? "" : "/");
}

}  // namespace

engine::Object* BaseDefaultResource::LoadAsset(engine::TypeQuery query,
                                               std::optional<DefaultResourceAttribute> attribute) {
    const std::string& className = engine::TypeOf(*query.type).name;
    // Here the bare class name is the resource's name, and a miss is returned as null. Only a
    // class with a save path fails loudly.
    if (!attribute || attribute->SaveInScriptFolder) return engine::Assets().Resource(className, query);
    if (attribute->SavePath.empty()) return nullptr;

    const std::string path = FolderWithinResources(attribute->SavePath) + className;
    engine::Object* asset = engine::Assets().Resource(path, query);
    if (!asset) engine::Fail("Couldn't load asset of type {} at path '{}'", className, path);
    return asset;
}

void PreloadedScriptableObject::Describe(engine::TypeBuilder<PreloadedScriptableObject>& type) {
    type.Field("OnLoad", &PreloadedScriptableObject::OnLoad);
}

void PreloadedScriptableObject::InEditorOnEnable() {
    const auto preloaded = engine::Assets().Resource<PreloadedScriptableObject>("Preloaded Scriptable Objects");
    if (preloaded) preloaded->OnLoad.Invoke();
}
