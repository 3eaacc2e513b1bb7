#pragma once

#include <array>
#include <string_view>

#include "data/environments.h"
#include "data/records.h"

/// The four places, in the order of the garage's tiers, which is also that of the missions' slots and of the
/// configuration's lists by tier. Every other list of the places is made from this one, except the few whose own order
/// the content or the stored data fix: the values of `Environments`, the police's liveries, and the order in which the
/// run's controller looks for the garage's car.
namespace places {

struct Place {
    Environments environment;
    std::string_view postfix;   ///< Of its scene's name and of its root object's.
    config::CarId firstCar;     ///< The first of its parking lot's cars, whose ids follow on.
    std::string_view carNames;  ///< What its cars' translation keys begin with.
    std::string_view titleKey;  ///< The translation of its parking lot's heading.
    std::string_view card;      ///< Its card on the start page, a child of "Places".
    std::string_view carStats;  ///< What the names of its cars' statistics assets begin with.
};

inline constexpr int kCarsPerPlace = 5;

inline constexpr std::array<Place, 4> kPlaces{{
    {Environments::Europe, "eu", config::CarId::Car_1_europe, "eu", "europeanCarsTitle", "Europe", "europe_"},
    {Environments::Asia, "as", config::CarId::Car_1_oriental, "asia", "orientalCarsTitle", "Asia", "oriental_"},
    {Environments::NY, "ny", config::CarId::Car_1_muscle, "ny", "americanCarsTitle", "New York", "muscle_"},
    {Environments::USA, "us", config::CarId::Car_1_american, "usa", "muscleCarsTitle", "USA", "american_"},
}};

/// The places' environments, in the tiers' order.
inline constexpr std::array<Environments, kPlaces.size()> kEnvironments = [] {
    std::array<Environments, kPlaces.size()> environments{};
    for (std::size_t tier = 0; tier < kPlaces.size(); ++tier) environments[tier] = kPlaces[tier].environment;
    return environments;
}();

}  // namespace places
