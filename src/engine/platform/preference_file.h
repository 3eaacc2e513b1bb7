#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/platform/files.h"
#include "engine/platform/preferences.h"

namespace engine {

/// Both preference stores and the one file that holds them, which a thread of its own writes.
///
/// The file before the newest is kept. When the newest is damaged it is set aside, and that copy is used. A disk that
/// is full or read-only is logged once, and tried again at each later flush.
class PreferenceFile {
public:
    static constexpr std::string_view kFileName = "preferences.txt";
    static constexpr std::string_view kLastGoodName = "preferences.last-good.txt";
    static constexpr std::string_view kDamagedSuffix = ".damaged";

    /// Locks `folder` and reads what it holds. Throws `Error` when another copy of the game has it.
    /// With an empty path nothing is read or written.
    explicit PreferenceFile(std::filesystem::path folder, std::unique_ptr<Disk> disk = std::make_unique<Disk>());
    /// Finishes a write that was begun; begins none.
    ~PreferenceFile();

    PreferenceStore& Plain() { return plain; }
    PreferenceStore& Secondary() { return secondary; }

    /// Call between frames: begins a write if a store was flushed. One that is still waiting is replaced.
    void SaveIfFlushed();
    /// Saves whatever has changed, and waits for the disk.
    void SaveAndWait();

private:
    struct Snapshot {
        PreferenceStore::Entries plain, secondary;
    };

    void Load();
    bool LoadOrSetAside(const std::filesystem::path& file);
    void QueueChanges();
    void RunWriter();
    bool Write(const Snapshot& snapshot);

    const std::filesystem::path folder;
    const std::unique_ptr<Disk> disk;
    std::optional<FolderLock> folderLock;
    PreferenceStore plain, secondary;
    std::uint64_t flushesSeen = 0, changesQueued = 0;

    std::mutex mutex;  ///< Guards what follows.
    std::condition_variable changed;
    std::optional<Snapshot> waiting;
    bool writing = false, stopping = false;
    bool lastWriteFailed = false;
    std::thread writer;
};

}  // namespace engine
