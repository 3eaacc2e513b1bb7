#include <gmock/gmock.h>
#include <httplib.h>

#include <latch>
#include <thread>

#include "engine/platform/preference_file.h"
#include "engine/platform/random.h"
#include "engine/platform/settings.h"
#include "support/scripted_platform.h"
#include "support/stage.h"

namespace engine {
namespace {

using testing::HasSubstr;

class WebTest : public testing::Test {
protected:
    WebTest() {
        using httplib::Response;
        server.Get("/hello", [](const auto&, Response& response) {
            response.set_header("X-Greeting", "warm");
            // The explicit length keeps the zero byte; a plain literal would end at "a", and the
            // body check could not show that binary data survives.
            response.set_content(std::string("a\0b", 3), "text/plain");
        });
        server.Get("/moved", [](const auto&, Response& response) { response.set_redirect("/hello"); });
        server.Get("/loop", [](const auto&, Response& response) { response.set_redirect("/loop"); });
        server.Get("/ftp", [](const auto&, Response& response) { response.set_redirect("ftp://127.0.0.1:1/"); });
        server.Get("/large", [](const auto&, Response& response) { response.body.assign(100'000, 'x'); });
        // This handler holds its reply until the destructor counts the latch down, so a request to
        // it can end only by a timeout or by being dropped.
        server.Get("/silent", [this](const auto&, Response&) { testEnded.wait(); });
        // Binding before the thread starts makes the port known here, and lets the system choose a
        // free one.
        site = fmt::format("http://127.0.0.1:{}", server.bind_to_any_port("127.0.0.1"));
        serving = std::jthread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }

    ~WebTest() override {
        // The latch must open before the server stops, or a handler still waiting in /silent would
        // keep the serving thread from finishing.
        testEnded.count_down();
        server.stop();
    }

    // Polls without a deadline of its own, so a request to /silent needs a time limit to come back
    // from here.
    static WebRequest Fetch(const std::string& address, const WebLimits& limits = {}) {
        WebRequest request(address, limits);
        while (!request.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return request;
    }

    test::Stage stage;
    std::latch testEnded{1};
    httplib::Server server;
    std::string site;
    // Declared last so that it is destroyed, and thereby joined, first, while the server and the
    // latch it uses still exist.
    std::jthread serving;
};

TEST_F(WebTest, FollowsARedirectAndGivesTheLastReply) {
    const WebRequest request = Fetch(site + "/moved");
    EXPECT_TRUE(request.Succeeded()) << request.ErrorText();
    EXPECT_EQ(request.Body(), std::string("a\0b", 3));
    EXPECT_EQ(request.Header("x-GREETING"), "warm");
    // Headers of the redirect itself must not leak into the final reply.
    EXPECT_FALSE(request.Header("Location"));
}

TEST_F(WebTest, TellsAnErrorStatusFromAFailedExchange) {
    const WebRequest missing = Fetch(site + "/missing");
    EXPECT_FALSE(missing.Succeeded() || missing.IsTransportError());
    EXPECT_EQ(missing.Status(), 404);

    // The body limit is one byte under the 100'000 that /large sends, and "imed out" matches with
    // either case of the first letter.
    const std::tuple<std::string, WebLimits, const char*> cases[] = {
        {"", {}, "Not an http"},
        {"file:///etc/hostname", {}, "Not an http"},
        {site + "/ftp", {}, "not supported"},
        {site + "/loop", {}, "redirects"},
        {site + "/large", {.maxBodyBytes = 99'999}, "longer than"},
        {site + "/silent", {.timeoutSeconds = 0.05f}, "imed out"},
    };
    for (const auto& [address, limits, reason] : cases) {
        const WebRequest request = Fetch(address, limits);
        EXPECT_TRUE(request.IsTransportError()) << address;
        EXPECT_THAT(request.ErrorText(), HasSubstr(reason));
    }
}

TEST_F(WebTest, NeitherPollingNorAbandoningWaitsForTheServer) {
    WebRequest request(site + "/silent");
    // The request is destroyed when the body ends, before the fixture opens the latch, so its
    // destructor also runs with the reply still outstanding.
    for (int frame = 0; frame < 100; ++frame) ASSERT_FALSE(request.IsDone());
}

TEST(Device, OpensOnlyWebAddressesAndFollowsTheLocaleSetting) {
    test::Stage stage;
    test::ScriptedDevice device;
    for (const char* address : {"", "file:///bin/sh", "--help", "http://a\nb", "HTTPS://example.org"}) {
        device.OpenAddress(address);
    }
    EXPECT_THAT(device.opened, testing::ElementsAre("HTTPS://example.org"));

    stage.data.Write("settings.yaml", "device: {locale: DE_at}");
    // The setting is written first because the restarted application is what should pick it up;
    // "DE_at" then comes out as "de", lower case and without the region.
    stage.Restart();
    EXPECT_EQ(Shared<Device>().Language(), "de");
}

TEST(Random, IntegerDrawsReachTheBottomAndNeverTheTop) {
    RandomSource random;
    std::set<int> drawn;
    // With four equally likely values, the chance that 200 draws miss one of them is about 4 in
    // 10^25.
    for (int draw = 0; draw < 200; ++draw) drawn.insert(random.Int(-2, 2));
    EXPECT_EQ(drawn, (std::set{-2, -1, 0, 1}));
    EXPECT_EQ(random.Int(3, 3), 3);
}

TEST(Preferences, AreSavedByAFlushAPauseOrAQuitAndNotOtherwise) {
    const std::pair<std::function<void(test::Stage&)>, int> cases[] = {
        {[](test::Stage& stage) { stage.Frames(); }, 0},
        {[](test::Stage& stage) { Preferences().Flush(), stage.Frames(); }, 7},
        {[](test::Stage& stage) { stage.app->SetPaused(true); }, 7},
        {[](test::Stage& stage) { stage.app->Quit(); }, 7},
    };
    for (const auto& [act, saved] : cases) {
        test::Stage stage;
        SecondaryPreferences().SetInt("coins", 7);
        act(stage);
        // Ending the application first means the case expecting 0 also proves that plain
        // destruction saves nothing.
        stage.app.reset();
        EXPECT_EQ(PreferenceFile(stage.data.Path()).Secondary().GetInt("coins"), saved);
    }
}

}  // namespace
}  // namespace engine
