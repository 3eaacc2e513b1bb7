/*
 * Ticks a list of clocks once a frame and turns pauses of the master clock into messages to the
 * level. The component registers itself when created and unregisters when destroyed, so static
 * access works only in between. The list holds bare references, and each frame drops those whose
 * clock is gone before it ticks the rest.
 */
#include "core/time/time_manager.h"

#include <algorithm>

#include "core/level/level_root.h"
#include "core/objects/unique_instance.h"
#include "engine/engine.h"

using Qel::Core::TimeSource;
using Qel::Core::UniqueInstance;

ENGINE_TYPE(TimeManager);

void TimeManager::Describe(engine::TypeBuilder<TimeManager>& type) {
    // Ahead of everything else, so that every reader sees this frame's step.
    constexpr int kScriptOrder = -1000;
    type.ScriptOrder(kScriptOrder);
}

engine::Ref<TimeManager> TimeManager::Instance() {
    return UniqueInstance<TimeManager>::Get();
}

TimeSource& TimeManager::Master() {
    const engine::Ref<TimeManager> manager = Instance();
    if (!manager) engine::Fail("There is no master clock: no loaded scene holds a TimeManager");
    return manager->MasterSource();
}

void TimeManager::SetMasterSource(engine::Ref<TimeSource> source) {
    // Only a change of state is announced: replacing a running clock with a paused one broadcasts
    // "OnPause", while swapping two running ones stays silent.
    if (source && masterSource && source->IsPaused() != masterSource->IsPaused()) {
        source->IsPaused() ? OnGamePaused() : OnGameResumed();
    }
    masterSource = source;
}

void TimeManager::RemoveSource(const TimeSource& source) {
    const auto found = std::find(sources.begin(), sources.end(), &source);
    // Erases the first match only, so a clock that was added twice needs two calls.
    if (found != sources.end()) sources.erase(found);
}

void TimeManager::OnGamePaused() {
    LevelRoot::Broadcast("OnPause");
}

void TimeManager::OnGameResumed() {
    LevelRoot::Broadcast("OnResume");
}

void TimeManager::OnCreate() {
    UniqueInstance<TimeManager>::Register(*this);
}

void TimeManager::OnFrame() {
    std::erase(sources, engine::Ref<TimeSource>());
    for (const engine::Ref<TimeSource>& source : sources) source->Update();
}

void TimeManager::OnApplicationPause(bool paused) {
    // A repeated report stops here, as it would take a second hold that a single return doesn't
    // release.
    if (std::exchange(appIsPaused, paused) == paused || !masterSource) return;
    paused ? masterSource->Pause() : masterSource->Resume();
}

void TimeManager::OnDestroy() {
    UniqueInstance<TimeManager>::Unregister(*this);
}
