/*
 * Runs the game in steps on a clock that the driver moves itself. Boot builds the application,
 * Launch also starts it, and the stepping calls go through Launch, so the first of them starts the
 * game. Meanwhile logged lines arrive at Note, which tallies errors under a mutex for TakeErrors
 * and ErrorCount.
 */
#include "drive/driver.h"

#include <cmath>

#include "engine/base/text.h"

namespace drive {

Driver::Driver(engine::ApplicationSettings launchSettings, bool verbose)
    : settings(std::move(launchSettings)),
      verbose(verbose),
      log([this](engine::Severity severity, std::string_view line) { Note(severity, line); }) {
    if (settings.dataDir.empty()) settings.dataDir = scratchData.Path();
}

engine::Application& Driver::Boot() {
    if (!app) {
        app = std::make_unique<engine::Application>(settings, clock);
        engine::Provide<engine::Device>(device);
        engine::Provide<engine::WebClient>(web);
    }
    return *app;
}

engine::Application& Driver::Launch() {
    if (!std::exchange(started, true)) Boot().Start();
    return *app;
}

// Forgets the application, so a later Boot builds a new one with the same settings, clock, device
// and web client.
void Driver::Quit() {
    if (started) app->Quit();
    app.reset();
    started = false;
}

void Driver::Frames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        if (Launch().QuitRequested()) engine::Fail("The game has asked to quit");
        // A paused game still gets its frame and clock step, but no actions.
        if (!app->IsPaused()) {
            for (const auto& [name, action] : beforeFrame) action();
        }
        clock.Advance(frameSeconds);
        app->Frame();
    }
}

// While paused, only the clock moves. Otherwise time is rounded to whole frames, so less than half
// a frame runs none.
void Driver::Pass(double seconds) {
    if (Launch().IsPaused()) return clock.Advance(seconds);
    Frames(static_cast<int>(std::lround(seconds / frameSeconds)));
}

bool Driver::Until(const std::function<bool()>& done, double limitSeconds) {
    Launch();
    // The condition is tested before the limit, so success on the last frame still counts.
    for (double waited = 0; !done(); waited += frameSeconds) {
        if (waited >= limitSeconds) return false;
        Frames();
    }
    return true;
}

bool Driver::TakeErrors(std::string_view text) {
    const std::lock_guard lock(errorsMutex);
    return std::erase_if(errors, [&](const auto& error) { return engine::Contains(error.first, text); }) > 0;
}

int Driver::ErrorCount() const {
    const std::lock_guard lock(errorsMutex);
    int total = 0;
    for (const auto& [line, count] : errors) total += count;
    return total;
}

void Driver::Note(engine::Severity severity, std::string_view line) {
    const std::lock_guard lock(errorsMutex);
    // The first error line counts 1 and prints; its second makes 2, a repeat printed only when
    // verbose.
    const bool isRepeat = severity == engine::Severity::Error && ++errors[std::string(line)] > 1;
    if (verbose || (severity != engine::Severity::Info && !isRepeat)) engine::PrintLogLine(severity, line);
}

}  // namespace drive
