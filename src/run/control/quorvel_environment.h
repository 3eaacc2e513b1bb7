#pragma once

#include <array>

#include "data/environments.h"
#include "engine/scene/component.h"

/// Which place is being driven, and how its traffic runs. It sits on the object tagged "GameplayManagers".
class QuorvelEnvironment : public engine::Component {
public:
    using Environments = ::Environments;

    enum class TrafficDirectionConfiguration {
        AllForward,
        ForwardBackward,
        AvoidCentralLane,
        AvoidCentralLaneForwardBackward,
    };

    /// The centres of the lanes from left to right, as fractions of half the road's width.
    static constexpr std::array<float, 5> lanes{-0.74f, -0.37f, 0, 0.37f, 0.74f};

    static void Describe(engine::TypeBuilder<QuorvelEnvironment>& type);

    TrafficDirectionConfiguration currentTrafficDirection = TrafficDirectionConfiguration::AllForward;
    Environments currentEnvironment = Environments::Europe;
};
