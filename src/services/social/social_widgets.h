#pragma once

#include <string>
#include <vector>

#include "engine/platform/game_services.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "framework/bindings/text_field.h"
#include "framework/variables/variables.h"

namespace engine {
class Button;
}

namespace Brindlewick::Gui::Runtime::Layouts {
class ContentDrivenScrollRect;
}

class SocialServices;

/// A button that signs in or out, whichever is due.
class SocialAuthenticationButton : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SocialAuthenticationButton>& type);

    void OnEnable() override;
    void OnDisable() override;

    void PromptUserLogin();
    void LogUserOut();

    engine::Ref<engine::Button> Button;  ///< By default, the one on this object.
    engine::Event<> OnUnauthenticated, OnAuthenticationPending, OnAuthenticationSuccessful;

private:
    void ShowState();
    void SetClick(void (SocialAuthenticationButton::*action)());

    engine::Ref<SocialServices> _socialServices;
};

/// A label with a growing row of dots, for while a sign-in is pending.
class LoginInTextTween : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<LoginInTextTween>& type);

    void OnDisable() override { KillSequence(); }

    void PlayForward();
    void KillSequence();
    void SetText(const std::string& text) const { Text.SetText(text); }

    TextField Text;

private:
    engine::Timeline _sequence;
};

/// One row of a leaderboard.
class LeaderboardCellVisuals : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<LeaderboardCellVisuals>& type);
    /// "1st", "12th", "22nd".
    static std::string FormatPosition(int position);

    void SetScoreData(int position, const std::string& name, const std::string& score) const;
    void HighlightCell() const;

private:
    TextField _positionText, _nameText, _scoreText;
    engine::Ref<engine::SceneObject> _highlight;
};

/// Reports the player's score, and lists the scores around it: friends' if they fill the cells, or else everybody's.
/// When anything fails, it goes on showing the loading panel.
class LeaderboardVisualController : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<LeaderboardVisualController>& type);

    void OnFirstFrame() override;

    void LoginSocialPlatform();
    void ShowNativeLeaderboard() const;

private:
    void LoadLeaderboard();
    void RequestScores(engine::LeaderboardCollection collection);
    void OnScores(const engine::LeaderboardPage& page);
    void Fill(const std::vector<engine::LeaderboardScore>& scores, const std::vector<engine::UserProfile>& profiles);
    void Highlight(const LeaderboardCellVisuals& cell) const;
    void ShowPanel(engine::Ref<engine::SceneObject> shown) const;

    engine::Ref<engine::SceneObject> _userNotLoggedIn, _loadingScores, _leaderboardContent;
    engine::Ref<Brindlewick::Gui::Runtime::Layouts::ContentDrivenScrollRect> _scrollRect;
    StringReference _leaderboardId;
    IntReference _scoreReference;
    std::vector<engine::Ref<LeaderboardCellVisuals>> _cells;
    engine::LeaderboardCollection _currentLeaderboardCollection = engine::LeaderboardCollection::Friends;
};
