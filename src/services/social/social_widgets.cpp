/*
 * Ties the screens to sign-in and to the leaderboards. The sign-in button reads its look and its
 * click action from the state held by `SocialServices`, again whenever that state is announced.
 * The leaderboard controller runs as a chain of callbacks: it reports the score, requests a page
 * of scores, asks for the names behind them, and then fills the cells. The answers may come after
 * the screen has closed, so the callbacks hold a `Ref` to the controller and test it before use.
 */
#include "services/social/social_widgets.h"

#include "engine/canvas/controls.h"
#include "engine/engine.h"
#include "gui/layouts/scroll_rect.h"
#include "services/social/social_services.h"

ENGINE_TYPE(SocialAuthenticationButton);
ENGINE_TYPE(LoginInTextTween);
ENGINE_TYPE(LeaderboardCellVisuals);
ENGINE_TYPE(LeaderboardVisualController);

namespace {

using engine::LeaderboardCollection;
using Panel = engine::Ref<LeaderboardVisualController>;

engine::GameServices& Platform() {
    return engine::Shared<engine::GameServices>();
}

}  // namespace

void SocialAuthenticationButton::Describe(engine::TypeBuilder<SocialAuthenticationButton>& type) {
    using Self = SocialAuthenticationButton;
    type.Field("Button", &Self::Button)
        .Field("OnUnauthenticated", &Self::OnUnauthenticated)
        .Field("OnAuthenticationPending", &Self::OnAuthenticationPending)
        .Field("OnAuthenticationSuccessful", &Self::OnAuthenticationSuccessful)
        .Method("PromptUserLogin", &Self::PromptUserLogin)
        .Method("LogUserOut", &Self::LogUserOut);
}

void SocialAuthenticationButton::OnEnable() {
    // This has to come before `ShowState`, which hooks its click action to `Button` without
    // testing it.
    if (!Button) Button = Owner().GetOrAddComponent<engine::Button>();
    _socialServices = SocialServices::Instance();
    _socialServices->OnAuthenticationStateChanged.AddListener(*this, [this] { ShowState(); });
    // The event tells only of later changes, so the present state is read once here. Otherwise a
    // button enabled after the sign-in would keep its old look.
    ShowState();
}

void SocialAuthenticationButton::OnDisable() {
    // The reference is empty if the service went first, and then there is no event left to unhook
    // from.
    if (_socialServices) _socialServices->OnAuthenticationStateChanged.RemoveListeners(*this);
}

void SocialAuthenticationButton::PromptUserLogin() {
    if (_socialServices) _socialServices->PromptUserLogin();
}

void SocialAuthenticationButton::LogUserOut() {
    if (_socialServices) _socialServices->LogUserOut();
}

void SocialAuthenticationButton::ShowState() {
    using enum SocialServices::AuthenticationState;
    switch (_socialServices->UserAuthenticationState) {
        case NotAuthenticated:
            OnUnauthenticated.Invoke();
            return SetClick(&SocialAuthenticationButton::PromptUserLogin);
        case AuthenticationPending: return OnAuthenticationPending.Invoke();
        case Authenticated:
            OnAuthenticationSuccessful.Invoke();
            return SetClick(&SocialAuthenticationButton::LogUserOut);
    }
}

void SocialAuthenticationButton::SetClick(void (SocialAuthenticationButton::*action)()) {
    // Listeners add up, so the previous action has to go first, or one click could both sign in
    // and sign out. Only the listeners of this component are removed; others on the same button
    // stay.
    Button->onClick.RemoveListeners(*this);
    Button->onClick.AddListener(*this, [this, action] { (this->*action)(); });
}

void LoginInTextTween::Describe(engine::TypeBuilder<LoginInTextTween>& type) {
    type.Field("Text", &LoginInTextTween::Text)
        .Method("PlayForward", &LoginInTextTween::PlayForward)
        .Method("KillSequence", &LoginInTextTween::KillSequence)
        .Method("SetText", &LoginInTextTween::SetText);
}

void LoginInTextTween::PlayForward() {
    // Without this, a second call would leave two loops writing to the same label.
    KillSequence();
    _sequence = engine::Timeline(*this);
    // The steps are one second apart, so the row of dots starts over every four seconds. The
    // callbacks keep bare pointers, which is enough for string literals, as these live as long as
    // the program.
    for (const char* text : {"Login in", "Login in.", "Login in..", "Login in..."}) {
        _sequence.AppendCallback([this, text] { SetText(text); }).AppendInterval(1);
    }
    _sequence.SetEase(engine::Ease::Linear).SetLoops(engine::kLoopForever);
}

void LoginInTextTween::KillSequence() {
    // The member is emptied as its timeline is killed, so a later call does not meet the old one
    // again. `PlayForward` and `OnDisable` also come here when nothing has been played, so killing
    // an empty timeline has to be harmless.
    std::exchange(_sequence, {}).Kill();
}

void LeaderboardCellVisuals::Describe(engine::TypeBuilder<LeaderboardCellVisuals>& type) {
    using Self = LeaderboardCellVisuals;
    type.Field("_positionText", &Self::_positionText)
        .Field("_nameText", &Self::_nameText)
        .Field("_scoreText", &Self::_scoreText)
        .Field("_highlight", &Self::_highlight);
}

std::string LeaderboardCellVisuals::FormatPosition(int position) {
    // Ranks below first get no suffix. This also keeps negative numbers away from the table, since
    // -3 % 10 is -3 in C++ and would index before its start.
    if (position <= 0) return std::to_string(position);
    constexpr std::string_view kSuffixes[] = {"th", "st", "nd", "rd"};
    const int units = position % 10;
    // For 112, 112 % 100 is 12 and 12 / 10 is 1, which gives "112th". For 122 the result is 2,
    // which gives "122nd".
    const bool isTeen = position % 100 / 10 == 1;
    // Units of 0 to 3 index the table directly, so 20 takes "th" from entry 0. Larger units and
    // the teens are sent to that entry too.
    return fmt::format("{}{}", position, kSuffixes[isTeen || units > 3 ? 0 : units]);
}

void LeaderboardCellVisuals::SetScoreData(int position, const std::string& name, const std::string& score) const {
    _positionText.SetText(FormatPosition(position));
    _nameText.SetText(name);
    _scoreText.SetText(score);
}

void LeaderboardCellVisuals::HighlightCell() const {
    if (_highlight) _highlight->SetActive(true);
}

void LeaderboardVisualController::Describe(engine::TypeBuilder<LeaderboardVisualController>& type) {
    using Self = LeaderboardVisualController;
    type.Field("_userNotLoggedIn", &Self::_userNotLoggedIn)
        .Field("_loadingScores", &Self::_loadingScores)
        .Field("_leaderboardContent", &Self::_leaderboardContent)
        .Field("_scrollRect", &Self::_scrollRect)
        .Field("_leaderboardId", &Self::_leaderboardId)
        .Field("_scoreReference", &Self::_scoreReference)
        .Field("_cells", &Self::_cells)
        .Method("LoginSocialPlatform", &Self::LoginSocialPlatform)
        .Method("ShowNativeLeaderboard", &Self::ShowNativeLeaderboard);
}

void LeaderboardVisualController::OnFirstFrame() {
    // Without a sign-in nothing is requested and the panels stay as the scene has them.
    // `LoginSocialPlatform` can start the load later.
    if (SocialServices::Instance()->IsUserAuthenticated()) LoadLeaderboard();
}

void LeaderboardVisualController::LoginSocialPlatform() {
    if (SocialServices::Instance()->IsUserAuthenticated()) return;
    SocialServices::Instance()->PromptUserLogin([panel = Panel(this)](bool success) {
        if (!panel) return;
        if (success) return panel->LoadLeaderboard();
        panel->ShowPanel(panel->_userNotLoggedIn);
    });
}

void LeaderboardVisualController::ShowNativeLeaderboard() const {
    const std::string name = _leaderboardId.Value();
    // An empty name stops here, because `SocialServices` would answer an unknown name by showing
    // all the leaderboards.
    if (!name.empty()) SocialServices::Instance()->ShowNativeLeaderboard(name);
}

void LeaderboardVisualController::LoadLeaderboard() {
    // This panel stays up through the whole chain, until `Fill` replaces it with the content.
    ShowPanel(_loadingScores);
    const auto reported = [panel = Panel(this)](bool success) {
        engine::Log("Repoting score result {}", success ? "success" : "failed");
        // The scores are requested only once the report has been answered, so that the list has a
        // chance to include the new score. Friends are tried first.
        if (success && panel) panel->RequestScores(LeaderboardCollection::Friends);
    };
    // `ReportScore` takes our own name for the leaderboard. `RequestScores` talks to the platform
    // directly, so it has to look up the service's id for that name itself.
    SocialServices::Instance()->ReportScore(_scoreReference.Value(), _leaderboardId.Value(), reported);
}

void LeaderboardVisualController::RequestScores(LeaderboardCollection collection) {
    const std::string id = GooglePlayGamesSettings::Instance()->LeaderboardIds().Find(_leaderboardId.Value());
    if (id.empty()) return;
    // Set before the request goes out, because `OnScores` reads it to tell which list has arrived.
    _currentLeaderboardCollection = collection;
    Platform().LoadScores(id, static_cast<int>(_cells.size()), collection, [panel = Panel(this)](const auto& page) {
        if (panel && page.valid) panel->OnScores(page);
    });
}

void LeaderboardVisualController::OnScores(const engine::LeaderboardPage& page) {
    engine::Log("Received leaderboard scores");
    // With 10 cells and about 4 scores among friends, the friends' page is thrown away and the
    // public one requested. That second answer fails the first half of the test, so even a short
    // public list is shown and the requests cannot go round in a loop.
    if (_currentLeaderboardCollection == LeaderboardCollection::Friends && page.approximateCount < std::ssize(_cells)) {
        return RequestScores(LeaderboardCollection::Public);
    }
    std::vector<std::string> userIds;
    for (const engine::LeaderboardScore& score : page.scores) userIds.push_back(score.userId);
    // The scores are copied into the callback, since `page` is only a reference and the names
    // arrive later.
    Platform().LoadUsers(userIds, [panel = Panel(this), scores = page.scores](const auto& profiles) {
        if (panel) panel->Fill(scores, profiles);
    });
}

void LeaderboardVisualController::Fill(const std::vector<engine::LeaderboardScore>& scores,
                                       const std::vector<engine::UserProfile>& profiles) {
    // Whichever runs out first ends the loop: 7 scores for 10 cells fill rows 0 to 6, and 12
    // scores lose their last two.
    for (std::size_t row = 0; row < std::min(scores.size(), _cells.size()); ++row) {
        // This is a copy of the entry, so the player's own value can be raised below. If the
        // service still says 900 and the reference holds 1200, the row reads "1200 m", with the
        // rank as the service gave it.
        auto [userId, rank, value] = scores[row];
        if (userId == Platform().LocalUserId()) {
            Highlight(*_cells[row]);
            // The service may not have taken in the score that was just reported.
            value = std::max<std::int64_t>(value, _scoreReference.Value());
        }
        // Profiles are matched by id, so neither their order nor a missing one matters. A score
        // without a profile is still listed.
        const auto profile = std::ranges::find(profiles, userId, &engine::UserProfile::id);
        _cells[row]->SetScoreData(rank, profile == profiles.end() ? "Unknown" : profile->userName,
                                  fmt::format("{} m", value));
    }
    ShowPanel(_leaderboardContent);
}

void LeaderboardVisualController::Highlight(const LeaderboardCellVisuals& cell) const {
    constexpr float kListLength = 1000;
    // Lighting the cell comes before the checks, so the row stands out even where the list cannot
    // be scrolled.
    cell.HighlightCell();
    const auto cellRect = cell.GetComponent<engine::UiRect>();
    if (!_scrollRect || !_scrollRect->content() || !cellRect) return;

    const auto viewport = _scrollRect->viewport();
    const float depth = (viewport ? viewport->AnchorMin().y : 0) - cellRect->AnchoredPosition().y;
    // The casts avoid an integer division, which would nearly always give 0, and the lower bound
    // of 1 avoids dividing by zero.
    const float share = static_cast<float>(cell.Owner().SiblingIndex()) /
                        static_cast<float>(std::max(1, _scrollRect->content()->Owner().ChildCount()));
    // With an anchor at 0, a cell at y = -300 and index 3 of 10 children, depth is 300 and share
    // is 0.3, so the position is 1 - 300.3 / 1000, or about 0.7. The clamp holds cells deeper than
    // the list length at 0.
    _scrollRect->SetVerticalNormalizedPosition(engine::Clamp01(1 - (depth + share) / kListLength));
}

void LeaderboardVisualController::ShowPanel(engine::Ref<engine::SceneObject> shown) const {
    // Showing one panel hides the others. An empty `shown` hides whichever panels are set.
    for (const auto& panel : {_userNotLoggedIn, _loadingScores, _leaderboardContent}) {
        if (panel) panel->SetActive(panel == shown);
    }
}
