#pragma once

#include <array>
#include <string_view>

/// The steps through the default screens that the long-running commands share.
namespace drive {

class Driver;

/// The names of the start page's cards.
inline constexpr std::array<std::string_view, 4> kPlaces{"Europe", "Asia", "New York", "USA"};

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
/// one comes, as the player chose.
Answer Spend(Driver& driver, std::string_view line, bool yesIfAsked);

}  // namespace drive
