/*
 * Builds two lists of driver missions, a short one without locks and the main one. Both are made
 * anew at each call from fixed entries; the main one then adds missions for each special vehicle
 * and each combo. Every entry passes through `Define`, which turns translation keys into texts on
 * the spot. So the translations must be available before either function is called, and a list
 * keeps the language it was built in.
 */
#include "data/config/quorvel_data_loader.h"
#include "engine/base/text.h"
#include "progression/missions/driver_mission.h"

namespace missions {

namespace {

using Category = MissionCategory;
using Type = MissionType;
using config::CarId;
using enum MissionUnit;

/// Translation keys. Several with spaces between them give their texts, joined likewise.
struct Wording {
    // The long form comes first, then the short form. A part left out stays empty and gives an
    // empty text, as with the short tail of `kTrafficWording`.
    std::string head, tail, shortHead, shortTail;
};

// "mission_wrong_lane special_vehicle_tank" is looked up as two keys, and the two texts are joined
// with a space. An empty string returns early, so no empty key is looked up.
std::string Translate(const std::string& keys) {
    if (keys.empty()) return "";
    std::vector<std::string> texts = engine::Split(keys, ' ');
    for (std::string& text : texts) text = QuorvelDataLoader::Instance()->GetLocaleString(text);
    return engine::Join(texts, " ");
}

MissionDefinition Define(std::string id, Category category, MissionUnit unit, Type type, GoalRule goal,
                         const Wording& words, std::optional<LockCondition> lock = {}) {
    return {std::move(id),
            category,
            unit,
            type,
            goal,
            {Translate(words.head)},
            {Translate(words.tail)},
            Translate(words.shortHead),
            Translate(words.shortTail),
            std::move(lock)};
}

// The ride and wreck missions pass no places, and name only their vehicle.
LockCondition OnlyIn(std::vector<Environments> places, CarId vehicle = CarId::None) {
    return {std::move(places), vehicle};
}

// Shared by the wrong-lane missions, in turbo and with a vehicle, so that they stay tied to the
// same places.
const std::vector<Environments> kTwoWayPlaces{Environments::Asia, Environments::USA};

/// Each special vehicle has a mission to ride it, one to wreck traffic with it, and one to wreck oncoming traffic.
struct VehicleMissions {
    // Goes into both ids and translation keys: "ufo" gives "dm_run_with_ufo" and
    // "special_vehicle_ufo". Renaming it changes both.
    const char* name;
    CarId vehicle;
    // Wrecking has a category for each vehicle; the rides share one, and so do the oncoming
    // wrecks.
    Category wreckCategory;
    Type ride, wreck, wreckOncoming;
    const char *verb, *shortVerb;
};

constexpr VehicleMissions kVehicles[] = {
    {"bigfoot", CarId::Bigfoot, Category::DestroyWithBigfoot, Type::UseBigfootFor, Type::DestroyCarsWithBigfoot,
     Type::DestroyCarsInWrongLaneWithBigfoot, "mission_smash_bigfoot_long", "mission_smash_bigfoot_short"},
    {"tank", CarId::Tank, Category::DestroyWithTank, Type::UseTankFor, Type::DestroyCarsWithTank,
     Type::DestroyCarsInWrongLaneWithTank, "mission_destroy", "mission_destroy_vehicles"},
    {"firetruck", CarId::Firetruck, Category::DestroyWithFiretruck, Type::UseFiretruckFor,
     Type::DestroyCarsWithFiretruck, Type::DestroyCarsInWrongLaneWithFiretruck, "mission_pushaway_firetruck_long",
     "mission_pushaway_firetruck_short"},
    {"ufo", CarId::Ufo, Category::DestroyWithUFO, Type::UseUFoFor, Type::DestroyCarsWithUfo,
     Type::DestroyCarsInWrongLaneWithUfo, "mission_abduct_ufo_long", "mission_abduct_ufo_short"},
    {"plane", CarId::Plane, Category::DestroyWithPlane, Type::UsePlaneFor, Type::DestroyCarsWithPlane,
     Type::DestroyCarsInWrongLaneWithPlane, "mission_destroy", "mission_destroy_vehicles"},
};

/// All the rides come first, then the wrecks, whose list puts the fire truck last, then the oncoming wrecks.
void AddVehicleMissions(std::vector<MissionDefinition>& list) {
    // Positions in `kVehicles`, where 2 is the fire truck. A vehicle added there needs its
    // position here too, or it gets no plain wreck mission.
    constexpr std::size_t kWreckOrder[] = {0, 1, 3, 4, 2};
    // The leading space separates this key from the one before it; without it `Translate` would
    // look up both as one key.
    const auto named = [](const VehicleMissions& entry) { return std::string(" special_vehicle_") + entry.name; };
    for (const VehicleMissions& entry : kVehicles) {
        list.push_back(Define(std::string("dm_run_with_") + entry.name, Category::UseSpecialVehicleFor, Meters,
                              entry.ride, {600, 200, 9000},
                              {"mission_drive_for", "mission_meters_with" + named(entry), "mission_drive_for",
                               "mission_meters_with" + named(entry)},
                              OnlyIn({}, entry.vehicle)));
    }
    for (const std::size_t index : kWreckOrder) {
        const VehicleMissions& entry = kVehicles[index];
        list.push_back(
            Define(std::string("dm_des_with_") + entry.name, entry.wreckCategory, Times, entry.wreck, {9, 3, 180},
                   {entry.verb, "mission_vehicles_with" + named(entry), entry.shortVerb, "mission_with" + named(entry)},
                   OnlyIn({}, entry.vehicle)));
    }
    // Unlike the plain wrecks, these name places as well as a vehicle, and follow the table's own
    // order.
    for (const VehicleMissions& entry : kVehicles) {
        list.push_back(Define(
            std::string("dm_des_") + entry.name + "_w_lane", Category::DestroyCarsWithSpecialInWrongLane, Times,
            entry.wreckOncoming, {4, 2, 120},
            {entry.verb, "mission_wrong_lane" + named(entry), entry.shortVerb, "mission_wrong_lane" + named(entry)},
            OnlyIn(kTwoWayPlaces, entry.vehicle)));
    }
}

void AddComboMissions(std::vector<MissionDefinition>& list) {
    constexpr int kLowestCombo = 4;
    const Wording words{"mission_reach_combo_prefix", "mission_reach_combo_postfix", "mission_reach_combo_prefix",
                        "mission_reach_combo_postfix"};
    // The combo size is part of the type, so each mission can have the same goal and wording. Each
    // is locked by the type one step lower: combo 5 names that of combo 4. The highest combo is
    // included.
    for (int combo = kLowestCombo; combo <= kHighestCombo; ++combo) {
        list.push_back(Define(fmt::format("dm_reachcombo{}_session", combo), Category::ReachCombo, Times,
                              ComboType(combo), {1, 0}, words, LockCondition{.lockByMission = ComboType(combo - 1)}));
    }
}

// "mission_left_lane" becomes the long tail, and "mission_left_lane_short" the short one.
Wording LaneWording(const std::string& lane) {
    return {"mission_drive_for", lane, "mission_drive_for", lane + "_short"};
}

// Here the long tail has a suffix too: "mission_destroy_in_turbo" is looked up with "_offgame" for
// the long form and "_ingame" for the short one.
Wording TurboWording(const std::string& tail) {
    return {"mission_destroy", tail + "_offgame", "mission_destroy_vehicles", tail + "_ingame"};
}

// These hold keys, not texts, so they can be built at start-up, before translations are loaded.
// Both lists use them, so a change here reaches both.
const Wording kTrafficWording{"mission_destroy", "mission_traffic", "mission_destroy_vehicles"};
const Wording kJumpWording{"mission_jump", "times", "mission_jump"};
const Wording kBigCoinsWording{"mission_collect", "mission_bonus_big_coins", "mission_collect_short"};

}  // namespace

// The same categories and types return in `MainCatalogue`, under ids without "_first" and with
// larger goal numbers, such as 3000 there against 1000 here.
std::vector<MissionDefinition> FirstTimeCatalogue() {
    return {
        Define("dm_runfor_first", Category::RunFor, Meters, Type::DriveForMetersMedium, {1000, 0},
               {"mission_drive_for", "meters", "mission_run"}),
        Define("dm_destraff_first", Category::DestroyTraffic, Times, Type::DestroyTraffic, {10, 0}, kTrafficWording),
        Define("dm_jump_first", Category::Jump, Times, Type::Jump, {2, 0}, kJumpWording),
        Define("dm_bonbigcoins_first", Category::CollectBigCoins, Times, Type::CollectBigCoins, {5, 0},
               kBigCoinsWording),
    };
}

std::vector<MissionDefinition> MainCatalogue() {
    using enum Environments;
    // For the central, left and right lane missions; the fast lane mission has its own rule, with
    // a lower last number.
    constexpr GoalRule kLaneMeters{2000, 250, 18000};
    std::vector<MissionDefinition> list{
        Define("dm_runfor", Category::RunFor, Meters, Type::DriveForMetersMedium, {3000, 500, 25000},
               {"mission_run", "meters", "mission_run"}),
        Define("dm_jump", Category::Jump, Times, Type::Jump, {4, 1, 25}, kJumpWording),
        Define("dm_onair", Category::OnAir, Seconds, Type::OnAirFor, {4, 1, 12},
               {"mission_stay_on_air", "seconds", "mission_stay_on_air"}),
        Define("dm_ckp", Category::Checkpoint, Times, Type::CheckpointPassed, {4, 1, 15},
               {"mission_pass", "mission_checkpoint", "mission_drive_through"}),
        Define("dm_boncoins", Category::CollectCoins, Times, Type::CollectCoins, {50, 10, 400},
               {"mission_collect", "mission_coins", "mission_coins_short"}),
        Define("dm_bonbigcoins", Category::CollectBigCoins, Times, Type::CollectBigCoins, {12, 2, 100},
               kBigCoinsWording),
        Define("dm_run_fast_lane_for", Category::CentralLaneUSAFor, Meters, Type::CentralLaneUSAFor, {2000, 250, 12000},
               {"mission_drive_for", "mission_fast_lane", "mission_drive_for", "mission_fast_lane"}, OnlyIn({USA})),
        Define("dm_runcentralfor", Category::CentralLaneFor, Meters, Type::CentralLaneMeters, kLaneMeters,
               LaneWording("mission_central_lane"), OnlyIn({Europe, Asia, NY})),
        Define("dm_runleftfor", Category::LeftLaneFor, Meters, Type::LeftLaneMeters, kLaneMeters,
               LaneWording("mission_left_lane")),
        Define("dm_runrightfor", Category::RightLaneFor, Meters, Type::RightLaneMeters, kLaneMeters,
               LaneWording("mission_right_lane")),
        Define("dm_destraff", Category::DestroyTraffic, Times, Type::DestroyTraffic, {30, 3, 250}, kTrafficWording),
        Define("dm_des_in_turbo", Category::DestroyCarsInTurbo, Times, Type::DestroyCarsInTurbo, {15, 3, 200},
               TurboWording("mission_destroy_in_turbo")),
        Define("dm_des_in_turbo_w_lane", Category::DestroyCarsInTurboWrongLane, Times,
               Type::DestroyCarsInTurboWrongLane, {8, 2, 150}, TurboWording("mission_destroy_in_turbo_wrong_lane"),
               OnlyIn(kTwoWayPlaces)),
        Define("dm_despolice_session_medium", Category::DestroyPolice, Times, Type::DestroyPolice, {1, 1, 6},
               {"mission_destroy", "mission_police_cars_plural", "mission_destroy", "mission_police_cars_plural"}),
        Define("dm_avoid_barriers", Category::AvoidBarriers, Meters, Type::AvoidBarriers, {3000, 250, 25000},
               {"mission_drive_for", "mission_avoid_barriers", "mission_drive_for", "mission_avoid_barriers"},
               OnlyIn({NY})),
    };
    // Adds three missions for each of the five vehicles, fifteen in all, behind the entries above;
    // the combos come last.
    AddVehicleMissions(list);
    AddComboMissions(list);
    return list;
}

}  // namespace missions
