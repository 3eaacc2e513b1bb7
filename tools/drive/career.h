#pragma once

#include <array>
#include <string_view>

#include "data/places.h"

/// The steps through the default screens that the long-running commands share.
namespace drive {

class Driver;

/// The names of the start page's cards, in the garage's order of the places.
inline constexpr std::array<std::string_view, places::kPlaces.size()> kPlaces = [] {
    std::array<std::string_view, places::kPlaces.size()> cards{};
    for (std::size_t tier = 0; tier < cards.size(); ++tier) cards[tier] = places::kPlaces[tier].card;
    return cards;
}();

/// On the start page: skips the tutorial, and opens every place and special vehicle.
void BecomeVeteran(Driver& driver);
/// From the start page.
void EnterGarage(Driver& driver, std::string_view place);
/// From the screen before a run to the end of the countdown. The fuel is on the house.
void StartRun(Driver& driver, float skill);
/// From a run to its results.
void QuitRun(Driver& driver);
/// From the results to the start page.
void GoHome(Driver& driver);
enum class Answer { NotAsked, Yes, No };
/// Plays a line that may spend, such as `tap-if Speed/Upgrade`, and answers the question that a large spend puts, if
/// one comes, as the player chose: in either set of screens.
Answer Spend(Driver& driver, std::string_view line, bool yesIfAsked);

}  // namespace drive
