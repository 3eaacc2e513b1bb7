/*
 * Runs the engine's single application from boot to teardown. Registration fills two process-wide
 * lists, of systems and of start-up hooks, which an application reads when it boots and starts.
 * Shared instances live in numbered slots, reached through the running pointer; it is therefore
 * set before Boot and cleared only at the end of TakeDown. Frame then drives input, scenes,
 * systems, world phases and tasks in a fixed order.
 */
#include "engine/application.h"

#include <algorithm>
#include <atomic>
#include <tuple>

#include "engine/assets/asset_library.h"
#include "engine/input/input.h"
#include "engine/platform/random.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/task_runner.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

constinit Application* running = nullptr;

// Both lists are keyed by name within an order, so that the linker has no say in what runs first.
std::map<std::pair<int, std::string_view>, System& (*)()>& SystemMakers() {
    static std::map<std::pair<int, std::string_view>, System& (*)()> makers;
    return makers;
}

std::multimap<std::pair<StartUpPhase, std::string_view>, void (*)()>& Hooks() {
    static std::multimap<std::pair<StartUpPhase, std::string_view>, void (*)()> hooks;
    return hooks;
}

void RunHooks(StartUpPhase phase) {
    for (const auto& [key, hook] : Hooks()) {
        if (key.first == phase) Guard(nullptr, hook);
    }
}

}  // namespace

bool detail::RegisterSystem(const char* name, int order, System& (*get)()) {
    // A second system with the same order and name is dropped and gives false; the same name under
    // another order is a separate entry.
    return SystemMakers().emplace(std::pair(order, name), get).second;
}

bool detail::RegisterStartUpHook(const char* name, StartUpPhase phase, void (*hook)()) {
    Hooks().emplace(std::pair(phase, name), hook);
    return true;
}

std::size_t detail::NewSharedSlot() {
    static std::atomic<std::size_t> slots;
    return slots++;
}

void* detail::FindShared(std::size_t slot) {
    // Slots are numbered for the whole process, not for one application, so a slot can lie beyond
    // the end of this vector.
    return running && slot < running->shared.size() ? running->shared[slot].get() : nullptr;
}

void* detail::StoreShared(std::size_t slot, std::shared_ptr<void> instance) {
    Application& app = App();
    if (slot >= app.shared.size()) app.shared.resize(slot + 1);
    if (!app.shared[slot]) app.sharedOrder.push_back(slot);
    // The old instance lives until the function returns, so its destructor already finds the new
    // one in the slot. A replaced slot keeps its place in sharedOrder.
    const std::shared_ptr<void> replaced = std::exchange(app.shared[slot], std::move(instance));
    return app.shared[slot].get();
}

void detail::FailNotProvided(const std::type_info& type) {
    Fail("the application was given no {}", ReadableName(type));
}

Application::Application(ApplicationSettings settings, Clock& clock) : settings(std::move(settings)), clock(clock) {
    if (running) Fail("another application is running");
    running = this;
    try {
        Boot();
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the teardown has
        // to be called here.
        TakeDown();
        throw;
    }
}

Application::~Application() {
    TakeDown();
}

void Application::Boot() {
    Time().startUptime = clock.Uptime();
    Screen() = settings.screen;
    Random().Seed(settings.seed);
    Shared<World>();

    if (!settings.sceneSet.empty()) {
        const Node& set = Assets().Document("sets/" + settings.sceneSet + ".yaml");
        for (const Node& scene : set.At("start").Items()) firstScenes.push_back(scene.Text());
        if (const Node* resources = set.Find("resources")) {
            for (const Node& entry : resources->Entries()) Assets().SetResource(entry.Key(), entry.Text());
        }
    }
    // The key order decides every later turn: (1, "b") comes before (2, "a"). The set's resources
    // are listed by now, so a system can look them up while it is made.
    for (const auto& [key, make] : SystemMakers()) systems.push_back(&make());
}

void Application::TakeDown() {
    quitting = true;
    Shared<World>().CloseAll();
    // The library goes before the other shared state. If its slot is 0, an order of 2, 0, 5
    // becomes 2, 0, 5, 0 and is emptied from the back; the second visit to slot 0 finds it null.
    sharedOrder.push_back(detail::SharedSlot<AssetLibrary>());
    while (!sharedOrder.empty()) {
        const std::size_t slot = sharedOrder.back();
        sharedOrder.pop_back();
        // The slot is null before the destructor runs. The loop tests the list anew each time, so
        // an instance that a destructor stores is destroyed as well.
        if (slot < shared.size()) const std::shared_ptr<void> last = std::move(shared[slot]);
    }
    running = nullptr;
}

void Application::Start() {
    RunHooks(StartUpPhase::BeforeFirstScene);
    for (const std::string& scene : firstScenes) Scenes().LoadNow(scene);
    RunHooks(StartUpPhase::AfterFirstScene);
}

void Application::Frame() {
    if (paused) return;
    World& world = Shared<World>();
    TaskRunner& tasks = Shared<TaskRunner>();

    Time().BeginFrame();
    Input().BeginFrame(Time().UnscaledDelta());
    Scenes().FinishPending();
    RunSystems(&System::BeginFrame);
    world.RunFirstFrames();
    RunPhysicsSteps();
    RunSystems(&System::AfterPhysics);
    world.Run(Phase::Frame);
    tasks.RunFrame();
    RunSystems(&System::Animate);
    world.Run(Phase::AfterFrame);
    RunSystems(&System::Layout);
    RunSystems(&System::Draw);
    tasks.RunEndOfFrame();
    world.DestroyDoomed();
    RunSystems(&System::EndFrame);
}

void Application::RunPhysicsSteps() {
    while (Time().BeginPhysicsStep()) {
        Shared<World>().Run(Phase::PhysicsStep);
        RunSystems(&System::PhysicsStep);
        Shared<TaskRunner>().RunAfterPhysicsStep();
        Time().EndPhysicsStep();
    }
}

void Application::RunSystems(void (System::*turn)()) {
    for (System* system : systems) Guard(nullptr, [&] { (system->*turn)(); });
}

void Application::SetPaused(bool value) {
    if (value == paused || quitting) return;
    paused = value;
    Time().skipGap = true;
    Shared<World>().TellAll([&](Component& component) { component.OnApplicationPause(value); });
    for (System* system : systems) Guard(nullptr, [&] { system->OnApplicationPause(value); });
}

void Application::Quit() {
    if (quitting) return;
    // This must come before quitting is set, as SetPaused does nothing afterwards. For the same
    // reason the pause can't be lifted again, and Frame stays idle.
    SetPaused(true);
    quitting = true;
    Shared<World>().TellAll(&Component::OnApplicationQuit);
    RunSystems(&System::OnApplicationQuit);
}

Application& App() {
    if (!running) Fail("no application is running");
    return *running;
}

Clock& DeviceClock() {
    return App().clock;
}

ScreenState& Screen() {
    return Shared<ScreenState>();
}

}  // namespace engine
