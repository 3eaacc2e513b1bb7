/*
 * Tests a connectivity checker twice over: against a real HTTP server on the loopback address,
 * then against a scripted web and device. The fixture registers the checker's configuration,
 * points the host settings at one address and records what the change event announces. The first
 * test walks a table of replies through one-off checks, while the second runs the repeating loop
 * and measures the time between its rounds.
 */
#include "framework/common/internet_checker.h"

#include <gmock/gmock.h>
#include <httplib.h>

#include <thread>

#include "engine/platform/settings.h"
#include "framework/startup/task_hosts.h"
#include "support/scripted_platform.h"
#include "support/stage.h"

namespace {

using Method = InternetChecker::CaptivePortalDetectionMethod;

class InternetCheck : public testing::Test {
protected:
    InternetCheck() {
        stage.Write("assets/net.yaml", "it: {InternetChecker: {_isInternetActivityMonitored: true}}");
        engine::Assets().SetResource("InternetChecker", "net/it");
        Checker().InternetConnectivityChanged().AddListener([this](bool connected) { announced.push_back(connected); });
    }

    static InternetChecker& Checker() { return *InternetChecker::Instance(); }
    // One host stands in for all six settings, so whichever method is chosen reaches the same
    // server and only the path tells the requests apart.
    static void UseHost(const std::string& host) {
        for (const char* name : {"google204", "googleBlank", "apple", "appleCaptive", "microsoft", "ubuntu"}) {
            engine::Shared<engine::Settings>().Set(std::string("connectivity.") + name, host);
        }
    }

    test::Stage stage;
    std::vector<bool> announced;
};

TEST_F(InternetCheck, TellsEachPageFromAPortal) {
    struct Case {
        Method method;
        std::string path;
        int status;
        std::string body;
        bool connected;
    };
    const std::string title = "<TITLE>Success</TITLE>", lorem = "Lorem ipsum dolor sit amet";
    // The padding puts the expected text on either side of a limit. A title that starts at offset
    // 499 counts as connected and one at 500 does not; for the Ubuntu page the last good offset is
    // 109.
    const Case cases[] = {
        {Method::Google204, "/generate_204", 204, "", true},
        {Method::Google204, "/generate_204", 200, "", false},
        {Method::GoogleBlank, "/blank.html", 200, "", true},
        {Method::GoogleBlank, "/blank.html", 200, "Log in", false},
        {Method::Apple, "/library/test/success.html", 200, std::string(499, ' ') + title, true},
        {Method::Apple2, "/[a-z]{8}/[a-z]{8}", 200, std::string(500, ' ') + title, false},
        {Method::MicrosoftNCSI, "/ncsi.txt", 200, "Microsoft NCSI", true},
        {Method::Ubuntu, "/connectivity-check", 200, std::string(109, ' ') + lorem, true},
        {Method::Ubuntu, "/connectivity-check", 200, std::string(110, ' ') + lorem, false},
    };
    // Atomic because the handler reads it on the server's threads while the test moves it on.
    std::atomic<const Case*> serving = nullptr;
    httplib::Server server;
    server.Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
        EXPECT_THAT(request.path, testing::MatchesRegex(serving.load()->path));
        response.status = serving.load()->status;
        response.body = serving.load()->body;
    });
    UseHost(fmt::format("127.0.0.1:{}", server.bind_to_any_port("127.0.0.1")));
    // The port is bound before this thread starts, so the address is known early. The thread joins
    // when it is destroyed, which needs the stop() further down to have ended the listening.
    const std::jthread listening([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();

    // The answer arrives through a callback, so frames are run until it has come.
    const auto check = [&] {
        std::optional<bool> result;
        Checker().CheckInternet([&](bool connected) { result = connected; });
        while (!result) stage.Frames();
        return *result;
    };
    for (const Case& each : cases) {
        serving = &each;
        Checker().SetCaptivePortalDetectionMethod(each.method);
        EXPECT_EQ(check(), each.connected) << each.path;
    }
    server.stop();
    Checker().SetCaptivePortalDetectionMethod(Method::GoogleBlank);
    EXPECT_FALSE(check()) << "no answer is not an empty answer";
    // One-off checks answer their caller and leave the change event alone.
    EXPECT_TRUE(announced.empty());

    Checker().SetCaptivePortalDetectionMethod(Method::AppleHTTPS);
    EXPECT_THAT(Checker().GetCaptivePortalDetectionUrl(), testing::MatchesRegex("https://.*/test/success.html"));
}

TEST_F(InternetCheck, NeedsAMethodAndPausesByTheKindOfFailure) {
    auto& web =
        static_cast<test::ScriptedWeb&>(engine::Provide<engine::WebClient>(std::make_shared<test::ScriptedWeb>()));
    auto& device =
        static_cast<test::ScriptedDevice&>(engine::Provide<engine::Device>(std::make_shared<test::ScriptedDevice>()));
    UseHost("here");
    web.Serve("http://here/", "", 204);
    // With no method chosen there is no address to ask, so the callback must not run.
    Checker().CheckInternet([](bool) { ADD_FAILURE(); });
    EXPECT_EQ(stage.log.Count("Could not found suitable url."), 1);
    InternetChecker::CreateInstanceAutomatically();
    stage.Frames(3);
    EXPECT_TRUE(Checker().IsConnectedToInternet());

    CoroutineHelper::Instance()->StartTask(Checker().CheckInternetConnectivityLoop());
    stage.Frames(3);
    // Counts in steps of four 0.3 second frames, 1.2 seconds each, and gives up after 60 steps. A
    // pause of 5 seconds can thus read as 4.8 or 6, which the tolerance of 2 allows for.
    const auto secondsToNextRound = [&] {
        const std::size_t rounds = announced.size();
        int seconds = 0;
        for (; announced.size() == rounds && seconds < 60; ++seconds) stage.Frames(4, 0.3);
        return seconds * 1.2;
    };
    web.Serve("http://here/", "Log in");
    // Each measurement starts after the announcement before it: about 5 seconds follow the
    // connected round, 10 the page with unexpected text and 20 the refused request.
    EXPECT_NEAR(secondsToNextRound(), 5, 2);
    web.Refuse("http://here/");
    EXPECT_NEAR(secondsToNextRound(), 10, 2);
    device.reachable = false;
    EXPECT_NEAR(secondsToNextRound(), 20, 2);
    EXPECT_THAT(announced, testing::ElementsAre(true, false, false, false));
    EXPECT_EQ(web.requested.size(), 4u);
}

}  // namespace
