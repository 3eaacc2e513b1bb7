#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/scene/component.h"

/// The light on a token: red, green and blue for each cell of its grid, row by row from its start.
class TokenBakedLightingSamples : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<TokenBakedLightingSamples>& type);

    std::vector<std::uint8_t> data;
};

/// Lays a grid of nearly square cells over the `Token` beside it.
class TokenBakedLighting : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TokenBakedLighting>& type);

    void OnCreate() override { FitGrid(); }
    /// Makes new samples, all black, for a tool to fill.
    void TakeSamples();
    int GridTrasversalSize() const { return gridTrasversalSize; }

    int gridLongitudinalSize = 10;
    engine::Ref<TokenBakedLightingSamples> samples;

private:
    void FitGrid();

    int gridTrasversalSize = 0;
};
