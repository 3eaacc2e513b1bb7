/*
 * Names what a mission can be about, how its goal is measured and which group it belongs to, and
 * converts between combo numbers and mission types. The conversion is plain arithmetic on the
 * enum's values, so the order of the enumerators is part of how it works. Code that compares
 * types, such as the check for lower combos, relies on that order as well.
 */
#pragma once

namespace missions {

enum class MissionUnit { Meters, Seconds, Times, Cars };
enum class SingleRunMissionsRewardType { None = -1, Exp, Coins, Gems, Rank };

/// What advances a mission, and the argument of the run's "OnGenericMissionEvent". The combos follow each other.
enum class MissionType {
    // Lies below every real type, so the types count from 0 and a comparison with None puts each
    // of them higher.
    None = -1,
    DriveForMeters,
    ChangeLane,
    Jump,
    OverRedTruck,
    OverBlueTruck,
    OverYellowTruck,
    CheckpointPassed,
    CollectCoins,
    CollectShield,
    CollectBolt,
    CollectMagnet,
    CarSlipstream,
    BumpOnTraffic,
    MoveAwayTraffic,
    DestroyTraffic,
    DestroyCar1,
    DestroyCar2,
    DestroyCar3,
    DestroyCar4,
    DestroyCar5,
    DestroyCar6,
    DestroyCar7,
    DestroyBlackCar,
    DestroyBlackHelicopter,
    DestroyBlackVan,
    DestroyBlackPickup,
    DestroyBadGuyWithSuperpower,
    DestroyCarsWithSuperpower,
    DestroyCarsInTurbo,
    CollectBigCoins,
    UseTank,
    UseBigfoot,
    DestroyCarsWithTank,
    DestroyCarsWithBigfoot,
    CentralLaneMeters,
    LeftLaneMeters,
    RightLaneMeters,
    NeverSlipstream,
    OnAirFor,
    DestroyPolice,
    WrongDirection,
    // From here to ReachCombo15 the values have to stay together and ascending. A type put between
    // them would shift every combo after it.
    ReachCombo,
    ReachCombo2,
    ReachCombo3,
    ReachCombo4,
    ReachCombo5,
    ReachCombo6,
    ReachCombo7,
    ReachCombo8,
    ReachCombo9,
    ReachCombo10,
    ReachCombo11,
    ReachCombo12,
    ReachCombo13,
    ReachCombo14,
    ReachCombo15,
    UseUFo,
    UseFiretruck,
    UsePlane,
    DestroyCarsWithFiretruck,
    DestroyCarsWithPlane,
    DestroyCarsWithUfo,
    CheckpointPassedInTurbo,
    DontChangeLane,
    StartTheGame,
    DriveForMetersMedium,
    DriveForMetersHard,
    AvoidBarriers,
    DestroyCarsInTurboWrongLane,
    DestroyCarsInWrongLaneWithFiretruck,
    DestroyCarsInWrongLaneWithPlane,
    DestroyCarsInWrongLaneWithUfo,
    DestroyCarsInWrongLaneWithBigfoot,
    DestroyCarsInWrongLaneWithTank,
    CentralLaneUSAFor,
    UseBigfootFor,
    UseTankFor,
    UseUFoFor,
    UseFiretruckFor,
    UsePlaneFor,
    // Has to stay last: as the types count from 0, its value is their number.
    NumTypes
};

/// No slot is refilled with a mission of a category that the slots already hold.
enum class MissionCategory {
    RunFor,
    ChangeLane,
    Jump,
    GetOverRamp,
    OnAir,
    DestroyPolice,
    WrongDirection,
    // Missions of this category stay done after a reset, unlike the others.
    ReachCombo,
    DestroyTraffic,
    DestroyCarEurope,
    DestroyCarAsia,
    DestroyCarNY,
    DestroyCarUSA,
    Checkpoint,
    CollectCoins,
    CollectBigCoins,
    CollectShield,
    CollectBolt,
    CollectMagnet,
    NeverSlipstream,
    BumpOn,
    MoveAway,
    GetTank,
    GetBigfoot,
    GetUFO,
    GetPlane,
    GetFiretruck,
    DestroyWithTank,
    DestroyWithBigfoot,
    DestroyWithUFO,
    DestroyWithPlane,
    DestroyWithFiretruck,
    CentralLaneFor,
    RightLaneFor,
    LeftLaneFor,
    CheckpointWithTurbo,
    DontChangeLane,
    StartGame,
    Slipstream,
    AvoidBarriers,
    DestroyCarsInTurbo,
    DestroyCarsInTurboWrongLane,
    DestroyCarsWithSpecialInWrongLane,
    CentralLaneUSAFor,
    UseSpecialVehicleFor
};

// Goes with the last ReachCombo enumerator. To raise it, add the new type directly after
// ReachCombo15.
inline constexpr int kHighestCombo = 15;

/// The type of reaching a combo from 1 to `kHighestCombo`.
constexpr MissionType ComboType(int combo) {
    // Combo 1 is ReachCombo itself, and 3 gives ReachCombo + 2, which is ReachCombo3. The range is
    // not checked here, and 16 would land on UseUFo.
    return static_cast<MissionType>(static_cast<int>(MissionType::ReachCombo) + combo - 1);
}

/// 0 for a type that is about no combo.
constexpr int ComboOf(MissionType type) {
    // ReachCombo3 gives 3. The neighbours fall just outside the range, WrongDirection with 0 and
    // UseUFo with 16, and both return 0.
    const int combo = static_cast<int>(type) - static_cast<int>(MissionType::ReachCombo) + 1;
    return combo >= 1 && combo <= kHighestCombo ? combo : 0;
}

}  // namespace missions
