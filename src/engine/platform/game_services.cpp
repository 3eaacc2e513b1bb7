/*
 * Keeps achievement progress and leaderboard results in the preferences and answers requests from
 * there. Reports are stored and flushed within the call, while callbacks wait in one shared queue
 * that the next BeginFrame empties. The user ids that LoadScores puts in a page are made to be
 * passed to LoadUsers, which turns them into the names to show.
 */
#include "engine/platform/game_services.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/platform/clock.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/system.h"

namespace engine {
namespace {

constexpr int kScoresKept = 10;
constexpr std::string_view kPlayerId = "player";

/// Holds answers back until the next frame, as a network would.
class GameServicesReplies : public System {
public:
    void BeginFrame() override {
        // The queue is emptied before the first reply runs, so a reply that makes another request
        // adds to a fresh vector, not the one being looped over, and is answered a frame later.
        for (const auto& reply : std::exchange(waiting, {})) Guard(nullptr, reply);
    }

    std::vector<std::function<void()>> waiting;
};

template <class Callback, class Answer>
void Reply(Callback done, Answer answer) {
    // An empty callback is dropped here, as calling an empty std::function throws.
    if (done) Shared<GameServicesReplies>().waiting.push_back([done, answer] { done(answer); });
}

struct Result {
    std::int64_t score;
    std::string day;
};

std::string Key(const std::string& leaderboardId, int place, std::string_view field) {
    return fmt::format("leaderboard.{}.{}.{}", leaderboardId, place + 1, field);
}

/// The best first.
std::vector<Result> ReadResults(const std::string& leaderboardId) {
    std::vector<Result> results;
    // Reading stops at the first place without a score, so places must be stored without gaps.
    for (int place = 0; place < kScoresKept && Preferences().HasKey(Key(leaderboardId, place, "score")); ++place) {
        results.push_back({Preferences().GetLong(Key(leaderboardId, place, "score")),
                           Preferences().GetString(Key(leaderboardId, place, "day"))});
    }
    return results;
}

void AddResult(const std::string& leaderboardId, std::int64_t score) {
    std::vector<Result> results = ReadResults(leaderboardId);
    // The first result not above the new score marks where it goes: with 50, 30 and 20 stored, 40
    // lands before 30, and a second 30 is turned away below.
    const auto next = std::ranges::find_if(results, [&](const Result& result) { return result.score <= score; });
    // Leaderboard screens report the best score again whenever they open.
    if (score <= 0 || (next != results.end() && next->score == score)) return;

    results.insert(next, {score, FormatDate(DeviceClock().LocalNow().ticks, "d MMM yyyy")});
    // Each place from the insertion on has shifted down, so the list is written anew; an eleventh
    // result falls off the end.
    for (int place = 0; place < kScoresKept && place < std::ssize(results); ++place) {
        Preferences().SetLong(Key(leaderboardId, place, "score"), results[place].score);
        Preferences().SetString(Key(leaderboardId, place, "day"), results[place].day);
    }
    Preferences().Flush();
}

}  // namespace

ENGINE_SYSTEM(GameServicesReplies, 0);

std::string GameServices::LocalUserId() const {
    return std::string(kPlayerId);
}

void GameServices::SignIn(Completion done) {
    // Queued even without a callback, because the flag changes only when the reply runs. The reply
    // holds this object's address, so the object must outlive it.
    Shared<GameServicesReplies>().waiting.push_back([this, done] {
        localPlayerSignedIn = true;
        if (done) done(true);
    });
}

double GameServices::Progress(const std::string& achievementId) const {
    return Preferences().GetDouble("achievement." + achievementId);
}

void GameServices::ReportProgress(const std::string& achievementId, double percent) {
    if (percent <= Progress(achievementId)) return;
    Preferences().SetDouble("achievement." + achievementId, percent);
    Preferences().Flush();
}

void GameServices::ReportScore(std::int64_t score, const std::string& leaderboardId, Completion done) {
    AddResult(leaderboardId, score);
    Reply(std::move(done), true);
}

void GameServices::ShowLeaderboard(const std::string&) {
    Log("This device has no leaderboard screen of its own");
}

void GameServices::LoadScores(const std::string& leaderboardId, int rowCount, LeaderboardCollection,
                              std::function<void(const LeaderboardPage&)> done) {
    const std::vector<Result> results = ReadResults(leaderboardId);
    LeaderboardPage page{.valid = true, .approximateCount = std::ssize(results), .scores = {}};
    for (int place = 0; place < rowCount && place < std::ssize(results); ++place) {
        // Only the best row bears the player's id; the others bear their day, which LoadUsers
        // hands back unchanged as the name.
        page.scores.push_back({place == 0 ? LocalUserId() : results[place].day, place + 1, results[place].score});
    }
    Reply(std::move(done), std::move(page));
}

void GameServices::LoadUsers(const std::vector<std::string>& userIds,
                             std::function<void(const std::vector<UserProfile>&)> done) {
    std::vector<UserProfile> profiles;
    for (const std::string& id : userIds) profiles.push_back({id, id == kPlayerId ? "Your best" : id});
    Reply(std::move(done), std::move(profiles));
}

void Analytics::RecordEvent(const std::string& name) {
    Log("Analytics event: {}", name);
}

}  // namespace engine
