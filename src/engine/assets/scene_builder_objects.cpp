/*
 * Builds scene objects from content by laying one source over another: `Apply` first puts in the
 * base that `from` names, then the node's own entries, then its children, which `BuildSiblings`
 * matches to inherited ones or makes new. Templates lead back into `Apply`, so bases nest.
 * Component fields are not read on the way but queued in the shared `batch`, which `InBatch` must
 * have opened. The outermost `InBatch` reads the queue once the objects stand, and then tells the
 * assets that they are loaded.
 */
#include <algorithm>
#include <cctype>

#include "engine/assets/asset_library.h"
#include "engine/assets/scene_builder.h"
#include "engine/base/text.h"
#include "engine/reflection/describe.h"
#include "engine/scene/shared.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

bool NamesComponent(const std::string& key) {
    // The cast matters, since `isupper` is undefined for negative characters.
    return key.starts_with('+') || Contains(key, "::") || std::isupper(static_cast<unsigned char>(key[0]));
}

/// Lists within the list are spliced in, so that a parameter can add items.
void Flatten(const Node& list, std::vector<const Node*>& items) {
    for (const Node& item : list.Items()) {
        if (item.IsList()) {
            Flatten(item, items);
        } else if (!item.IsNull()) {
            // A null item is dropped, so a parameter left null adds nothing.
            items.push_back(&item);
        }
    }
}

// The pointers lead into `list`, which must outlive them.
std::vector<const Node*> Flattened(const Node& list) {
    std::vector<const Node*> items;
    Flatten(list, items);
    return items;
}

/// Descendants that have a layer of their own keep it.
void SpreadLayer(SceneObject& object, int layer) {
    // The object's own layer changes last, because its children are compared with the old one.
    // Going from 0 to 3, a child on 0 follows, while a child on 5 stays, and so does everything
    // below it.
    for (int i = 0; i < object.ChildCount(); ++i) {
        if (object.Child(i).Layer() == object.Layer()) SpreadLayer(object.Child(i), layer);
    }
    object.SetLayer(layer);
}

// The template's `params` are the defaults, and arguments replace them by key. With defaults
// `size: 2` and `color: red`, the arguments `size: 5` and a null `color` give 5 and red.
std::vector<Node> BindParameters(const Node& document, const Node* arguments) {
    std::vector<Node> bound;
    if (const Node* parameters = document.Find("params"))
        std::ranges::copy(parameters->Entries(), std::back_inserter(bound));
    if (!arguments) return bound;
    for (const Node& argument : arguments->Entries()) {
        const auto parameter = std::ranges::find(bound, argument.Key(), &Node::Key);
        if (parameter == bound.end()) argument.Fail("the template has no parameter '{}'", argument.Key());
        if (!argument.IsNull()) *parameter = argument;
    }
    return bound;
}

}  // namespace

std::pair<std::string_view, int> SplitOrdinal(std::string_view written) {
    const std::size_t mark = written.find('#');
    if (mark == std::string_view::npos) return {written, 1};
    // A number that cannot be read becomes 0, which `ApplyComponent` never matches, as it counts
    // down to 0 from there.
    return {written.substr(0, mark), ParseInt(written.substr(mark + 1)).value_or(0)};
}

void SceneBuilder::InBatch(const std::function<void()>& work) {
    // A nested load joins the outer batch, so its fields wait for the outermost one too.
    if (batch) return work();

    Batch current;
    batch = &current;
    try {
        work();
        ReadQueuedFields();
    } catch (...) {
        // `batch` points to a local, so it must be cleared before the exception leaves.
        batch = nullptr;
        for (const std::string& address : current.addresses) DestroyNow(Assets().loaded.extract(address).mapped());
        throw;
    }
    // Cleared before the callbacks, so that a load started from `OnLoaded` opens a batch of its
    // own.
    batch = nullptr;
    // The last one met is the deepest, and those above may use it.
    for (auto asset = current.assets.rbegin(); asset != current.assets.rend(); ++asset) {
        Guard(*asset, [&] { (*asset)->OnLoaded(); });
    }
}

void SceneBuilder::ReadQueuedFields() {
    while (!batch->fills.empty()) {
        // Copied and taken off the queue before it is read, as reading may queue more; the loop
        // goes on until nothing is left.
        const Fill fill = batch->fills.front();
        batch->fills.pop_front();
        auto* component = dynamic_cast<Component*>(fill.target);
        // For a component the subject is the object that owns it, otherwise the target itself.
        subject = component ? &component->Owner() : fill.target;
        try {
            fill.target->Type().ReadFields(*fill.fields, *this, fill.target);
        } catch (const ContentError&) {
            // A `ContentError` already names its place; other errors get the place of the fields.
            throw;
        } catch (const std::exception& error) {
            fill.fields->Fail("{}", error.what());
        }
    }
}

Scene& SceneBuilder::BuildScene(const Node& objects, std::string name, int buildIndex) {
    World& world = Shared<World>();
    Scene& scene = world.CreateScene(std::move(name), buildIndex);
    try {
        InBatch([&] { BuildSiblings(objects, nullptr, scene); });
    } catch (...) {
        // A scene that failed halfway is closed, not left in the world.
        world.Close(scene);
        throw;
    }
    return scene;
}

SceneObject* SceneBuilder::FindInherited(const Node& item, const SceneObject* parent, int inherited) {
    const Node* name = item.Find("name");
    if (!parent || !name || name->IsNull()) return nullptr;
    SceneObject* found = parent->FindChild(name->Text()).Get();
    if (Contains(name->Text(), "/")) {
        if (!found) name->Fail("there is no '{}' to override", name->Text());
        return found;
    }
    // A plain name matches only a direct child that was there before this list. With two inherited
    // children, indexes 0 and 1 can be overridden, while two new items of the same name become two
    // objects.
    return found && found->parent == parent && found->siblingIndex < inherited ? found : nullptr;
}

void SceneBuilder::BuildSiblings(const Node& list, SceneObject* parent, Scene& scene) {
    // Counted before the loop, which adds children itself.
    const int inherited = parent ? parent->ChildCount() : 0;
    for (const Node* item : Flattened(list)) {
        if (SceneObject* overridden = FindInherited(*item, parent, inherited)) {
            Apply(*item, *overridden);
            continue;
        }
        SceneObject& object = Shared<World>().NewObject("", parent, scene);
        // Set before `Apply`, so that the object's own `layer` can still replace it.
        if (parent) object.layer = parent->layer;
        Apply(*item, object);
    }
}

void SceneBuilder::Apply(const Node& node, SceneObject& object) {
    const Node* from = node.Find("from");
    if (from && !from->IsNull()) ApplyBase(*from, node.Find("with"), object);

    // Counted after the base is in, so that only the base's components can be overridden: naming a
    // type twice in one node's `components` does not make the second change a newly added first.
    const std::size_t inherited = object.components.size();
    for (const Node& entry : node.Entries()) {
        if (entry.Key() == "components") {
            for (const Node* item : Flattened(entry)) {
                // A bare type name, with no fields to read.
                if (item->IsScalar()) {
                    ApplyComponent(*item, item->Text(), nullptr, object, inherited);
                    continue;
                }
                for (const Node& fields : item->Entries())
                    ApplyComponent(fields, fields.Key(), &fields, object, inherited);
            }
        } else if (NamesComponent(entry.Key())) {
            ApplyComponent(entry, entry.Key(), &entry, object, inherited);
        } else if (entry.Key() == "with" && !from) {
            entry.Fail("'with' needs a 'from'");
        } else {
            ApplyProperty(entry, object);
        }
    }
    // Done last, wherever `children` stands in the file, so that new children start with the
    // object's final layer.
    if (const Node* children = node.Find("children")) BuildSiblings(*children, &object, *object.scene);
}

void SceneBuilder::ApplyProperty(const Node& entry, SceneObject& object) {
    const std::string& key = entry.Key();
    if (key == "from" || key == "with" || key == "params" || key == "children") return;
    if (key == "name") {
        // An override may be named by path: "Arm/Hand" gives "Hand". Without a slash, `npos + 1`
        // wraps to 0 and the whole name stays.
        if (!entry.IsNull()) object.name = entry.Text().substr(entry.Text().rfind('/') + 1);
    } else if (key == "active") {
        Read(entry, *this, object.activeSelf);
    } else if (key == "tag") {
        if (!entry.IsNull()) object.SetTag(entry.Text());
    } else if (key == "layer") {
        if (entry.IsNull()) return;
        const int layer = LayerNamed(entry.Text());
        if (layer < 0) entry.Fail("layers.yaml names no layer '{}'", entry.Text());
        SpreadLayer(object, layer);
    } else if (key == "position") {
        Read(entry, *this, object.localPosition);
    } else if (key == "rotation") {
        Read(entry, *this, object.localRotation);
    } else if (key == "scale") {
        Read(entry, *this, object.localScale);
    } else {
        entry.Fail("an object has no '{}'", key);
    }
    object.OnPoseChanged();
}

void SceneBuilder::ApplyBase(const Node& from, const Node* arguments, SceneObject& object) {
    const std::string& source = from.Text();
    try {
        // A source without a dot is a template's name; any other is an address to fetch and copy
        // from.
        if (!Contains(source, ".")) return ApplyTemplate("templates/" + source + ".yaml", arguments, object);

        const auto& model = static_cast<SceneObject&>(Fetch(source, TypeQuery::Of<SceneObject>()));
        if (object.name.empty()) object.name = model.name;
        Shared<World>().CopyContents(model, object);
        // The object takes the model's layer for a moment, so that `SpreadLayer` finds the
        // children that share it. With the object on 3 and the model on 0, children on 0 move to 3
        // and one on 5 stays.
        SpreadLayer(object, std::exchange(object.layer, model.layer));
    } catch (const ContentError&) {
        throw;
    } catch (const std::exception& error) {
        from.Fail("{}", error.what());
    }
}

void SceneBuilder::ApplyTemplate(const std::string& file, const Node* arguments, SceneObject& object) {
    const Node& document = Assets().Document(file);
    // A template may hold itself through a parameter, but only so often.
    constexpr int kMostNesting = 8;
    // Counts the uses of this file that are still open: eight may nest, and the ninth fails.
    if (std::ranges::count(batch->templatesEntered, file) == kMostNesting)
        document.Fail("the template is built from itself");

    const std::vector<Node> parameters = BindParameters(document, arguments);
    batch->templatesEntered.push_back(file);
    // Queued fills point into the substituted copy, so the batch keeps it, in a deque because
    // adding to its end leaves the earlier nodes where they are.
    Apply(parameters.empty() ? document : batch->expansions.emplace_back(document.Substituted(parameters)), object);
    // Siblings built from the same template therefore do not add up.
    batch->templatesEntered.pop_back();
    if (object.name.empty()) object.name = std::filesystem::path(file).stem();
}

void SceneBuilder::ApplyComponent(const Node& where, std::string_view written, const Node* fields, SceneObject& object,
                                  std::size_t inherited) {
    const bool adds = written.starts_with('+');
    auto [typeName, ordinal] = SplitOrdinal(written.substr(adds ? 1 : 0));
    const TypeInfo* type = nullptr;
    try {
        type = FindType(typeName);
    } catch (const Error& error) {
        where.Fail("{}", error.what());
    }
    if (!type || type->family != TypeInfo::Family::Component) where.Fail("there is no component type '{}'", typeName);

    Component* component = nullptr;
    for (std::size_t i = 0; i < inherited && !adds && !component; ++i) {
        // The ordinal drops only on a matching type. For `Label#2` over Label, Body, Label it goes
        // from 2 to 1, skips Body, and reaches 0 at index 2.
        if (&object.components[i]->Type() == type && --ordinal == 0) component = object.components[i].get();
    }
    if (!component) {
        // A name without a number adds the component when none is inherited, but a numbered one
        // must exist.
        if (!adds && Contains(written, "#")) where.Fail("there is no {} to override", written);
        component = &Shared<World>().NewComponent(object, *type);
        ++placements[type];
    }
    // Only the pointer is queued, so the node must live until `ReadQueuedFields` gets to it.
    if (fields) batch->fills.push_back({component, fields});
}

}  // namespace engine
