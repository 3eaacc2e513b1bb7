#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/application.h"
#include "engine/engine.h"
#include "support/log_watch.h"
#include "support/temp_dir.h"

namespace test {

/// An application without a window, on a scripted clock, with an empty data folder. It sees the game's own content
/// behind whatever the test writes, and fails the test on any logged error that is not taken from `log`.
///
///     test::Stage stage;
///     stage.Write("assets/wallets.yaml", "coins: {Wallet: {}}");
///     stage.Load(R"(
///       - name: Beacon
///         Spinner: {onTurn: [{target: $wallets/coins, call: Add, with: 1}]}
///     )");
///     stage.Seconds(4);
///     EXPECT_EQ(stage.Asset<Wallet>("wallets/coins").Amount(), 1);
///
/// No start-up hook runs and no scene loads unless the test calls `Start`.
class Stage {
public:
    static constexpr double kFrameSeconds = 1.0 / 50;  ///< One physics step a frame.

    /// `adjust` may change the settings, here and at every restart.
    explicit Stage(std::function<void(engine::ApplicationSettings&)> adjust = {});
    ~Stage();

    /// A content file, written before its first use; it hides the game's file of the same path.
    void Write(const std::string& relative, std::string_view text);
    /// Builds a list of objects as a new scene, and runs its creation and enable callbacks.
    engine::Ref<engine::Scene> Load(std::string_view yaml, std::string name = "Test");
    /// Starts a fresh application as the game starts: hooks, and the scenes and resources of content/sets/`sceneSet`.
    /// With no set, it runs only the hooks, in the application as it stands.
    void Start(const std::string& sceneSet = {});
    /// Quits, and makes a fresh application on the same content, data folder and clock.
    void Restart();
    /// Starts the game again on the same content, data folder and clock: after a quit, which saves, or else as after a
    /// crash, which saves nothing more.
    void Relaunch(bool quit);

    void Frames(int count = 1, double secondsEach = kFrameSeconds);
    void Seconds(double seconds);
    /// Runs frames until `done`; false when that took more than `limitSeconds`.
    bool Until(const std::function<bool()>& done, double limitSeconds = 10);

    /// By name or path, active or not. These three throw when there is none.
    engine::SceneObject& Object(std::string_view path);
    template <class T>
    T& Get(std::string_view path) {
        return *Object(path).GetComponent<T>();
    }
    template <class T>
    T& Asset(std::string_view address) {
        return *engine::Assets().Load<T>(address);
    }
    /// A new object with one component.
    template <class T>
    T& Add(std::string name = "Object") {
        return *engine::CreateObject(std::move(name))->AddComponent<T>();
    }

    LogWatch log;
    TempDir content, data;
    engine::ScriptedClock clock;
    std::unique_ptr<engine::Application> app;

private:
    void Launch(const std::string& sceneSet);

    std::function<void(engine::ApplicationSettings&)> adjust;
};

}  // namespace test
