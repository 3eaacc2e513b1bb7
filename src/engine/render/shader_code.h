#pragma once

#include "engine/render/draw_list.h"
#include "engine/render/gpu_slot.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// How a pass meets what is in the target already.
struct PassState {
    Blend blend = Blend::Opaque;
    bool depthTest = true;
    bool depthWrite = true;
    bool cullBack = true;
    bool writeColor = true;
    bool writeAlpha = true;

    bool operator==(const PassState&) const = default;
};

/// A shader file taken apart; docs/rendering.md gives the format.
struct ShaderCode {
    /// Throws an `Error` that names the shader for a directive it doesn't know. The GLSL is checked when first drawn.
    static ShaderCode Parse(std::string_view name, std::string_view source);

    std::string name;
    std::string shared;  ///< What stands before either stage.
    std::string vertex;  ///< Empty for the standard one.
    std::string fragment;
    std::vector<PassState> passes;  ///< At least one.
    GpuSlot gpu;
};

}  // namespace engine
