/*
 * Tests how a file reaches the disk and where a user's data and settings are taken from, with the
 * disk and the environment in awkward states. The tests build each state in temporary folders or
 * through environment variables that are put back afterwards, then compare the files, paths or
 * error messages that result.
 */
#include "engine/platform/files.h"

#include <gmock/gmock.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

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
        // Written ahead of the plant, because a hard link needs its target to exist.
        elsewhere.Write("victim", "untouched");
        make();
        WriteFile(archive, "the archive");
        EXPECT_EQ(dir.Read(archive.filename()), "the archive");
        EXPECT_EQ(elsewhere.Read("victim"), "untouched");
        // Writing through the dangling link would have created this file.
        EXPECT_FALSE(fs::exists(fs::symlink_status(missing)));
        // `symlink_status` looks at the name itself, so even a dangling link would count as
        // existing. The name must be free again for the next plant.
        EXPECT_FALSE(fs::exists(fs::symlink_status(planted)));
    }
}

/// Sets a variable of the environment for as long as it lives; none unsets it.
class Environment {
public:
    Environment(const char* name, std::optional<std::string> value) : name(name) {
        // Copied before `Set`, since the text that `getenv` points to may change with the
        // variable.
        if (const char* was = std::getenv(name)) before = was;
        Set(value);
    }
    ~Environment() { Set(before); }

private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    const char* name;
    std::optional<std::string> before;
};

// An empty or relative XDG_DATA_HOME counts as unset, and an empty or relative HOME gives way to
// the folder in the user's passwd entry.
TEST(UserDataFolder, TakesOnlyAnAbsoluteDataHomeAndElseTheHomeFolder) {
    const struct {
        std::optional<std::string> dataHome, home;
        std::string folder;  ///< "~" for the home folder that the system names for the user.
    } cases[] = {
        {"/srv/saves", "/home/player", "/srv/saves/quorvel"},
        {std::nullopt, "/home/player", "/home/player/.local/share/quorvel"},
        {"", "/home/player", "/home/player/.local/share/quorvel"},
        {"saves", "/home/player", "/home/player/.local/share/quorvel"},
        {"", "", "~/.local/share/quorvel"},
        {std::nullopt, "player", "~/.local/share/quorvel"},
    };
    const passwd* user = getpwuid(getuid());
    for (const auto& test : cases) {
        SCOPED_TRACE(fmt::format("XDG_DATA_HOME {}, HOME {}", test.dataHome.value_or("unset"), *test.home));
        const Environment dataHome("XDG_DATA_HOME", test.dataHome), home("HOME", test.home);
        // Without a usable passwd entry there is no folder left to fall back on, so the error has
        // to name the option that sets one.
        if (test.folder.starts_with('~') && (user == nullptr || !fs::path(user->pw_dir).is_absolute())) {
            EXPECT_THAT([] { UserDataFolder("quorvel"); }, ThrowsMessage<Error>(HasSubstr("--data-dir")));
            continue;
        }
        // `substr(2)` drops the slash along with the "~", since joining an absolute path would
        // replace the home folder instead of extending it.
        const fs::path expected =
            test.folder.starts_with('~') ? fs::path(user->pw_dir) / test.folder.substr(2) : fs::path(test.folder);
        EXPECT_EQ(UserDataFolder("quorvel"), expected);
    }
}

// A plain read of the device would never end, and a plain open of the pipe would block until a
// writer came, so this test finishes only if both are refused without that.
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
