#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/startup/default_resource.h"
#include "framework/startup/singleton.h"
#include "framework/variables/variables.h"

/// Texts by name, in the order in which they were added. Content writes it as a map.
class StringStringDictionary {
public:
    /// Empty for an unknown key.
    std::string Find(std::string_view key) const;
    void Set(std::string key, std::string value);
    const auto& Entries() const { return entries; }

private:
    std::vector<std::pair<std::string, std::string>> entries;
};

void ReadContent(const engine::Node& node, engine::Loader& loader, StringStringDictionary& dictionary);

/// What the game services call our leaderboards and achievements.
class GooglePlayGamesSettings : public DefaultResource<GooglePlayGamesSettings> {
public:
    static constexpr DefaultResourceAttribute kDefaultResource{"Assets/Resources/Settings"};
    static void Describe(engine::TypeBuilder<GooglePlayGamesSettings>& type);

    StringStringDictionary& LeaderboardIds() { return _leaderboardIds; }
    StringStringDictionary& AchievementsIds() { return _achievementIds; }
    const std::string& CurrencyEarnedId() const { return _currencyEarnedId; }
    const std::string& CurrencySpentId() const { return _currencySpentId; }

private:
    StringStringDictionary _leaderboardIds, _achievementIds;
    std::string _currencyEarnedId, _currencySpentId;
};

/// Signs the player in, and reports achievements and scores by the names of `GooglePlayGamesSettings`. It is made
/// before the first scene. Every callback may be empty.
class SocialServices : public BaseGameobjectSingleton<SocialServices> {
public:
    enum class AuthenticationState { Authenticated, AuthenticationPending, NotAuthenticated };
    using Callback = std::function<void(bool succeeded)>;

    static void Describe(engine::TypeBuilder<SocialServices>& type);
    static SingletonAttribute Singleton();
    static void InitialiseOnLoad() { Instance(); }

    bool IsUserAuthenticated() const { return UserAuthenticationState == AuthenticationState::Authenticated; }
    void PromptUserLogin(Callback callback = {});
    /// Runs `action` now if the player is signed in, and otherwise once a sign-in has succeeded.
    void WhenSignedIn(std::function<void()> action);
    void LogUserOut();

    /// `progress` is a percentage. An unknown name is ignored.
    void UnlockAchievement(const std::string& achievement, double progress) const;
    void ReportScore(std::int64_t score, const std::string& leaderboardId, const Callback& callback = {}) const;
    /// An unknown name shows them all.
    void ShowNativeLeaderboard(const std::string& leaderboardId) const;

    AuthenticationState UserAuthenticationState = AuthenticationState::Authenticated;
    engine::Event<> OnAuthenticationStateChanged;

private:
    void Initialise() override;
    void Announce(AuthenticationState state);

    bool _promptUserAuthenticationOnStart = true;
};

class GooglePlayAchievement : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<GooglePlayAchievement>& type);

    /// Asks for a sign-in first, if need be.
    void UnlockAchievement() const;

private:
    std::string _achievementName;
};

/// The services count no steps, so neither does this.
class IncrementalGooglePlayAchievement : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<IncrementalGooglePlayAchievement>& type);

    void IncrementTarget() const {}

private:
    int _target = 0, _count = 0;
    std::string _achievementName;
};

class ShowNativeLeaderboard : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<ShowNativeLeaderboard>& type);

    /// Asks for a sign-in first, if need be.
    void Show() const;

    StringReference LeaderboardName;
};
