/*
 * Tests that a player's progress survives faults, kills and damage on disk. A save goes to `.new`
 * and is read back; the old save is renamed to the last good copy, the new one is renamed into
 * place, and the folder is synced. Disks that stop, fail or show false types stand in for the real
 * one, and the tests then open the folder again to see which save counts. The steps of a save run
 * on a writer thread, so what a test shares with its disk is read after a wait or a close.
 */
#include "engine/platform/preference_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <semaphore>
#include <thread>

#include <sys/stat.h>

#include "engine/base/text.h"
#include "support/log_watch.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

/// Calls `beforeStep` ahead of each step of a save. A write is two steps, so that it can be cut off in the middle.
class WatchedDisk : public Disk {
public:
    explicit WatchedDisk(std::function<void()> beforeStep) : beforeStep(std::move(beforeStep)) {}

    // Writes the first half and then the whole again from the start, so a callback that throws at
    // the second step leaves a cut-off file.
    void Write(const fs::path& file, std::string_view bytes) override {
        beforeStep();
        Disk::Write(file, bytes.substr(0, bytes.size() / 2));
        beforeStep();
        Disk::Write(file, bytes);
    }
    std::string Read(const fs::path& file, std::size_t maxBytes) override {
        // Only the read-back of a new save counts as a step. Loading the save or its last good
        // copy doesn't, so the step numbers start with the first write.
        if (file.extension() == ".new") beforeStep();
        return Disk::Read(file, maxBytes);
    }
    void Rename(const fs::path& from, const fs::path& to) override {
        beforeStep();
        Disk::Rename(from, to);
    }
    void SyncFolder(const fs::path& folder) override {
        beforeStep();
        Disk::SyncFolder(folder);
    }

private:
    const std::function<void()> beforeStep;
};

/// A disk whose first step waits until the test wakes it, so that a test can act while a save is being written.
class FirstStepHeld {
public:
    // The disk calls back into this object, which therefore has to outlive the file that uses the
    // disk. Closing that file waits for the writer, so `Wake` must come first.
    std::unique_ptr<Disk> Make() {
        return std::make_unique<WatchedDisk>([this] {
            // Only the first step stops; later ones, of this save and the next, pass through.
            if (std::exchange(held, true)) return;
            begun.release();
            wakes.acquire();
        });
    }
    // Returns once the writer stands in its first step, so what the test does next surely happens
    // during the write.
    void AwaitWrite() { begun.acquire(); }
    void Wake() { wakes.release(); }

private:
    std::binary_semaphore begun{0}, wakes{0};
    bool held = false;
};

// Two for the write, then the read-back, the rename of the old save to the last good copy, the
// rename of the new one into place, and the folder sync. A first save has no old file to rename
// and takes five.
constexpr int kStepsInASave = 6;
constexpr int kStepOfTheReadBack = 3;
constexpr int kStepOfTheSecondRename = 5;

/// Fails reads, renames, the lock or folder syncs as the disk of a user who is not root would, so that this holds for
/// root too; and shows devices where only root could make them.
class FaultyDisk : public Disk {
public:
    std::string Read(const fs::path& file, std::size_t maxBytes) override {
        if (const auto fault = readFaults.find(file.filename().string()); fault != readFaults.end()) {
            Fail("Can't read {}: {}", file.string(), fault->second);
        }
        // The file behind such a device is an ordinary one that may hold a whole save, so without
        // this line a read that skipped `TypeOf` would succeed unnoticed.
        if (types.contains(file.filename().string())) Fail("Can't read {}: it is a device", file.string());
        return Disk::Read(file, maxBytes);
    }
    fs::file_type TypeOf(const fs::path& file) override {
        const auto type = types.find(file.filename().string());
        return type != types.end() ? type->second : Disk::TypeOf(file);
    }
    void Rename(const fs::path& from, const fs::path& to) override {
        if (!renameFault.empty()) Fail("Can't rename {} to {}: {}", from.string(), to.filename().string(), renameFault);
        Disk::Rename(from, to);
        // The shown type moves with the file, so a device that was set aside still shows as a
        // device under its new name.
        if (const auto type = types.extract(from.filename().string())) types[to.filename().string()] = type.mapped();
    }
    FolderLock Lock(const fs::path& folder) override {
        if (!lockFault.empty()) Fail("Can't open {}: {}", folder.string(), lockFault);
        return Disk::Lock(folder);
    }
    void SyncFolder(const fs::path& folder) override {
        // Counted ahead of the fault, so that failed syncs count too.
        ++syncs;
        if (!syncFault.empty()) Fail("Can't sync {}: {}", folder.string(), syncFault);
        Disk::SyncFolder(folder);
    }

    std::map<std::string, std::string> readFaults;  ///< By file name.
    std::map<std::string, fs::file_type> types;     ///< By file name: what the file there shows itself as.
    std::string lockFault, renameFault, syncFault;
    int syncs = 0;
};

/// Each file in a folder with its bytes; a folder in it shows as "/".
std::map<std::string, std::string> Listing(const fs::path& folder) {
    // Compared before and after, this shows whether names or contents in the folder changed.
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory()) {
            files[name] = "/";
        } else {
            std::ifstream stream(entry.path(), std::ios::binary);
            files[name].assign(std::istreambuf_iterator<char>(stream), {});
        }
    }
    return files;
}

class PreferenceFileTest : public testing::Test {
protected:
    /// A purchase: it writes to both stores.
    static void Buy(PreferenceFile& file, int count) {
        // Both stores get the same number, so unequal numbers after a load would mean halves of
        // two saves.
        file.Plain().SetInt("spent", count);
        file.Secondary().SetInt("owned", count);
    }

    void SavePurchase(int count) {
        PreferenceFile file(dir.Path());
        Buy(file, count);
        file.SaveAndWait();
    }

    static int PurchaseSavedIn(const fs::path& folder) {
        // Opens the folder as a launch does, which may set files aside or put a `.new` in its
        // place. A folder in use is refused, so another `PreferenceFile` on it has to be closed
        // first.
        PreferenceFile file(folder);
        EXPECT_EQ(file.Plain().GetInt("spent"), file.Secondary().GetInt("owned"));
        return file.Plain().GetInt("spent");
    }

    /// A newest save of 1 and a last good copy of 3.
    void SaveProgress() {
        // The newest has the lower number, so code that took the highest rather than the newest
        // would show.
        SavePurchase(3);
        SavePurchase(1);
    }

    /// Saves 2 over that progress, and copies the folder to `copy` as a kill between the save's two renames leaves it:
    /// the newest save only as `.new`.
    void KillBetweenTheRenames(const fs::path& copy) {
        SaveProgress();
        int step = 0;
        PreferenceFile file(dir.Path(), std::make_unique<WatchedDisk>([&] {
                                // At this step the old save of 1 has become the last good copy, in
                                // place of 3, and the save's own name is free. The copy therefore
                                // holds 2 as `.new` and 1 as the last good copy.
                                if (++step != kStepOfTheSecondRename) return;
                                fs::copy(dir.Path(), copy);
                                Fail("Killed");
                            }));
        Buy(file, 2);
        file.SaveAndWait();
        EXPECT_TRUE(log.TakeError("Killed"));
    }

    /// Opens the folder with `disk`, plays a purchase and quits; gives what was loaded.
    int PlayOn(std::unique_ptr<Disk> disk, std::vector<std::string>& notices) {
        PreferenceFile file(dir.Path(), std::move(disk));
        const int loaded = file.Plain().GetInt("spent");
        Buy(file, 9);
        file.SaveAndWait();
        notices = file.TakeNotices();
        EXPECT_TRUE(file.TakeNotices().empty()) << "each notice is given once";
        return loaded;
    }

    test::LogWatch log;
    test::TempDir dir;
};

bool Mentions(const std::vector<std::string>& notices, std::string_view text) {
    return std::ranges::any_of(notices, [&](const std::string& notice) { return notice.find(text) != notice.npos; });
}

TEST_F(PreferenceFileTest, KeepsEveryTypeExactlyAndTheStoresApart) {
    // Tab and line feed divide the file's entries, and the literal %0a must not come back as a
    // line feed. The length is given because the text holds a zero byte.
    const std::string awkward("a\tb\n%0a%\0\xff", 10);
    PreferenceStore::Entries written;
    {
        PreferenceFile file(dir.Path() / "made/on/demand");
        PreferenceStore& store = file.Secondary();
        store.SetBool("bool", true);
        store.SetInt("int", -7);
        store.SetLong("long", std::numeric_limits<std::int64_t>::min());
        store.SetFloat("float", 0.1f);
        store.SetFloat("infinite", std::numeric_limits<float>::infinity());
        store.SetDouble("double", 1 / 3.0);
        store.SetString(awkward, awkward);
        store.SetString("", "");
        // Saved once and then deleted, so the second save has to drop a key that the file already
        // held.
        store.SetInt("gone", 1);
        file.SaveAndWait();
        store.DeleteKey("gone");
        file.SaveAndWait();
        written = store.All();
    }
    PreferenceFile file(dir.Path() / "made/on/demand");
    EXPECT_EQ(file.Secondary().All(), written);
    // The key holds an int, so asking for a float gives the default 2 instead of converting -7.
    EXPECT_EQ(file.Secondary().GetFloat("int", 2), 2);
    EXPECT_FALSE(file.Plain().HasKey("int"));
}

TEST_F(PreferenceFileTest, AFaultOrACrashAtAnyStepLeavesTheOldOrTheNewWhole) {
    for (int faultyStep = 1; faultyStep <= kStepsInASave; ++faultyStep) {
        SCOPED_TRACE(faultyStep);
        // Each round starts with 1 as the newest save and 3 as the last good copy, whatever the
        // round before left.
        SavePurchase(3);
        SavePurchase(1);
        const test::TempDir asIfKilled;
        int step = 0;
        {
            PreferenceFile file(dir.Path(), std::make_unique<WatchedDisk>([&] {
                                    if (++step != faultyStep) return;
                                    fs::copy(dir.Path(), asIfKilled.Path());
                                    Fail("No space left on device");
                                }));
            Buy(file, 2);
            file.SaveAndWait();
        }
        // The last step is the folder's sync, after the new file is in place. From the third on, a kill leaves the
        // new file whole beside the old; and once it has read back whole, a fault leaves it too.
        const bool landed = faultyStep == kStepsInASave;
        EXPECT_TRUE(landed ? log.Count("saved, but the disk did not confirm it") == 1 : log.TakeError("No space left"));
        // At step 2 the copy holds half a `.new`, which is passed over for 1; at step 3 it holds a
        // whole one, which wins with 2.
        EXPECT_EQ(PurchaseSavedIn(asIfKilled.Path()), faultyStep >= kStepOfTheReadBack ? 2 : 1);
        // A fault in the read-back leaves the new file unproven, so 1 stays. A fault in a rename
        // comes after the proof, and the next launch takes 2 from `.new`.
        EXPECT_EQ(PurchaseSavedIn(dir.Path()), faultyStep > kStepOfTheReadBack ? 2 : 1);
    }
}

// The second try fails without a second report, and the third writes a change that was made before
// the disk had room: a failed save stays due.
TEST_F(PreferenceFileTest, ReportsAFullDiskOnceAndSavesWhenThereIsRoomAgain) {
    bool full = true;
    {
        PreferenceFile file(dir.Path(), std::make_unique<WatchedDisk>([&] {
                                if (full) Fail("No space left on device");
                            }));
        Buy(file, 1);
        file.SaveAndWait();
        file.SaveAndWait();
        // Changed between two waits, when the writer has nothing to do.
        full = false;
        file.SaveAndWait();
    }
    EXPECT_EQ(log.Count("No space left"), 1);
    EXPECT_TRUE(log.TakeError("not being saved"));
    EXPECT_EQ(PurchaseSavedIn(dir.Path()), 1);
}

// The new save is already in place when the sync fails, so the change counts as saved. Three
// pauses bring one sync, the second change brings another, and one message covers both.
TEST_F(PreferenceFileTest, SaysTheTruthOnceWhenOnlyTheFolderSyncFailsAndDoesNotRetry) {
    auto disk = std::make_unique<FaultyDisk>();
    // Keeps a way to the disk after the file has taken it over.
    FaultyDisk& faulty = *disk;
    faulty.syncFault = "Input/output error";
    std::vector<std::string> notices;
    {
        PreferenceFile file(dir.Path(), std::move(disk));
        Buy(file, 1);
        for (int pause = 0; pause < 3; ++pause) file.SaveAndWait();
        Buy(file, 2);
        file.SaveAndWait();
        notices = file.TakeNotices();
        // Read before the file closes, since the file owns the disk.
        EXPECT_EQ(faulty.syncs, 2) << "one for each change, none again";
    }
    EXPECT_EQ(log.Count("did not confirm"), 1);
    EXPECT_EQ(log.Count("not being saved"), 0);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(PurchaseSavedIn(dir.Path()), 2);
}

// The writer is held in the save of frame 1 while frames 2 to 50 ask for theirs. Those share one
// save, made of what the stores hold last, so the steps are 5 + 6 = 11.
TEST_F(PreferenceFileTest, FlushesNeverWaitForTheDiskAndCoalesce) {
    std::binary_semaphore writeBegun(0), diskWakes(0);
    int steps = 0;
    {
        PreferenceFile file(dir.Path(), std::make_unique<WatchedDisk>([&] {
                                if (++steps > 1) return;
                                writeBegun.release();
                                diskWakes.acquire();
                            }));
        for (int frame = 1; frame <= 50; ++frame) {
            // The flush comes ahead of the frame's changes, yet 50 is saved: what the stores hold
            // at `SaveIfFlushed` goes in, not what they held at `Flush`.
            file.Plain().Flush();
            Buy(file, frame);
            file.SaveIfFlushed();
            if (frame == 1) writeBegun.acquire();
        }
        // Not flushed, so neither `SaveIfFlushed` nor closing the file saves it.
        Buy(file, 51);
        file.SaveIfFlushed();
        diskWakes.release();
    }
    EXPECT_EQ(steps, 2 * kStepsInASave - 1) << "two saves, the first with no old file to keep";
    EXPECT_EQ(PurchaseSavedIn(dir.Path()), 50);
}

TEST_F(PreferenceFileTest, SavesWhatTheStoresHoldAfterChangesThatWaitedBehindAWriteAndAfterALoad) {
    FirstStepHeld disk;
    PreferenceStore::Entries plain, secondary;
    {
        PreferenceFile file(dir.Path(), disk.Make());
        const auto save = [&] {
            file.Plain().Flush();
            file.SaveIfFlushed();
        };
        file.Plain().SetInt("kept", 1);
        file.Plain().SetInt("deleted", 2);
        file.Secondary().SetString("cleared", "x");
        save();
        disk.AwaitWrite();
        // From here the first save, with `deleted` = 2 in it, is stuck on the disk, and two more
        // are asked for. Deletions, a clearing and a key that is set and deleted again have to
        // reach the file in the end, not just new values.
        file.Plain().DeleteKey("deleted");
        file.Plain().SetInt("kept", 3);
        save();
        file.Secondary().DeleteAll();
        file.Secondary().SetString("after the clearing", "y");
        file.Plain().SetInt("deleted", 4);
        file.Plain().DeleteKey("deleted");
        save();
        disk.Wake();
        file.SaveAndWait();
        plain = file.Plain().All();
        secondary = file.Secondary().All();
    }
    EXPECT_EQ(plain, (PreferenceStore::Entries{{"kept", 3}}));
    EXPECT_EQ(secondary, (PreferenceStore::Entries{{"after the clearing", "y"}}));
    {
        PreferenceFile file(dir.Path());
        EXPECT_EQ(file.Plain().All(), plain);
        EXPECT_EQ(file.Secondary().All(), secondary);
        file.Plain().SetInt("new", 5);
        file.SaveAndWait();
        plain = file.Plain().All();
    }
    PreferenceFile file(dir.Path());
    EXPECT_EQ(file.Plain().All(), plain) << "what was loaded is saved again beside the change";
    EXPECT_EQ(file.Secondary().All(), secondary);
}

TEST_F(PreferenceFileTest, ASaveIsPendingFromItsFlushUntilTheWriterHasDoneWithIt) {
    FirstStepHeld disk;
    PreferenceFile file(dir.Path(), disk.Make());
    Buy(file, 1);
    EXPECT_FALSE(file.SavePending()) << "nothing has asked for a save";
    file.Plain().Flush();
    EXPECT_TRUE(file.SavePending()) << "asked for, and not yet handed to the writer";
    file.SaveIfFlushed();
    disk.AwaitWrite();
    EXPECT_TRUE(file.SavePending()) << "being written";
    disk.Wake();
    // Polls, for ten seconds or a little more, so that the pending state has to end by itself and
    // not through a `SaveAndWait`.
    for (int tries = 0; tries < 10000 && file.SavePending(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(file.SavePending());
    // What a kill would leave from here.
    const test::TempDir killed;
    // The folder is still in use by `file`, so a copy is opened instead.
    fs::copy(dir.Path(), killed.Path() / "folder");
    EXPECT_EQ(PurchaseSavedIn(killed.Path() / "folder"), 1);
}

int ThreadCount() {
    // Linux lists each thread of the process as a folder here.
    return static_cast<int>(std::ranges::distance(fs::directory_iterator("/proc/self/task")));
}

/// Whether the process has that many threads, or comes to have them soon: a thread that was joined can still be listed
/// for a moment, until the system has reaped it.
bool ThreadsSettleAt(int count) {
    for (int tries = 0; tries < 100; ++tries) {
        if (ThreadCount() == count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST_F(PreferenceFileTest, FilesThatShareAWriterStartNoThreadAndEachOneLandsWhole) {
    const auto writer = std::make_shared<WorkerThread>();
    // Taken after the writer is made, so its thread is in the number.
    const int threads = ThreadCount();
    const test::TempDir other;
    FirstStepHeld disk;
    {
        PreferenceFile slow(dir.Path(), disk.Make(), writer);
        Buy(slow, 1);
        slow.Plain().Flush();
        slow.SaveIfFlushed();
        disk.AwaitWrite();
        {
            PreferenceFile quick(other.Path(), std::make_unique<Disk>(), writer);
            Buy(quick, 2);
            quick.Plain().Flush();
            quick.SaveIfFlushed();
            EXPECT_TRUE(ThreadsSettleAt(threads));
            // Has to come before the block ends: closing `quick` waits for its save, which is
            // queued behind the held one.
            disk.Wake();
        }
        EXPECT_EQ(PurchaseSavedIn(other.Path()), 2) << "the file waited for its own save, queued behind the other";
    }
    EXPECT_EQ(PurchaseSavedIn(dir.Path()), 1);
    EXPECT_TRUE(ThreadsSettleAt(threads));
}

TEST_F(PreferenceFileTest, SetsADamagedFileAsideAndUsesTheLastGoodCopy) {
    // An emptied file, one cut in half, and one whose 2 became a 9, which still looks like a save
    // but no longer fits its checksum.
    const std::function<void(std::string&)> damages[] = {
        [](std::string& text) { text.clear(); },
        [](std::string& text) { text.resize(text.size() / 2); },
        [](std::string& text) { text[text.find("\t2\n") + 1] = '9'; },
    };
    const char* setAsideAs[] = {"preferences.txt.damaged", "preferences.txt.damaged-2", "preferences.txt.damaged-3"};
    for (int i = 0; i < 3; ++i) {
        // After these three, 2 is the newest save and 1 the last good copy; 3 has been pushed out.
        SavePurchase(3);
        SavePurchase(1);
        SavePurchase(2);
        std::string text = dir.Read(PreferenceFile::kFileName);
        damages[i](text);
        dir.Write(PreferenceFile::kFileName, text);

        EXPECT_EQ(PurchaseSavedIn(dir.Path()), 1);
        EXPECT_TRUE(log.TakeError("preferences.txt is damaged"));
        EXPECT_EQ(dir.Read(setAsideAs[i]), text);
    }
}

TEST_F(PreferenceFileTest, ReadsASaveWhoseLineEndsGainedACarriageReturnAndRefusesAnyOtherChange) {
    // A text may end in a carriage return of its own, which the game writes as it is.
    const std::string note = "ends in a CR\r";
    const std::string save =
        PreferenceFile::Sealed("plain\tint\tspent\t1\nplain\ttext\tnote\t" + note + "\nsecondary\tint\towned\t1\n");
    // The note's own carriage return becomes two before the line feed, and only one of them may be
    // taken off again.
    const std::string everyLine = ReplaceAll(save, "\n", "\r\n");
    // `from` has to occur in the text, since `replace` throws on the `npos` of a failed search.
    const auto changed = [](std::string text, std::string_view from, std::string_view to) {
        return text.replace(text.find(from), from.size(), to);
    };
    struct Case {
        const char* change;
        std::string text;
        const char* damage;  ///< None for a save that reads whole.
    };
    const Case cases[] = {
        {"none", save, nullptr},
        {"a CR before each line feed", everyLine, nullptr},
        {"a CR before each line feed, and a digit changed", changed(everyLine, "\t1\r", "\t9\r"),
         "its checksum is wrong"},
        {"a CR before each line feed, cut short", everyLine.substr(0, everyLine.size() / 2), "its checksum is wrong"},
        {"a CR before each line feed, and one inside a line", changed(everyLine, "\tspent", "\r\tspent"),
         "its checksum is wrong"},
        {"a CR in place of each line feed", ReplaceAll(save, "\n", "\r"), "it is not whole"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.change);
        fs::remove_all(dir.Path());
        // Both copies carry the same text, so a refused one can't be hidden by falling back to the
        // other.
        for (const std::string_view name : {PreferenceFile::kFileName, PreferenceFile::kLastGoodName}) {
            dir.Write(name, test.text);
        }
        std::vector<std::string> notices;
        const int loaded = PlayOn(std::make_unique<Disk>(), notices);
        if (!test.damage) {
            EXPECT_EQ(loaded, 1);
            EXPECT_EQ(PreferenceFile(dir.Path()).Plain().GetString("note"), note);
            EXPECT_EQ(dir.Read(PreferenceFile::kLastGoodName), test.text) << "the save before is kept as it was";
            // The new save is written with bare line feeds and its entries in order of key, so
            // `note` now stands before `spent`.
            EXPECT_EQ(dir.Read(PreferenceFile::kFileName),
                      PreferenceFile::Sealed("plain\ttext\tnote\t" + note +
                                             "\nplain\tint\tspent\t9\nsecondary\tint\towned\t9\n"));
            EXPECT_TRUE(notices.empty());
            // The save and the last good copy are all there is: no `.new` and no lock file stays
            // behind.
            EXPECT_EQ(Listing(dir.Path()).size(), 2);
            continue;
        }
        EXPECT_EQ(loaded, 0);
        for (const std::string_view name : {PreferenceFile::kFileName, PreferenceFile::kLastGoodName}) {
            EXPECT_TRUE(log.TakeError(fmt::format("{} is damaged ({})", name, test.damage))) << name;
            EXPECT_EQ(dir.Read(fmt::format("{}.damaged", name)), test.text);
        }
    }
}

TEST_F(PreferenceFileTest, NumbersTheDamagedCopiesAndNeverReplacesOne) {
    std::map<std::string, std::string> setAside;
    // The one round past the bound finds no free name left.
    for (int event = 1; event <= PreferenceFile::kMaxDamagedCopies + 1; ++event) {
        SCOPED_TRACE(event);
        // Two saves, so that both the save and the last good copy exist to be damaged.
        SavePurchase(event);
        SavePurchase(event);
        for (const std::string_view name : {PreferenceFile::kFileName, PreferenceFile::kLastGoodName}) {
            dir.Write(name, dir.Read(name) + "x");
        }
        const auto before = Listing(dir.Path());
        std::vector<std::string> notices;
        EXPECT_EQ(PlayOn(std::make_unique<Disk>(), notices), 0);
        EXPECT_TRUE(log.TakeError("is damaged"));

        const std::string number = event == 1 ? "" : fmt::format("-{}", event);
        const auto after = Listing(dir.Path());
        if (event <= PreferenceFile::kMaxDamagedCopies) {
            setAside["preferences.txt.damaged" + number] = before.at("preferences.txt");
            setAside["preferences.last-good.txt.damaged" + number] = before.at("preferences.last-good.txt");
            // Compares the copies of the earlier rounds too, so overwriting an old one would show.
            for (const auto& [name, bytes] : setAside) EXPECT_EQ(after.at(name), bytes) << name;
            EXPECT_EQ(notices, std::vector<std::string>{"A damaged save was set aside in " + dir.Path().string()})
                << "both copies, one sentence";
        } else {
            EXPECT_EQ(after, before) << "past the bound, the damaged file stays and nothing is saved";
            EXPECT_TRUE(log.TakeError("not being saved"));
            EXPECT_TRUE(Mentions(notices, "Progress is not being saved: " + dir.Path().string()));
        }
    }
}

// A file that can't be read may still be whole, so it is not treated as damage: nothing is set
// aside or written, since a new save would push it out of its place.
TEST_F(PreferenceFileTest, LeavesASaveThatCantBeReadAsItIsAndSavesNothing) {
    struct Case {
        const char* fault;
        std::function<void(FaultyDisk&)> prepare;
        int loaded;  ///< The last good copy is played, if it can be read.
    };
    const auto unreadable = [](std::string reason, bool lastGoodToo) {
        return [=](FaultyDisk& disk) {
            disk.readFaults[std::string(PreferenceFile::kFileName)] = reason;
            if (lastGoodToo) disk.readFaults[std::string(PreferenceFile::kLastGoodName)] = reason;
        };
    };
    const Case cases[] = {
        {"permission denied for both", unreadable("Permission denied", true), 0},
        {"an I/O error for the newest", unreadable("Input/output error", false), 3},
        {"the newest is too large to be a save",
         [&](FaultyDisk&) {
             fs::resize_file(dir.Path() / PreferenceFile::kFileName, PreferenceFile::kMaxFileBytes + 1);
         },
         3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.fault);
        fs::remove_all(dir.Path() / PreferenceFile::kFileName);
        SaveProgress();
        auto disk = std::make_unique<FaultyDisk>();
        test.prepare(*disk);
        // Taken after `prepare`, which may itself change the file's size.
        const auto before = Listing(dir.Path());

        std::vector<std::string> notices;
        EXPECT_EQ(PlayOn(std::move(disk), notices), test.loaded);
        EXPECT_EQ(Listing(dir.Path()), before);
        EXPECT_TRUE(log.TakeError("left as it is"));
        EXPECT_TRUE(log.TakeError("not being saved"));
        EXPECT_TRUE(Mentions(notices, "Progress is not being saved: a save in " + dir.Path().string()));
    }
}

TEST_F(PreferenceFileTest, SavesNothingWithoutTheFolderLock) {
    SaveProgress();
    const auto before = Listing(dir.Path());
    auto disk = std::make_unique<FaultyDisk>();
    disk->lockFault = "Permission denied";
    std::vector<std::string> notices;
    // Without the lock the newest save is still loaded, but the purchase stays in memory.
    EXPECT_EQ(PlayOn(std::move(disk), notices), 1);
    EXPECT_EQ(Listing(dir.Path()), before);
    EXPECT_TRUE(log.TakeError("Permission denied"));
    EXPECT_TRUE(log.TakeError("not being saved"));
    EXPECT_TRUE(Mentions(notices, "Progress is not being saved: the folder " + dir.Path().string()));
}

// A save normally turns the file in place into the last good copy. Here that file has been ruined
// since it was loaded, so it must be set aside instead, and 3 stays the last good copy.
TEST_F(PreferenceFileTest, KeepsTheLastGoodCopyWhenTheSaveInPlaceWasSpoiledWhileTheGamePlayed) {
    const std::function<void(const fs::path&)> spoils[] = {
        [&](const fs::path& file) {
            std::string text = dir.Read(file.filename().string());
            text.replace(text.size() / 2, 4, "junk");
            dir.Write(file.filename().string(), text);
        },
        [](const fs::path& file) {
            fs::remove(file);
            fs::create_symlink("nowhere", file);
        },
    };
    for (const auto& spoil : spoils) {
        // Emptied for each way of spoiling, so that the first free name is the plain `.damaged`
        // again.
        fs::remove_all(dir.Path());
        fs::create_directories(dir.Path());
        SaveProgress();
        const fs::path save = dir.Path() / PreferenceFile::kFileName;
        std::vector<std::string> notices;
        {
            PreferenceFile file(dir.Path());
            spoil(save);
            Buy(file, 9);
            file.SaveAndWait();
            notices = file.TakeNotices();
        }
        EXPECT_TRUE(log.TakeError("setting it aside as preferences.txt.damaged"));
        EXPECT_TRUE(Mentions(notices, "A damaged save was set aside"));
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir.Path() / "preferences.txt.damaged")));

        // Ruins the save of 9 as well, so that the next launch has to fall back and shows which
        // copy was kept.
        spoil(save);
        EXPECT_EQ(PurchaseSavedIn(dir.Path()), 3) << "the last good copy is the one from before the spoiled save";
        log.TakeError("is damaged");
    }
}

TEST_F(PreferenceFileTest, AWholeSaveKilledBetweenItsRenamesIsTakenAndPutInPlace) {
    struct Case {
        const char* others;
        std::function<void(const fs::path&)> spoil;
        const char* error;  ///< Logged as the save takes its place.
    };
    const Case cases[] = {
        {"the last good copy damaged",
         [](const fs::path& folder) { std::ofstream(folder / PreferenceFile::kLastGoodName, std::ios::app) << "x"; },
         nullptr},
        {"the last good copy missing and a dangling link in place of the save",
         [](const fs::path& folder) {
             fs::remove(folder / PreferenceFile::kLastGoodName);
             fs::create_symlink("nowhere", folder / PreferenceFile::kFileName);
         },
         "preferences.txt is damaged (it is a link)"},
        {"killed before the first rename, with a folder in place of the last good copy",
         [](const fs::path& folder) {
             // Puts 1 back under the save's name, as it stood before the first rename.
             fs::rename(folder / PreferenceFile::kLastGoodName, folder / PreferenceFile::kFileName);
             fs::create_directory(folder / PreferenceFile::kLastGoodName);
         },
         "preferences.last-good.txt is damaged (it is a folder)"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.others);
        fs::remove_all(dir.Path());
        fs::create_directories(dir.Path());
        const test::TempDir killed;
        KillBetweenTheRenames(killed.Path());
        // Until now the folder holds 2 as `.new`, 1 as the last good copy and no save in place.
        // Whatever happens around it, the whole `.new` still has to win.
        test.spoil(killed.Path());
        // The log runs on over the cases, so the two launches are measured against the count from
        // before them: exactly one may use `.new`.
        const int usedBefore = log.Count("Using ");

        EXPECT_EQ(PurchaseSavedIn(killed.Path()), 2);
        EXPECT_EQ(log.Count("Using " + (killed.Path() / "preferences.txt.new").string()), 1);
        EXPECT_FALSE(fs::exists(killed.Path() / "preferences.txt.new"));
        EXPECT_EQ(PurchaseSavedIn(killed.Path()), 2) << "in its place, it needs no second rescue";
        EXPECT_EQ(log.Count("Using "), usedBefore + 1);
        if (test.error) {
            EXPECT_TRUE(log.TakeError(test.error));
        }
    }
}

TEST_F(PreferenceFileTest, AWholeSaveThatCantBePutInPlaceIsLeftForTheNextLaunch) {
    const test::TempDir killed;
    KillBetweenTheRenames(killed.Path());
    const auto before = Listing(killed.Path());
    auto disk = std::make_unique<FaultyDisk>();
    // With renames failing, `.new` stays the only file in this folder that holds 2, and another
    // save would be written over it. So 2 is played, but 9 is not saved.
    disk->renameFault = "Input/output error";
    std::vector<std::string> notices;
    {
        PreferenceFile file(killed.Path(), std::move(disk));
        EXPECT_EQ(file.Plain().GetInt("spent"), 2);
        Buy(file, 9);
        file.SaveAndWait();
        notices = file.TakeNotices();
    }
    EXPECT_TRUE(log.TakeError("preferences.txt.new is left as it is"));
    EXPECT_TRUE(log.TakeError("not being saved"));
    EXPECT_TRUE(Mentions(notices, fmt::format("Progress is not being saved: a save in {} can't be put in its place",
                                              killed.Path().string())));
    EXPECT_EQ(Listing(killed.Path()), before);
    // A working disk finishes the move and frees the name.
    EXPECT_EQ(PurchaseSavedIn(killed.Path()), 2);
    EXPECT_FALSE(fs::exists(killed.Path() / "preferences.txt.new"));
}

TEST_F(PreferenceFileTest, SetsAsideWhatIsNoFileAtTheSavesNamesAndSavesOn) {
    const test::TempDir elsewhere;
    // No other save in this test holds 7, so loading it would mean that a link was followed or a
    // device read.
    const std::string wholeSave = PreferenceFile::Sealed("plain\tint\tspent\t7\nsecondary\tint\towned\t7\n");
    elsewhere.Write("save", wholeSave);
    struct Kind {
        const char* name;
        const char* said;
        fs::file_type onDisk;  ///< A device is a file that the disk shows as one.
        std::function<void(const fs::path&, FaultyDisk&)> plant;
    };
    const Kind kinds[] = {
        {"a folder", "it is a folder", fs::file_type::directory,
         [](const fs::path& at, FaultyDisk&) {
             fs::create_directory(at);
             // With something in it, the folder can't be removed as an empty one or replaced by a
             // rename.
             std::ofstream(at / "kept") << "x";
         }},
        {"a link to a whole save elsewhere", "it is a link", fs::file_type::symlink,
         [&](const fs::path& at, FaultyDisk&) { fs::create_symlink(elsewhere.Path() / "save", at); }},
        {"a pipe", "it is not a regular file", fs::file_type::fifo,
         [](const fs::path& at, FaultyDisk&) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
        {"a device", "it is not a regular file", fs::file_type::regular,
         [&](const fs::path& at, FaultyDisk& disk) {
             // The real file is a whole save, so only the type that the disk shows tells it apart.
             std::ofstream(at) << wholeSave;
             disk.types[at.filename().string()] = fs::file_type::character;
         }},
    };
    const std::string_view names[] = {PreferenceFile::kFileName, "preferences.txt.new", PreferenceFile::kLastGoodName};
    for (const bool whilePlaying : {false, true}) {
        for (const std::string_view name : names) {
            for (const Kind& kind : kinds) {
                SCOPED_TRACE(fmt::format("{} at {}{}", kind.name, name, whilePlaying ? " while the game plays" : ""));
                fs::remove_all(dir.Path());
                fs::create_directories(dir.Path());
                SaveProgress();
                const fs::path at = dir.Path() / name;
                const bool atTheSave = name == PreferenceFile::kFileName;
                auto disk = std::make_unique<FaultyDisk>();
                FaultyDisk& faulty = *disk;
                std::vector<std::string> notices;
                if (whilePlaying) {
                    PreferenceFile file(dir.Path(), std::move(disk));
                    EXPECT_EQ(file.Plain().GetInt("spent"), 1);
                    // For `.new` there is nothing to remove, which `remove` accepts.
                    fs::remove(at);
                    kind.plant(at, faulty);
                    Buy(file, 9);
                    file.SaveAndWait();
                    notices = file.TakeNotices();
                } else {
                    fs::remove(at);
                    kind.plant(at, faulty);
                    // With the save itself replaced, the last good 3 is loaded; otherwise the 1 is
                    // still there.
                    EXPECT_EQ(PlayOn(std::move(disk), notices), atTheSave ? 3 : 1);
                }
                EXPECT_EQ(fs::symlink_status(at.string() + ".damaged").type(), kind.onDisk);
                EXPECT_TRUE(log.TakeError(fmt::format("{} is damaged ({})", at.string(), kind.said)));
                EXPECT_TRUE(Mentions(notices, "A damaged save was set aside in " + dir.Path().string()));
                EXPECT_FALSE(Mentions(notices, "not being saved"));

                EXPECT_EQ(PurchaseSavedIn(dir.Path()), 9) << "saved on";
                EXPECT_EQ(fs::symlink_status(dir.Path() / PreferenceFile::kLastGoodName).type(),
                          fs::file_type::regular);
                fs::remove(dir.Path() / PreferenceFile::kFileName);
                // Saving 9 moved the 1 into the last good copy, unless something was planted at
                // the save: that was set aside, and 3 stayed.
                EXPECT_EQ(PurchaseSavedIn(dir.Path()), atTheSave ? 3 : 1)
                    << "the last good copy is a save from before, never what was put in the way";
                EXPECT_EQ(elsewhere.Read("save"), wholeSave);
            }
        }
    }
}

TEST_F(PreferenceFileTest, LeavesAFolderThatWasReplacedOrRemovedWhileItPlayedAsItIsNow) {
    const fs::path folder = dir.Path() / "data", movedAside = dir.Path() / "data.old";
    enum Fate { Replaced, ReplacedAndPlayed, Removed };
    for (const Fate fate : {Replaced, ReplacedAndPlayed, Removed}) {
        SCOPED_TRACE(fate);
        fs::remove_all(folder);
        fs::remove_all(movedAside);
        std::vector<std::string> notices;
        {
            PreferenceFile first(folder);
            Buy(first, 1);
            first.SaveAndWait();
            std::optional<PreferenceFile> second;
            if (fate == Removed) {
                fs::remove_all(folder);  // To start afresh.
            } else {
                fs::rename(folder, movedAside);
                fs::copy(movedAside, folder);  // A backup.
            }
            if (fate == ReplacedAndPlayed) {
                // This succeeds though `first` is still open: the copied folder is another one
                // than the folder that `first` opened.
                second.emplace(folder);
                Buy(*second, 5);
                second->SaveAndWait();
            }
            Buy(first, 2);
            // `first` must write neither to the folder now at its path nor to the one it opened,
            // which was moved. It tries twice and gives one notice.
            first.SaveAndWait();
            Buy(first, 3);
            first.SaveAndWait();
            notices = first.TakeNotices();
        }
        const std::string happened = fate == Removed ? "removed" : "replaced";
        EXPECT_TRUE(log.TakeError(happened + " while the game ran"));
        EXPECT_EQ(notices, std::vector<std::string>{
                               fmt::format("Progress is not being saved: the folder {} was {} while the game ran",
                                           folder.string(), happened)});
        if (fate == Removed) {
            EXPECT_FALSE(fs::exists(folder)) << "nothing comes back of what the player threw away";
        } else {
            EXPECT_EQ(PurchaseSavedIn(folder), fate == ReplacedAndPlayed ? 5 : 1);
            EXPECT_EQ(PurchaseSavedIn(movedAside), 1);
        }
    }
}

// The checksum holds, so the file is not damaged, and four lines are dropped one by one:
// 99999999999 does not fit an int, `date` is not taken as a type nor `attic` as a store, and the
// last line has no fields. `owned` stands after three of them and is still read.
TEST_F(PreferenceFileTest, LeavesOutOnlyTheEntriesThatCantBeTaken) {
    dir.Write(PreferenceFile::kFileName, PreferenceFile::Sealed("plain\tint\tspent\t4\n"
                                                                "plain\tint\tcoins\t99999999999\n"
                                                                "secondary\tdate\tborn\t2026\n"
                                                                "attic\tint\tdust\t1\n"
                                                                "secondary\tint\towned\t4\n"
                                                                "a line of no entry\n"));
    EXPECT_EQ(PurchaseSavedIn(dir.Path()), 4);
    for (const char* left : {"\"coins\"", "\"born\"", "\"dust\"", "\"a line of no entry\""}) {
        EXPECT_TRUE(log.TakeError(left)) << left;
    }
    EXPECT_FALSE(fs::exists(dir.Path() / "preferences.txt.damaged"));
}

TEST_F(PreferenceFileTest, MakesItsFolderAndFilesForTheUserAlone) {
    const fs::path made = dir.Path() / "made/on/demand";
    {
        PreferenceFile file(made);
        Buy(file, 1);
        file.SaveAndWait();
    }
    // The folders made on the way are checked too, not just the last, and their permissions have
    // to match exactly.
    for (const fs::path& folder : {dir.Path() / "made", dir.Path() / "made/on", made}) {
        EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder;
    }
    EXPECT_EQ(fs::status(made / PreferenceFile::kFileName).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

// The refusal holds for a second opening in the same process too.
TEST_F(PreferenceFileTest, RefusesAFolderThatIsInUse) {
    const PreferenceFile first(dir.Path());
    EXPECT_THROW(PreferenceFile{dir.Path()}, Error);
}

}  // namespace
}  // namespace engine
