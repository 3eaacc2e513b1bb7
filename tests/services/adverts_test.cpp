#include <gmock/gmock.h>

#include <fstream>
#include <thread>

#include "data/profile/player_persistent_data.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/graphic.h"
#include "engine/platform/screen.h"
#include "engine/platform/settings.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "services/adverts/ad_tag_manager.h"
#include "services/adverts/admob_ads_manager.h"
#include "services/adverts/advert_manager.h"
#include "services/adverts/in_house_ads.h"
#include "services/adverts/quorvel_days_counter_for_advertising.h"
#include "support/game_data.h"
#include "support/loopback_server.h"
#include "support/scripted_platform.h"
#include "support/test_paths.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Unit = test::ScriptedAdverts::Unit;

class Adverts : public testing::Test {
protected:
    Adverts() {
        // The empty device id is there to be dropped: requests must name only a and b. The
        // interstitial is set to load at game start, so it has one request before a test does
        // anything.
        stage.Write("assets/test.yaml", R"(
settings:
  AdmobAdsSettings:
    _sharedSettings: {_deviceIds: [a, "", b]}
    _androidSettings:
      {_appId: app, _bannerId: banner, _interstitialId: break, _rewardedInterstitialId: video,
       _overrideSharedSettings: true,
       _overriddenSharedSettings: {_isTestMode: true, _showBanner: true, _showInterstitial: true,
                                   _showRewardedInterstitial: true, _loadInterstitialOnGameStart: true,
                                   _bannerOffset: [0.5, 1], _bannerPivot: [0.5, 1]}}
every_third: {ShowAdmobInterstitial: {Frequency: 3}}
not_ready: {GameEventWaitData: {}}
watched: {GameEvent: {}}
not_watched: {GameEvent: {}}
video:
  AdmobRewardedInterstitial: {RewardedInterstitialNotReady: $test/not_ready, RewardedInterstitialWatched: $test/watched,
                              RewardedInterstitialNotWatched: $test/not_watched}
)");
        engine::Assets().SetResource("Settings/AdmobAdsSettings", "test/settings");
        engine::Provide<engine::AdvertService>(network);
        engine::Screen().dotsPerInch = 320;
        stage.Start();
        for (const char* outcome : {"watched", "not_watched"}) {
            stage.Asset<GameEvent>(fmt::format("test/{}", outcome)).OnEventRaised.AddListener([this, outcome] {
                outcomes.push_back(outcome);
            });
        }
    }

    /// The network reports from a thread of its own, while the game goes on.
    void Report(const std::function<void()>& reports) {
        {
            // The jthread joins at the end of its scope, so the first two frames may overlap the
            // reports, and the two after the join let the game handle whatever arrived late.
            const std::jthread thread(reports);
            stage.Frames(2);
        }
        stage.Frames(2);
    }

    const std::shared_ptr<test::ScriptedAdverts> network = std::make_shared<test::ScriptedAdverts>();
    test::Stage stage;
    std::vector<std::string> outcomes;
};

TEST_F(Adverts, TheSettingsSayWhatIsLoadedAndAFailureLoadsAgain) {
    Unit &banner = *network->banner, &interstitial = *network->interstitial;
    EXPECT_EQ(std::get<engine::BannerPoint>(banner.place), (engine::BannerPoint{90, 70}));
    EXPECT_TRUE(banner.requests.empty());
    ASSERT_EQ(interstitial.requests.size(), 1u);
    EXPECT_THAT(interstitial.requests[0].testDevices, ElementsAre("a", "b"));

    AdmobAdsManager& adapter = AdmobAdsManager::Instance();
    adapter.LoadInterstitial();
    EXPECT_EQ(stage.log.Count("An interstitial ad is already being loaded."), 1);
    Report([&] { interstitial.FailToLoad(); });
    EXPECT_EQ(interstitial.requests.size(), 2u);

    adapter.LoadBanner();
    adapter.LoadBanner(engine::kStandardBanner, engine::BannerPosition::Top);
    adapter.LoadBanner();
    // The banner is read from the network again because a load at another position replaces the
    // unit, so the reference taken at the top no longer stands for the current one.
    EXPECT_EQ(network->banner->requests.size(), 1u) << "the replaced banner's load must not block this one";
    EXPECT_FALSE(network->banner->visible);
}

TEST_F(Adverts, AnInterstitialComesEveryThirdTimeAndNeverTooSoon) {
    Unit& unit = *network->interstitial;
    auto& trigger = stage.Asset<ShowAdmobInterstitial>("test/every_third");
    unit.FinishLoading();
    // With a Frequency of 3 the first two calls only count, and the third shows.
    for (const int shown : {0, 0, 1}) {
        trigger.ShowInterstitial();
        EXPECT_EQ(unit.showCount, shown);
    }
    Report([&] {
        unit.Close();
        unit.FinishLoading();
    });

    int continued = 0;
    // After 25 seconds it is too soon: nothing is shown and the game continues at once. Six
    // seconds later the advert is shown, and the callback waits for its close, so continued is
    // still 1.
    stage.Seconds(25);
    AdvertManager::Instance().ShowInterstitial(false, [&] { ++continued; });
    EXPECT_EQ(std::pair(unit.showCount, continued), std::pair(1, 1));
    stage.Seconds(6);
    AdvertManager::Instance().ShowInterstitial(false, [&] { ++continued; });
    EXPECT_EQ(std::pair(unit.showCount, continued), std::pair(2, 1));
    // A close reported twice must continue the game only once, from 1 to 2 and not to 3.
    Report([&] {
        unit.Close();
        unit.Close();
        unit.FinishLoading();
    });
    EXPECT_EQ(continued, 2);

    // DisableAds wins even over a call with true. Without it, true shows the advert at once,
    // though this is only the fifth call and the last advert closed a few frames ago.
    trigger.DisableAds = BoolReference(true);
    trigger.ShowInterstitial(true);
    EXPECT_EQ(unit.showCount, 2);
    trigger.DisableAds = BoolReference(false);
    trigger.ShowInterstitial(true);
    EXPECT_EQ(unit.showCount, 3);
}

TEST_F(Adverts, ARewardIsPaidOnceAndOnlyForAWatchedVideo) {
    struct Prize : ICallable {
        void Invoke() override { ++paid; }
        int paid = 0;
    };
    const auto prize = engine::Assets().Create<Prize>();
    auto& video = stage.Asset<AdmobRewardedInterstitial>("test/video");
    video.Reward = prize;
    stage.Load(
        "[{name: Wait, WaitForCondition: {}, GameEventListenerWaitData: "
        "{GameEvent: $test/not_ready, Response: {call: Wait}}}]");
    Unit& unit = *network->rewardedVideo;

    // With false nothing is loaded and the outcome is not_watched straight away. The two rounds
    // then add watched and not_watched, which gives the three outcomes in order, with one prize
    // paid.
    video.ShowRewardedInterstitial(false);
    EXPECT_TRUE(unit.requests.empty());
    for (const bool watched : {true, false}) {
        video.ShowRewardedInterstitial(true);
        stage.Seconds(5);
        unit.FinishLoading();
        stage.Frames(2);
        Report([&] {
            if (watched) unit.Reward();
            unit.Close();
        });
    }
    EXPECT_EQ(prize->paid, 1);
    EXPECT_THAT(outcomes, ElementsAre("not_watched", "watched", "not_watched"));

    // The video is ready only after 31 seconds, when the wait is over, so it must not appear and
    // the count stays at 2.
    video.ShowRewardedInterstitial(true);
    stage.Seconds(31);
    unit.FinishLoading();
    stage.Frames(2);
    EXPECT_EQ(unit.showCount, 2) << "the wait had timed out";
}

TEST(VideoLimits, CountByKindLastThroughARestartAndEndWithTheDay) {
    using enum QuorvelCoinsService::VideoType;
    test::Stage stage;
    const auto launch = [&] {
        stage.Load("[{from: game/services}]");
        stage.Frames(3);
        EXPECT_FALSE(QuorvelCoinsService::Instance()->IsVideoAdAvailable()) << "the game ships with videos off";
        EXPECT_EQ(QuorvelCoinsService::Instance()->ReplaceCoinsSymbolWithValue("$coins$+$coins$"), "250+250");
        // The limits differ on purpose: 3 videos a day in all but 2 of a kind. Two boosters use up
        // their kind and leave one video for the others, and 100 coins a video differ from the 250
        // shown before.
        QuorvelCoinsService::Instance()->SetConfigParameters(true, 100, 3, 2, 2, 2);
        return QuorvelCoinsService::Instance();
    };
    auto service = launch();
    for (int i = 0; i < 2; ++i) QuorvelDaysCounterForAdvertising::Instance()->OnVideoAdShown(Booster);

    stage.Restart();
    service = launch();
    EXPECT_FALSE(service->IsBoosterVideoAvailable());
    EXPECT_TRUE(service->IsFreeFuelVideoAvailable());
    const auto coins = PlayerPersistentData::Instance()->Coins();
    service->FreeCoinsRewardCallback(false);
    // Only the watched video pays and counts. It is the third of the day, so the save-me video is
    // refused although none of its kind was shown.
    service->FreeCoinsRewardCallback(true);
    EXPECT_EQ(PlayerPersistentData::Instance()->Coins(), coins + 100);
    EXPECT_FALSE(service->IsFreeSaveMeVideoAvailable());

    stage.Restart();
    // 25 hours always reach the next day, whatever the hour at the start.
    stage.clock.Advance(25 * 3600);
    EXPECT_EQ(launch()->TodaysRemainingVideos(), 3);
}

class Pictures : public testing::Test {
protected:
    Pictures() {
        device->kind = engine::DeviceKind::Android;
        engine::Provide<engine::Device>(device);
        std::ifstream poster(test::SourceDir() / "tests/services/poster.jpg", std::ios::binary);
        server.Serve("/good.jpg", std::string(std::istreambuf_iterator<char>(poster), {}));
        server.Serve("/junk.jpg", "no picture");
        server.Serve("/huge.jpg", std::string(9 << 20, 'x'));
    }

    const std::shared_ptr<test::ScriptedDevice> device = std::make_shared<test::ScriptedDevice>();
    test::LoopbackServer server;
    test::Stage stage;
};

TEST_F(Pictures, APromotionShowsOpensAndOutlastsEveryBadReply) {
    // The doubled braces are fmt's way to write a single one. The size is the key under banners,
    // so passing "poster" makes a reply without the rectangle that the manager asks for.
    const auto promote = [&](const std::string& image, const char* size = "rectangle") {
        return fmt::format(R"({{"promotions": [{{"target": "https://a.example/", "banners": {{"{}": "{}"}}}}]}})", size,
                           image);
    };
    engine::Shared<engine::Settings>().Set("web.promotionService", server.Address("/"));
    server.Serve("/game", promote(server.Address("/good.jpg")));
    stage.Seconds(1);
    stage.Load(R"(
      - {name: Manager, InHouseAdsManager: {_gameIdentifier: game}}
      - {name: Page, Canvas: {}, children: [{name: Banner, UiRect: {size: 120}, RawImage: {}, InHouseBanner: {}}]})");
    const auto& image = stage.Get<engine::RawImage>("Banner");
    test::AwaitNetwork(stage, [&] { return static_cast<bool>(image.GetTexture()); });
    EXPECT_FLOAT_EQ(image.OwnRect().Size().y, 100);
    // Switching the banner off and on must not attach its click a second time, or one click would
    // open the address twice.
    stage.Object("Banner").SetActive(false);
    stage.Object("Banner").SetActive(true);
    stage.Get<engine::Button>("Banner").Click();
    EXPECT_THAT(device->opened, ElementsAre("https://a.example/"));

    std::string failure;
    InHouseAdsManager& manager = *InHouseAdsManager::Instance();
    manager.OnAdFailedToLoadEvent().AddListener([&](const std::string& reason) { failure = reason; });
    const std::pair<std::string, const char*> cases[] = {
        {"<html>", "could not be deserialize."},
        {"[1]", "could not be deserialize."},
        {promote("x", "poster"), "could not be deserialize."},
        {R"({"promotions": [{"banners": {}}]})", "could not be deserialize."},
        {R"({"promotions": []})", "No inventory."},
        {R"({"error": true, "message": "closed"})", "closed"},
        {promote("file:///etc/hostname"), "file:///etc/hostname"},
        {promote(server.Address("/junk.jpg")), "/junk.jpg"},
        {promote(server.Address("/huge.jpg")), "/huge.jpg"},
    };
    // The failure text is cleared before each load, since the wait ends as soon as it is filled. A
    // width of 12 shows that the first picture is still in place.
    for (const auto& [reply, reason] : cases) {
        failure.clear();
        server.Serve("/game", reply);
        manager.LoadAd(AdSize::MediumRectangle);
        test::AwaitNetwork(stage, [&] { return !failure.empty(); });
        EXPECT_THAT(failure, HasSubstr(reason));
        EXPECT_EQ(image.GetTexture()->Width(), 12);
    }

    // The new picture is 6 pixels wide, to tell it from the old one, and is PNG data under a .jpg
    // name. No load is asked for here: the banner fetches it by itself after 30 seconds, and the
    // old texture is destroyed.
    server.Serve("/game", promote(server.Serve("/next.jpg", engine::Bitmap(6, 5).EncodePng())));
    const auto first = image.GetTexture();
    stage.Seconds(30.1);
    test::AwaitNetwork(stage, [&] { return !first; });
    EXPECT_EQ(image.GetTexture()->Width(), 6);
}

TEST_F(Pictures, ABillboardChangesOnlyOnceTheImpressionIsCounted) {
    const auto script = [](const std::string& image, const std::string& tracking) {
        return fmt::format("<a href=\\'http://click\\'><img src=\\'{}\\'/><IMG src=\\'{}\\'/>", image, tracking);
    };
    const std::string good = server.Address("/good.jpg"), count = server.Serve("/count", "");
    auto& billboard = stage.Add<Tavro::AdTagManager>();
    billboard.BaseUrl = server.Serve("/tag", script(good, count + "?a=1&amp;b=2"));
    billboard.AdMaterial = engine::Assets().Create<engine::Material>();
    const auto shown = [&] { return billboard.AdMaterial->GetTexture(engine::kMainTexture); };
    test::AwaitNetwork(stage, [&] { return static_cast<bool>(shown()); });
    // The order is the point: first the tag, then the picture, then the impression, with &amp;amp;
    // in the tag's address turned back into a plain ampersand.
    EXPECT_THAT(server.Requested(), ElementsAre(HasSubstr("/tag?zoneid=0&cb="), "/good.jpg", "/count?a=1&b=2"));

    const auto first = shown();
    // The cases fail one step later each time, from reading the reply to loading the picture to
    // counting the impression. In the last two the picture itself is good, yet the material must
    // keep the first one.
    const std::pair<std::string, const char*> cases[] = {
        {"", "Invalid response"},
        {"http://a/b.png", "jpg token not found"},
        {"HTTP://a/b.JPG", "http token not found"},
        {good, "tracking img-tag not found"},
        {good + " img src=\\'http://open", "not found"},
        {script(server.Address("/junk.jpg"), count), "Error getting Image"},
        {script(server.Address("/huge.jpg"), count), "Error getting Image"},
        {script("file:///http/poster.jpg", count), "Error getting Image"},
        {script(good, "file:///etc/hostname"), "Error tracking impression"},
        {script(good, server.Address("/missing")), "Error tracking impression"},
    };
    for (const auto& [reply, reason] : cases) {
        server.Serve("/tag", reply);
        billboard.StartTask(billboard.GetAdImage());
        test::AwaitNetwork(stage, [&] { return billboard.ErrorWasThrown(); });
        EXPECT_THAT(billboard.ErrorMessage(), HasSubstr(reason));
        EXPECT_EQ(shown(), first);
    }

    server.Serve("/tag", script(good, count));
    // Polling alone has to fetch the next picture, as no task is started here; the old texture
    // goes once it is replaced.
    billboard.EnablePolling = true;
    test::AwaitNetwork(stage, [&] { return !first; });
    const auto second = shown();
    EXPECT_EQ(second->Width(), 12);

    // The material is destroyed and another put in its place between two fetches. The next picture
    // must go to the new material, and the texture left from the old one must still be destroyed.
    engine::Destroy(std::exchange(billboard.AdMaterial, engine::Assets().Create<engine::Material>()));
    billboard.StartTask(billboard.GetAdImage());
    test::AwaitNetwork(stage, [&] { return shown() && !second; });
}

}  // namespace
