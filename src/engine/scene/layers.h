#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

/// Every object is on one of 32 layers, by which cameras, casts and collisions choose. content/layers.yaml names them;
/// layer 0 is "Default".
namespace engine {

inline constexpr int kLayerCount = 32;

/// -1 for an unknown name.
int LayerNamed(std::string_view name);
/// Empty for a layer without a name.
std::string LayerName(int layer);

/// A set of layers. Content writes a name, a list of names, `all`, or `{except: [names]}`.
struct LayerMask {
    std::uint32_t bits = 0;

    static constexpr LayerMask All() { return {~0u}; }
    /// Empty for a number that is no layer.
    static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < kLayerCount ? 1u << layer : 0u}; }
    static LayerMask Named(std::initializer_list<std::string_view> names);

    constexpr bool Contains(int layer) const { return (bits & Of(layer).bits) != 0; }
    constexpr LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
    constexpr LayerMask operator&(LayerMask other) const { return {bits & other.bits}; }
    constexpr LayerMask operator~() const { return {~bits}; }
    bool operator==(const LayerMask&) const = default;
};

}  // namespace engine
