#pragma once

#include "framework/events/game_event.h"
#include "framework/variables/variables.h"

/// The player's level and the experience within it, in variables that the menus can follow.
class PlayerLevelManager : public engine::Asset {
public:
    using NewXPUpdate = engine::Event<int>;

    static void Describe(engine::TypeBuilder<PlayerLevelManager>& type);

    void Load();
    void Save();

    /// Gains at most one level; what exceeds the next threshold is lost. Saves.
    void UpdateExperiencePoints(const IntVariable& additionalXP);
    void UpdateExperienceThreshold();
    /// The experience that it takes to leave `level`.
    int GetExperienceThreshold(int level) const;

    IntReference Level;
    IntReference MaxLevel;
    IntReference CurrentXP;
    IntReference XPThreshold;
    int firstXPThreshold = 5000;
    int baseXPThreshold = 10000;  ///< Of level 2.
    int deltaXPThreshold = 2000;  ///< For each level after that.
    NewXPUpdate NewXPUpdateEvent;
    NewXPUpdate NewLevelUpdateEvent;
    engine::Ref<GameEventXpInfo> XpAdded;  ///< Raised before the gain is applied.

private:
    bool loaded = false;
};
