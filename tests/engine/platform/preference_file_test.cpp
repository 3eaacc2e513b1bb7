#include "engine/platform/preference_file.h"

#include <gtest/gtest.h>

#include <semaphore>

#include "support/log_watch.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

/// Calls `beforeStep` ahead of each step of a save. A write is two steps, so that it can be cut off in the middle.
class WatchedDisk : public Disk {
public:
    explicit WatchedDisk(std::function<void()> beforeStep) : beforeStep(std::move(beforeStep)) {}

    void Write(const fs::path& file, std::string_view bytes) override {
        beforeStep();
        Disk::Write(file, bytes.substr(0, bytes.size() / 2));
        beforeStep();
        Disk::Write(file, bytes);
    }
    std::string Read(const fs::path& file) override {
        if (file.extension() == ".new") beforeStep();
        return Disk::Read(file);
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

constexpr int kStepsInASave = 6;

class PreferenceFileTest : public testing::Test {
protected:
    /// A purchase: it writes to both stores.
    static void Buy(PreferenceFile& file, int count) {
        file.Plain().SetInt("spent", count);
        file.Secondary().SetInt("owned", count);
    }

    void SavePurchase(int count) {
        PreferenceFile file(dir.Path());
        Buy(file, count);
        file.SaveAndWait();
    }

    static int PurchaseSavedIn(const fs::path& folder) {
        PreferenceFile file(folder);
        EXPECT_EQ(file.Plain().GetInt("spent"), file.Secondary().GetInt("owned"));
        return file.Plain().GetInt("spent");
    }

    test::LogWatch log;
    test::TempDir dir;
};

TEST_F(PreferenceFileTest, KeepsEveryTypeExactlyAndTheStoresApart) {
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
        store.SetInt("gone", 1);
        file.SaveAndWait();
        store.DeleteKey("gone");
        file.SaveAndWait();
        written = store.All();
    }
    PreferenceFile file(dir.Path() / "made/on/demand");
    EXPECT_EQ(file.Secondary().All(), written);
    EXPECT_EQ(file.Secondary().GetFloat("int", 2), 2);
    EXPECT_FALSE(file.Plain().HasKey("int"));
}

TEST_F(PreferenceFileTest, AFaultOrACrashAtAnyStepLeavesTheOldOrTheNewWhole) {
    for (int faultyStep = 1; faultyStep <= kStepsInASave; ++faultyStep) {
        SCOPED_TRACE(faultyStep);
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
        EXPECT_TRUE(log.TakeError("No space left"));
        const int expected = faultyStep == kStepsInASave ? 2 : 1;
        EXPECT_EQ(PurchaseSavedIn(asIfKilled.Path()), expected);
        EXPECT_EQ(PurchaseSavedIn(dir.Path()), expected);
    }
}

TEST_F(PreferenceFileTest, ReportsAFullDiskOnceAndSavesWhenThereIsRoomAgain) {
    bool full = true;
    {
        PreferenceFile file(dir.Path(), std::make_unique<WatchedDisk>([&] {
                                if (full) Fail("No space left on device");
                            }));
        Buy(file, 1);
        file.SaveAndWait();
        file.SaveAndWait();
        full = false;
        file.SaveAndWait();
    }
    EXPECT_EQ(log.Count("No space left"), 1);
    EXPECT_TRUE(log.TakeError("not being saved"));
    EXPECT_EQ(PurchaseSavedIn(dir.Path()), 1);
}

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
            file.Plain().Flush();
            Buy(file, frame);
            file.SaveIfFlushed();
            if (frame == 1) writeBegun.acquire();
        }
        Buy(file, 51);
        file.SaveIfFlushed();
        diskWakes.release();
    }
    EXPECT_EQ(steps, 2 * kStepsInASave - 1) << "two saves, the first with no old file to keep";
    EXPECT_EQ(PurchaseSavedIn(dir.Path()), 50);
}

TEST_F(PreferenceFileTest, SetsADamagedFileAsideAndUsesTheLastGoodCopy) {
    const std::function<void(std::string&)> damages[] = {
        [](std::string& text) { text.clear(); },
        [](std::string& text) { text.resize(text.size() / 2); },
        [](std::string& text) { text[text.find("\t2\n") + 1] = '9'; },
    };
    for (const auto& damage : damages) {
        SavePurchase(3);
        SavePurchase(1);
        SavePurchase(2);
        std::string text = dir.Read(PreferenceFile::kFileName);
        damage(text);
        dir.Write(PreferenceFile::kFileName, text);

        EXPECT_EQ(PurchaseSavedIn(dir.Path()), 1);
        EXPECT_TRUE(log.TakeError("preferences.txt is damaged"));
        EXPECT_EQ(dir.Read("preferences.txt.damaged"), text);
    }
}

TEST_F(PreferenceFileTest, RefusesAFolderThatIsInUse) {
    const PreferenceFile first(dir.Path());
    EXPECT_THROW(PreferenceFile{dir.Path()}, Error);
}

}  // namespace
}  // namespace engine
