/*
 * Plays runs of the shipped game on a scripted clock and checks the HUD against the state of the
 * run. The RunData tests do without the sprite HUD and call the shared data and UIRoot directly,
 * while the SpriteHud tests load the rig's HUD scene and mostly work it by touch. Time moves only
 * in calls that run frames, so values read between two such calls belong to the same instant. The
 * run, profile, popups and flyers are reached through shared instances, so the order of calls
 * within a test decides what its later checks see.
 */
#include "core/time/time_manager.h"
#include "data/profile/player_persistent_data.h"
#include "engine/text/text_mesh.h"
#include "progression/economy/quorvel_fuel_manager.h"
#include "progression/economy/wallet.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "run/control/ui_shared_data.h"
#include "run/spawning/quorvel_utils.h"
#include "services/adverts/quorvel_coins_service.h"
#include "sprite_ui.h"
#include "support/shipped_game.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/hud_support.h"
#include "ui/hud/ui_enter_exit_animations.h"
#include "ui/hud/ui_ingame_page.h"
#include "ui/hud/ui_ingame_ranks.h"
#include "ui/hud/ui_root.h"
#include "ui/hud/ui_save_me_item.h"
#include "ui/hud/ui_save_me_popup.h"
#include "vehicles/player/player_kinematics.h"

namespace {

using States = QuorvelGameplay::GameplayStates;
using RunData = test::ShippedGame;

TEST_F(RunData, MetresCombosAndCheckpointsNeedNoSpriteUI) {
    StartRun();
    UISharedData& data = *UISharedData::Find();
    stage.Seconds(1);
    // The interface counts two metres for three units of the car's distance, so 90 units read as
    // about 60.
    EXPECT_NEAR(data.InterfaceDistance(), Car().Distance() * 2 / 3, 2);
    EXPECT_GT(data.InterfaceDistance(), 0);
    EXPECT_EQ(data.InterfaceDistanceScore(), 0);

    Wallet& wallet = stage.Asset<Wallet>("wallets/run_coins");
    // With these settings the first combo pays 2 squared, which is 4, and the second pays 3
    // squared, which is 9. The third also pays 9, because the multiplier has reached its maximum
    // of 2.
    data.maxSlipstreamMultiplier = 2;
    Controller().coinsBase = 2, Controller().coinsStep = 1, Controller().coinsExponent = 2;
    const int before = wallet.Get();
    for (int i = 0; i < 3; ++i) data.IncreaseScoreMultiplier();
    EXPECT_EQ(wallet.Get() - before, 4 + 9 + 9);
    // The scored distance was 0 before the combo, so only the stretch driven from here on counts.
    // It grows at twice the car's distance, which is three times the rate of the interface metres.
    const float from = Car().Distance();
    stage.Frames(20);
    EXPECT_NEAR(data.InterfaceDistanceScore(), 2 * (Car().Distance() - from), 6);

    // No frame runs between the two readings, so the gain comes from the checkpoint alone and not
    // from the countdown.
    const float seconds = Controller().GameplayTime();
    UIRoot::Instance()->OnCheckpointEnter();
    EXPECT_GT(Controller().GameplayTime(), seconds);
    EXPECT_EQ(data.MaxCheckpointDistance(), 2 * data.BaseCheckPointDistance());

    UIRoot::Instance()->ShowLoadingPopup();
    // One unit of fuel is enough for a restart to end in a new race. With none, the same call
    // leaves the run.
    QuorvelFuelManager::Instance()->SetFuel(1);
    UIRoot::Instance()->RestartFromGame();
    EXPECT_EQ(Controller().GameState(), States::Racing);
    QuorvelFuelManager::Instance()->SetFuel(0);
    UIRoot::Instance()->RestartFromGame();
    EXPECT_EQ(Controller().GameState(), States::Offgame);
}

TEST_F(RunData, ASpecialVehiclesSlipstreamMakesNoCombo) {
    StartRun();
    // The same settings as in the combo test above, where a first combo pays 4. An unchanged
    // wallet therefore shows that the special vehicle blocked the payment, not that the combo was
    // worth nothing.
    Controller().coinsBase = 2, Controller().coinsStep = 1, Controller().coinsExponent = 2;
    Controller().RandomSpecialCar();
    stage.Frames(2);
    ASSERT_TRUE(Controller().IsSpecialCarActive());
    Wallet& wallet = stage.Asset<Wallet>("wallets/run_coins");
    const int before = wallet.Get();
    UISharedData::Find()->IncreaseScoreMultiplier();
    EXPECT_EQ(wallet.Get(), before);
}

TEST_F(RunData, ASpecialVehicleIsAnnouncedOnce) {
    UIRoot& root = *UIRoot::Instance();
    // A level high enough for an unlock to be waiting. The check must be true first, or its being
    // false after the popup would prove nothing.
    PlayerPersistentData::Instance()->SetLevel(99);
    ASSERT_TRUE(root.CheckForSpecialVehicleUnlockedPopup());
    root.ShowSpecialVehicleUnlockedPopup();
    EXPECT_FALSE(root.CheckForSpecialVehicleUnlockedPopup());
}

/// A run in Europe under the HUD of content/scenes/rig_hud.yaml.
class SpriteHud : public test::ShippedGame {
protected:
    // The rig's files are copied before the base set-up, because content has to be in place before
    // its first use. The flyer prefab is registered before the run's events are raised, since a
    // flyer can't be played until its prefab is known. The events then follow in the order of a
    // real start, with time between them for the HUD to react.
    void SetUp() override {
        test::AddRig(stage);
        ShippedGame::SetUp();
        stage.Load(stage.content.Read("scenes/rig_hud.yaml"), "Hud");
        UIManager::Instance()->RegisterFlyerPrefab(stage.Asset<UIFlyer>("templates/rig/flyer"));
        Raise("set_up");
        stage.Seconds(1);
        Raise("start");
        stage.Object("Page").SetActive(true);
        stage.Seconds(1);
        Raise("go");
        stage.Seconds(0.5);
    }

    // Reads the text of the mesh, which is what is drawn. The field's own `text` may hold a change
    // that has not been applied yet.
    std::string Text(std::string_view path) { return stage.Get<UITextField>(path).Mesh()->text; }
    bool Shows(std::string_view path) { return stage.Object(path).IsActive(); }
    // Aims at the object's present position and takes two frames, one for the press and one for
    // the lift, so a running game moves on a little with each tap.
    void Tap(const engine::SceneObject& object) { test::Tap(stage, object.Position()); }
    UIIngamePage& Page() { return stage.Get<UIIngamePage>("Page"); }

    // Lets the run's time expire and waits for the save-me popup, then gives the object of the
    // offer it shows. The extra frame lets the popup settle before a test touches it. A test that
    // changes what is offered must do so before this call, or open the popup again.
    engine::SceneObject& AwaitOffer() {
        Controller().SetGameplayTime(0);
        EXPECT_TRUE(stage.Until([&] { return Shows("SaveMePopup"); }, 20));
        stage.Frames();
        return stage.Get<UISaveMePopup>("SaveMePopup").CurrentItem()->Owner();
    }
};

TEST_F(SpriteHud, SteersAndShowsTheRun) {
    EXPECT_FALSE(engine::FindObject("Multiplier_text"));
    const int lane = Car().CurrentLane();
    test::Press(stage, {2, -1});
    stage.Frames(3);
    test::Lift(stage, {2, -1});
    stage.Seconds(1);
    EXPECT_EQ(Car().CurrentLane(), lane + 1);
    // The text is refreshed as the car drives on, so a few metres of difference are allowed.
    EXPECT_NEAR(std::stoi(Text("Status/MetersValue")), UISharedData::Find()->InterfaceDistance(), 8);

    // The rows depend on their order. Seconds are cut, not rounded, and padded to two digits, so
    // 5.9 shows as 05. The alarm is off at 5.9 on the way down, comes on at 4.9, and is still on
    // when the time rises to 5.9 again. Only a clear gain, here to 30.9, ends it.
    for (const auto& [seconds, shown, alarm] : {std::tuple{75.9f, "75''", false},
                                                {64.5f, "64''", false},
                                                {5.9f, "05''", false},
                                                {4.9f, "04''", true},
                                                {5.9f, "05''", true},
                                                {30.9f, "30''", false}}) {
        Controller().SetGameplayTime(seconds);
        // The countdown goes on during this wait, so the fractions in the table are large enough
        // to lose 0.2 without reaching the next whole second: 64.5 becomes 64.3.
        stage.Seconds(0.2);
        EXPECT_EQ(Text("Page/Time/TextField"), shown);
        EXPECT_EQ(stage.Object("Page/Time/Bar/bar_orange_bg").Child(0).IsActive(), alarm) << seconds;
    }

    // The mission's count and goal are numbers of the page like the others, with their thousands apart.
    missions::DriverMission& mission = *QuorvelSingleRunMissions::Instance()->CurrentTierMission();
    mission.checkCounter = 12000;
    // The count is cut to a whole number as well: 1234.7 shows as 1,234, and 12000.5 shows as the
    // goal itself.
    for (const auto& [counter, shown] : {std::pair{1234.7f, "1,234"}, {12000.5f, "12,000"}}) {
        mission.SetCounter(counter);
        stage.Seconds(0.2);
        EXPECT_EQ(Text("Mission/Partial"), shown);
        EXPECT_EQ(Text("Mission/Total"), "12,000" + mission.GoalUnitIngame());
    }

    // The run gets the bonus first, and then the page is told to show it. One bolt lights the
    // first place and leaves the third dark, and its flyer is already in the air before another
    // frame runs.
    Controller().OnBonusCollected(ObjectType::BonusTurbo, 0);
    Page().OnTurboBonusCollected(4);
    EXPECT_TRUE(Shows("BonusTurbo1/Normal") && !Shows("BonusTurbo3/Normal"));
    EXPECT_GT(UIManager::Instance()->GetActiveFlyers("SimpleFlyer")->Count(), 0);

    UISharedData::Find()->IncreaseScoreMultiplier();
    EXPECT_TRUE(Page().IsComboBarActive());
    // The bar appears at once with a combo but takes a while to leave, so its end is waited for.
    UISharedData::Find()->ResetScoreMultiplier();
    EXPECT_TRUE(stage.Until([&] { return !Page().IsComboBarActive(); }, 3));

    // A finger on a lane while the game is away is let go when it comes back.
    const UIButton& right = stage.Get<UIButton>("Page/Right");
    test::Press(stage, {2, -1});
    stage.app->SetPaused(true);
    EXPECT_EQ(right.State(), UIButton::StateType::Pressed);
    // No frame runs after this call, so the release comes from the return itself and not from a
    // later touch update.
    stage.app->SetPaused(false);
    EXPECT_EQ(right.State(), UIButton::StateType::Normal);
}

TEST_F(SpriteHud, HintsMoveExceptUnderThePausePopup) {
    Page().ActivateSpecialPowerText(true, TruckCargo::Tank);
    EXPECT_EQ(Text("SpecialCarText"), "Tap to shoot!");

    // The tutorial is switched on before the arrow is asked to blink. The two waits below then see
    // the hint both shown and hidden, each within a second.
    QuorvelTutorialManager::Instance()->SetTutorialActive(true);
    Page().ActivateArrowBlink(true, 1);
    EXPECT_TRUE(stage.Until([&] { return Shows("Page/Tutorial"); }, 1));
    EXPECT_TRUE(stage.Until([&] { return !Shows("Page/Tutorial"); }, 1));
    const engine::SceneObject& arrow = stage.Object("arrow_big_up_right");
    // The right arrow is a mirrored picture, so its scale is negative, and below -1 means it has
    // grown. The left one was not asked to blink and keeps its size.
    EXPECT_LT(arrow.LocalScale().x, -1);
    EXPECT_EQ(stage.Object("arrow_big_up_left").LocalScale().x, 1);

    Tap(stage.Object("PauseButton"));
    // Read after the tap, whose two frames may still move the arrow. From here on the scale must
    // stay exactly the same.
    const engine::Vec3 frozen = arrow.LocalScale();
    stage.Seconds(0.2);
    EXPECT_EQ(arrow.LocalScale(), frozen);
}

TEST_F(SpriteHud, FlyingCoinsCountOnArrival) {
    Car().Owner().SetActive(false);  // It would pick up coins of its own.
    const int before = Controller().CoinsCollected();
    // Of the 105 coins expected below, 5 are asked for here, which leaves 100 for the three calls
    // that follow.
    Page().OnCoinsForCollision(Car().Owner().Position(), 5, true);
    Page().OnPoliceDestroyed();
    Page().OnLiveNews(1);
    Page().OnTimeSaved(3);
    stage.Seconds(0.2);
    // The flyers are still on their way, and coins count only when they arrive.
    EXPECT_EQ(Controller().CoinsCollected(), before);
    stage.Seconds(3);
    EXPECT_EQ(Controller().CoinsCollected(), before + 105);
    // The flyers must also be gone once they have paid.
    EXPECT_FALSE(engine::FindComponent<UICoinsFlyer>());
}

TEST_F(SpriteHud, PassingShowsComeAndGo) {
    Raise("checkpoint");
    // Called right after the checkpoint, so that both passing shows are on screen together and one
    // wait can cover the end of both.
    Page().ShowFBAdvise(false);
    stage.Seconds(0.2);
    // The distance to the next checkpoint reads zero at first and is filled in only after the show
    // has ended.
    EXPECT_EQ(Text("pointer/CpDistance"), "-0");
    EXPECT_TRUE(Shows("Page/Advice"));
    EXPECT_TRUE(stage.Until([&] { return !Shows("FxProgressBar") && !Shows("Page/Advice"); }, 10));
    stage.Seconds(0.2);
    EXPECT_NE(Text("pointer/CpDistance"), "-0");

    Page().UpdateBlink();  // Ends the first swing, which began with the scene.
    stage.Seconds(0.1);
    Page().UpdateBlink();
    // 0.707 is the sine of 45 degrees, so 0.1 seconds into the swing the scale should be about
    // 1.05 - 0.106 = 0.944.
    EXPECT_NEAR(stage.Object("ArrowLeftButtonWeb").LocalScale().x, 1.05f - 0.15f * 0.707f, 0.02f);
}

TEST_F(SpriteHud, FlyersFollowThePageOutOfSightAndLeaveWithIt) {
    // The page is moved out of sight before the flyers start, so their height shows whether they
    // start from where the page is now.
    Page().Disable2DElements();
    Controller().coinsBase = 0;  // Or the combo's coins would fly too.
    UISharedData::Find()->IncreaseScoreMultiplier();
    Page().StartPlayerComboFlyier(engine::kRight);
    Page().OnLaunchTimeStoppedFlyer();
    // Held as Refs because both objects are destroyed below, and a Ref then tests false where a
    // plain reference would dangle.
    const engine::Ref<UICoinsFlyer> combo = engine::FindComponent<UICoinsFlyer>();
    const engine::Ref<engine::SceneObject> stopped = stage.Object("Label");
    stage.Seconds(0.2);
    EXPECT_GT(combo->Owner().Position().y, 5);
    EXPECT_GT(stopped->Position().y, 5);
    Page().Enable2dElements();
    EXPECT_EQ(stage.Object("Page").Position().y, 0);

    Page().Signal_OnExit();
    // The removal takes effect by the next frame.
    stage.Frames();
    EXPECT_FALSE(combo || stopped);
}

TEST_F(SpriteHud, APauseThatCutsAnExitShortLeavesNothingToWaitFor) {
    Page().StartMissionPassedAnimation();
    // The count belongs to the class and not to one object, so an exit that was cut short without
    // being taken off would hold up whoever waits for zero.
    ASSERT_EQ(UIEnterExitAnimations::activeAnimationsCounter(), 1);
    const engine::TaskHandle wait = UIRoot::Instance()->StartTask(UIRoot::Instance()->GoToGarage());
    stage.Frames(2);
    // Shows that the task really is waiting before the pause. Otherwise its end below could have
    // another cause.
    EXPECT_TRUE(wait.IsRunning());
    Tap(stage.Object("PauseButton"));
    stage.Seconds(1);
    EXPECT_FALSE(wait.IsRunning());
}

TEST_F(SpriteHud, PausesResumesAndQuits) {
    Tap(stage.Object("PauseButton"));
    EXPECT_EQ(Controller().GameState(), States::Paused);
    const float seconds = Controller().GameplayTime();
    // The popup slides into place during this wait while the run's time stands still, so its
    // animation can't depend on game time.
    stage.Seconds(1.2);
    EXPECT_EQ(Controller().GameplayTime(), seconds);
    EXPECT_NEAR(stage.Object("Layout1/Row").Position().x, 0, 1e-3);

    Tap(stage.Object("PausePopup/ResumeButton"));
    EXPECT_FALSE(TimeManager::Master().IsPaused());
    EXPECT_TRUE(Shows("PauseButton") && !Shows("PausePopup"));

    // A flyer still in the air when the run is left goes without its end being told.
    Tap(stage.Object("PauseButton"));
    // If the flyer's end were told, this target would move the page away. The unchanged page
    // position at the end of the test shows that it was not.
    UIManager::Instance()->PlayFlyer("SimpleFlyer", {})->onEnd.AddTarget(stage.Object("Page"), "Disable2DElements");
    const engine::Vec3 page = stage.Object("Page").Position();
    Tap(stage.Object("Quit"));
    EXPECT_EQ(Controller().GameState(), States::Offgame);
    EXPECT_FALSE(TimeManager::Master().IsPaused());
    EXPECT_EQ(UIManager::Instance()->GetActiveFlyers("SimpleFlyer")->Count(), 0);
    EXPECT_EQ(stage.Object("Page").Position(), page);
}

TEST_F(SpriteHud, ASaveMeMustBePaidFor) {
    PlayerPersistentData& profile = *PlayerPersistentData::Instance();
    // The offer stays the same after the refused tap, so this reference can be used for the second
    // one.
    const engine::SceneObject& buy = *AwaitOffer().FindChild("Buy");
    profile.SetCoins(0);
    Tap(buy);
    EXPECT_TRUE(Shows("SaveMePopup"));

    profile.SetCoins(100000);
    Tap(buy);
    EXPECT_LT(profile.Coins(), 100000);
    EXPECT_FALSE(Shows("SaveMePopup"));
    // Time for the car to pick up speed, as a save is worth something only if the run really goes
    // on.
    stage.Seconds(2);
    EXPECT_TRUE(Controller().Gameplaystarted());
    EXPECT_GT(Car().Speed(), 1);

    // Later offers cost diamonds, and more each time.
    profile.SetDiamonds(6);
    // Opens and buys two offers directly, without waiting for the time to run out. Their prices
    // together must use up exactly the 6 diamonds.
    for (int i = 0; i < 2; ++i) {
        UIManager::Instance()->PushPopup("SaveMePopup", true);
        stage.Get<UISaveMePopup>("SaveMePopup").CurrentItem()->Signal_OnBuySaveMe();
    }
    EXPECT_EQ(profile.Diamonds(), 0);
}

TEST_F(SpriteHud, TheOfferSuitsTheRun) {
    UISaveMePopup& popup = stage.Get<UISaveMePopup>("SaveMePopup");
    // Closes the popup and opens it again, because the offer is chosen when it opens and a new
    // distance would not change one already shown. Gives the name of the picture that is active,
    // or an empty string when there is none.
    const auto offered = [&](float helpingHandDistance) -> std::string {
        Controller().helpingHandDistance = helpingHandDistance;
        UIManager::Instance()->PopPopup();
        UIManager::Instance()->PushPopup("SaveMePopup", true);
        for (const char* picture : {"Clock", "Hand", "Turbo"}) {
            if (popup.CurrentItem()->Owner().FindChild(picture)->IsActive()) return picture;
        }
        return {};
    };
    // Worked out at each call. No frame runs between the two checks that follow, so the car stays
    // put and a difference of 0.01 metres is enough to tell them apart.
    const auto metresToGo = [] { return UISharedData::Find()->CheckpointDistance() * QuorvelUtils::ToQuorvelMeters; };

    // The help comes only when the checkpoint is nearer than its distance; a third bolt only to one who has two.
    Controller().OnBonusCollected(ObjectType::BonusTurbo, 0);
    AwaitOffer();
    // At exactly the checkpoint's distance the help is not offered yet; it has to be nearer.
    EXPECT_EQ(offered(metresToGo()), "Clock");
    EXPECT_EQ(offered(metresToGo() + 0.01f), "Hand");
    PlayerPersistentData::Instance()->SetCoins(100000);
    popup.CurrentItem()->Signal_OnBuySaveMe();
    stage.Seconds(1);
    // The second bolt, which makes the player one who can be offered the third.
    Controller().OnBonusCollected(ObjectType::BonusTurbo, 0);
    AwaitOffer();
    EXPECT_EQ(offered(metresToGo()), "Turbo");
}

TEST_F(SpriteHud, AHelpingHandNearACheckpointPushesTheStoppedCarOffHarder) {
    // Two offers are bought in one run. The first costs coins and the later one diamonds, so both
    // must be in stock.
    PlayerPersistentData::Instance()->SetCoins(100000);
    PlayerPersistentData::Instance()->SetDiamonds(100);
    std::map<bool, float> pickUp;
    for (const bool nearCheckpoint : {false, true}) {
        // Set before the offer opens. No checkpoint is nearer than 0, and every one is nearer than
        // 1e9, so the two rounds differ only in the hand.
        Controller().helpingHandDistance = nearCheckpoint ? 1e9f : 0;
        UISaveMeItem& item = *AwaitOffer().GetComponent<UISaveMeItem>();
        EXPECT_EQ(item.hand->IsActiveSelf(), nearCheckpoint);
        // The car must have stopped, or speed left over from before would be measured as the push.
        ASSERT_LT(Car().Speed(), 1);
        item.Signal_OnBuySaveMe();
        EXPECT_FALSE(Shows("SaveMePopup"));
        stage.Seconds(1);
        pickUp[nearCheckpoint] = Car().Speed();
    }
    EXPECT_GT(pickUp[true], pickUp[false] * 1.5f) << "without the hand the car made " << pickUp[false];
}

TEST_F(SpriteHud, AVideoThatNeverPlaysSavesNobody) {
    // The settings must be in place before the offer opens, since they make it a video offer. The
    // assertion below confirms that before the tap.
    QuorvelCoinsService::Instance()->SetConfigParameters(true, 1, 5, 5, 5, 5);
    const engine::SceneObject& offer = AwaitOffer();
    UISaveMeItem& item = *offer.GetComponent<UISaveMeItem>();
    ASSERT_EQ(item.GetSaveMeParam(), "video");
    Tap(*offer.FindChild("Video"));
    // The failed video leaves the popup open and turns the offer into one for coins, with its buy
    // button shown.
    EXPECT_TRUE(Shows("SaveMePopup") && offer.FindChild("Buy")->IsActive());
    EXPECT_EQ(item.GetSaveMeParam(), "coins");
    EXPECT_FALSE(TimeManager::Master().IsPaused());
}

TEST_F(SpriteHud, TheOfferNamesTheRivalAndItsLabelsGoWithIt) {
    const engine::SceneObject& offer = AwaitOffer();
    // The label uses the last value, 40, as the metres still missing, and neither the name nor the
    // 900.
    offer.GetComponent<UISaveMeItem>()->SetOpponentValues(true, {}, "Ada", "900", "40");
    EXPECT_EQ(offer.FindChild("Rival")->GetComponent<UITextField>()->Mesh()->text,
              "40 " + hud::Translate("more_meters"));

    PlayerPersistentData::Instance()->SetBestMeters(12345);
    UISaveMePopup& popup = stage.Get<UISaveMePopup>("SaveMePopup");
    // Launched twice on purpose: after the popup closes, no label may be found, so a second one
    // must not be left behind by the first.
    for (int i = 0; i < 2; ++i) popup.OnLaunchBestMetersFlyer();
    EXPECT_TRUE(Text("Label/TextLabel").ends_with("  12,345"));
    popup.OnLaunchYourMetersFlyer();
    UIManager::Instance()->PopPopup();
    stage.Frames();
    EXPECT_FALSE(engine::FindObject("Label"));
}

TEST_F(SpriteHud, SkippingShortensTheOfferUntilTheRunEnds) {
    const engine::SceneObject& skip = *AwaitOffer().FindChild("Back");
    // Three taps only shorten the wait. The fourth uses up what is left and ends the run.
    for (int i = 0; i < 3; ++i) Tap(skip);
    EXPECT_TRUE(Shows("SaveMePopup"));
    Tap(skip);
    EXPECT_FALSE(Shows("SaveMePopup"));
    EXPECT_EQ(Controller().GameState(), States::Offgame);
}

TEST_F(SpriteHud, RanksSwap) {
    // The template must exist before the scene below names it as `rank`.
    stage.Write("templates/rank.yaml", R"(
        name: Rank
        children: [{name: tfRank, from: rig/text}, {name: tfName, from: rig/text}, {name: tfMeters, from: rig/text},
                   {name: fb_user, from: rig/icon}, {name: frame_avatar_facebook, from: rig/icon}]
    )");
    stage.Load(R"(
      - {name: Ranks, UIIngameRanks: {}, ClipPlayer: {clip: $rig/RankSwap, playOnEnable: false},
         children: [{name: focus_rank, from: rank}, {name: new_rank, from: rank, position: [0, -1, 0]}]}
    )");
    UIIngameRanks& ranks = stage.Get<UIIngameRanks>("Ranks");
    // The rank is larger than 32 bits can hold. It is shown whole and without separators, while
    // the metres get theirs.
    ranks.SetRank(UIIngameRanks::Position::Enter, 10'000'000'000, "Ada", 12345, {});
    EXPECT_EQ(Text("new_rank/tfRank") + " " + Text("new_rank/tfMeters"), "10000000000 12,345 m");
    ranks.PlayTransitionAnimation();
    stage.Seconds(0.25);
    // A quarter of a second into the swap the new name has a quarter of its opacity.
    EXPECT_NEAR(stage.Get<UITextField>("new_rank/tfName").Mesh()->color.a, 0.25f, 0.05f);
    stage.Seconds(1);
    EXPECT_EQ(stage.Get<UITextField>("focus_rank/tfName").Mesh()->color.a, 1);
    // After the swap the new rank is back in its starting place, ready for the next one, and the
    // focused rank is fully visible.
    EXPECT_EQ(stage.Object("new_rank").LocalPosition().y, -1);
}

}  // namespace
