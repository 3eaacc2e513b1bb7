/*
 * Stands in for the device, web, adverts, store and game services, with answers that the test
 * controls. Calls from the game are noted in public fields, and the test replies by setting fields
 * or by calling methods that run the game's handlers. An advert is split in two: the game owns the
 * advert object, while the test reaches the `Unit` behind it, which both share. Web transfers
 * likewise read the replies of the `ScriptedWeb` that made them.
 */
#include "support/scripted_platform.h"

#include <algorithm>

namespace test {
namespace {

using Unit = ScriptedAdverts::Unit;

/// Calls a copy, as a handler may destroy the advert that it belongs to.
template <class Handler, class... Args>
void Report(Handler handler, const Args&... args) {
    // An empty handler is skipped, so the game may leave out those it has no use for.
    if (handler) handler(args...);
}

// The game's end of a `Unit`: it writes down what the game asks and reads the state that the test
// sets.
class ScriptedAdvert final : public engine::Advert {
public:
    ScriptedAdvert(std::shared_ptr<Unit> unit, bool usedUpByShowing)
        : unit(std::move(unit)), usedUpByShowing(usedUpByShowing) {}
    // The test may hold the unit for longer than the game holds the advert. Dropping the handlers
    // makes a late `FinishLoading` or `Close` reach nobody, rather than an owner that may be gone.
    ~ScriptedAdvert() override { unit->events = {}; }

    void Load(const engine::AdvertRequest& request) override { unit->requests.push_back(request); }
    bool IsLoaded() const override { return unit->loaded; }
    void Hide() override { unit->visible = false; }
    void Show() override {
        ++unit->showCount;
        unit->visible = true;
        // Interstitials and rewarded videos must be loaded again after each showing; a banner
        // stays loaded.
        if (usedUpByShowing) unit->loaded = false;
    }

private:
    const std::shared_ptr<Unit> unit;
    const bool usedUpByShowing;
};

}  // namespace

bool ScriptedDevice::LaunchBrowser(const std::string& address) {
    opened.push_back(address);
    return true;
}

// Looks its answer up when it is advanced, not when it is created, so a reply set after the
// request still counts. It refers to the `ScriptedWeb`, which must outlive it.
class ScriptedWeb::ScriptedTransfer final : public Transfer {
public:
    ScriptedTransfer(const ScriptedWeb& web, std::string address) : web(web), address(std::move(address)) {}

    void Advance(engine::WebReply& reply) override {
        // Leaves the reply untouched, so the request stays pending until `stalled` is cleared and
        // it is advanced again.
        if (web.stalled) return;
        reply = {.done = true, .transportError = "Could not resolve host"};
        // The map is sorted, and a text sorts before any longer one that begins with it. For
        // "shop/items/3", "shop" matches first and "shop/items" then overwrites it, so the longest
        // beginning wins.
        for (const auto& [start, answer] : web.replies) {
            if (address.starts_with(start)) reply = answer;
        }
    }

private:
    const ScriptedWeb& web;
    const std::string address;
};

engine::WebReply& ScriptedWeb::Serve(const std::string& addressStart, std::string body, int status) {
    // Serving the same beginning again replaces the whole reply, headers included. The reference
    // stays good while others are added, as map entries don't move.
    return replies[addressStart] = {.done = true, .status = status, .body = std::move(body), .progress = 1};
}

void ScriptedWeb::Refuse(const std::string& addressStart, std::string error) {
    replies[addressStart] = {.done = true, .transportError = std::move(error)};
}

std::unique_ptr<engine::WebClient::Transfer> ScriptedWeb::Get(const std::string& address, const engine::WebLimits&) {
    requested.push_back(address);
    return std::make_unique<ScriptedTransfer>(*this, address);
}

void Unit::FinishLoading() {
    // Set before the report, so that a handler which shows the advert at once finds it loaded.
    loaded = true;
    Report(events.loaded);
}

void Unit::FailToLoad(const std::string& reason) {
    Report(events.failedToLoad, reason);
}

void Unit::Reward(const engine::AdvertReward& reward) {
    Report(events.rewarded, reward);
}

void Unit::Close() {
    visible = false;
    Report(events.closed);
}

std::unique_ptr<engine::Advert> ScriptedAdverts::CreateBanner(const std::string& unitId, engine::BannerSize size,
                                                              engine::BannerPlace place, engine::AdvertEvents events) {
    // A new unit each time, so state from an earlier banner doesn't leak into this one. The
    // earlier unit lives on while its advert or the test holds it.
    banner = std::make_shared<Unit>(Unit{.unitId = unitId, .size = size, .place = place, .events = std::move(events)});
    return std::make_unique<ScriptedAdvert>(banner, false);
}

std::unique_ptr<engine::Advert> ScriptedAdverts::CreateInterstitial(const std::string& unitId,
                                                                    engine::AdvertEvents events) {
    interstitial = std::make_shared<Unit>(Unit{.unitId = unitId, .events = std::move(events)});
    return std::make_unique<ScriptedAdvert>(interstitial, true);
}

std::unique_ptr<engine::Advert> ScriptedAdverts::CreateRewardedVideo(const std::string& unitId,
                                                                     engine::AdvertEvents events) {
    rewardedVideo = std::make_shared<Unit>(Unit{.unitId = unitId, .events = std::move(events)});
    return std::make_unique<ScriptedAdvert>(rewardedVideo, true);
}

void ScriptedStore::Initialise(const std::vector<engine::ProductDefinition>& products, engine::StoreEvents events) {
    registered = products;
    listener = std::move(events);
}

void ScriptedGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId, Completion done) {
    // A refused score isn't stored, and the handler is told false. An accepted one replaces the
    // last, even when it is lower.
    if (acceptsScores) scores[leaderboardId] = score;
    Report(done, acceptsScores);
}

void ScriptedGameServices::LoadScores(const std::string&, int rowCount, engine::LeaderboardCollection collection,
                                      std::function<void(const engine::LeaderboardPage&)> done) {
    // A copy, so that cutting it to `rowCount` leaves the test's page whole: of 25 scores, a
    // request for 10 gets the first 10. A collection without a page gives an empty one.
    engine::LeaderboardPage page = pages[collection];
    if (std::ssize(page.scores) > rowCount) page.scores.resize(rowCount);
    Report(done, page);
}

void ScriptedGameServices::LoadUsers(const std::vector<std::string>& userIds,
                                     std::function<void(const std::vector<engine::UserProfile>&)> done) {
    // The result keeps the order of `users`, not that of `userIds`, and ids that match no user are
    // left out.
    std::vector<engine::UserProfile> found = users;
    std::erase_if(found, [&](const auto& user) { return std::ranges::count(userIds, user.id) == 0; });
    Report(done, found);
}

void ScriptedGameServices::FinishSignIn(bool succeeded) {
    signedIn = succeeded;
    // The list is emptied before any handler runs. A handler that signs in again therefore waits
    // for the next `FinishSignIn`, and doesn't grow the list being walked.
    for (const Completion& done : std::exchange(pendingSignIns, {})) Report(done, succeeded);
}

}  // namespace test
