#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/platform/screen.h"
#include "engine/scene/system.h"

namespace engine {

enum class SoundMode {
    None,  ///< Sources keep their state, and nothing is mixed.
    Device,
    Loopback,  ///< Mixed on request, for tests.
};

struct ApplicationSettings {
    std::vector<std::filesystem::path> contentDirs;  ///< Searched in order: the sources, then what was baked from them.
    std::filesystem::path dataDir;                   ///< Where the player's progress is kept.
    std::string sceneSet = "default";                ///< A file of content/sets; empty for none.
    std::uint64_t seed = 1;
    ScreenState screen;
    SoundMode sound = SoundMode::None;
};

/// Owns everything: scenes, assets, systems and shared state. One runs at a time, and the engine's free functions
/// (`Time()`, `Scenes()`, `Shared<T>()` and the rest) reach into that one.
class Application {
public:
    /// Objects, assets and tasks work from here on. The clock must outlive the application.
    Application(ApplicationSettings settings, Clock& clock);
    /// Disables and destroys whatever is left. It delivers no pause and no quit: without `Quit`, this is a power cut.
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Runs the start-up hooks and loads the set's first scenes. Throws when content is missing or faulty.
    void Start();
    /// One frame, as long as the clock has moved since the last. Does nothing while paused.
    void Frame();

    bool IsPaused() const { return paused; }
    /// Call it between frames.
    void SetPaused(bool value);

    /// Asks whoever runs the loop to `Quit` after this frame.
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }
    /// Delivers a pause, unless paused, and then the quit. No frame follows.
    void Quit();
    /// True from the quit callbacks on, and while the application is being taken down.
    bool IsQuitting() const { return quitting; }

    const ApplicationSettings& Settings() const { return settings; }

private:
    friend void* detail::FindShared(std::size_t);
    friend void* detail::StoreShared(std::size_t, std::shared_ptr<void>);
    friend Clock& DeviceClock();

    void Boot();
    void TakeDown();
    void RunPhysicsSteps();
    void RunSystems(void (System::*turn)());

    ApplicationSettings settings;
    Clock& clock;
    std::vector<std::shared_ptr<void>> shared;  ///< By slot.
    std::vector<std::size_t> sharedOrder;       ///< Slots, the oldest first.
    std::vector<System*> systems;
    std::vector<std::string> firstScenes;
    bool paused = false, quitRequested = false, quitting = false;
};

/// The running application. Throws when there is none.
Application& App();

}  // namespace engine
