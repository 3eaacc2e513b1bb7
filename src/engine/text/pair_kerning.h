#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

/// The pair adjustments in a font's OpenType GPOS table, which FreeType leaves unread. A damaged table gives wrong
/// spacing at worst: whatever lies outside it reads as zero.
class PairKerning {
public:
    PairKerning() = default;
    explicit PairKerning(std::vector<std::uint8_t> gposTable);

    /// What to add to the left glyph's advance, in font units.
    int Between(unsigned leftGlyph, unsigned rightGlyph) const;

private:
    using Offset = std::size_t;

    unsigned Word(Offset at) const;
    Offset Follow(Offset base, Offset field) const { return base + Word(base + field); }
    Offset FindKernFeature() const;
    void AddLookup(Offset lookup);
    std::optional<unsigned> CoverageIndex(Offset coverage, unsigned glyph) const;
    unsigned ClassOf(Offset classes, unsigned glyph) const;
    std::optional<Offset> FindRange(Offset list, unsigned glyph) const;
    std::optional<int> Adjustment(Offset subtable, unsigned left, unsigned right) const;

    std::vector<std::uint8_t> table;
    std::vector<Offset> subtables;  ///< In order of precedence.
};

}  // namespace engine
