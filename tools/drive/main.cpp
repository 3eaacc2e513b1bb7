/*
 * Turns a command line into one run of the game: the options are parsed into a plain struct, that
 * struct is made into application settings, and a driver built from them runs the one command
 * given. Failures travel as exceptions up to the entry point, which turns them into a message on
 * stderr and an exit code.
 */
#include <CLI/CLI.hpp>

#include <cstdlib>

#include "app/build_info.h"
#include "drive/driver.h"
#include "drive/recording.h"
#include "drive/registry.h"
#include "engine/platform/window.h"

namespace {

// The parser writes straight into these fields, so an initial value here is the default of its
// option. Size, extra content and record file stay as text until they are put to use.
struct Options {
    engine::ApplicationSettings settings;
    std::string size = "1280x720";
    std::string extraContent;
    std::string recordFile;
    drive::Effort effort;
    bool verbose = false;
    std::vector<std::string> command;
};

void DeclareOptions(CLI::App& commandLine, Options& options) {
    engine::ApplicationSettings& settings = options.settings;
    // Options copy these defaults as they are added, so this has to come first for the help to
    // show each one's initial value.
    commandLine.option_defaults()->always_capture_default();
    commandLine.add_option("--seed", settings.seed, "Of the game's random numbers")->type_name("N");
    commandLine.add_option("--data-dir", settings.dataDir, "Keep progress here, and not in a scratch folder")
        ->type_name("DIR");
    commandLine.add_option("--size", options.size, "Of the screen, in pixels")->type_name("WxH");
    commandLine.add_option("--scenes", settings.sceneSet, "The scene set to start with")->type_name("NAME");
    commandLine.add_option("--content", options.extraContent, "Searched before the game's own content")
        ->check(CLI::ExistingDirectory);
    commandLine.add_option("--record", options.recordFile, "Write what the game plays to a WAV file")
        ->type_name("FILE");
    commandLine.add_option("--minutes", options.effort.minutes, "Of game time, for soak and bench")->type_name("N");
    commandLine.add_option("--taps", options.effort.taps, "How many inputs the monkey gives")->type_name("N");
    commandLine.add_flag("--verbose", options.verbose, "Print the whole debug log");
    // Without dashes the name is positional, and the vector gathers the command's name and then
    // its arguments.
    commandLine.add_option("command", options.command, "One of those below, with its arguments")->required();
    commandLine.footer("Commands:\n" + drive::Commands().Help() + "\nScript verbs (see docs/drive.md):\n" +
                       drive::Verbs().Help());
}

engine::ApplicationSettings SettingsFor(const Options& options) {
    engine::ApplicationSettings settings = options.settings;
    settings.contentDirs = {build_info::kContentDir, build_info::kBakedDir};
    // Put in front, since the folders are searched in order: a file here wins over one of the same
    // name in the game's own content.
    if (!options.extraContent.empty()) settings.contentDirs.emplace(settings.contentDirs.begin(), options.extraContent);
    const glm::ivec2 size = engine::ParseScreenSize(options.size);
    settings.screen.width = size.x;
    settings.screen.height = size.y;
    if (!options.recordFile.empty()) settings.sound = engine::SoundMode::Loopback;
    return settings;
}

void Drive(const Options& options) {
    drive::Driver driver(SettingsFor(options), options.verbose);
    driver.effort = options.effort;
    if (!options.recordFile.empty()) {
        driver.recording = std::make_shared<drive::Recording>(options.recordFile);
        // The hook may hold the driver by reference because the driver itself owns the hook.
        driver.beforeFrame["record"] = [&driver] { driver.recording->Hear(driver.frameSeconds); };
    }
    drive::Commands().Run(driver, options.command);
    // Quitting comes before the count, so that errors logged on the way out fail the run too.
    driver.Quit();
    if (const int errors = driver.ErrorCount()) engine::Fail("{} error(s) were logged", errors);
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // Keeps what scripts print in order with the log.
    CLI::App commandLine("Runs the real game without a window, on a scripted clock.", "quorvel-drive");
    Options options;
    DeclareOptions(commandLine, options);
    try {
        commandLine.parse(argc, argv);
        Drive(options);
        return EXIT_SUCCESS;
    } catch (const CLI::Success& help) {
        // A request for help arrives as an exception that also derives from std::exception, so it
        // must be caught first; it exits with 0. A mistyped option falls to the handler below.
        return commandLine.exit(help);
    } catch (const std::exception& error) {
        fmt::print(stderr, "quorvel-drive: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
