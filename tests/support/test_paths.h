#pragma once

#include <filesystem>

namespace test {

std::filesystem::path SourceDir();  ///< The root of the checkout.
std::filesystem::path BakedDir();
std::filesystem::path BinDir();  ///< Where the built programs are.

}  // namespace test
