#include "engine/text/pair_kerning.h"

#include <bit>
#include <utility>

namespace engine {
namespace {

constexpr unsigned kPairLookup = 2;
constexpr unsigned kExtensionLookup = 9;
constexpr unsigned kAdvanceField = 4;  ///< The bit of a value format that stands for the horizontal advance.
constexpr std::size_t kMostSubtables = 256;

/// Every bit of a value format stands for one word of its records.
std::size_t BytesOf(unsigned valueFormat) {
    return 2 * std::popcount(valueFormat);
}

}  // namespace

PairKerning::PairKerning(std::vector<std::uint8_t> gposTable) : table(std::move(gposTable)) {
    const Offset feature = FindKernFeature();
    if (feature == 0) return;
    const Offset lookups = Follow(0, 8);
    for (unsigned i = 0; i < Word(feature + 2); ++i) AddLookup(Follow(lookups, 2 + 2 * Word(feature + 4 + 2 * i)));
}

int PairKerning::Between(unsigned leftGlyph, unsigned rightGlyph) const {
    for (const Offset subtable : subtables) {
        if (const auto adjustment = Adjustment(subtable, leftGlyph, rightGlyph)) return *adjustment;
    }
    return 0;
}

unsigned PairKerning::Word(Offset at) const {
    return at + 1 < table.size() ? table[at] << 8 | table[at + 1] : 0;
}

PairKerning::Offset PairKerning::FindKernFeature() const {
    const Offset features = Follow(0, 6);
    for (unsigned i = 0; i < Word(features); ++i) {
        const Offset record = features + 2 + 6 * i;
        if (Word(record) == ('k' << 8 | 'e') && Word(record + 2) == ('r' << 8 | 'n'))
            return features + Word(record + 4);
    }
    return 0;
}

void PairKerning::AddLookup(Offset lookup) {
    for (unsigned i = 0; i < Word(lookup + 4) && subtables.size() < kMostSubtables; ++i) {
        const Offset subtable = Follow(lookup, 6 + 2 * i);
        if (Word(lookup) == kPairLookup) {
            subtables.push_back(subtable);
        } else if (Word(lookup) == kExtensionLookup && Word(subtable + 2) == kPairLookup) {
            subtables.push_back(subtable + (Word(subtable + 4) << 16 | Word(subtable + 6)));
        }
    }
}

/// Searches a counted list of (first glyph, last glyph, value) records.
std::optional<PairKerning::Offset> PairKerning::FindRange(Offset list, unsigned glyph) const {
    for (unsigned i = 0; i < Word(list); ++i) {
        const Offset range = list + 2 + 6 * i;
        if (glyph < Word(range)) break;
        if (glyph <= Word(range + 2)) return range;
    }
    return std::nullopt;
}

std::optional<unsigned> PairKerning::CoverageIndex(Offset coverage, unsigned glyph) const {
    if (Word(coverage) == 1) {
        for (unsigned i = 0; i < Word(coverage + 2); ++i) {
            if (Word(coverage + 4 + 2 * i) == glyph) return i;
        }
    } else if (const auto range = FindRange(coverage + 2, glyph)) {
        return Word(*range + 4) + glyph - Word(*range);
    }
    return std::nullopt;
}

unsigned PairKerning::ClassOf(Offset classes, unsigned glyph) const {
    if (Word(classes) == 1) {
        const unsigned index = glyph - Word(classes + 2);
        return index < Word(classes + 4) ? Word(classes + 6 + 2 * index) : 0;
    }
    const auto range = FindRange(classes + 2, glyph);
    return range ? Word(*range + 4) : 0;
}

std::optional<int> PairKerning::Adjustment(Offset subtable, unsigned left, unsigned right) const {
    const unsigned leftFormat = Word(subtable + 4);
    const auto covered = CoverageIndex(Follow(subtable, 2), left);
    if (!covered || !(leftFormat & kAdvanceField)) return std::nullopt;
    const std::size_t valueBytes = BytesOf(leftFormat) + BytesOf(Word(subtable + 6));
    const auto advanceIn = [&](Offset values) {
        return static_cast<std::int16_t>(Word(values + BytesOf(leftFormat & (kAdvanceField - 1))));
    };

    if (const bool byClass = Word(subtable) == 2; byClass) {
        const std::size_t row = ClassOf(Follow(subtable, 8), left);
        const std::size_t column = ClassOf(Follow(subtable, 10), right);
        return advanceIn(subtable + 16 + (row * Word(subtable + 14) + column) * valueBytes);
    }
    const Offset pairs = Follow(subtable, 10 + 2 * *covered);
    for (unsigned i = 0; i < Word(pairs); ++i) {
        const Offset pair = pairs + 2 + i * (2 + valueBytes);
        if (Word(pair) == right) return advanceIn(pair + 2);
    }
    return std::nullopt;
}

}  // namespace engine
