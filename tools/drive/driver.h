#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/base/log.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

namespace drive {

class Recording;

/// How long the commands that could go on for ever keep at it.
struct Effort {
    double minutes = 30;  ///< Of game time.
    int taps = 2000;
};

/// The real game on a scripted clock, cut off from the network and the desktop, and the errors that it has logged.
class Driver {
public:
    static constexpr double kUsualPatienceSeconds = 30;

    /// With no data folder in `settings`, the game gets an empty one that is removed afterwards.
    Driver(engine::ApplicationSettings settings, bool verbose);

    /// The application, made at first use: its assets work, but no hook has run and no scene is loaded.
    engine::Application& Boot();
    /// The application, started at first use.
    engine::Application& Launch();
    bool IsBooted() const { return app != nullptr; }
    /// Quits as a player would. A later `Launch` starts afresh on the same data folder and clock.
    void Quit();

    void Frames(int count = 1);
    void Pass(double seconds);
    /// Runs frames until `done`; false when that took more than `limitSeconds` on the scripted clock.
    bool Until(const std::function<bool()>& done, double limitSeconds = kUsualPatienceSeconds);

    /// Forgives the logged errors that contain `text`; false when there was none.
    bool TakeErrors(std::string_view text);
    int ErrorCount() const;

    engine::ApplicationSettings settings;  ///< For the next launch.
    Effort effort;
    double frameSeconds = 1.0 / 60;
    engine::ScriptedClock clock;
    const std::shared_ptr<test::ScriptedDevice> device = std::make_shared<test::ScriptedDevice>();
    const std::shared_ptr<test::ScriptedWeb> web = std::make_shared<test::ScriptedWeb>();

    /// Each runs before every frame, in the order of the names: how an autopilot steers while the script waits.
    std::map<std::string, std::function<void()>> beforeFrame;
    /// What `--record` writes the sound to; null when nothing is heard.
    std::shared_ptr<Recording> recording;
    /// Each runs, in the order of the names, whenever a script is about to touch something that has come to rest, or
    /// to take a picture: the moments when the screen is as a player sees it.
    std::map<std::string, std::function<void()>> atRest;
    void AtRest() {
        for (const auto& [name, hook] : atRest) hook();
    }
    /// The scripts being played, the innermost last.
    std::vector<std::filesystem::path> scripts;

private:
    void Note(engine::Severity severity, std::string_view line);

    const bool verbose;
    mutable std::mutex errorsMutex;
    std::map<std::string, int> errors;  ///< How often each was logged.
    engine::LogSink log;
    test::TempDir scratchData;
    std::unique_ptr<engine::Application> app;
    bool started = false;
};

}  // namespace drive
