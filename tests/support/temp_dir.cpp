/*
 * Makes a uniquely named folder under the system's temporary directory, reads and writes files in
 * it by relative path, and removes the whole tree on destruction.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace test {

TempDir::TempDir() {
    // mkdtemp overwrites the six X's in place, so the name is final only after the call succeeds.
    std::string pattern = std::filesystem::temp_directory_path() / "quorvel-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("can't make " + pattern);
    path = pattern;
}

TempDir::~TempDir() {
    // Passing an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::filesystem::path TempDir::Write(const std::filesystem::path& relative, std::string_view bytes) const {
    const std::filesystem::path file = path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

std::string TempDir::Read(const std::filesystem::path& relative) const {
    std::ifstream file(path / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace test
