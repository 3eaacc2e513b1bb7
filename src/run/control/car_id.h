#pragma once

#include "data/records.h"

/// Every vehicle that the player can drive.
using CarId = config::CarId;
