#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Qel::Level {

inline constexpr int kLayerBits = 32;
/// The mask that matches every object, even one on no layer.
inline constexpr int kAnyLayer = -1;

/// The level's own named layers, one bit each, by which the index is queried. They are not the engine's layers, but
/// can be mapped onto those.
class Layers {
public:
    Layers() { maps.fill(kUnmapped); }

    /// Gives the new layer's bit. When all 32 are taken it logs an error and gives 0.
    int Register(std::string name);
    int Count() const { return static_cast<int>(names.size()); }
    /// Throws `engine::Error` for a position that has no layer.
    const std::string& operator[](int position) const;
    bool Exist(std::string_view name) const;

    /// Names between semicolons. An unknown one adds no bit.
    int StringToMask(std::string_view str) const;
    std::string MaskToString(int mask) const;

    /// The first engine layer that exactly this mask is mapped to, or -1.
    int MaskToZentraLayer(int layerMask) const;
    /// -1 for an engine layer with nothing mapped to it; an error in the log and 0 for one that does not exist.
    int ZentraLayerToMask(int engineLayer) const;
    int ZentraLayerToMask(std::string_view engineLayerName) const;
    /// Also moves every indexed object that has a bit of `layersMask` to that engine layer.
    void MapZentraLayer(int engineLayer, int layersMask);
    void MapZentraLayer(std::string_view engineLayerName, int layersMask);

private:
    static constexpr int kUnmapped = -1;

    std::vector<std::string> names;      ///< The one at position i owns bit i.
    std::array<int, kLayerBits> maps{};  ///< By engine layer.
};

}  // namespace Qel::Level
