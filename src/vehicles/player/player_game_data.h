#pragma once

#include <string>

#include "engine/scene/component.h"

/// What a car's template tells the garage. The ranges are upgrade levels; driving reads none of it.
class PlayerGameData : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PlayerGameData>& type);

    std::string carName;  ///< A translation key.
    int minAcceleration = 0, maxAcceleration = 0;
    int minMaxSpeed = 0, maxMaxSpeed = 0;
    int minResistance = 0, maxResistance = 0;
    int minTurboSpeed = 0, maxTurboSpeed = 0;
};
