#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace test {

/// An empty folder that is removed with this object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path; }
    /// Writes a file, making its folders, and gives its whole path.
    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes) const;
    std::string Read(const std::filesystem::path& relative) const;

private:
    std::filesystem::path path;
};

}  // namespace test
