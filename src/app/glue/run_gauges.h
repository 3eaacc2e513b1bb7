#pragma once

#include <string>

#include "engine/scene/component.h"
#include "framework/variables/variables.h"

class QuorvelGameplay;

/// Reads from the run what the HUD shows and no event carries. Each variable is written after every frame.
class RunGauges : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RunGauges>& type);

    void OnAfterFrame() override;

    engine::Ref<IntVariable> seconds;  ///< Rounded up, so that 0 means out of time.
    engine::Ref<IntVariable> speed;    ///< km/h.
    engine::Ref<IntVariable> bolts;
    engine::Ref<FloatVariable> checkpointProgress;
    engine::Ref<FloatVariable> boostLeft;  ///< The share left of a special vehicle's time, or else of a turbo.
    engine::Ref<BoolVariable> boosting;
    engine::Ref<FloatVariable> missionProgress;
    engine::Event<std::string> onMissionText;  ///< Raised once, if the place has a mission.
    engine::Event<> onMissionDone;

private:
    void ReadBoost(const QuorvelGameplay& run);
    void ReadMission();

    float specialCarSeconds = 0;  ///< What the present special vehicle began with.
    bool missionTold = false, missionDone = false;
};
