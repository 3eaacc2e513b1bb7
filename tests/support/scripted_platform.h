#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/adverts.h"
#include "engine/platform/device.h"
#include "engine/platform/game_services.h"
#include "engine/platform/in_app_store.h"
#include "engine/platform/web.h"

/// The outside world as a test wants it. Each of these notes what it is asked, and answers when the test says so.
/// Install one with `Application::Provide` before the code under test first asks for the service.
namespace test {

class ScriptedDevice : public engine::Device {
public:
    engine::DeviceKind Kind() const override { return kind; }
    std::string Locale() const override { return locale; }
    bool IsNetworkReachable() const override { return reachable; }

    engine::DeviceKind kind = engine::DeviceKind::Desktop;
    std::string locale = "en-GB";
    bool reachable = true;
    std::vector<std::string> opened;

private:
    bool LaunchBrowser(const std::string& address) override;
};

/// Answers by the longest beginning of the address that it knows; any other request fails as if offline.
class ScriptedWeb : public engine::WebClient {
public:
    /// Gives the reply back, to add headers to.
    engine::WebReply& Serve(const std::string& addressStart, std::string body, int status = 200);
    void Refuse(const std::string& addressStart, std::string error = "Connection refused");

    std::unique_ptr<Transfer> Get(const std::string& address, const engine::WebLimits& limits) override;

    bool stalled = false;  ///< While set, no request finishes.
    std::vector<std::string> requested;

private:
    class ScriptedTransfer;

    std::map<std::string, engine::WebReply> replies;
};

class ScriptedAdverts : public engine::AdvertService {
public:
    /// One advert: what the game has asked of it, and what the network can say about it.
    struct Unit {
        void FinishLoading();
        void FailToLoad(const std::string& reason = "No fill");
        void Reward(const engine::AdvertReward& reward = {"coins", 1});
        void Close();

        std::string unitId;  ///< Empty until the game creates the advert.
        engine::BannerSize size;
        engine::BannerPlace place;
        std::vector<engine::AdvertRequest> requests;
        int showCount = 0;
        bool loaded = false, visible = false;
        engine::AdvertEvents events;
    };

    bool IsAvailable() const override { return true; }
    void Initialise(const std::string& id) override { applicationId = id; }
    std::unique_ptr<engine::Advert> CreateBanner(const std::string& unitId, engine::BannerSize size,
                                                 engine::BannerPlace place, engine::AdvertEvents events) override;
    std::unique_ptr<engine::Advert> CreateInterstitial(const std::string& unitId, engine::AdvertEvents events) override;
    std::unique_ptr<engine::Advert> CreateRewardedVideo(const std::string& unitId,
                                                        engine::AdvertEvents events) override;

    std::string applicationId;
    /// The newest of each kind.
    std::shared_ptr<Unit> banner = std::make_shared<Unit>();
    std::shared_ptr<Unit> interstitial = std::make_shared<Unit>();
    std::shared_ptr<Unit> rewardedVideo = std::make_shared<Unit>();
};

class ScriptedStore : public engine::InAppStore {
public:
    void Initialise(const std::vector<engine::ProductDefinition>& products, engine::StoreEvents events) override;
    void Purchase(const std::string& productId) override { purchases.push_back(productId); }

    void Open(const std::vector<engine::StoreProduct>& products) { listener.initialised(products); }
    void FailToOpen(engine::StoreFailure failure) { listener.failedToInitialise(failure); }
    engine::PurchaseProcessing Approve(const std::string& productId) { return listener.purchased(productId); }
    void Decline(const std::string& productId, engine::PurchaseFailure why) { listener.purchaseFailed(productId, why); }

    std::vector<engine::ProductDefinition> registered;
    std::vector<std::string> purchases;
};

/// A sign-in waits for `FinishSignIn`; everything else is answered inside the call.
class ScriptedGameServices : public engine::GameServices {
public:
    void Activate(bool) override { activated = true; }
    bool IsSignedIn() const override { return signedIn; }
    std::string LocalUserId() const override { return localUserId; }
    void SignIn(Completion done) override { pendingSignIns.push_back(std::move(done)); }
    void SignOut() override { signedIn = false; }
    void ReportProgress(const std::string& id, double percent) override { progress[id] = percent; }
    void ReportScore(std::int64_t score, const std::string& leaderboardId, Completion done) override;
    void ShowLeaderboard(const std::string& id) override { shownLeaderboards.push_back(id); }
    void LoadScores(const std::string& leaderboardId, int rowCount, engine::LeaderboardCollection collection,
                    std::function<void(const engine::LeaderboardPage&)> done) override;
    void LoadUsers(const std::vector<std::string>& userIds,
                   std::function<void(const std::vector<engine::UserProfile>&)> done) override;

    /// Completes every sign-in that is waiting.
    void FinishSignIn(bool succeeded);

    bool activated = false, signedIn = false, acceptsScores = true;
    std::string localUserId = "me";
    std::map<engine::LeaderboardCollection, engine::LeaderboardPage> pages;
    std::vector<engine::UserProfile> users;

    std::vector<Completion> pendingSignIns;
    std::map<std::string, double> progress;      ///< By achievement id.
    std::map<std::string, std::int64_t> scores;  ///< By leaderboard id.
    std::vector<std::string> shownLeaderboards;
};

class ScriptedAnalytics : public engine::Analytics {
public:
    void RecordEvent(const std::string& name) override { events.push_back(name); }

    std::vector<std::string> events;
};

}  // namespace test
