#pragma once

#include "support/stage.h"

namespace test {

/// Loads the managers that the whole game stands on, as its first scene does: the clock, the shipped configuration,
/// trusted time and sessions. The first session begins with the first frame.
inline void BootData(Stage& stage) {
    stage.Load("[{from: core/data}]", "Data");
}

}  // namespace test
