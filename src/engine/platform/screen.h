#pragma once

#include "engine/base/math.h"

namespace engine {

/// What the game is shown on. The window keeps the size up to date and follows the wishes.
struct ScreenState {
    int width = 960, height = 640;  ///< Pixels.
    float dotsPerInch = 96;
    int targetFrameRate = 60;
    bool keepAwake = false;

    Vec2 Size() const { return {width, height}; }
    float Aspect() const { return static_cast<float>(width) / static_cast<float>(height); }
};

ScreenState& Screen();

}  // namespace engine
