#pragma once

#include <filesystem>

#include "model/mesh.h"

namespace bake {

/// Builds the model that a recipe describes (see docs/models.md), with the colours, names and parts of the `shared`
/// files; later files win. The root is named for the file. A mistake throws an error that names its file and line.
Mesh BuildRecipe(const std::filesystem::path& recipe, std::span<const std::filesystem::path> shared = {});

}  // namespace bake
