#include "engine/platform/files.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include "engine/base/log.h"
#include "engine/platform/settings.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(WriteFile, MakesItsTemporaryFileAnewAndNeverWritesThroughWhatWasPlanted) {
    const test::TempDir dir, elsewhere;
    const fs::path archive = dir.Path() / "config_v4.zip", planted = dir.Path() / "config_v4.zip.new";
    const fs::path victim = elsewhere.Path() / "victim", missing = elsewhere.Path() / "missing";
    const std::pair<const char*, std::function<void()>> plants[] = {
        {"a link to a file", [&] { fs::create_symlink(victim, planted); }},
        {"a link to nothing yet", [&] { fs::create_symlink(missing, planted); }},
        {"a hard link", [&] { fs::create_hard_link(victim, planted); }},
        {"a file left by a crash", [&] { dir.Write(planted.filename(), "half a"); }},
    };
    for (const auto& [plant, make] : plants) {
        SCOPED_TRACE(plant);
        elsewhere.Write("victim", "untouched");
        make();
        WriteFile(archive, "the archive");
        EXPECT_EQ(dir.Read(archive.filename()), "the archive");
        EXPECT_EQ(elsewhere.Read("victim"), "untouched");
        EXPECT_FALSE(fs::exists(fs::symlink_status(missing)));
        EXPECT_FALSE(fs::exists(fs::symlink_status(planted)));
    }
}

TEST(Settings, RefusesAUsersCopyThatIsNoFileOrEndlessNamingIt) {
    const test::TempDir dir;
    const fs::path shipped = dir.Write("shipped.yaml", "web:\n  time: a\n"), users = dir.Path() / "user.yaml";
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", users); }},
        {"a pipe that nobody writes to", [&] { ASSERT_EQ(mkfifo(users.c_str(), S_IRUSR | S_IWUSR), 0); }},
        {"a folder", [&] { fs::create_directory(users); }},
        {"a file longer than settings ever are",
         [&] {
             dir.Write(users.filename(), "web:\n  time: b\n");
             fs::resize_file(users, Settings::kMaxFileBytes + 1);
         }},
    };
    for (const auto& [kind, make] : cases) {
        SCOPED_TRACE(kind);
        fs::remove_all(users);
        make();
        EXPECT_THAT([&] { Settings(shipped, users); }, ThrowsMessage<Error>(HasSubstr(users.string())));
    }
}

}  // namespace
}  // namespace engine
