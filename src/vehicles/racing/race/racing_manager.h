#pragma once

#include <vector>

#include "core/level/crossings.h"
#include "core/level/level_root.h"
#include "engine/scene/layers.h"

class Track;
class VehicleRaceData;
class VehicleTrackData;

/// The race of a scene: its course, its finish lines and who takes part. There is one.
class RacingManager : public engine::Component, public Qel::Level::ICourseBuilder {
public:
    static void Describe(engine::TypeBuilder<RacingManager>& type);
    static engine::Ref<RacingManager> Instance();
    /// Short for `*Instance()->track`. Throws when there is none.
    static Track& Course();

    void OnCreate() override;
    void OnDestroy() override;
    void BuildCourse() override;

    void SendMessageToVehicles(engine::Name methodName, const engine::Value& value = {},
                               engine::Receiver options = engine::Receiver::Optional) const;
    /// Counts a crossing of a finish line, either way, and sends "OnNextLap" when it begins a new lap.
    void CheckFinishLine(VehicleRaceData& vehicle, const ChecklinesManager::Message& msg, int& finishlineCounter) const;

    int laps = 0;
    std::vector<engine::Ref<Checkline>> finishChecklines;
    std::vector<engine::Ref<VehicleRaceData>> vehicles;
    engine::Ref<Track> track;
};

/// A vehicle's laps, times and place. Its clock starts as it first crosses the finish line, so the grid lies behind
/// that. It sends its object "OnRaceLapChanged" and "OnRacePosChanged", with itself.
class VehicleRaceData : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<VehicleRaceData>& type);

    void OnFirstFrame() override { ResetRace(); }
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnCheckline(const ChecklinesManager::Message& msg);
    void OnNextLap(int numLaps);

    void ResetRace();
    /// Ends its race with the time of `reference`, stretched by the share of the way that it still had to go.
    void ForceRaceEnd(const VehicleRaceData& reference);

    int Lap() const { return lap; }
    float LastLapTime() const { return lastLapTime; }
    float CurrentLapTime() const { return currLapTime; }
    float RaceTime() const { return totalTime + currLapTime; }
    /// That of the finished laps.
    void SetRaceTime(float seconds) { totalTime = seconds; }
    /// The distance since the start, over all laps.
    float RaceTrackPosition() const;

    int position = 1;   ///< 1 is the lead. Two that are level both rank behind.
    int boxLap = 0;     ///< For a pit stop: drawn from those about half way.
    int flCounter = 0;  ///< Crossings of the finish line forward, less those backward.
    bool raceStarted = false, raceEnded = false;

private:
    bool IsBehind(const VehicleRaceData& other) const;

    int lap = 0;
    float beforeRaceStartTime = 0, lastLapTime = 0, currLapTime = 0, totalTime = 0;
};

/// Puts a `VehiclePhysics` back on the road when it has fallen back too far, or at the R key. It sends its object
/// "StartRespawn", and then waits: whoever fades the screen out on hearing that calls `OnFadeCompleted`.
class VehicleRespawner : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<VehicleRespawner>& type);

    void OnCreate() override;
    void OnEnable() override { OnEnabled(); }
    void OnAfterFrame() override;

    /// Measures the fall-back from here. Enabling the respawner does the same.
    void OnEnabled();
    void StartRespawn() { inRespawn = true; }
    /// Relaunches the vehicle from the furthest point that it had reached. With no ground there, it stays put.
    void OnFadeCompleted();
    void EndRespawn();

    float maxDeltaTrackPos = 15;

private:
    void Relaunch() const;

    engine::Ref<VehicleTrackData> trackData;
    float prevTrackPos = 0, maxTrackPos = 0;
    bool inRespawn = false;
};

/// Pulls a fast body back out of a thin collider that it has passed within one step.
class DontGoThroughThings : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<DontGoThroughThings>& type);

    void OnCreate() override;
    void OnPhysicsStep() override;
    /// Tells it of a teleport.
    void OnBallRespawn(engine::Vec3 position) { previousPosition = position; }

    engine::LayerMask layerMask;
    float skinWidth = 0.1f;  ///< The share of its smallest extent by which it stays sunk in.

private:
    float minimumExtent = 0;
    engine::Vec3 previousPosition;
};
