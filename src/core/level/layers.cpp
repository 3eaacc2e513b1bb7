/*
 * Keeps the level's layer names, turns them into bit masks and back, and records which mask
 * belongs to which engine layer. A layer's bit follows from its position in `names`, and names are
 * only ever appended, so masks handed out earlier stay valid. Mapping a mask also updates the
 * objects of the current level.
 */
#include "core/level/layers.h"

#include <algorithm>

#include "core/level/level_root.h"
#include "engine/base/text.h"
#include "engine/scene/layers.h"

namespace Qel::Level {
namespace {

// The shift is unsigned because position 31 lands on the sign bit: the last layer's mask is a
// negative `int`, so test masks against 0 with `!=`, not `>`.
int Bit(std::ptrdiff_t position) {
    return static_cast<int>(1u << position);
}

bool CheckEngineLayer(int layer) {
    const bool exists = layer >= 0 && layer < engine::kLayerCount;
    if (!exists) engine::LogError("There is no engine layer {}", layer);
    return exists;
}

}  // namespace

// Names are not compared with those already there. One registered twice takes two bits, and
// `StringToMask` finds the first.
int Layers::Register(std::string name) {
    if (Count() == kLayerBits) {
        engine::LogError("No bit is left for the level layer \"{}\"", name);
        return 0;
    }
    names.push_back(std::move(name));
    return Bit(Count() - 1);
}

const std::string& Layers::operator[](int position) const {
    if (position < 0 || position >= Count()) engine::Fail("The level has no layer {}: it has {}", position, Count());
    return names[position];
}

bool Layers::Exist(std::string_view name) const {
    return std::ranges::find(names, name) != names.end();
}

// With the layers "a", "b" and "c", the string "a;c" gives 1 | 4 = 5.
int Layers::StringToMask(std::string_view str) const {
    int mask = 0;
    for (const std::string& name : engine::Split(str, ';')) {
        const auto found = std::ranges::find(names, name);
        if (found != names.end()) mask |= Bit(found - names.begin());
    }
    return mask;
}

std::string Layers::MaskToString(int mask) const {
    std::vector<std::string> chosen;
    for (int i = 0; i < Count(); ++i) {
        // Bits without a registered layer are passed over, so `kAnyLayer` gives all the names
        // there are.
        if (mask & Bit(i)) chosen.push_back(names[i]);
    }
    return engine::Join(chosen, ";");
}

int Layers::MaskToZentraLayer(int layerMask) const {
    const auto found = std::ranges::find(maps, layerMask);
    return found == maps.end() ? -1 : static_cast<int>(found - maps.begin());
}

int Layers::ZentraLayerToMask(int engineLayer) const {
    return CheckEngineLayer(engineLayer) ? maps[engineLayer] : 0;
}

int Layers::ZentraLayerToMask(std::string_view engineLayerName) const {
    return ZentraLayerToMask(engine::LayerNamed(engineLayerName));
}

void Layers::MapZentraLayer(int engineLayer, int layersMask) {
    // The layer must be checked before it is used as an index. Repeating a mapping stops here and
    // spares the query over the level.
    if (layersMask == 0 || !CheckEngineLayer(engineLayer) || maps[engineLayer] == layersMask) return;
    maps[engineLayer] = layersMask;
    if (const engine::Ref<LevelRoot> level = LevelRoot::Instance()) {
        for (const engine::Ref<LevelObject>& object : level->Query(layersMask)) object->Owner().SetLayer(engineLayer);
    }
}

void Layers::MapZentraLayer(std::string_view engineLayerName, int layersMask) {
    MapZentraLayer(engine::LayerNamed(engineLayerName), layersMask);
}

}  // namespace Qel::Level
