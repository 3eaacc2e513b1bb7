/*
 * Passes the buttons of the leaderboard and achievement popup on to QuorvelSocial, found through
 * UniqueInstance. A press on either list plays the click, writes a log line and calls the matching
 * show method; closing goes to UIManager instead. QuorvelSocial is kept across scenes, so one
 * registered in an earlier scene still answers popups opened later.
 */
#include "services/social/quorvel_social.h"

#include "core/objects/unique_instance.h"
#include "engine/engine.h"
#include "ui/core/ui_manager.h"
#include "ui/hud/hud_support.h"

ENGINE_TYPE(QuorvelSocial);
ENGINE_TYPE(UIGameCenterPopup);

void QuorvelSocial::Describe(engine::TypeBuilder<QuorvelSocial>& type) {
    type.Method("ReportAchievementDone", &QuorvelSocial::ReportAchievementDone)
        .Method("ShowLeaderboards", &QuorvelSocial::ShowLeaderboards)
        .Method("ShowAchievements", &QuorvelSocial::ShowAchievements);
}

engine::Ref<QuorvelSocial> QuorvelSocial::Instance() {
    return Qel::Core::UniqueInstance<QuorvelSocial>::Get();
}

void QuorvelSocial::OnCreate() {
    Qel::Core::UniqueInstance<QuorvelSocial>::Register(*this);
    engine::KeepAcrossScenes(Owner());
}

void UIGameCenterPopup::Describe(engine::TypeBuilder<UIGameCenterPopup>& type) {
    type.Method("Signal_OnLeaderboardRelease", &UIGameCenterPopup::Signal_OnLeaderboardRelease)
        .Method("Signal_OnAchievementsRelease", &UIGameCenterPopup::Signal_OnAchievementsRelease)
        .Method("Signal_OnCloseRelease", &UIGameCenterPopup::Signal_OnCloseRelease);
}

void UIGameCenterPopup::Signal_OnLeaderboardRelease() const {
    hud::PlayClick();
    engine::Log("LEADERBOARD: Signal_OnLeaderboardRelease");
    // Needs a QuorvelSocial whose OnCreate has run, since Instance looks one up and does not make
    // it.
    QuorvelSocial::Instance()->ShowLeaderboards();
}

void UIGameCenterPopup::Signal_OnAchievementsRelease() const {
    hud::PlayClick();
    engine::Log("ACHIEVEMENTS: Signal_OnAchievementsRelease");
    QuorvelSocial::Instance()->ShowAchievements();
}

void UIGameCenterPopup::Signal_OnCloseRelease() const {
    hud::PlayClick();
    // No popup is named, so UIManager decides which one goes.
    UIManager::Instance()->PopPopup();
}
