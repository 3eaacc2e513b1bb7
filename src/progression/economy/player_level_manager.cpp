/*
 * Tracks the player's level, the experience gathered within it and the threshold for leaving it,
 * and keeps all three in the preferences. A gain enters through UpdateExperiencePoints, which
 * loads the stored values if Load has not run yet, announces the gain, applies it, raises the
 * level when the threshold is reached, and saves. The threshold follows from the level, so the
 * level has to change first.
 */
#include "progression/economy/player_level_manager.h"

#include <algorithm>

#include "engine/engine.h"
#include "framework/preferences/player_prefs_utils.h"

ENGINE_TYPE(PlayerLevelManager);

namespace {

constexpr bool kSecondaryStore = true;
constexpr bool kSaveAtOnce = true;
constexpr int kFirstLevel = 1;

constexpr std::string_view kLevelKey = "level";
constexpr std::string_view kExperienceKey = "current-xp";
constexpr std::string_view kThresholdKey = "xp-threshold";

}  // namespace

void PlayerLevelManager::Describe(engine::TypeBuilder<PlayerLevelManager>& type) {
    using Self = PlayerLevelManager;
    type.Field("Level", &Self::Level)
        .Field("MaxLevel", &Self::MaxLevel)
        .Field("CurrentXP", &Self::CurrentXP)
        .Field("XPThreshold", &Self::XPThreshold)
        .Field("firstXPThreshold", &Self::firstXPThreshold)
        .Field("baseXPThreshold", &Self::baseXPThreshold)
        .Field("deltaXPThreshold", &Self::deltaXPThreshold)
        .Field("NewXPUpdateEvent", &Self::NewXPUpdateEvent)
        .Field("NewLevelUpdateEvent", &Self::NewLevelUpdateEvent)
        .Field("XpAdded", &Self::XpAdded)
        .Method("Load", &Self::Load)
        .Method("Save", &Self::Save)
        .Method("UpdateExperienceThreshold", &Self::UpdateExperienceThreshold)
        .Method("UpdateExperiencePoints", &Self::UpdateExperiencePoints);
}

void PlayerLevelManager::Load() {
    Level.Set(PlayerPrefsUtils::GetInt(kLevelKey, kFirstLevel, kSecondaryStore));
    CurrentXP.Set(PlayerPrefsUtils::GetInt(kExperienceKey, 0, kSecondaryStore));
    XPThreshold.Set(PlayerPrefsUtils::GetInt(kThresholdKey, firstXPThreshold, kSecondaryStore));
    loaded = true;
}

void PlayerLevelManager::Save() {
    PlayerPrefsUtils::SetInt(kLevelKey, Level.Value(), kSaveAtOnce, kSecondaryStore);
    PlayerPrefsUtils::SetInt(kExperienceKey, CurrentXP.Value(), kSaveAtOnce, kSecondaryStore);
    PlayerPrefsUtils::SetInt(kThresholdKey, XPThreshold.Value(), kSaveAtOnce, kSecondaryStore);
}

void PlayerLevelManager::UpdateExperiencePoints(const IntVariable& additionalXP) {
    // A gain applied before loading would be saved over the stored progress.
    if (!loaded) Load();
    const int gain = additionalXP.Value;
    if (XpAdded) XpAdded->RaiseEvent({Level.Value(), CurrentXP.Value(), XPThreshold.Value(), gain});

    // Added in 64 bits and then saturated, so a huge gain cannot wrap round to a negative total.
    CurrentXP.Set(engine::SaturateToInt(std::int64_t{CurrentXP.Value()} + gain));
    if (CurrentXP.Value() >= XPThreshold.Value() && Level.Value() < MaxLevel.Value()) {
        Level.Set(Level.Value() + 1);
        // Takes off the old threshold, so this must come before the update below. At level 1 with
        // a threshold of 5000, a total of 5600 leaves 600 at level 2.
        CurrentXP.Set(CurrentXP.Value() - XPThreshold.Value());
        UpdateExperienceThreshold();
        NewLevelUpdateEvent.Invoke(Level.Value());
    }
    // Holds a negative total at 0 and a surplus at the threshold, also at the maximum level. Below
    // that level, a total that rests on the threshold brings the next level on the next call.
    CurrentXP.Set(engine::Clamp(CurrentXP.Value(), 0, XPThreshold.Value()));
    NewXPUpdateEvent.Invoke(CurrentXP.Value());
    Save();
}

void PlayerLevelManager::UpdateExperienceThreshold() {
    XPThreshold.Set(GetExperienceThreshold(Level.Value()));
}

int PlayerLevelManager::GetExperienceThreshold(int level) const {
    // With the default values, level 4 takes 10000 + 2 * 2000 = 14000.
    return level == kFirstLevel ? firstXPThreshold : baseXPThreshold + (level - 2) * deltaXPThreshold;
}
