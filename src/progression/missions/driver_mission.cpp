/*
 * Decides when a mission can be offered, what it asks for, what it costs and what it pays. A
 * mission's progress is stored in the encrypted preferences under its id plus a short suffix,
 * while the goal, the long text, the price and the reward are not stored but worked out again from
 * the step index, the player's level and the configuration. Loading therefore ends in
 * updateMission, and a step up goes through resetMission, which also saves. The price, the combo
 * order and the diamond draw depend on the shared QuorvelSingleRunMissions, so it has to be
 * reachable while missions are built.
 */
#include "progression/missions/driver_mission.h"

#include "data/config/quorvel_data_loader.h"
#include "data/profile/encrypted_player_prefs.h"
#include "data/profile/player_persistent_data.h"
#include "engine/base/text.h"
#include "engine/platform/random.h"
#include "engine/reflection/enum_names.h"
#include "progression/economy/quorvel_economy.h"
#include "progression/economy/unlocking_manager.h"
#include "progression/missions/quorvel_single_run_missions.h"

namespace missions {

namespace Prefs = EncryptedPlayerPrefs;

// Repeats the enumerators of MissionType in the order of the enum, from None to NumTypes, so a
// type added there belongs here too, in the same position.
ENGINE_ENUM(MissionType, None, DriveForMeters, ChangeLane, Jump, OverRedTruck, OverBlueTruck, OverYellowTruck,
            CheckpointPassed, CollectCoins, CollectShield, CollectBolt, CollectMagnet, CarSlipstream, BumpOnTraffic,
            MoveAwayTraffic, DestroyTraffic, DestroyCar1, DestroyCar2, DestroyCar3, DestroyCar4, DestroyCar5,
            DestroyCar6, DestroyCar7, DestroyBlackCar, DestroyBlackHelicopter, DestroyBlackVan, DestroyBlackPickup,
            DestroyBadGuyWithSuperpower, DestroyCarsWithSuperpower, DestroyCarsInTurbo, CollectBigCoins, UseTank,
            UseBigfoot, DestroyCarsWithTank, DestroyCarsWithBigfoot, CentralLaneMeters, LeftLaneMeters, RightLaneMeters,
            NeverSlipstream, OnAirFor, DestroyPolice, WrongDirection, ReachCombo, ReachCombo2, ReachCombo3, ReachCombo4,
            ReachCombo5, ReachCombo6, ReachCombo7, ReachCombo8, ReachCombo9, ReachCombo10, ReachCombo11, ReachCombo12,
            ReachCombo13, ReachCombo14, ReachCombo15, UseUFo, UseFiretruck, UsePlane, DestroyCarsWithFiretruck,
            DestroyCarsWithPlane, DestroyCarsWithUfo, CheckpointPassedInTurbo, DontChangeLane, StartTheGame,
            DriveForMetersMedium, DriveForMetersHard, AvoidBarriers, DestroyCarsInTurboWrongLane,
            DestroyCarsInWrongLaneWithFiretruck, DestroyCarsInWrongLaneWithPlane, DestroyCarsInWrongLaneWithUfo,
            DestroyCarsInWrongLaneWithBigfoot, DestroyCarsInWrongLaneWithTank, CentralLaneUSAFor, UseBigfootFor,
            UseTankFor, UseUFoFor, UseFiretruckFor, UsePlaneFor, NumTypes);

namespace {

int PlayerLevel() {
    return PlayerPersistentData::Instance()->Level();
}

float RewardSetting(std::string_view name, float defaultValue) {
    return QuorvelDataLoader::Instance()->GetMissionsRewardData(name, defaultValue);
}

std::string Translate(std::string_view key) {
    return QuorvelDataLoader::Instance()->GetLocaleString(key);
}

// Gives an empty text for an empty list, the only text of one, and the second of two or more.
std::string SecondOrOnly(const std::vector<std::string>& texts) {
    return texts.empty() ? "" : texts[texts.size() == 1 ? 0 : 1];
}

}  // namespace

// The place counts only if it is among the tiers listed, so an empty list never locks by place.
// The vehicle's lock holds in whatever place is asked about.
bool LockCondition::IsLocked(Environments env) const {
    const bool placeLocked =
        std::ranges::count(lockByTiers, env) && PlayerPersistentData::Instance()->IsParkingLotLockedEnv(env);
    return placeLocked ||
           (lockByVehicle != config::CarId::None && UnlockingManager::Instance()->IsCarLocked(lockByVehicle));
}

bool LockCondition::MatchTier(Environments env) const {
    return lockByTiers.empty() || std::ranges::count(lockByTiers, env);
}

// Lanes count from 0: 0 and 1 match in USA, 3 and 4 in Asia. Other places have no such lane.
bool LockCondition::MatchWrongLane(int lane, Environments env) {
    return (env == Environments::USA && (lane == 0 || lane == 1)) ||
           (env == Environments::Asia && (lane == 3 || lane == 4));
}

bool LockCondition::CheckForReachComboAvailable() const {
    // Relies on the order of the enum. With lockByMission at ReachCombo3, the missions of
    // ReachCombo, ReachCombo2 and ReachCombo3 have to be done and higher ones are passed over.
    // With None every combo is higher, so nothing is asked for.
    return std::ranges::all_of(QuorvelSingleRunMissions::Instance()->ReachComboList(), [&](const DriverMission* combo) {
        return combo->type > lockByMission || combo->Done();
    });
}

TruckCargo LockCondition::GetSpecialVehicleNeeded() const {
    return UnlockingManager::FromCarIdToTrasformType(lockByVehicle);
}

SingleRunMissionsReward::SingleRunMissionsReward(SingleRunMissionsRewardType type)
    : type(type),
      base_value(engine::TruncateToInt(RewardSetting("base_value", 4000))),
      increase_per_level(engine::TruncateToInt(RewardSetting("increase_per_level", 100))),
      meters_multiplier(RewardSetting("meters_multiplier", 0.1f)) {}

// Uses metersReward as it stands, so the distance has to be set first. The distance pays even if
// the mission was not passed.
void SingleRunMissionsReward::ComputeReward(bool passed) {
    expPerMission = passed ? GetRewardPassed() : 0;
    expPerMeters = GetRewardForDistance(metersReward);
    quantity = expPerMission + expPerMeters;
}

int SingleRunMissionsReward::GetRewardPassed() const {
    // With the default rates, level 5 gives 4000 + 5 * 100 = 4500.
    return base_value + PlayerLevel() * increase_per_level;
}

int SingleRunMissionsReward::GetRewardForDistance(int distance) const {
    // The fraction is dropped: at the default rate of 0.1, a distance of 1234 gives 123.
    return engine::TruncateToInt(static_cast<float>(distance) * meters_multiplier);
}

DriverMission::DriverMission(MissionDefinition definition) : MissionDefinition(std::move(definition)) {
    // Has to come before the pricing, which ends in save() and would otherwise overwrite the
    // stored progress with the defaults of a new record.
    load();
    calculateMissionPriceAndXP();
}

void DriverMission::SetDone(bool value) {
    // Field and entry change together, here and in the setters below. The suffixes have to stay
    // the same as in load() and save(), or the progress would not be found again.
    Prefs::SetInt(id + "_d", done = value);
}
void DriverMission::SetRewardTaken(bool value) {
    Prefs::SetInt(id + "_rt", rewardTaken = value);
}
void DriverMission::SetActive(int slot) {
    Prefs::SetInt(id + "_a", active = slot);
}
void DriverMission::SetJustPassed(bool value) {
    Prefs::SetInt(id + "_jp", justPassed = value);
}

void DriverMission::SetCounter(float value) {
    counter = value;
    // A counter within one run changes often and is not written here, but a later save() stores
    // its current value too.
    if (!inMatch) Prefs::SetFloat(id + "_c", counter);
}

// Returns the mission's own record, so a distance set through the reference counts from the next
// call on. The mission part depends on whether it is done at the time of the call.
SingleRunMissionsReward& DriverMission::Reward() {
    missionReward.ComputeReward(done);
    return missionReward;
}

int DriverMission::MissionPrice() {
    // A negative price means not worked out yet, as resetMission() leaves it. The first call after
    // that prices the mission, which also renews its reward record and saves.
    if (missionPrice < 0) calculateMissionPriceAndXP();
    return missionPrice;
}

std::string DriverMission::MissionPrefix() const {
    return ComboOf(type) ? fmt::format("{} {}", descriptionShortPrefix, ComboOf(type)) : descriptionShortPrefix;
}

std::string DriverMission::GoalUnitIngame() const {
    if (unit == MissionUnit::Meters) return Translate("meters_short");
    return unit == MissionUnit::Seconds ? Translate("seconds_short") : "";
}

std::string DriverMission::MissionPostfix() const {
    return IsAboutOnePoliceCar() ? Translate("mission_police_car_single") : descriptionShortPostfix;
}

// With no ranges every level matches. Otherwise one range that holds the level is enough.
bool DriverMission::MatchPlayerLevel() const {
    return playerLevelLock.empty() || std::ranges::any_of(playerLevelLock, [](const MissionLevelLock& lock) {
               return lock.GetLockData(PlayerLevel());
           });
}

void DriverMission::EvaluateNextGoal() {
    for (const MissionLevelLock& lock : playerLevelLock) {
        // The loop does not stop at a match, so of overlapping ranges the last one wins. The
        // mission keeps its own cap, whatever the rule's says. If no range holds the level, the
        // goal stays as it was.
        if (const GoalRule* rule = lock.GetLockData(PlayerLevel())) goal = {rule->start, rule->increment, goal.cap};
    }
}

void DriverMission::updateMission(bool forceUpdateCounter) {
    // The cap holds a goal that lands on it; one whose steps pass it by goes on growing, as "destroy 252" after 249.
    if (forceUpdateCounter && checkCounter != goal.cap) ++currentIndex;
    // Has to precede the sum below, since it may swap the start and the increment. The index is
    // kept across such a swap: after 3 steps, a rule that starts at 10 and rises by 5 gives 10 + 3
    // * 5 = 25.
    EvaluateNextGoal();
    // A damaged save's index can't carry the goal beyond what a whole number holds.
    checkCounter = static_cast<int>(std::min<std::int64_t>(goal.start + std::int64_t{currentIndex} * goal.increment,
                                                           std::numeric_limits<int>::max()));

    // A goal is counted with its thousands apart; the combo it names is a plain figure, as in the short text.
    const std::string amount = ComboOf(type) ? std::to_string(ComboOf(type)) : engine::FormatNumber(checkCounter, "N0");
    // Needs the new checkCounter, because a goal of exactly one police car takes the singular
    // text.
    const std::string tail = IsAboutOnePoliceCar() ? MissionPostfix() : SecondOrOnly(descriptionPostfix);
    description = fmt::format("{} {} {}", SecondOrOnly(descriptionPrefix), amount, tail);
}

void DriverMission::resetMission() {
    // Takes the step while checkCounter still holds the goal just finished, which is what the cap
    // is compared with.
    updateMission(true);
    // Frees the slot, and makes the next MissionPrice() look the price up again.
    missionPrice = active = -1;
    // A combo mission stays done for good, which is what lets the higher ones be offered. Other
    // missions start over.
    done = done && IsANonRepeatibleMission();
    counter = 0;
    justPassed = rewardTaken = false;
    save();
}

void DriverMission::calculateMissionPriceAndXP() {
    // The price depends on how many missions have been passed so far, not on this mission, so it
    // can differ each time it is worked out.
    missionPrice =
        QuorvelEconomy::Instance()->GetMissionData(QuorvelSingleRunMissions::Instance()->MissionPassedCounter()).cost;
    // Replaces the whole record, so rates are read afresh and a distance set earlier is back at 0.
    missionReward = SingleRunMissionsReward();
    save();
}

void DriverMission::CheckForDiamondReward(int slot) {
    // A reference into the shared list, so the assignment below is remembered for the slot and not
    // for the mission that happens to be in it.
    bool& lastGaveOne = QuorvelSingleRunMissions::Instance()->lastMissionWasSpecial.at(slot);
    const bool drawn = engine::Random().Int(0, 100) < engine::TruncateToInt(RewardSetting("diamond_perc", 100));
    // The old flag is read before it is overwritten. If every draw succeeds, a slot gives a
    // diamond, then none, then one again.
    giveDiamond = lastGaveOne = drawn && !lastGaveOne;
    save();
}

void DriverMission::load() {
    done = Prefs::GetInt(id + "_d") == 1;
    rewardTaken = Prefs::GetInt(id + "_rt") == 1;
    active = Prefs::GetInt(id + "_a", -1);
    justPassed = Prefs::GetInt(id + "_jp") == 1;
    counter = Prefs::GetFloat(id + "_c");
    // A negative index in the save would put the goal below its start.
    currentIndex = std::max(0, Prefs::GetInt(id + "_ci"));
    giveDiamond = Prefs::GetInt(id + "_gd") == 1;
    // Neither the goal nor the long text is stored, so both are rebuilt from the index just read,
    // without a step up.
    updateMission(false);
}

// Writes the same entries that load() reads. The price and the goal are left out because they can
// be worked out again.
void DriverMission::save() const {
    Prefs::SetInt(id + "_d", done);
    Prefs::SetInt(id + "_rt", rewardTaken);
    Prefs::SetInt(id + "_a", active);
    Prefs::SetInt(id + "_jp", justPassed);
    Prefs::SetFloat(id + "_c", counter);
    Prefs::SetInt(id + "_ci", currentIndex);
    Prefs::SetInt(id + "_gd", giveDiamond);
}

void DriverMission::reset() const {
    for (const char* suffix : {"_d", "_a", "_jp", "_c", "_p", "_ci", "_hr", "_gd"}) Prefs::DeleteKey(id + suffix);
}

}  // namespace missions
