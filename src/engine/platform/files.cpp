#include "engine/platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

#include "engine/base/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string SystemErrorText() {
    return std::generic_category().message(errno);
}

class OpenFile {
public:
    OpenFile(const fs::path& path, int flags)
        : path(path), descriptor(open(path.c_str(), flags | O_CLOEXEC, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH)) {
        if (descriptor < 0) FailTo("open");
    }
    ~OpenFile() { close(descriptor); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    std::string ReadAll() {
        std::string bytes;
        if (struct stat status; fstat(descriptor, &status) == 0) bytes.reserve(status.st_size);
        std::array<char, 1 << 16> buffer;
        while (const ssize_t count = read(descriptor, buffer.data(), buffer.size())) {
            if (count < 0 && errno != EINTR) FailTo("read");
            if (count > 0) bytes.append(buffer.data(), count);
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

private:
    [[noreturn]] void FailTo(std::string_view verb) const {
        const std::string reason = SystemErrorText();
        Fail("Can't {} {}: {}", verb, path.string(), reason);
    }

    const fs::path path;
    const int descriptor;
};

}  // namespace

std::string ReadFile(const fs::path& file) {
    return OpenFile(file, O_RDONLY).ReadAll();
}

void WriteFile(const fs::path& file, std::string_view bytes) {
    Disk().Replace(file, bytes);
}

void Disk::Write(const fs::path& file, std::string_view bytes) {
    OpenFile open(file, O_WRONLY | O_CREAT | O_TRUNC);
    open.WriteAll(bytes);
    open.Sync();
}

std::string Disk::Read(const fs::path& file) {
    return ReadFile(file);
}

void Disk::Rename(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error) Fail("Can't rename {} to {}: {}", from.string(), to.filename().string(), error.message());
}

void Disk::SyncFolder(const fs::path& folder) {
    OpenFile(folder, O_RDONLY | O_DIRECTORY).Sync();
}

void Disk::Replace(const fs::path& file, std::string_view bytes, const fs::path& keepOldAs) {
    const fs::path sibling = file.string() + ".new";
    std::error_code ignored;
    try {
        Write(sibling, bytes);
        if (Read(sibling) != bytes) Fail("{} does not read back as it was written", sibling.string());
        if (!keepOldAs.empty() && fs::exists(file, ignored)) Rename(file, keepOldAs);
        Rename(sibling, file);
    } catch (const Error&) {
        fs::remove(sibling, ignored);
        throw;
    }
    SyncFolder(file.has_parent_path() ? file.parent_path() : ".");
}

FolderLock::FolderLock(const fs::path& folder) {
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    // The folder itself is locked, not a file in it, so that this works on a read-only disk too.
    descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        const std::string reason = SystemErrorText();
        LogError("Can't open the data folder {}: {}", folder.string(), reason);
    } else if (flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        close(descriptor);
        Fail("Another copy of the game is using {}", folder.string());
    }
}

FolderLock::~FolderLock() {
    if (descriptor >= 0) close(descriptor);
}

}  // namespace engine
