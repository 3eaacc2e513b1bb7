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

/// Sign-in, achievements and leaderboards: `Shared<GameServices>()`. This class signs in a local player and keeps the
/// results on the device: a leaderboard is that player's ten best, each but the first under the name of its day. A port
/// or a test provides its own.
///
/// A completion runs once, on the main thread, in a later frame; it may be empty.
class GameServices {
public:
    using Completion = std::function<void(bool succeeded)>;

    virtual ~GameServices() = default;

    /// Call before anything below.
    virtual void Activate(bool /*debugLog*/) {}

    virtual bool IsSignedIn() const { return localPlayerSignedIn; }
    virtual std::string LocalUserId() const;
    virtual void SignIn(Completion done);
    virtual void SignOut() { localPlayerSignedIn = false; }

    /// The highest percentage reported so far.
    virtual double Progress(const std::string& achievementId) const;
    virtual void ReportProgress(const std::string& achievementId, double percent);
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId, Completion done);
    /// Opens the service's own screen; an empty id shows all the leaderboards.
    virtual void ShowLeaderboard(const std::string& leaderboardId);
    /// The all-time scores around the player's.
    virtual void LoadScores(const std::string& leaderboardId, int rowCount, LeaderboardCollection collection,
                            std::function<void(const LeaderboardPage&)> done);
    virtual void LoadUsers(const std::vector<std::string>& userIds,
                           std::function<void(const std::vector<UserProfile>&)> done);

private:
    bool localPlayerSignedIn = false;
};

/// Counts what players do: `Shared<Analytics>()`. This class sends nothing anywhere; it writes to the debug log.
class Analytics {
public:
    virtual ~Analytics() = default;

    virtual void RecordEvent(const std::string& name);
};

}  // namespace engine
