#pragma once

#include <vector>

#include "core/time/time_source.h"
#include "engine/scene/component.h"

/// Owns the master clock, from which all game time is read, and ticks every clock at the start of each frame's
/// updates. The first scene holds one; nothing creates it.
class TimeManager : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TimeManager>& type);

    /// Empty until the component is created.
    static engine::Ref<TimeManager> Instance();
    /// Short for `Instance()->MasterSource()`. Throws when there is no time manager.
    static Qel::Core::TimeSource& Master();

    Qel::Core::TimeSource& MasterSource() const { return *masterSource; }
    bool IsMasterSource(const Qel::Core::TimeSource& source) const { return masterSource == &source; }
    /// Tells the level if the game's being paused changes with the clock. The new one ticks only if it was added.
    void SetMasterSource(engine::Ref<Qel::Core::TimeSource> source);

    /// The caller keeps owning the clock. One that is added twice is ticked twice.
    void AddSource(Qel::Core::TimeSource& source) { sources.emplace_back(source); }
    void RemoveSource(const Qel::Core::TimeSource& source);

    /// Broadcast "OnPause" and "OnResume" under the level root, if there is one.
    void OnGamePaused();
    void OnGameResumed();

    void OnCreate() override;
    void OnFrame() override;
    /// Holds the master clock while the window is away. Coming back releases only that hold, never a popup's.
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    Qel::Core::TimeSource ownSource;
    engine::Ref<Qel::Core::TimeSource> masterSource = ownSource;
    std::vector<engine::Ref<Qel::Core::TimeSource>> sources{masterSource};
    bool appIsPaused = false;
};
