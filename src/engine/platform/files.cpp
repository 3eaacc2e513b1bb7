#include "engine/platform/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBytesInAMegabyte = 1 << 20;
/// A player's progress is nobody else's business: what the game makes, only its user may read.
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
constexpr mode_t kOwnerOnlyFolder = S_IRWXU;

std::string SystemErrorText() {
    return std::generic_category().message(errno);
}

/// Makes the folders of `folder` that are missing, for the user alone. One that exists keeps its mode.
void MakeFolders(const fs::path& folder) {
    if (folder.empty()) return;
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(folder, ignored))) return;
    MakeFolders(folder.parent_path() == folder ? fs::path() : folder.parent_path());
    mkdir(folder.c_str(), kOwnerOnlyFolder);  // Opening it says why, if this failed.
}

class OpenFile {
public:
    OpenFile(const fs::path& path, int flags)
        : path(path), descriptor(open(path.c_str(), flags | O_CLOEXEC, kOwnerOnly)) {
        if (descriptor < 0) FailTo("open");
    }
    ~OpenFile() {
        if (descriptor >= 0) close(descriptor);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    /// A pipe or a device could go on for ever or never answer, so only a regular file is read, and only so far.
    std::string ReadAll(std::size_t maxBytes) {
        struct stat status {};
        if (fstat(descriptor, &status) != 0) FailTo("read");
        if (S_ISDIR(status.st_mode)) Fail("Can't read {}: it is a folder", path.string());
        if (!S_ISREG(status.st_mode)) Fail("Can't read {}: it is not a regular file", path.string());
        if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) FailTooLarge(maxBytes);
        std::string bytes;
        bytes.reserve(status.st_size);
        std::array<char, 1 << 16> buffer{};
        while (const ssize_t count = read(descriptor, buffer.data(), buffer.size())) {
            if (count < 0 && errno != EINTR) FailTo("read");
            if (count > 0) bytes.append(buffer.data(), count);
            if (bytes.size() > maxBytes) FailTooLarge(maxBytes);  // It grew while being read.
        }
        return bytes;
    }

    void WriteAll(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t count = write(descriptor, bytes.data(), bytes.size());
            if (count < 0 && errno != EINTR) FailTo("write");
            if (count > 0) bytes.remove_prefix(count);
        }
    }

    void Sync() {
        // Some file systems have nothing to sync, and say so with EINVAL.
        if (fsync(descriptor) != 0 && errno != EINVAL) FailTo("sync");
    }

    /// Lets go of the descriptor, which the caller then closes.
    int Release() { return std::exchange(descriptor, -1); }

private:
    [[noreturn]] void FailTo(std::string_view verb) const {
        const std::string reason = SystemErrorText();
        Fail("Can't {} {}: {}", verb, path.string(), reason);
    }

    [[noreturn]] void FailTooLarge(std::size_t maxBytes) const {
        if (maxBytes < kBytesInAMegabyte) Fail("Can't read {}: it is larger than {} bytes", path.string(), maxBytes);
        Fail("Can't read {}: it is larger than {} MB", path.string(), maxBytes / kBytesInAMegabyte);
    }

    const fs::path path;
    int descriptor;
};

}  // namespace

std::string ReadFile(const fs::path& file, std::size_t maxBytes) {
    // Without O_NONBLOCK, opening a pipe would wait for a writer.
    return OpenFile(file, O_RDONLY | O_NONBLOCK).ReadAll(maxBytes);
}

void WriteFile(const fs::path& file, std::string_view bytes) {
    Disk().Replace(file, bytes);
}

void Disk::Write(const fs::path& file, std::string_view bytes) {
    // Unlinking removes a planted link itself, never what it points to; O_EXCL and O_NOFOLLOW refuse one planted
    // again in between.
    if (unlink(file.c_str()) != 0 && errno != ENOENT) {
        const std::string reason = SystemErrorText();
        Fail("Can't remove {}: {}", file.string(), reason);
    }
    OpenFile open(file, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
    open.WriteAll(bytes);
    open.Sync();
}

std::string Disk::Read(const fs::path& file, std::size_t maxBytes) {
    return OpenFile(file, O_RDONLY | O_NONBLOCK | O_NOFOLLOW).ReadAll(maxBytes);
}

fs::file_type Disk::TypeOf(const fs::path& file) {
    std::error_code error;
    const fs::file_type type = fs::symlink_status(file, error).type();
    if (type == fs::file_type::none) Fail("Can't look at {}: {}", file.string(), error.message());
    return type;
}

void Disk::Rename(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error) Fail("Can't rename {} to {}: {}", from.string(), to.filename().string(), error.message());
}

void Disk::SyncFolder(const fs::path& folder) {
    OpenFile(folder, O_RDONLY | O_DIRECTORY).Sync();
}

FolderLock Disk::Lock(const fs::path& folder) {
    return FolderLock(folder);
}

void Disk::Replace(const fs::path& file, std::string_view bytes, const fs::path& keepOldAs) {
    const fs::path sibling = file.string() + ".new";
    std::error_code ignored;
    bool whole = false;
    try {
        Write(sibling, bytes);
        if (Read(sibling, std::max(bytes.size(), kMaxReadBytes)) != bytes)
            Fail("{} does not read back as it was written", sibling.string());
        whole = true;
        if (!keepOldAs.empty() && fs::exists(fs::symlink_status(file, ignored))) Rename(file, keepOldAs);
        Rename(sibling, file);
    } catch (const Error&) {
        if (!whole) fs::remove(sibling, ignored);
        throw;
    }
    try {
        SyncFolder(file.has_parent_path() ? file.parent_path() : ".");
    } catch (const Error& error) {
        throw FolderNotSynced(error.what());
    }
}

fs::path UserDataFolder(std::string_view gameName) {
    const auto absolute = [](const char* path) -> std::optional<fs::path> {
        if (path == nullptr || !fs::path(path).is_absolute()) return std::nullopt;
        return fs::path(path);
    };
    if (const std::optional<fs::path> data = absolute(std::getenv("XDG_DATA_HOME"))) return *data / gameName;
    std::optional<fs::path> home = absolute(std::getenv("HOME"));
    if (!home) {
        passwd entry{}, *found = nullptr;
        std::array<char, 4096> strings{};
        if (getpwuid_r(getuid(), &entry, strings.data(), strings.size(), &found) == 0 && found != nullptr)
            home = absolute(entry.pw_dir);
    }
    if (!home) Fail("There is no home folder to keep saved games in; name one with --data-dir");
    return *home / ".local/share" / gameName;
}

FolderLock::FolderLock(const fs::path& folder) {
    MakeFolders(folder);
    // The folder itself is locked, not a file in it, so that this works on a read-only disk too.
    descriptor = OpenFile(folder, O_RDONLY | O_DIRECTORY).Release();
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) return;
    const bool taken = errno == EWOULDBLOCK;
    const std::string reason = SystemErrorText();
    close(std::exchange(descriptor, -1));
    if (taken) throw FolderInUse(fmt::format("Another copy of the game is using {}", folder.string()));
    Fail("Can't lock {}: {}", folder.string(), reason);
}

bool FolderLock::Holds(const fs::path& folder) const {
    struct stat locked {
    }, named{};
    if (descriptor < 0 || fstat(descriptor, &locked) != 0 || stat(folder.c_str(), &named) != 0) return false;
    return locked.st_dev == named.st_dev && locked.st_ino == named.st_ino;
}

FolderLock::FolderLock(FolderLock&& other) noexcept : descriptor(std::exchange(other.descriptor, -1)) {}

FolderLock::~FolderLock() {
    if (descriptor >= 0) close(descriptor);
}

}  // namespace engine
