#pragma once

#include <filesystem>

namespace bake {

/// Synthesises the recipe at `source` (see docs/sounds.md) and writes it to `output` as 16-bit WAV. The same recipe
/// always gives the same bytes. Throws std::runtime_error, naming the file, when the recipe is wrong.
void BakeSound(const std::filesystem::path& source, const std::filesystem::path& output);

}  // namespace bake
