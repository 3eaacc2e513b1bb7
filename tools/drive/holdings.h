#pragma once

#include <string>

/// Everything that the player of the running game has earned or bought, a thing a line.
namespace drive {

/// In the default set's economy.
std::string WalletHoldings();
/// In the classic set's.
std::string ProfileHoldings();

}  // namespace drive
