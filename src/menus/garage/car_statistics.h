#pragma once

#include <array>
#include <string_view>

#include "data/profile/player_persistent_data.h"
#include "vehicles/player/player_game_data.h"

namespace garage {

/// One of the four things that can be upgraded on a car.
struct Statistic {
    std::string_view name;  ///< As the economy knows it.
    std::string_view labelKey;
    int PlayerPersistentData::PlayerData::*level;
    int PlayerGameData::*min;
    int PlayerGameData::*max;
};

/// In the order of the garage's bars.
inline constexpr std::array<Statistic, 4> kStatistics{{
    {"acceleration", "acceleration", &PlayerPersistentData::PlayerData::acceleration, &PlayerGameData::minAcceleration,
     &PlayerGameData::maxAcceleration},
    {"maxSpeed", "max_speed", &PlayerPersistentData::PlayerData::maxSpeed, &PlayerGameData::minMaxSpeed,
     &PlayerGameData::maxMaxSpeed},
    {"resistance", "resistance", &PlayerPersistentData::PlayerData::resistance, &PlayerGameData::minResistance,
     &PlayerGameData::maxResistance},
    {"turboSpeed", "turbo_speed", &PlayerPersistentData::PlayerData::turboSpeed, &PlayerGameData::minTurboSpeed,
     &PlayerGameData::maxTurboSpeed},
}};

}  // namespace garage
