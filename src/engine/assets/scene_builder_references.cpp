/*
 * Turns a written reference into the object it means. Resolve reads a map as an asset defined on
 * the spot, text that starts with $ as an address in the content, and other text as a path seen
 * from `subject`. Fetch passes an address on to the importers, the templates or the asset
 * documents, and each of these looks in the library's `loaded` table before it makes something and
 * enters there what it made. Select then narrows the result to the type asked for. FetchTemplate
 * and Define also write to `batch`, which is why Load runs inside InBatch.
 */
#include <algorithm>

#include "engine/assets/asset_library.h"
#include "engine/assets/scene_builder.h"
#include "engine/base/text.h"
#include "engine/scene/shared.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

// Cuts at the first mark and drops it: "a/b/c" at '/' gives "a" and "b/c". Without a mark the
// second half is empty, so "a" and "a:" read the same.
std::pair<std::string, std::string> SplitAt(std::string_view text, char mark) {
    const std::size_t place = text.find(mark);
    if (place == std::string_view::npos) return {std::string(text), ""};
    return {std::string(text.substr(0, place)), std::string(text.substr(place + 1))};
}

/// The object itself, or else its component of the type asked for.
Object& Select(Object& object, TypeQuery query) {
    if (query.matches(object)) return object;
    // Null for anything but a scene object, which then has no components to search and is reported
    // as being the wrong type.
    const auto* holder = dynamic_cast<SceneObject*>(&object);
    Object* component = holder ? holder->FindComponent(query) : nullptr;
    if (!component) Fail("{} {} no {}", object.Path(), holder ? "has" : "is", TypeOf(*query.type).name);
    return *component;
}

// The ordinal counts from 1 among components of exactly this type name. For an ordinal of 2 the
// first match lowers it to 1 and the second to 0, which ends the search; other types never reach
// the decrement.
Object& NamedComponent(SceneObject& object, std::string_view written) {
    auto [typeName, ordinal] = SplitOrdinal(written);
    for (const auto& component : object.Components()) {
        if (component->Type().name == typeName && --ordinal == 0) return *component;
    }
    Fail("{} has no {}", object.Path(), written);
}

// An empty path means the root itself. The path is tried from the root first, and only when that
// fails is it looked for deeper down.
SceneObject& Descendant(SceneObject& root, const std::string& path) {
    if (path.empty()) return root;
    Ref<SceneObject> found = root.FindChild(path);
    if (!found) found = root.FindDescendant(path);
    if (!found) Fail("{} has no '{}'", root.Path(), path);
    return *found;
}

/// The only object of that name within these trees; null when there is none.
SceneObject* OnlyNamed(std::span<const Ref<SceneObject>> roots, const std::string& name) {
    std::vector<SceneObject*> objects;
    for (const Ref<SceneObject>& root : roots) World::AppendTree(*root, objects);
    std::erase_if(objects, [&](const SceneObject* object) { return object->Name() != name; });
    // Two matches are an error, not a choice of the first, so a reference can't change its meaning
    // with the order of the objects.
    if (objects.size() > 1) Fail("~{} may be {} or {}", name, objects[0]->Path(), objects[1]->Path());
    return objects.empty() ? nullptr : objects.front();
}

/// The roots that content around `object` can see: those of its scene, or its template's only one.
std::vector<Ref<SceneObject>> VisibleRoots(SceneObject& object) {
    // The template scene holds the roots of separate templates, so a search there stays within the
    // object's own tree.
    if (&object.OwnerScene() == &Shared<World>().TemplateScene()) return {object.Root()};
    return object.OwnerScene().Roots();
}

// Widens the search step by step: the start's own tree, its parent's tree, and so on up to all
// visible roots. The narrowest tree with a match wins, and two matches within it throw before a
// wider one is tried.
SceneObject* Nearest(SceneObject& start, const std::string& name) {
    for (Ref<SceneObject> scope = start; scope; scope = scope->Parent()) {
        if (SceneObject* found = OnlyNamed({&scope, 1}, name)) return found;
    }
    return OnlyNamed(VisibleRoots(start), name);
}

SceneObject* RootNamed(SceneObject& start, const std::string& name) {
    for (const Ref<SceneObject>& root : VisibleRoots(start)) {
        if (root->Name() == name) return root.Get();
    }
    return nullptr;
}

/// The importer for the very type asked for; or else the one that makes objects, whose components may be meant.
const ImporterEntry* ChooseImporter(const std::string& extension, TypeQuery query) {
    // An importer for another extension scores 0 and is never used. Among equal scores max_element
    // keeps the first in the list.
    const auto suitability = [&](const ImporterEntry& importer) {
        if (importer.extension != extension) return 0;
        return *importer.type == *query.type ? 3 : *importer.type == typeid(SceneObject) ? 2 : 1;
    };
    const auto best = std::ranges::max_element(Importers(), {}, suitability);
    return best != Importers().end() && suitability(*best) > 0 ? &*best : nullptr;
}

}  // namespace

Object& SceneBuilder::Load(std::string_view address, TypeQuery query) {
    Object* result = nullptr;
    InBatch([&] { result = &Fetch(address.substr(address.starts_with('$') ? 1 : 0), query); });
    return *result;
}

// Gives null for a null node alone; whatever else can't be resolved throws.
Object* SceneBuilder::Resolve(const Node& node, TypeQuery query) {
    if (node.IsNull()) return nullptr;
    try {
        if (node.IsMap()) {
            // The content of the map is its key, so a second map with the same fingerprint gets
            // the asset already made.
            const std::string key = node.Fingerprint();
            Object* known = Cached(key);
            return &Select(known ? *known : Define(node, key, node.Key(), node.Where()), query);
        }
        const std::string& text = node.Text();
        if (text.starts_with('$')) return &Fetch(text.substr(1), query);
        const auto [path, component] = SplitAt(text, ':');
        SceneObject& object = FindByPath(path);
        // With a component named after the colon, that very component must be of the type asked
        // for; without one, Select may pick any fitting component of the object.
        return &Select(component.empty() ? object : NamedComponent(object, component), query);
    } catch (const ContentError&) {
        // Passed on as it is, so that an error from a nested node isn't wrapped again here; other
        // exceptions are reported at this node.
        throw;
    } catch (const std::exception& error) {
        node.Fail("{}", error.what());
    }
}

SceneObject& SceneBuilder::FindByPath(std::string_view path) const {
    auto* start = dynamic_cast<SceneObject*>(subject);
    if (!start)
        Fail("'{}' names a scene object, which an asset can't refer to; an asset's address starts with $", path);

    Ref<SceneObject> found;
    if (path.starts_with('~') || path.starts_with('/')) {
        // Only the first step is searched for by name. "~Door/Handle" finds the nearest Door, and
        // then Handle as a path below it.
        const auto [first, rest] = SplitAt(path.substr(1), '/');
        found = path.starts_with('~') ? Nearest(*start, first) : RootNamed(*start, first);
        if (found && !rest.empty()) found = found->FindChild(rest);
    } else if (path.starts_with("../") && !start->Parent()) {
        // The siblings of a root are the other roots. Dropping two characters turns "../Door" into
        // "/Door", which the branch above looks up among them.
        return FindByPath(path.substr(2));
    } else {
        found = start->FindChild(path);
    }
    if (!found) Fail("there is no object '{}' as seen from {}", path, start->Path());
    return *found;
}

// Templates and listed assets are kept under their address, imports under file, part and importer
// type, and assets defined on the spot under their fingerprint.
Object* SceneBuilder::Cached(const std::string& key) const {
    const auto found = Assets().loaded.find(key);
    return found == Assets().loaded.end() ? nullptr : found->second.Get();
}

Object& SceneBuilder::Fetch(std::string_view address, TypeQuery query) {
    const auto [whole, fragment] = SplitAt(address, '#');
    // The extension is tested first, and without the fragment: a file with an extension is
    // imported even from under templates/, and a dot after the '#' doesn't count.
    if (std::filesystem::path(whole).has_extension()) return Select(FetchImported(whole, fragment, query), query);
    if (!whole.starts_with("templates/")) return Select(FetchAsset(whole), query);
    return Select(Descendant(static_cast<SceneObject&>(FetchTemplate(whole)), fragment), query);
}

Object& SceneBuilder::FetchTemplate(const std::string& address) {
    if (Object* known = Cached(address)) return *known;
    const std::string file = address + ".yaml";
    Assets().Document(file);
    SceneObject& root = *Assets().CreateTemplate("");
    // Entered before the template is applied, so that a reference back to this address meanwhile
    // finds this root instead of building another.
    Assets().loaded[address] = root;
    batch->addresses.push_back(address);
    ApplyTemplate(file, nullptr, root);
    return root;
}

Object& SceneBuilder::FetchImported(const std::string& address, const std::string& fragment, TypeQuery query) {
    const ImporterEntry* importer = ChooseImporter(std::filesystem::path(address).extension(), query);
    if (!importer) Fail("nothing can read '{}'", address);
    const bool makesObjects = *importer->type == typeid(SceneObject);
    // An importer of objects reads the whole file once, and the fragment picks a descendant at the
    // end. "car.x#Wheel" and "car.x#Door" thus share one import, while for other importers each
    // fragment is an import of its own.
    const std::string part = makesObjects ? "" : fragment;
    const std::string key = fmt::format("{}#{} as {}", address, part, importer->type->name());

    Object* imported = Cached(key);
    if (!imported) {
        const std::optional<std::filesystem::path> file = Assets().FindFile(address);
        if (!file) Fail("there is no file '{}' in the content", address);
        imported = &*importer->import({*file, address, part});
        // Scene objects are left out here. An asset from "sounds/coin.wav" is called "coin", or
        // takes the name of its part if it has one.
        if (auto* asset = dynamic_cast<Asset*>(imported))
            Assets().Christen(*asset, part.empty() ? file->stem().string() : part, "$" + address);
        Assets().loaded[key] = imported;
    }
    return makesObjects ? Descendant(static_cast<SceneObject&>(*imported), fragment) : *imported;
}

Object& SceneBuilder::FetchAsset(const std::string& address) {
    if (Object* known = Cached(address)) return *known;
    // The last slash divides file from name: "sound/ui/click" is the entry "click" in
    // assets/sound/ui.yaml.
    const std::size_t slash = address.rfind('/');
    if (slash == std::string::npos) Fail("'${}' is no address of the form $file/name", address);
    const std::string file = "assets/" + address.substr(0, slash) + ".yaml", name = address.substr(slash + 1);
    const Node* definition = Assets().Document(file).Find(name);
    if (!definition) Fail("{} defines no '{}'", file, name);
    return Define(*definition, address, name, "$" + address);
}

// Makes the asset but leaves its fields for later, so the caller must not yet rely on them. A
// definition is either a bare type name, which leaves the defaults, or a map with that name as its
// only key.
Asset& SceneBuilder::Define(const Node& definition, const std::string& key, std::string name, std::string address) {
    if (!definition.IsScalar() && definition.Entries().size() != 1)
        definition.Fail("an asset is one type with its fields");
    const Node* fields = definition.IsScalar() ? nullptr : &definition.Entries().front();
    const std::string& typeName = fields ? fields->Key() : definition.Text();
    const TypeInfo* type = FindType(typeName);
    if (!type || type->family != TypeInfo::Family::Asset) definition.Fail("there is no asset type '{}'", typeName);

    // The check of the family above is what makes this cast valid.
    Asset& asset = Assets().Adopt(std::unique_ptr<Asset>(static_cast<Asset*>(type->create().release())));
    Assets().Christen(asset, std::move(name), std::move(address));
    Assets().loaded[key] = asset;
    batch->addresses.push_back(key);
    batch->assets.push_back(&asset);
    // Filling waits until the asset can be found by its key, so assets may refer to each other in
    // a circle. The batch holds a pointer into the definition, whose node must outlive the
    // filling.
    if (fields) batch->fills.push_back({&asset, fields});
    ++placements[type];
    return asset;
}

}  // namespace engine
