#pragma once

#include <array>
#include <string_view>

#include "data/environments.h"
#include "data/records.h"

/// The four places, in the order of the garage's tiers. Every list of the places follows this one.
namespace places {

struct Place {
    Environments environment;
    std::string_view postfix;   ///< Of its scene's name and of its root object's.
    config::CarId firstCar;     ///< The first of its parking lot's cars, whose ids follow on.
    std::string_view carNames;  ///< What its cars' translation keys begin with.
};

inline constexpr int kCarsPerPlace = 5;

inline constexpr std::array<Place, 4> kPlaces{{
    {Environments::Europe, "eu", config::CarId::Car_1_europe, "eu"},
    {Environments::Asia, "as", config::CarId::Car_1_oriental, "asia"},
    {Environments::NY, "ny", config::CarId::Car_1_muscle, "ny"},
    {Environments::USA, "us", config::CarId::Car_1_american, "usa"},
}};

}  // namespace places
