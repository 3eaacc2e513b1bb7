#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/reflection/codec.h"
#include "engine/scene/scene.h"

namespace engine {

class Asset;

/// Turns content into objects, in two passes: first everything is made, then the fields are read in the order in
/// which they were met. So references can point forward and in cycles, and an override follows what it overrides.
/// Only the engine's core includes this.
class SceneBuilder final : public Loader {
public:
    /// The scene is still asleep.
    Scene& BuildScene(const Node& objects, std::string name, int buildIndex);
    Object& Load(std::string_view address, TypeQuery query);

    Object* Resolve(const Node& node, TypeQuery query) override;
    Object& Subject() override { return *subject; }

    /// How many of each type have been made.
    const std::map<const TypeInfo*, int>& Placements() const { return placements; }

private:
    struct Fill {
        Object* target;
        const Node* fields;
    };

    /// What belongs to the outermost load that is under way.
    struct Batch {
        std::deque<Fill> fills;
        std::deque<Node> expansions;         ///< Templates with their parameters put in.
        std::vector<std::string> addresses;  ///< Of what it has defined, to be forgotten if it fails.
        std::vector<Asset*> assets;
        std::vector<std::string> templatesEntered;
    };

    void InBatch(const std::function<void()>& work);
    void ReadQueuedFields();

    // scene_builder_objects.cpp
    void BuildSiblings(const Node& list, SceneObject* parent, Scene& scene);
    void Apply(const Node& node, SceneObject& object);
    void ApplyBase(const Node& from, const Node* arguments, SceneObject& object);
    void ApplyTemplate(const std::string& file, const Node* arguments, SceneObject& object);
    void ApplyProperty(const Node& entry, SceneObject& object);
    void ApplyComponent(const Node& where, std::string_view written, const Node* fields, SceneObject& object,
                        std::size_t inherited);
    static SceneObject* FindInherited(const Node& item, const SceneObject* parent, int inherited);

    // scene_builder_references.cpp
    Object& Fetch(std::string_view address, TypeQuery query);
    Object& FetchTemplate(const std::string& address);
    Object& FetchImported(const std::string& address, const std::string& fragment, TypeQuery query);
    Object& FetchAsset(const std::string& address);
    Asset& Define(const Node& definition, const std::string& key, std::string name, std::string address);
    SceneObject& FindByPath(std::string_view path) const;
    Object* Cached(const std::string& key) const;

    Batch* batch = nullptr;
    Object* subject = nullptr;
    std::map<const TypeInfo*, int> placements;
};

struct ImporterEntry {
    std::string extension;
    const std::type_info* type;
    std::function<Ref<Object>(const struct ImportRequest&)> import;
};

std::vector<ImporterEntry>& Importers();

/// "Label#2" gives "Label" and 2; without a number, it is 1.
std::pair<std::string_view, int> SplitOrdinal(std::string_view written);

}  // namespace engine
