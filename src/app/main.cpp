/*
 * Starts the game from the command line and runs it until the player quits. `main` parses the
 * options and hands them to `Play`, which builds the log, the window and the application in that
 * order and then enters the frame loop. The size of the window passes through the shared screen
 * state, measured once for the settings and again before each frame. Exceptions from parsing or
 * playing end in `main`, which turns them into an exit code.
 */
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <random>

#include "app/build_info.h"
#include "engine/application.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/platform/files.h"
#include "engine/platform/settings.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"

namespace {

struct Options {
    std::string dataDir;
    std::string size = "1280x720";
    std::string sceneSet = "default";
    bool fullscreen = false;
    bool verbose = false;
};

/// An empty value would start a game with nothing to show.
CLI::Validator NotEmpty(std::string what) {
    // A validator answers with an error text, and an empty one means that the value is accepted.
    // `what` is captured by copy because the check runs after this function has returned.
    return CLI::Validator(
        [what](const std::string& value) { return value.empty() ? fmt::format("{} can't be empty", what) : ""; }, "");
}

void DeclareOptions(CLI::App& commandLine, Options& options) {
    commandLine.set_version_flag("--version", fmt::format("Quorvel {}", build_info::kVersion));
    commandLine.add_option("--data-dir", options.dataDir, "Where progress is kept [~/.local/share/quorvel]")
        ->type_name("DIR");
    commandLine.add_option("--size", options.size, "The size of the window")->type_name("WxH")->capture_default_str();
    commandLine.add_flag("--fullscreen", options.fullscreen, "Fill the screen; F11 switches while playing");
    commandLine.add_option("--scenes", options.sceneSet, "The scene set to start with, from content/sets")
        ->type_name("NAME")
        ->capture_default_str()
        ->check(NotEmpty("a scene set's name"));
    commandLine.add_flag("--verbose", options.verbose, "Print the whole debug log");
}

void MeasureScreen(const engine::Window& window, engine::ScreenState& screen) {
    const glm::ivec2 pixels = window.PixelSize();
    screen.width = pixels.x;
    screen.height = pixels.y;
}

/// An installed game has its content beside it; one that runs where it was built reads the source tree.
std::vector<std::filesystem::path> ContentFolders() {
    std::error_code unknown;
    // Two steps up from the program itself: /usr/bin/quorvel leads to /usr/share/quorvel.
    const auto installed =
        std::filesystem::read_symlink("/proc/self/exe", unknown).parent_path().parent_path() / "share/quorvel";
    // With an error code given, a link that can't be read throws nothing and leads to the build's
    // own folders.
    if (!unknown && std::filesystem::is_directory(installed, unknown)) return {installed};
    return {build_info::kContentDir, build_info::kBakedDir};
}

engine::ApplicationSettings SettingsFor(const Options& options, const engine::Window& window) {
    engine::ApplicationSettings settings{
        .contentDirs = ContentFolders(),
        .dataDir = options.dataDir.empty() ? engine::UserDataFolder("quorvel") : std::filesystem::path(options.dataDir),
        .sceneSet = options.sceneSet,
        .seed = std::random_device()(),
        .screen = {.dotsPerInch = window.DotsPerInch()},
        .sound = engine::SoundMode::Device,
    };
    MeasureScreen(window, settings.screen);
    return settings;
}

void RunUntilQuit(engine::Application& app, engine::Window& window) {
    engine::ScreenState& screen = engine::Screen();
    while (!app.QuitRequested()) {
        window.PumpEvents(engine::Input());
        // Leaves before another frame is run; `app.Quit` below still follows, as it does when the
        // game itself asks to quit.
        if (window.QuitRequested()) break;
        app.SetPaused(window.IsMinimised());
        // Skips the frame but not the events, since only pumping them can show that the window is
        // back.
        if (app.IsPaused()) continue;

        MeasureScreen(window, screen);
        app.Frame();
        // Read after the frame, so that what the game has just set for waking and frame rate
        // applies at once.
        window.KeepScreenAwake(screen.keepAwake);
        window.Present(screen.targetFrameRate);
    }
    app.Quit();
}

void Play(const Options& options) {
    // Declared first and so destroyed last: the log still prints what the window and the
    // application report while closing. Without `verbose`, only lines of severity `Info` are held
    // back.
    const engine::LogSink log([&](engine::Severity severity, std::string_view line) {
        if (options.verbose || severity != engine::Severity::Info) engine::PrintLogLine(severity, line);
    });
    // The window outlives the application, whose textures and meshes live in its context.
    engine::Window window({"Quorvel", engine::ParseScreenSize(options.size), options.fullscreen});
    engine::SystemClock clock;
    engine::Application app(SettingsFor(options, window), clock);
    engine::Shared<engine::Settings>();  // A faulty file stops the launch, and not some later frame.
    engine::Shared<engine::Renderer>().SetDrawsToWindow(true);
    app.Start();
    RunUntilQuit(app, window);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App commandLine("Quorvel: five lanes, one clock. Steer by tapping the sides or with the arrow keys.",
                         "quorvel");
    Options options;
    DeclareOptions(commandLine, options);
    try {
        commandLine.parse(argc, argv);
        Play(options);
        return EXIT_SUCCESS;
    } catch (const CLI::Success& helpOrVersion) {
        // Asking for help or the version also leaves `parse` by an exception. It has to be caught
        // before the general case, which would report it as a failure; `exit` prints the text and
        // returns 0. A mistyped option does go to the general case.
        return commandLine.exit(helpOrVersion);
    } catch (const std::exception& error) {
        fmt::print(stderr, "quorvel: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
