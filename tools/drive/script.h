#pragma once

#include <string_view>

namespace drive {

class Driver;

/// Plays lines of a script for a command: `Play(driver, "tap Back \n wait Places")`.
void Play(Driver& driver, std::string_view lines);

}  // namespace drive
