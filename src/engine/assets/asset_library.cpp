/*
 * Keeps assets alive and finds the content files behind them. Create and CopyAsset hand new assets
 * to Adopt, which puts them in the owned map, where they stay until Release or the library's end.
 * Loading by address is passed on to the shared SceneBuilder, and Resource puts a table of names
 * in front of it. File lookups walk the application's content folders in order, and Document keeps
 * each file it has parsed.
 */
#include "engine/assets/asset_library.h"

#include <algorithm>
#include <set>

#include "engine/application.h"
#include "engine/assets/scene_builder.h"
#include "engine/reflection/describe.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

Ref<Object> ImportText(const ImportRequest& request) {
    const Ref<TextAsset> asset = Assets().Create<TextAsset>();
    asset->text = ReadFile(request.file);
    return asset;
}

}  // namespace

ENGINE_TYPE(TextAsset);
ENGINE_IMPORTER(".txt", TextAsset, ImportText);
ENGINE_IMPORTER(".xml", TextAsset, ImportText);
ENGINE_IMPORTER(".json", TextAsset, ImportText);

void TextAsset::Describe(TypeBuilder<TextAsset>& type) {
    type.Field("text", &TextAsset::text);
}

std::vector<ImporterEntry>& Importers() {
    static std::vector<ImporterEntry> importers;
    return importers;
}

bool detail::RegisterImporter(std::string extension, const std::type_info& type, Importer importer) {
    // Importers are appended, so two for the same extension and type both stay in the list. The
    // pointer can be kept because typeid objects live as long as the program.
    Importers().push_back({std::move(extension), &type, std::move(importer)});
    return true;
}

AssetLibrary::AssetLibrary() = default;

// Members are destroyed in reverse order of declaration, so the references in loaded are gone
// before owned frees the assets.
AssetLibrary::~AssetLibrary() {
    // No destructor may meet a neighbour that is half gone.
    for (const auto& entry : owned) entry.second->Retire();
}

Object& AssetLibrary::Load(std::string_view address, TypeQuery query) {
    return Shared<SceneBuilder>().Load(address, query);
}

Object* AssetLibrary::Resource(std::string_view name, TypeQuery query) {
    const auto listed = resources.find(name);
    if (listed == resources.end()) return nullptr;
    // A file such as models/cone.glb is loaded with the wanted type, on which its importer
    // depends. An address such as templates/props/beacon has no extension: it is loaded as a plain
    // object and then searched for the component, and a mismatch gives null.
    const bool isFile = std::filesystem::path(listed->second).has_extension();
    Object& resource = Load(listed->second, isFile ? query : TypeQuery::Of<Object>());
    if (query.matches(resource)) return &resource;
    const auto* holder = dynamic_cast<SceneObject*>(&resource);
    return holder ? holder->FindComponent(query) : nullptr;
}

void AssetLibrary::SetResource(std::string name, std::string address) {
    resources[std::move(name)] = std::move(address);
}

std::vector<const Asset*> AssetLibrary::All() const {
    std::vector<const Asset*> all;
    for (const auto& entry : owned) all.push_back(entry.first);
    std::ranges::sort(all, {}, &Asset::Path);
    return all;
}

Ref<SceneObject> AssetLibrary::CreateTemplate(std::string name) {
    World& world = Shared<World>();
    return world.NewObject(std::move(name), nullptr, world.TemplateScene());
}

Asset& AssetLibrary::Adopt(std::unique_ptr<Asset> asset) {
    // Taken before the move, which leaves the pointer null.
    Asset& adopted = *asset;
    owned[&adopted] = std::move(asset);
    return adopted;
}

void AssetLibrary::Christen(Asset& asset, std::string name, std::string address) {
    if (asset.assetName.empty()) asset.assetName = std::move(name);
    if (asset.address.empty()) asset.address = std::move(address);
}

Asset& AssetLibrary::CopyAsset(const Asset& source) {
    const TypeInfo& type = source.Type();
    if (!type.create) Fail("{} has no ENGINE_TYPE, and can't be copied", type.name);
    Asset& copy = Adopt(std::unique_ptr<Asset>(static_cast<Asset*>(type.create().release())));
    copy.assetName = source.assetName;
    type.CopyFields(static_cast<Object*>(&copy), static_cast<const Object*>(&source));
    CloneMap map;
    // The map holds just this pair, so that a field that referred to the source itself can be
    // pointed at the copy. OnLoaded comes last and sees the final fields.
    map.Add(source, copy);
    type.RemapFields(static_cast<Object*>(&copy), map);
    copy.OnLoaded();
    return copy;
}

std::unique_ptr<Object> AssetLibrary::Release(Asset& asset) {
    // Extracting keeps the asset alive outside the map: it is retired here, and the caller decides
    // when its memory goes. An asset that is not owned gives null.
    auto entry = owned.extract(&asset);
    if (!entry) return nullptr;
    asset.Retire();
    return std::move(entry.mapped());
}

std::optional<std::filesystem::path> AssetLibrary::FindFile(const std::filesystem::path& relative) const {
    // Path parts are compared whole, so a..b passes while a/../b is refused, even though it would
    // stay inside the folder.
    if (relative.is_absolute() || std::ranges::count(relative, "..")) return std::nullopt;
    for (const std::filesystem::path& folder : App().Settings().contentDirs) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(folder / relative, ignored)) return folder / relative;
    }
    return std::nullopt;
}

std::vector<std::string> AssetLibrary::ListFiles(const std::string& folder, std::string_view extension) const {
    // A file present in several content folders is listed once, and the set does the sorting.
    std::set<std::string> files;
    for (const std::filesystem::path& root : App().Settings().contentDirs) {
        std::error_code absent;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder, absent)) {
            if (entry.path().extension() == extension)
                files.insert(entry.path().lexically_relative(root).generic_string());
        }
    }
    return {files.begin(), files.end()};
}

const Node& AssetLibrary::Document(const std::string& relative) {
    if (const auto known = documents.find(relative); known != documents.end()) return known->second;
    const std::optional<std::filesystem::path> file = FindFile(relative);
    if (!file) Fail("there is no file '{}' in the content", relative);
    // Nothing is kept when parsing throws. References handed out earlier stay valid, since a
    // std::map does not move its entries.
    return documents.emplace(relative, Node::Parse(ReadFile(*file), relative)).first->second;
}

AssetLibrary& Assets() {
    return Shared<AssetLibrary>();
}

}  // namespace engine
