#pragma once

#include "engine/scene/layers.h"

#include <array>

namespace engine {

/// Which layers can touch which. At first all do.
class LayerMatrix {
public:
    /// Works both ways. A number that is no layer is ignored.
    void Set(int a, int b, bool collide) {
        if (LayerMask::Of(a) == LayerMask{} || LayerMask::Of(b) == LayerMask{}) return;
        for (const auto& [row, column] : {std::pair(a, b), std::pair(b, a)}) {
            ignored[row] = collide ? ignored[row] & ~LayerMask::Of(column) : ignored[row] | LayerMask::Of(column);
        }
    }
    LayerMask MetBy(int layer) const { return ~ignored.at(layer); }

private:
    std::array<LayerMask, kLayerCount> ignored;
};

}  // namespace engine
