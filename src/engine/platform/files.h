#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Throws `Error`, naming the file, when it can't be read.
std::string ReadFile(const std::filesystem::path& file);

/// The steps of replacing a file, apart so that a test can fail each. All throw `Error`, naming the file.
class Disk {
public:
    virtual ~Disk() = default;

    /// Makes or overwrites `file`, and returns once the bytes are on the medium.
    virtual void Write(const std::filesystem::path& file, std::string_view bytes);
    virtual std::string Read(const std::filesystem::path& file);
    /// Replaces `to` in one step.
    virtual void Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    /// Returns once the renames in `folder` are on the medium.
    virtual void SyncFolder(const std::filesystem::path& folder);

    /// Writes a sibling, reads it back and renames it over `file`, so that a crash leaves the old bytes or the new.
    /// With `keepOldAs`, the old file moves there first, and a crash may leave that copy alone.
    void Replace(const std::filesystem::path& file, std::string_view bytes,
                 const std::filesystem::path& keepOldAs = {});
};

/// `Disk::Replace` on the real disk.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

/// Keeps other processes out of a folder for as long as it lives. The system lets go if the process dies.
class FolderLock {
public:
    /// Makes the folder. Throws `Error` when someone else holds it; one that can't be made or opened is only logged,
    /// as the game can be played without saving.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int descriptor = -1;
};

}  // namespace engine
