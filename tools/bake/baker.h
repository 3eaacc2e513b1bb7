#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bake {

struct Settings {
    std::filesystem::path contentDir;  ///< Holds models/, sprites/ and sounds/.
    std::filesystem::path bakedDir;
    std::string only;                ///< Bakes only the outputs whose path starts so, as "models/props/".
    std::uint64_t bakerVersion = 0;  ///< Everything is baked again when this changes.
};

struct Report {
    int baked = 0;                    ///< Files written.
    std::vector<std::string> errors;  ///< One for each source that failed, naming it.
};

/// Brings the baked folder up to date on all cores: bakes what changed and removes what has lost its source.
Report Bake(const Settings& settings);

/// The hash of a file's bytes. Throws if it cannot be read.
std::uint64_t HashFile(const std::filesystem::path& file);

}  // namespace bake
