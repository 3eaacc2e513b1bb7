#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LeaderboardCollection { Public, Friends };

struct LeaderboardScore {
    std::string userId;
    int rank = 0;
    std::int64_t value = 0;
};

struct LeaderboardPage {
    bool valid = false;
    std::int64_t approximateCount = 0;  ///< Of the whole collection, not of this page.
    std::vector<LeaderboardScore> scores;
};

struct UserProfile {
    std::string id;
    std::string userName;
};

/// Sign-in, achievements and leaderboards: `Shared<GameServices>()`. A desktop has none, so with this class nobody
/// ever signs in and every request fails. A port or a test provides its own.
///
/// A completion runs once, on the main thread, perhaps inside the call; it may be empty.
class GameServices {
public:
    using Completion = std::function<void(bool succeeded)>;

    virtual ~GameServices() = default;

    virtual bool IsAvailable() const { return false; }
    /// Call before anything below.
    virtual void Activate(bool debugLog);

    virtual bool IsSignedIn() const { return false; }
    virtual std::string LocalUserId() const { return {}; }
    virtual void SignIn(Completion done);
    virtual void SignOut() {}

    virtual void ReportProgress(const std::string& achievementId, double percent);
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId, Completion done);
    /// Opens the service's own screen; an empty id shows all the leaderboards.
    virtual void ShowLeaderboard(const std::string& leaderboardId);
    /// The all-time scores around the player's.
    virtual void LoadScores(const std::string& leaderboardId, int rowCount, LeaderboardCollection collection,
                            std::function<void(const LeaderboardPage&)> done);
    virtual void LoadUsers(const std::vector<std::string>& userIds,
                           std::function<void(const std::vector<UserProfile>&)> done);
};

/// Counts what players do: `Shared<Analytics>()`. This class sends nothing anywhere; it writes to the debug log.
class Analytics {
public:
    virtual ~Analytics() = default;

    virtual void RecordEvent(const std::string& name);
};

}  // namespace engine
