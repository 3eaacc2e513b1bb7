#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/node.h"
#include "engine/platform/files.h"
#include "engine/reflection/registration.h"

namespace engine {

class SceneBuilder;
class SceneObject;

/// Owns the assets and the templates. An address is what content writes after the `$`:
///
///     wallets/run_coins          the entry run_coins of content/assets/wallets.yaml
///     templates/props/beacon     content/templates/props/beacon.yaml
///     models/cone.glb            a file, read by the importer for its extension and the type asked for
///     models/cone.glb#Tip        a part of one; of a template or a model, a descendant
///
/// Asking for a component type gives that component of the template.
class AssetLibrary {
public:
    AssetLibrary();
    ~AssetLibrary();

    /// Throws an `Error` that names the file when it is missing, faulty or of another type.
    template <class T>
    Ref<T> Load(std::string_view address) {
        return dynamic_cast<T*>(&Load(address, TypeQuery::Of<T>()));
    }
    Object& Load(std::string_view address, TypeQuery query);

    /// What the start-up scene set lists under `resources:` by that name; empty when it is absent or of another type.
    template <class T>
    Ref<T> Resource(std::string_view name) {
        return dynamic_cast<T*>(Resource(name, TypeQuery::Of<T>()));
    }
    Object* Resource(std::string_view name, TypeQuery query);
    void SetResource(std::string name, std::string address);

    /// An asset made by code. It lasts until `Destroy` or the application's end; `OnLoaded` is not called.
    template <class T, class... Args>
    Ref<T> Create(Args&&... args) {
        return static_cast<T&>(Adopt(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    /// A new asset with the same declared fields, on which `OnLoaded` has run.
    template <class T>
    Ref<T> Copy(const T& source) {
        return static_cast<T&>(CopyAsset(source));
    }
    /// Every asset held, in the order of their paths.
    std::vector<const Asset*> All() const;
    /// The root of a new template, for importers and tests. `CreateObject` gives it children.
    Ref<SceneObject> CreateTemplate(std::string name);

    /// The first content folder's file of that relative path. A path that leaves the folders is never found.
    std::optional<std::filesystem::path> FindFile(const std::filesystem::path& relative) const;
    /// Relative paths of all files of that extension under `folder`, sorted.
    std::vector<std::string> ListFiles(const std::string& folder, std::string_view extension) const;
    /// Parsed once and kept. Throws when it is missing or is no YAML.
    const Node& Document(const std::string& relative);

private:
    friend class SceneBuilder;
    friend class World;

    Asset& Adopt(std::unique_ptr<Asset> asset);
    /// An asset that has a name already keeps it.
    static void Christen(Asset& asset, std::string name, std::string address);
    Asset& CopyAsset(const Asset& source);
    /// Empties the references to it and gives up its memory.
    std::unique_ptr<Object> Release(Asset& asset);

    std::unordered_map<const Asset*, std::unique_ptr<Asset>> owned;
    std::map<std::string, Ref<Object>, std::less<>> loaded;
    std::map<std::string, std::string, std::less<>> resources;
    std::map<std::string, Node> documents;
};

AssetLibrary& Assets();

struct ImportRequest {
    std::filesystem::path file;  ///< It exists.
    std::string address;         ///< Without the fragment: "sprites/coin.png".
    std::string fragment;  ///< What follows a `#`. Never set for a `SceneObject`, whose descendants are found for it.
};

/// Makes its result with `Assets().Create` or `CreateTemplate`, and throws when the file is faulty. It runs once for
/// each address and type, and may load others.
using Importer = std::function<Ref<Object>(const ImportRequest&)>;

namespace detail {
bool RegisterImporter(std::string extension, const std::type_info& type, Importer importer);
}

}  // namespace engine

/// In a .cpp file: `ENGINE_IMPORTER(".wav", AudioClip, ImportWave);`
#define ENGINE_IMPORTER(extension, Type, function) \
    ENGINE_AT_START_UP(::engine::detail::RegisterImporter(extension, typeid(Type), function))
