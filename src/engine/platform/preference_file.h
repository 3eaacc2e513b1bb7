#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "engine/platform/worker_thread.h"

namespace engine {

/// Both preference stores and the one file that holds them, which a thread beside the game writes.
///
/// The file before the newest is kept, if it is a regular file that still reads whole. When the newest is read whole
/// and found damaged it is set aside under a name of its own, and that copy is used; so is anything at the files'
/// names that is not a regular file, a link never followed. A newer one, written whole but cut short before it took
/// its place, comes first. A file that can't be read at all, or a folder that can't be locked, is left as it is, and
/// nothing is saved until the next launch: a blank profile must never replace progress that is only out of reach. A
/// disk that is full or read-only is logged once, and tried again at each later flush.
class PreferenceFile {
public:
    static constexpr std::string_view kFileName = "preferences.txt";
    static constexpr std::string_view kLastGoodName = "preferences.last-good.txt";
    /// The first damaged copy is `preferences.txt.damaged`, the next `preferences.txt.damaged-2`, and so on.
    static constexpr std::string_view kDamagedSuffix = ".damaged";
    /// Past this many damaged copies of one file, a new one is left in place and nothing is saved, so that repeated
    /// damage neither fills the disk nor pushes out the oldest copy, which holds the most progress.
    static constexpr int kMaxDamagedCopies = 5;
    /// A save is some kilobytes; this only keeps a wrong file from filling memory.
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

    /// A file's bytes from its entry lines: "plain" or "secondary", a type, a key and a value, between tabs.
    static std::string Sealed(std::string_view entryLines);

    /// Locks `folder` and reads what it holds. Throws `Error` when another copy of the game has it.
    /// With an empty path nothing is read or written. Without a `writer`, the file starts one of its own.
    explicit PreferenceFile(std::filesystem::path folder, std::unique_ptr<Disk> disk = std::make_unique<Disk>(),
                            std::shared_ptr<WorkerThread> writer = nullptr);
    /// Lets the writer finish the write under way and the one queued behind it. Changes that no `SaveIfFlushed` or
    /// `SaveAndWait` has queued are not written.
    ~PreferenceFile();

    PreferenceStore& Plain() { return plain; }
    PreferenceStore& Secondary() { return secondary; }

    /// Call between frames: begins a write if a store was flushed. One that is still waiting is replaced.
    void SaveIfFlushed();
    /// Saves whatever has changed, and waits for the disk.
    void SaveAndWait();

    /// False once the saves were found out of reach: then nothing is written until the next launch.
    bool Saving() const { return saving; }
    /// From a flush until the writer has done with the save that it asked for, whether or not the disk took it. Changes
    /// that nothing flushed are not pending: they wait for a save that may never come.
    bool SavePending() const;
    /// What the player should be told about the saves, each sentence once: a damaged save set aside, progress not
    /// being saved. Each names the folder. Any thread.
    std::vector<std::string> TakeNotices();

private:
    struct Snapshot {
        PreferenceStore::Entries plain, secondary;
    };

    /// What a store has changed since the writer last heard: a key that is empty here was deleted.
    struct StoreChanges {
        /// Takes the store's latest changes on top of these, and clears them there.
        void Take(PreferenceStore& store);
        void ApplyTo(PreferenceStore::Entries& entries) const;

        bool clearedAll = false;
        std::map<std::string, std::optional<PreferenceStore::Entry>, std::less<>> entries;
    };

    struct Changes {
        StoreChanges plain, secondary;
    };

    enum class Found { Nothing, Whole, Damaged, Unreadable };

    void Lock();
    void Load();
    /// What is at `file` itself. Saving stops when that can't be told.
    std::optional<std::filesystem::file_type> Look(const std::filesystem::path& file);
    /// Sets aside whatever is at `file` and is not a regular file.
    void ClearTheWay(const std::filesystem::path& file);
    /// Takes a `.new` that was written whole but not yet renamed into place, and puts it there. One that can't be put
    /// there is left, and nothing is saved.
    bool TakeCutShortSave();
    Found LoadOrSetAside(const std::filesystem::path& file);
    /// Throws `Error` when the file is not whole; logs and leaves out each entry that can't be taken.
    static Snapshot ReadEntries(const std::filesystem::path& file, std::string_view text);
    void Take(Snapshot loaded);
    /// Why `file`, of that type, is no whole save; none when it is one.
    std::optional<std::string> DamageOf(const std::filesystem::path& file, std::filesystem::file_type type) const;
    /// Where the save in place moves when a new one replaces it: the last good copy if it still reads whole, else
    /// aside as damaged. Empty when there is none, or no free name for a damaged one.
    std::filesystem::path PlaceForTheOldSave();
    /// False, and saving stops, when the folder locked is no longer the one of that name, or is gone.
    bool HoldsFolder();
    void SetAside(const std::filesystem::path& file, std::string_view damage);
    std::optional<std::filesystem::path> FreeDamagedName(const std::filesystem::path& file) const;
    void StopSaving(std::string_view why);
    void Tell(std::string sentence);
    /// Where `Disk::Replace` writes the newest save before it takes its place.
    std::filesystem::path CutShortName() const;
    /// As the player should see it: whole.
    std::string FolderName() const;
    void QueueChanges();
    /// On the writer: writes what is waiting until nothing is.
    void WriteWaiting();
    bool Write(const Snapshot& snapshot);

    const std::filesystem::path folder;
    const std::unique_ptr<Disk> disk;
    std::optional<FolderLock> folderLock;
    std::atomic<bool> saving = true;  ///< The writer may clear it, when the folder is taken from it.
    PreferenceStore plain, secondary;
    std::uint64_t flushesSeen = 0, changesQueued = 0;

    mutable std::mutex mutex;  ///< Guards what follows.
    std::condition_variable changed;
    std::optional<Changes> waiting;
    Snapshot written;  ///< As the writer last had it. Only the writer uses it, once the file is read.
    bool writing = false;
    bool writerBusy = false;  ///< `WriteWaiting` is posted or running; the file must outlive it.
    bool lastWriteFailed = false;
    bool syncFailed = false;  ///< Only the writer uses it.
    std::vector<std::string> notices;
    std::shared_ptr<WorkerThread> writer;
};

}  // namespace engine
