/*
 * Signs the player in to the platform's game services and sends achievements, scores and
 * leaderboard requests there. The game uses its own names, which GooglePlayGamesSettings maps to
 * platform ids through StringStringDictionary. GooglePlayAchievement and the ShowNativeLeaderboard
 * component hand their work to WhenSignedIn, which runs it at once or after a successful sign-in.
 * Sign-in and sign-out change the state through Announce, so that listeners hear of them.
 */
#include "services/social/social_services.h"

#include "engine/engine.h"
#include "engine/platform/game_services.h"
#include "engine/scene/system.h"

ENGINE_TYPE(GooglePlayGamesSettings);
ENGINE_TYPE(SocialServices);
ENGINE_TYPE(GooglePlayAchievement);
ENGINE_TYPE(IncrementalGooglePlayAchievement);
ENGINE_TYPE(ShowNativeLeaderboard);
ENGINE_ENUM(SocialServices::AuthenticationState, Authenticated, AuthenticationPending, NotAuthenticated);
ENGINE_START_UP_HOOK(BeforeFirstScene, SocialServices::InitialiseOnLoad);

namespace {

constexpr double kWholePercent = 100;

engine::GameServices& Platform() {
    return engine::Shared<engine::GameServices>();
}

}  // namespace

std::string StringStringDictionary::Find(std::string_view key) const {
    const auto found = std::ranges::find(entries, key, [](const auto& entry) { return std::string_view(entry.first); });
    // A missing key and one stored with an empty text look the same to the caller;
    // UnlockAchievement and ReportScore take both as having no id.
    return found == entries.end() ? "" : found->second;
}

// Replaces in place, so keys stay unique and keep their first position: a=1, b=2, a=3 ends as a=3,
// b=2.
void StringStringDictionary::Set(std::string key, std::string value) {
    for (auto& [known, text] : entries) {
        if (known == key) return text.swap(value);
    }
    entries.emplace_back(std::move(key), std::move(value));
}

void ReadContent(const engine::Node& node, engine::Loader&, StringStringDictionary& dictionary) {
    dictionary = {};
    for (const engine::Node& entry : node.Entries()) dictionary.Set(entry.Key(), entry.Text());
}

void GooglePlayGamesSettings::Describe(engine::TypeBuilder<GooglePlayGamesSettings>& type) {
    using Self = GooglePlayGamesSettings;
    type.Field("_leaderboardIds", &Self::_leaderboardIds)
        .Field("_achievementIds", &Self::_achievementIds)
        .Field("_currencyEarnedId", &Self::_currencyEarnedId)
        .Field("_currencySpentId", &Self::_currencySpentId);
}

void SocialServices::Describe(engine::TypeBuilder<SocialServices>& type) {
    type.Field("_promptUserAuthenticationOnStart", &SocialServices::_promptUserAuthenticationOnStart)
        .Method("LogUserOut", &SocialServices::LogUserOut);
}

SingletonAttribute SocialServices::Singleton() {
    using enum SingletonAttribute::Type;
    return {.SingletonTypePriority = {ExistsInScene, CreateOnNewGameObject}};
}

void SocialServices::Initialise() {
    Platform().Activate(false);
    engine::Log("Checking if user is authenticated.");
    // Set directly rather than through Announce, so listeners are not told of this first check.
    // PromptUserLogin announces nothing either when the player is already signed in.
    UserAuthenticationState =
        Platform().IsSignedIn() ? AuthenticationState::Authenticated : AuthenticationState::NotAuthenticated;
    if (_promptUserAuthenticationOnStart) PromptUserLogin();
}

void SocialServices::PromptUserLogin(Callback callback) {
    if (Platform().IsSignedIn()) {
        if (callback) callback(true);
        return;
    }
    // Announced before SignIn is called, so a platform that answers at once cannot have its result
    // overwritten by the pending state.
    Announce(AuthenticationState::AuthenticationPending);
    Platform().SignIn([self = engine::Ref<SocialServices>(this), callback](bool success) {
        // The answer may come after this component is gone; then nothing is recorded or announced,
        // and the caller's callback is not run.
        if (!self) return;
        engine::Shared<engine::Analytics>().RecordEvent(success ? "social_login_success" : "social_login_failed");
        // Comes before the callback, so work waiting in WhenSignedIn runs with the state already
        // settled.
        self->Announce(success ? AuthenticationState::Authenticated : AuthenticationState::NotAuthenticated);
        if (callback) callback(success);
    });
}

// Runs the action before returning if the player is signed in, otherwise once sign-in succeeds; a
// failed sign-in drops it.
void SocialServices::WhenSignedIn(std::function<void()> action) {
    if (IsUserAuthenticated()) return action();
    PromptUserLogin([action](bool success) {
        if (success) action();
    });
}

void SocialServices::LogUserOut() {
    if (!Platform().IsSignedIn()) return;
    Platform().SignOut();
    Announce(AuthenticationState::NotAuthenticated);
}

void SocialServices::Announce(AuthenticationState state) {
    // Written first, because the event carries no state and listeners have to read it from here.
    UserAuthenticationState = state;
    OnAuthenticationStateChanged.Invoke();
}

// Progress is a percentage, 100 for a full unlock. Without a sign-in or a mapped id the request is
// dropped silently.
void SocialServices::UnlockAchievement(const std::string& achievement, double progress) const {
    if (!Platform().IsSignedIn()) return;
    const std::string id = GooglePlayGamesSettings::Instance()->AchievementsIds().Find(achievement);
    if (!id.empty()) Platform().ReportProgress(id, progress);
}

// The callback either goes along to the platform or is called here with false, so a caller hears
// of a missing sign-in, an empty name or an unmapped one.
void SocialServices::ReportScore(std::int64_t score, const std::string& leaderboardId, const Callback& callback) const {
    engine::Log("Preparing to report score for {}", leaderboardId);
    if (Platform().IsSignedIn() && !leaderboardId.empty()) {
        const std::string id = GooglePlayGamesSettings::Instance()->LeaderboardIds().Find(leaderboardId);
        engine::Log("Using {}", id);
        if (!id.empty()) {
            engine::Log("Repoting score tp {}", id);
            return Platform().ReportScore(score, id, callback);
        }
    }
    if (callback) callback(false);
}

void SocialServices::ShowNativeLeaderboard(const std::string& leaderboardId) const {
    Platform().ShowLeaderboard(GooglePlayGamesSettings::Instance()->LeaderboardIds().Find(leaderboardId));
}

void GooglePlayAchievement::Describe(engine::TypeBuilder<GooglePlayAchievement>& type) {
    type.Field("_achievementName", &GooglePlayAchievement::_achievementName)
        .Method("UnlockAchievement", &GooglePlayAchievement::UnlockAchievement);
}

void GooglePlayAchievement::UnlockAchievement() const {
    // Sign-in can outlast this component, so the name is copied and the service looked up again
    // when the action runs.
    SocialServices::Instance()->WhenSignedIn(
        [name = _achievementName] { SocialServices::Instance()->UnlockAchievement(name, kWholePercent); });
}

void IncrementalGooglePlayAchievement::Describe(engine::TypeBuilder<IncrementalGooglePlayAchievement>& type) {
    using Self = IncrementalGooglePlayAchievement;
    type.Field("_target", &Self::_target)
        .Field("_achievementName", &Self::_achievementName)
        .Field("_count", &Self::_count)
        .Method("IncrementTarget", &Self::IncrementTarget);
}

void ShowNativeLeaderboard::Describe(engine::TypeBuilder<ShowNativeLeaderboard>& type) {
    type.Field("LeaderboardName", &ShowNativeLeaderboard::LeaderboardName).Method("Show", &ShowNativeLeaderboard::Show);
}

void ShowNativeLeaderboard::Show() const {
    SocialServices::Instance()->WhenSignedIn(
        [name = LeaderboardName.Value()] { SocialServices::Instance()->ShowNativeLeaderboard(name); });
}
