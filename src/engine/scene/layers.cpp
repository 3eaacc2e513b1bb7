/*
 * Reads the layer names from layers.yaml into one shared table, where a name's position is its
 * layer number, and looks layers up in it by name or by number. Without the file the table holds
 * just "Default".
 */
#include "engine/scene/layers.h"

#include <algorithm>

#include "engine/assets/asset_library.h"
#include "engine/scene/shared.h"

namespace engine {

namespace {

struct LayerTable {
    LayerTable() {
        if (!Assets().FindFile("layers.yaml")) return;
        const Node& list = Assets().Document("layers.yaml");
        if (std::ssize(list.Items()) > kLayerCount) list.Fail("there can be at most {} layers", kLayerCount);
        // The file's list replaces the built-in name, so its first entry names layer 0.
        names.clear();
        for (const Node& item : list.Items()) names.push_back(item.Text());
    }

    std::vector<std::string> names{"Default"};
};

}  // namespace

int LayerNamed(std::string_view name) {
    const std::vector<std::string>& names = Shared<LayerTable>().names;
    const auto found = std::ranges::find(names, name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

std::string LayerName(int layer) {
    const std::vector<std::string>& names = Shared<LayerTable>().names;
    return layer >= 0 && layer < std::ssize(names) ? names[layer] : "";
}

LayerMask LayerMask::Named(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    // An unknown name gives -1, for which Of is empty, so it adds no layer.
    for (const std::string_view name : names) mask = mask | Of(LayerNamed(name));
    return mask;
}

}  // namespace engine
