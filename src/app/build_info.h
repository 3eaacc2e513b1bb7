#pragma once

/// What the build knows and the program can't work out for itself.
namespace build_info {

extern const char* const kVersion;
extern const char* const kContentDir;  ///< content/ in the source tree.
extern const char* const kBakedDir;    ///< Where the baker puts models, pictures and sounds.

}  // namespace build_info
