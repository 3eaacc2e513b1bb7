#pragma once

#include <vector>

#include "engine/animation/key_curve.h"

/// The units and the numberings that the player's car and the racing vehicles share.
struct VehicleUtils {
    enum class CurveSmooth {
        Free,    ///< The tangents as given.
        Linear,  ///< Straight lines from key to key.
        Auto,    ///< Rounded off at every key.
    };
    enum class Traction { FWD, RWD, AWD };
    /// These two index arrays. A wheel's partner on its axle is `index ^ 1`.
    enum WheelPos { FR_LEFT, FR_RIGHT, RR_LEFT, RR_RIGHT, NUM_WHEELS };
    enum DifferentialPos { FRONT, REAR, CENTRAL, NUM_DIFFERENTIALS };

    static constexpr float ToKiloNewtons = 0.001f;
    static constexpr float ToRPM = 9.549296f;            ///< From radians a second.
    static constexpr float ToKmh = 3.6f;                 ///< From metres a second,
    static constexpr float ToMph = 2.2369354f;           ///< and so is this.
    static constexpr float ToMetersPerSecs = 1 / ToKmh;  ///< From km/h.

    /// The keys come in the order of their times.
    static engine::KeyCurve CreateCurve(std::vector<engine::CurveKey> keys, CurveSmooth smooth);
};
