#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "framework/variables/variables.h"

class SpecialVehicleStats;

/// Holds at most one of the master clock's counted pauses, for a pause screen.
class RunPause : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RunPause>& type);

    void Pause();
    void Resume();

private:
    bool holdsPause = false;
};

/// Raises `onReady` once, as soon as the first place stands and a run can be set up. Nothing else announces that.
class FirstPlaceListener : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<FirstPlaceListener>& type);

    void OnFrame() override;

    engine::Event<> onReady;
};

/// Makes a new player's runs begin with the tutorial, until one of them has seen it through. The classic options'
/// switch asks for it once more.
class FirstRunTutorial : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<FirstRunTutorial>& type);

    void OnFrame() override;
    /// Before the run starts.
    void Offer();
    /// The run is over or abandoned: an unfinished tutorial lets go of the clock and will start again.
    void Withdraw();

private:
    bool offered = false;
};

/// Keeps the run's distance if it is the place's best. The car does so only when it comes to a stop, not on a quit.
class RunRecord : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RunRecord>& type);

    void Record() const;

    IntReference meters;
};

/// Missions ask the classic profile which special vehicles the player has. This tells it of those that were bought
/// in the garage.
class SpecialVehicleLocks : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SpecialVehicleLocks>& type);

    void Mirror();

    std::vector<engine::Ref<SpecialVehicleStats>> vehicles;
};
