/*
 * Sizes a light grid to the token on the same object and makes a blank sample asset to match. The
 * lengthwise cell count is a setting; the crosswise one is worked out from it.
 */
#include "vehicles/track/token_baked_lighting.h"

#include "engine/engine.h"
#include "vehicles/track/token.h"

using namespace engine;

ENGINE_TYPE(TokenBakedLightingSamples);
ENGINE_TYPE(TokenBakedLighting);

void TokenBakedLightingSamples::Describe(TypeBuilder<TokenBakedLightingSamples>& type) {
    type.Field("data", &TokenBakedLightingSamples::data);
}

void TokenBakedLighting::Describe(TypeBuilder<TokenBakedLighting>& type) {
    type.Field("gridLongitudinalSize", &TokenBakedLighting::gridLongitudinalSize)
        .Field("samples", &TokenBakedLighting::samples)
        .Method("TakeSamples", &TokenBakedLighting::TakeSamples);
}

void TokenBakedLighting::FitGrid() {
    const Token& token = *GetComponent<Token>();
    if (token.Length() <= 0) Fail("{}: the token has no length", Path());
    // Ten cells along a token 20 long and 6 wide give 10 * 6 / 20 = 3 across.
    gridTrasversalSize = RoundToInt(static_cast<float>(gridLongitudinalSize) * token.width / token.Length());
}

void TokenBakedLighting::TakeSamples() {
    constexpr int kBytesPerCell = 3;
    // Fitted again, as the lengthwise count may have changed since creation. With 10 by 3 cells,
    // `resize` then adds 90 zero bytes.
    FitGrid();
    samples = Assets().Create<TokenBakedLightingSamples>();
    samples->data.resize(gridLongitudinalSize * gridTrasversalSize * kBytesPerCell);
}
