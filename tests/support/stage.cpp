/*
 * Hosts an application for a test and moves its time by hand, frame by frame. The clock, the
 * written content and the data folder belong to the stage, not to the application, so they carry
 * over when `Launch` replaces it. What the game saved is thus there again after a restart, while
 * its objects are new and old references to them are dead.
 */
#include "support/stage.h"

#include <cmath>

#include "support/test_paths.h"

namespace test {

Stage::Stage(std::function<void(engine::ApplicationSettings&)> adjust) : adjust(std::move(adjust)) {
    Launch("");
}

Stage::~Stage() = default;

void Stage::Launch(const std::string& sceneSet) {
    engine::ApplicationSettings settings{.contentDirs = {content.Path(), SourceDir() / "content", BakedDir()},
                                         .dataDir = data.Path(),
                                         .sceneSet = sceneSet};
    // Comes last, so that a test can override any setting, on each launch anew.
    if (adjust) adjust(settings);
    // The old application must be gone before the next is built; assigning alone would have both
    // alive for a while.
    app.reset();
    app = std::make_unique<engine::Application>(settings, clock);
}

void Stage::Write(const std::string& relative, std::string_view text) {
    content.Write(relative, text);
}

engine::Ref<engine::Scene> Stage::Load(std::string_view yaml, std::string name) {
    return engine::Scenes().LoadNow(engine::Node::Parse(yaml, name + ".yaml"), name);
}

void Stage::Start(const std::string& sceneSet) {
    // A scene set is fixed at launch, so naming one replaces the application that the constructor
    // made.
    if (!sceneSet.empty()) Launch(sceneSet);
    app->Start();
}

void Stage::Restart() {
    app->Quit();
    // Copies the name, as `Launch` destroys the application that holds it. The new one isn't
    // started yet, which leaves the test room to prepare.
    Launch(std::string(app->Settings().sceneSet));
}

void Stage::Relaunch(bool quit) {
    if (quit) {
        Restart();
        Start();
    } else {
        // Replaces the application without `Quit`, so what the game does on quitting is skipped.
        Start(std::string(app->Settings().sceneSet));
    }
}

void Stage::Frames(int count, double secondsEach) {
    for (int i = 0; i < count; ++i) {
        // Time moves first, so the frame sees it as already passed.
        clock.Advance(secondsEach);
        app->Frame();
    }
}

void Stage::Seconds(double seconds) {
    Frames(static_cast<int>(std::lround(seconds / kFrameSeconds)));
}

bool Stage::Until(const std::function<bool()>& done, double limitSeconds) {
    // The condition is checked before any frame runs, and once more after the last one before
    // giving up.
    for (double waited = 0; !done(); waited += kFrameSeconds) {
        if (waited >= limitSeconds) return false;
        Frames();
    }
    return true;
}

engine::SceneObject& Stage::Object(std::string_view path) {
    // Tries the engine's own search first. The walk below goes through the loaded scenes by hand:
    // for "Car/Body/Wheel" it finds "Car" as a root or deeper, then "Body/Wheel" under it.
    if (const auto active = engine::FindObject(path)) return *active;
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& scene : engine::Scenes().Loaded()) {
        for (const auto& root : scene->Roots()) {
            auto found = root->Name() == first ? root : root->FindDescendant(first);
            if (found && slash != std::string_view::npos) found = found->FindChild(path.substr(slash + 1));
            if (found) return *found;
        }
    }
    engine::Fail("the stage has no object '{}'", path);
}

}  // namespace test
