#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test {

/// A C++ source, as tools/sources lists it.
struct Source {
    std::filesystem::path path;
    bool isHeader = false;  ///< Included, rather than compiled.
};

/// The sources under the folders, in the one list that every check that reads them goes by: tools/sources under
/// `checkout`, run on the folders. Throws, with its report, when that fails, as it does for a file that it can't place.
std::vector<Source> ListSources(const std::filesystem::path& checkout,
                                const std::vector<std::filesystem::path>& folders);

/// The same, each with its text.
std::vector<std::pair<Source, std::string>> ReadSources(const std::filesystem::path& checkout,
                                                        const std::vector<std::filesystem::path>& folders);

}  // namespace test
