/*
 * Counts events towards thresholds, saves each record under keys built from its id, and raises
 * onProgress with a percentage. An event goes through AchievementEvent to Update, which saves the
 * new count and decides whether sendProgress may run now. Raising onProgress marks nothing as
 * delivered: a record counts as acknowledged once OnAchievementProgressSent comes back for its
 * type, and until then OnRunFinished sends it again. LoadAchievements reads saved values into
 * records already in the map, so the map has to be filled first.
 */
#include "progression/missions/quorvel_achievements.h"

#include "core/objects/unique_instance.h"
#include "core/util/asserts.h"
#include "data/profile/encrypted_player_prefs.h"
#include "engine/engine.h"

namespace Prefs = EncryptedPlayerPrefs;
using Qel::Core::Asserts::Assert;

ENGINE_TYPE(QuorvelAchievements);
ENGINE_ENUM(QuorvelAchievements::AchievementType, BUY_SPECIAL_VEHICLE, MAX_OUT_SPECIAL_VEHICLE, BUY_CAR, MAX_OUT_CAR,
            ALL_SCENARIO_CARS, NEW_SCENARIO_UNLOCKED, SPIN_DIAMOND, MISSION_MEDIUM, MISSION_HARD, LEVEL_VETERAN,
            FB_LOGIN, COME_BACK_MEDIUM, COME_BACK_HARD, CHECKPOINT_EASY, CHECKPOINT_HARD, DESTROY_VEHICLE_EASY,
            DESTROY_VEHICLE_MEDIUM, USE_BOOST_EASY, USE_BOOST_HARD, METERS_MEDIUM, METERS_HARD, COINS_MEDIUM,
            COINS_HARD, COUNT);

// With an empty id, type BUY_CAR and num 2 the id is "BUY_CAR_2". Saved entries are found by it,
// so renaming an enumerator or changing num loses sight of earlier progress.
QuorvelAchievements::Achievement::Achievement(int num, std::string id, AchievementType type, float levelToReach)
    : id(id.empty() ? fmt::format("{}_{}", engine::EnumName(type), num) : std::move(id)),
      type(type),
      levelToReach(levelToReach) {}

void QuorvelAchievements::Achievement::SetDone(bool value) {
    Prefs::SetInt(id + "_d", done = value);
}

float QuorvelAchievements::Achievement::Perc() const {
    // The counter can overshoot or be reset, so a finished record reports 100 without looking at
    // it. Otherwise 3 of 12 gives 25, and a threshold of 0 or less gives 0 instead of a division.
    if (done) return 100;
    return Assert(levelToReach > 0, "Invalid level to reach") ? counter / levelToReach * 100 : 0;
}

void QuorvelAchievements::Achievement::Update(bool isRunning, float increaseQuantity) {
    if (!done) {
        counter += increaseQuantity;
        done = counter >= levelToReach;
        // The count has just changed, so an earlier acknowledgement no longer covers it. Clearing
        // the flag before save() keeps that true after a restart.
        sent = false;
        save();
    }
    // A finished record is sent even during a run, and again at each later event until it is
    // acknowledged.
    if (done ? !sent : !isRunning) sendProgress();
}

void QuorvelAchievements::Achievement::sendProgress() const {
    if (const float percent = Perc(); percent > 0) Instance()->onProgress.Invoke(id, percent);
}

void QuorvelAchievements::Achievement::load() {
    done = Prefs::GetInt(id + "_d") == 1;
    counter = Prefs::GetFloat(id + "_c");
    sent = Prefs::GetInt(id + "_s") == 1;
}

void QuorvelAchievements::Achievement::save() const {
    Prefs::SetInt(id + "_d", done);
    Prefs::SetFloat(id + "_c", counter);
    Prefs::SetInt(id + "_s", sent);
}

void QuorvelAchievements::Describe(engine::TypeBuilder<QuorvelAchievements>& type) {
    type.Field("onProgress", &QuorvelAchievements::onProgress)
        .Method("AchievementEvent", &QuorvelAchievements::AchievementEvent)
        .Method("OnRunStarted", &QuorvelAchievements::OnRunStarted)
        .Method("OnRunFinished", &QuorvelAchievements::OnRunFinished)
        .Method("OnAchievementProgressSent", &QuorvelAchievements::OnAchievementProgressSent);
}

engine::Ref<QuorvelAchievements> QuorvelAchievements::Instance() {
    return Qel::Core::UniqueInstance<QuorvelAchievements>::Get();
}

void QuorvelAchievements::OnCreate() {
    Qel::Core::UniqueInstance<QuorvelAchievements>::Register(*this);
}

QuorvelAchievements::Achievement* QuorvelAchievements::GetAchievement(AchievementType type) {
    // The pointer leads into the map and holds until that entry is erased; adding others does not
    // move it.
    const auto found = achievements.find(type);
    return found == achievements.end() ? nullptr : &found->second;
}

void QuorvelAchievements::AchievementEvent(AchievementType type, float updateValue) {
    if (Achievement* achievement = GetAchievement(type)) achievement->Update(isRunning, updateValue);
}

void QuorvelAchievements::ResetAchievement(AchievementType type) {
    if (Achievement* achievement = GetAchievement(type)) achievement->SetCounter(0);
}

void QuorvelAchievements::LoadAchievements() {
    for (auto& [type, achievement] : achievements) achievement.load();
}

void QuorvelAchievements::CheckForAchievementsToSend() const {
    for (const auto& [type, achievement] : achievements) {
        if (achievement.Done() && !achievement.Sent()) achievement.sendProgress();
    }
}

void QuorvelAchievements::OnRunFinished() {
    isRunning = false;
    ResendProgressNotAcknowledged();
}

void QuorvelAchievements::ResendProgressNotAcknowledged() const {
    for (const auto& [type, achievement] : achievements) {
        if (!achievement.Sent()) achievement.sendProgress();
    }
}

void QuorvelAchievements::OnAchievementProgressSent(AchievementType type) {
    Achievement* achievement = GetAchievement(type);
    if (!achievement) return;
    achievement->SetSent(true);
    achievement->save();
}
