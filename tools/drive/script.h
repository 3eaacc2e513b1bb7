#pragma once

#include <string>
#include <string_view>

namespace drive {

class Driver;

/// Plays lines of a script for a command: `Play(driver, "tap Back \n wait Places")`.
void Play(Driver& driver, std::string_view lines);
/// Whether `value relation literal` holds now, as `expect` judges it: `Holds("$rewards/spins_amount.Value", ">", "0")`.
bool Holds(const std::string& value, const std::string& relation, const std::string& literal);

}  // namespace drive
