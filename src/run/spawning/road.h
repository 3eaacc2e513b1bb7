#pragma once

#include <algorithm>

#include "run/control/quorvel_environment.h"

/// The measures of the road on which a run takes place. It runs along +z, and its lanes count from the left.
namespace road {

inline constexpr int kLaneCount = static_cast<int>(QuorvelEnvironment::lanes.size());
inline constexpr int kFirstLane = 0, kMiddleLane = kLaneCount / 2, kLastLane = kLaneCount - 1;
inline constexpr int kNoLane = -1;
inline constexpr float kHalfWidth = 8.75f;
/// How far ahead of the player things appear.
inline constexpr float kSpawnHorizon = 200;

constexpr bool IsLane(int lane) {
    return lane >= kFirstLane && lane <= kLastLane;
}

/// The x of a lane's centre. A number beyond the road gives the nearest lane.
constexpr float LaneX(int lane) {
    return QuorvelEnvironment::lanes[std::clamp(lane, kFirstLane, kLastLane)] * kHalfWidth;
}

/// True of the two lanes on that side of the middle one.
constexpr bool IsOnSide(int lane, bool right) {
    return right ? lane > kMiddleLane : lane < kMiddleLane;
}

}  // namespace road
