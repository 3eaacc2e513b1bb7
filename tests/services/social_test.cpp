/*
 * Drives the social features (leaderboards, achievements, sign-in, friend markers, the native
 * bridge and the play log) through small scenes written as YAML, and checks what the player would
 * see or what reaches the platform. Tests on the Social fixture either launch as they are and use
 * the scores and achievements kept on the device, or first provide scripted services whose sign-in
 * answers and score pages the test controls. Services have to be provided before the launch. The
 * leaderboard tests then open a panel of two cells and read each cell as one line of text.
 */
#include <gmock/gmock.h>

#include "engine/canvas/controls.h"
#include "engine/canvas/label.h"
#include "run/control/quorvel_gameplay.h"
#include "services/native/objc_dispatcher.h"
#include "services/native/quorvel_logger.h"
#include "services/social/quorvel_fb_friends_spawner.h"
#include "services/social/quorvel_ingame_hi_score_check.h"
#include "services/social/social_services.h"
#include "services/social/social_widgets.h"
#include "support/scripted_platform.h"
#include "support/shipped_game.h"
#include "ui/core/ui_manager.h"
#include "vehicles/player/player_kinematics.h"

namespace {

using testing::ElementsAre;

class Social : public testing::Test {
protected:
    // The board and achievement names used by the tests resolve through this asset: far becomes
    // board-1 and first becomes prize-1.
    Social() {
        stage.Write("assets/test.yaml", R"(
ids: {GooglePlayGamesSettings: {_leaderboardIds: {far: board-1}, _achievementIds: {first: prize-1}}}
open: {ShowNativeLeaderboard: {LeaderboardName: far}}
)");
        stage.Write("templates/cell.yaml", R"(
name: Cell
UiRect: {}
LeaderboardCellVisuals: {_positionText: Rank, _nameText: Who, _scoreText: Score, _highlight: Mine}
children: [{name: Rank, Label: {}}, {name: Who, Label: {}}, {name: Score, Label: {}}, {name: Mine, active: false}]
)");
    }

    void Launch() {
        // The ids are put in place of the game's own settings before the start, so that code
        // running at launch already finds the test's names.
        engine::Assets().SetResource("Settings/GooglePlayGamesSettings", "test/ids");
        stage.Start();
    }

    // Returns the scripted services so that a test can finish sign-ins and fill pages itself. Both
    // Provide calls come before Launch, so nothing at startup can pick up other implementations.
    std::shared_ptr<test::ScriptedGameServices> LaunchScripted() {
        const auto services = std::make_shared<test::ScriptedGameServices>();
        engine::Provide<engine::GameServices>(services);
        engine::Provide<engine::Analytics>(analytics);
        Launch();
        return services;
    }

    void OpenPanel() {
        // The panel starts with the sign-in notice showing and the list hidden. Its reference
        // score of 700 matters to the expectations: it can be reported and can replace a lower
        // score in the player's own row.
        stage.Load(R"(
          - name: Panel
            LeaderboardVisualController: {_loadingScores: Loading, _userNotLoggedIn: SignIn, _leaderboardContent: List,
                                          _leaderboardId: far, _scoreReference: 700, _cells: [List/A, List/B]}
            children:
              - {name: Loading, active: false}
              - {name: SignIn}
              - {name: List, active: false, children: [{name: A, from: cell}, {name: B, from: cell}]})");
        stage.Frames(8);
    }

    // Joins a cell's labels as rank, name and score, and adds a star when the highlight object is
    // active, as in "22nd Robin 700 m *".
    std::string Row(const std::string& cell) {
        const auto text = [&](const char* part) { return stage.Get<engine::Label>(cell + part).Text(); };
        return fmt::format("{} {} {}{}", text("/Rank"), text("/Who"), text("/Score"),
                           stage.Object(cell + "/Mine").IsActive() ? " *" : "");
    }

    const std::shared_ptr<test::ScriptedAnalytics> analytics = std::make_shared<test::ScriptedAnalytics>();
    test::Stage stage;
};

TEST_F(Social, TheDeviceKeepsThePlayersBestScoresAndAchievements) {
    Launch();
    stage.Load("[{name: Prize, GooglePlayAchievement: {_achievementName: first}}]");
    stage.Get<GooglePlayAchievement>("Prize").UnlockAchievement();
    stage.Frames(2);
    // The scores are out of order on purpose: the panel must rank 700 above 500 although 500 came
    // last, and its two cells leave no room for 300.
    for (const int meters : {300, 700, 0, 500}) SocialServices::Instance()->ReportScore(meters, "far");

    // Everything checked below has to outlive this restart, the achievement's progress as well as
    // the scores.
    stage.Restart();
    Launch();
    OpenPanel();
    EXPECT_EQ(Row("A"), "1st Your best 700 m *");
    EXPECT_THAT(Row("B"), testing::MatchesRegex("2nd .* 500 m"));
    EXPECT_EQ(engine::Shared<engine::GameServices>().Progress("prize-1"), 100);
}

TEST_F(Social, ThePanelFallsBackToPublicScoresAndTakesNoMoreThanItsCells) {
    const auto services = LaunchScripted();
    services->FinishSignIn(false);
    // The friends' page holds nobody but the player, which is what sends the panel to the public
    // page. The player's 5 here must not turn up in a row.
    services->pages[engine::LeaderboardCollection::Friends] = {true, 1, {{"me", 1, 5}}};
    // Three entries meet two cells, so y is dropped. The name x has no entry among the users and
    // is shown as Unknown.
    services->pages[engine::LeaderboardCollection::Public] = {
        true, 90, {{"x", 21, 3330}, {"me", 22, 650}, {"y", 23, 1}}};
    services->users = {{"me", "Robin"}};
    OpenPanel();
    EXPECT_TRUE(stage.Object("SignIn").IsActive());

    stage.Get<LeaderboardVisualController>("Panel").LoginSocialPlatform();
    services->FinishSignIn(true);
    // Signing in reports the panel's reference score. The page still says 650 for the player, so
    // the row shows the higher 700 and keeps rank 22.
    EXPECT_EQ(services->scores["board-1"], 700);
    EXPECT_EQ(Row("A"), "21st Unknown 3330 m");
    EXPECT_EQ(Row("B"), "22nd Robin 700 m *");
    EXPECT_FALSE(stage.Object("SignIn").IsActive() || stage.Object("Loading").IsActive());
    EXPECT_THAT(analytics->events, ElementsAre("social_login_failed", "social_login_success"));

    stage.Asset<ShowNativeLeaderboard>("test/open").Show();
    // A name missing from the ids still ends in a call to the service, hence two recorded boards.
    SocialServices::Instance()->ShowNativeLeaderboard("unknown");
    EXPECT_THAT(services->shownLeaderboards, ElementsAre("board-1", ""));
}

TEST_F(Social, OneButtonSignsInAndOutAndItsLabelStopsCounting) {
    const auto services = LaunchScripted();
    stage.Load(R"(
      - name: Account
        Label: {}
        Button: {}
        LoginInTextTween: {Text: .}
        SocialAuthenticationButton:
          OnAuthenticationPending: [{call: PlayForward}, {call: PlayForward}]
          OnAuthenticationSuccessful: [{call: KillSequence}, {target: ".:LoginInTextTween", call: SetText, with: Out}])");
    const auto& label = stage.Get<engine::Label>("Account");
    // Each round starts with one sign-in pending. The first comes without a click, the second from
    // the last click of round one, so the same button and label must work again after a sign-out.
    for (int round = 0; round < 2; ++round) {
        stage.Seconds(6.5);
        EXPECT_EQ(label.Text(), "Login in..");
        services->FinishSignIn(true);
        // The two further seconds would let a counting sequence that was still alive write over
        // "Out". PlayForward is called twice when pending, so one kill has to end whatever both
        // calls began.
        stage.Seconds(2);
        EXPECT_EQ(label.Text(), "Out");
        stage.Get<engine::Button>("Account").Click();
        EXPECT_FALSE(services->signedIn);
        EXPECT_TRUE(services->pendingSignIns.empty());
        stage.Get<engine::Button>("Account").Click();
        EXPECT_EQ(services->pendingSignIns.size(), 1u);
    }
}

TEST_F(Social, StepsTowardAnAchievementReportNothing) {
    Launch();
    stage.Load("[{name: Prize, IncrementalGooglePlayAchievement: {_achievementName: first, _target: 1}}]");
    stage.Frames(2);
    // One step already meets the target of 1, yet progress stays 0. The send demands a receiver,
    // because zero would also be read if nothing handled the message.
    stage.Object("Prize").Send("IncrementTarget", {}, engine::Receiver::Required);
    stage.Frames(2);
    EXPECT_EQ(engine::Shared<engine::GameServices>().Progress("prize-1"), 0);
}

using Friends = test::ShippedGame;

// The alias gives the shared fixture this suite's name, as TEST_F names a suite after its class.
TEST_F(Friends, AMarkerStandsAheadUntilItIsLeftBehind) {
    stage.Write("templates/marker.yaml", "{name: Marker, FriendMarkerBehaviour: {}}");
    QuorvelFBFriendsSpawner& spawner = *Controller().GetComponent<QuorvelFBFriendsSpawner>();
    const auto markers = [] { return engine::FindComponents<FriendMarkerBehaviour>(); };
    spawner.friendMarkerRef = stage.Asset<engine::SceneObject>("templates/marker");
    // Without a car this must neither crash nor leave a marker that the check after CruiseAlone
    // would find.
    spawner.PlaceFriendMarker("with no car on the road");
    spawner.DestroyAll();

    CruiseAlone();
    EXPECT_TRUE(markers().empty());
    EXPECT_FALSE(QuorvelIngameHiScoreCheck::Instance()->IsInGameplay());
    const float start = Car().Owner().Position().z;
    spawner.PlaceFriendMarker("robin");
    EXPECT_NEAR(markers().at(0)->Owner().Position().z, start + 300, 0.1f);
    ASSERT_TRUE(stage.Until([&] { return markers().empty(); }));
    // The marker stood at start + 300, so it goes once the car is about 30 past it; the tolerance
    // of 3 allows for the distance covered between checks.
    EXPECT_NEAR(Car().Owner().Position().z, start + 330, 3);

    spawner.PlaceFriendMarker("robin");
    spawner.DestroyAll();
    stage.Frames();
    EXPECT_TRUE(markers().empty());
}

TEST(GameCenterPopup, AsksForBothListsAndCloses) {
    test::Stage stage;
    stage.Start("classic");
    // The popup is pushed only once the start page is up.
    ASSERT_TRUE(stage.Until([&] { return stage.Object("StartPage").IsActive(); }));
    stage.Load("[{name: Lists, UIPopup: {}, UIGameCenterPopup: {}}]");
    stage.Frames();
    UIManager::Instance()->PushPopup("Lists", true);
    ASSERT_TRUE(UIManager::Instance()->IsPopupInStack("Lists"));
    stage.Object("Lists").Send("Signal_OnLeaderboardRelease");
    stage.Object("Lists").Send("Signal_OnAchievementsRelease");
    stage.Object("Lists").Send("Signal_OnCloseRelease");
    EXPECT_EQ(stage.log.Count("LEADERBOARD: ") + stage.log.Count("ACHIEVEMENTS: "), 2);
    EXPECT_FALSE(UIManager::Instance()->IsPopupInStack("Lists"));
}

TEST(Leaderboard, PositionsReadAsEnglishOrdinals) {
    for (const char* text : {"1st", "2nd", "3rd", "4th", "11th", "13th", "20th", "22nd", "101st", "112th", "0", "-5"}) {
        // std::stoi stops at the first character that is not a digit, so "112th" gives 112 and the
        // text serves as both input and expected result. Numbers ending in 11 to 13 take "th",
        // while zero and negatives get no suffix.
        EXPECT_EQ(LeaderboardCellVisuals::FormatPosition(std::stoi(text)), text);
    }
}

TEST(NativeBridge, SplitsAMessageAtItsFirstBar) {
    test::Stage stage;
    std::vector<std::optional<std::string>> payloads;
    // Registering the same name again replaces the handler; this one fails the test if it is ever
    // called.
    ObjCDispatcher::Instance()->RegisterEvent("ping", [](auto) { FAIL(); });
    ObjCDispatcher::Instance()->RegisterEvent("ping", [&](auto payload) { payloads.push_back(payload); });
    for (const char* message : {"ping|a|b", "ping", "ping|", "pong|x"}) {
        stage.Object("__objcdispatcher").Send("dispatch", std::string(message));
    }
    // Four messages give three payloads, as pong has no handler. A message without a bar yields no
    // payload at all, which differs from the empty payload after "ping|".
    EXPECT_THAT(payloads, ElementsAre("a|b", std::nullopt, ""));
}

TEST(AnalyticsVocabulary, WritesASpeedWithTwoDecimals) {
    test::Stage stage;
    stage.Add<QuorvelLogger>();
    // The speed is the sixth argument. The float nearest to 12.345 lies slightly above it, so it
    // rounds up to 12.35.
    EXPECT_THAT(QuorvelLogger::Instance()->LogPlayData(1, 2, 3, 4, 5, 12.345f, 6, 7, 8, 9),
                testing::Contains(testing::Pair("velocity", "12.35")));
}

}  // namespace
