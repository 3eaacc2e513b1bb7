#pragma once

#include "engine/scene/component.h"

namespace Qel::Racing {

/// A surface of water that things can float on.
class IOcean {
public:
    /// `x` and `y` span the ground plane.
    virtual float GetWaterHeightAtLocation(float x, float y) const = 0;

protected:
    ~IOcean() = default;
};

/// Still water at height 0.
class OceanBase : public engine::Component, public IOcean {
public:
    float GetWaterHeightAtLocation(float /*x*/, float /*y*/) const override { return 0; }
};

}  // namespace Qel::Racing
