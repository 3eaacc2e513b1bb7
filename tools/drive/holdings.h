#pragma once

#include <string>

namespace drive {

/// Everything that the player of the running game has earned or bought, in both sets' economies, a thing a line.
std::string Holdings();

}  // namespace drive
