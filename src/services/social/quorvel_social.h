#pragma once

#include <string>

#include "engine/scene/component.h"
#include "progression/missions/quorvel_achievements.h"

/// What the classic screens call for leaderboards and achievements. Nothing stands behind it: see `SocialServices`.
class QuorvelSocial : public engine::Component {
public:
    using AchievementType = QuorvelAchievements::AchievementType;

    static void Describe(engine::TypeBuilder<QuorvelSocial>& type);
    static engine::Ref<QuorvelSocial> Instance();

    void OnCreate() override;
    void Init() {}
    void SetImplementation() {}

    void ReportLeaderboardTotalMeters(int /*meters*/) {}
    void ReportLeaderboardBestMeters(int /*meters*/) {}
    void ReportAchievementDone(const std::string& /*id*/, float /*perc*/) {}
    void ShowLeaderboards() {}
    void ShowAchievements() {}
    std::string GetAchievementID(AchievementType /*type*/) const { return {}; }
    /// None of the enumeration's members.
    AchievementType GetAchievementType(const std::string& /*achievementId*/) const { return AchievementType{-1}; }
};

/// A classic popup with a button for each of the two lists.
class UIGameCenterPopup : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIGameCenterPopup>& type);

    void Signal_OnLeaderboardRelease() const;
    void Signal_OnAchievementsRelease() const;
    void Signal_OnCloseRelease() const;
};
