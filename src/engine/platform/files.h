#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/log.h"

namespace engine {

/// The most that `ReadFile` takes by default: far more than any asset or save, far less than memory.
inline constexpr std::size_t kMaxReadBytes = std::size_t{256} << 20;

/// Reads a regular file whole. Throws `Error`, naming the file, when it can't be read, is not a regular file (a
/// folder, a device, a pipe) or holds more than `maxBytes`.
std::string ReadFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxReadBytes);

/// Thrown by `FolderLock` when another copy of the game holds the folder.
class FolderInUse : public Error {
public:
    using Error::Error;
};

/// Thrown by `Disk::Replace` when the file was replaced but the folder could not be synced: the new bytes are in
/// place, but a power cut may still bring back the old ones.
class FolderNotSynced : public Error {
public:
    using Error::Error;
};

/// Keeps other processes out of a folder for as long as it lives. The system lets go if the process dies.
class FolderLock {
public:
    /// Makes the folder, and any missing above it, for the user alone. Throws `FolderInUse` when someone else holds
    /// it, and `Error` when it can't be made, opened or locked.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&&) = delete;

    /// False once `folder` names another folder than the one locked: it was moved aside, and another put there.
    bool Holds(const std::filesystem::path& folder) const;

private:
    int descriptor = -1;
};

/// The steps of replacing a file, apart so that a test can fail each. All throw `Error`, naming the file.
class Disk {
public:
    virtual ~Disk() = default;

    /// Makes `file` anew, for the user alone, and returns once the bytes are on the medium. Whatever was there is
    /// removed first, and a link planted there is never written through.
    virtual void Write(const std::filesystem::path& file, std::string_view bytes);
    /// As `ReadFile`, but a link at `file` is refused, never followed.
    virtual std::string Read(const std::filesystem::path& file, std::size_t maxBytes);
    /// What is at `file` itself, never what a link there points to: `not_found` when nothing is.
    virtual std::filesystem::file_type TypeOf(const std::filesystem::path& file);
    /// Replaces `to` in one step.
    virtual void Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    /// Returns once the renames in `folder` are on the medium.
    virtual void SyncFolder(const std::filesystem::path& folder);
    virtual FolderLock Lock(const std::filesystem::path& folder);

    /// Writes a sibling, `file` with ".new" after it, reads it back and renames it over `file`, so that a crash leaves
    /// the old bytes or the new. With `keepOldAs`, the old file moves there first, and a crash may leave that copy
    /// alone. A sibling that read back whole stays when a rename fails, as it may be the newest copy there is. Throws
    /// `FolderNotSynced` when only the last step failed.
    void Replace(const std::filesystem::path& file, std::string_view bytes,
                 const std::filesystem::path& keepOldAs = {});
};

/// `Disk::Replace` on the real disk.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

/// Where this user's saved games of `gameName` go: in `XDG_DATA_HOME`, or else in ~/.local/share. A variable that is
/// empty or not absolute is passed over, as the system's rules for these folders say. Throws `Error` when there is no
/// home folder either. The folder itself is not made.
std::filesystem::path UserDataFolder(std::string_view gameName);

}  // namespace engine
