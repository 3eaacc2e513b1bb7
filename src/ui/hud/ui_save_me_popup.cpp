/*
 * Runs the save-me popup: it prepares one hidden item for each kind of offer, shows the one that
 * suits the moment and counts down until the run ends. OnEnable must have filled `buttons` before
 * Signal_OnShow picks from it, and Signal_OnShow sets the timer and prices that the bar and the
 * diamond price are worked out from. OnFrame, the skip button and the back action all lower the
 * same `timer`, and running out leads to EndRun. Buying is left to the item, which reports back
 * through its `parent` to remove the labels and raise `counter`.
 */
#include "ui/hud/ui_save_me_popup.h"

#include "core/objects/manager.h"
#include "core/time/time_manager.h"
#include "data/config/quorvel_data_loader.h"
#include "data/profile/player_persistent_data.h"
#include "engine/animation/clip_player.h"
#include "engine/base/text.h"
#include "engine/engine.h"
#include "engine/render/texture.h"
#include "progression/economy/quorvel_economy.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/ui_shared_data.h"
#include "run/spawning/quorvel_utils.h"
#include "services/social/quorvel_ingame_hi_score_check.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/hud_support.h"
#include "ui/hud/ui_root.h"
#include "ui/hud/ui_save_me_item.h"

using config::CurrencyType;
using engine::Ref;
using engine::SceneObject;

ENGINE_TYPE(UISaveMePopup);

namespace {

// Upper limit for buttonsNumber. OnEnable casts 0, 1 and 2 straight to SaveMeButtonType, so the
// enumerators have to keep those values.
constexpr int kOfferKinds = 3;
constexpr float kSkippedShare = 0.25f;
constexpr float kSideShift = 0.25f;  ///< Of half the screen's width.
constexpr engine::Vec3 kBestMetersPlace{-4.8f, -1.5f, 0}, kYourMetersPlace{4.8f, -0.8f, 0};

// The model needs a child named TextLabel with a text field on it or below it. The clip player is
// searched for upward from that field and may be absent.
Ref<SceneObject> LaunchLabel(const SceneObject& model, engine::Vec3 place, std::string_view key, int meters) {
    const Ref<SceneObject> label = engine::Clone(model, place, {});
    UITextField& field = *hud::Child(*label, "TextLabel").GetComponentInChildren<UITextField>();
    field.SetText(hud::Translate(key) + "  " + UIRoot::FormatTextNumber(meters));
    if (const auto player = field.Owner().GetComponentInParent<engine::ClipPlayer>()) player->Play();
    return label;
}

}  // namespace

void UISaveMePopup::Describe(engine::TypeBuilder<UISaveMePopup>& type) {
    using Self = UISaveMePopup;
    type.Field("saveMeItemPrefab", &Self::saveMeItemPrefab)
        .Field("bestObj", &Self::bestObj)
        .Field("metersObj", &Self::metersObj)
        .Field("buttonsNumber", &Self::buttonsNumber)
        .Field("originalPosition", &Self::originalPosition)
        .Method("Signal_OnShow", &Self::Signal_OnShow)
        .Method("Signal_OnHide", &Self::Signal_OnHide)
        .Method("Signal_OnGoToOffgame", &Self::Signal_OnGoToOffgame)
        .Method("OnSpacePressed", &Self::OnSpacePressed)
        .Method("OnBackButtonAction", &Self::OnBackButtonAction)
        .Method("ResetSaveMeTimer", &Self::ResetSaveMeTimer)
        .Method("OnLaunchBestMetersFlyer", &Self::OnLaunchBestMetersFlyer)
        .Method("OnLaunchYourMetersFlyer", &Self::OnLaunchYourMetersFlyer)
        .Method("DestroyAnimatedTexts", &Self::DestroyAnimatedTexts);
}

void UISaveMePopup::OnCreate() {
    // FollowCharacter reads the same value in the same way, so the popup moves aside just when the
    // final camera is switched on.
    finalCameraActive = engine::TruncateToInt(QuorvelDataLoader::Instance()->GetFinalCameraData()[0]) == 1;
}

void UISaveMePopup::OnEnable() {
    // Starting at the number already made keeps a second enabling from adding duplicates: the
    // first pass makes kinds 0 to 2, the next starts at 3 and stops. A buttonsNumber of 0 makes
    // none.
    for (int kind = std::ssize(buttons); kind < std::min(buttonsNumber, kOfferKinds); ++kind) {
        CreateItem(static_cast<SaveMeButtonType>(kind));
    }
}

// The pictures and tfSecs are used unchecked, so the prefab must have them all. The item stays
// inactive until ShowOffer picks it.
void UISaveMePopup::CreateItem(SaveMeButtonType type) {
    UISaveMeItem& item = *engine::Clone(*saveMeItemPrefab, Owner())->GetComponent<UISaveMeItem>();
    item.parent = Owner();
    item.Owner().SetPosition(UIRoot::Instance()->Owner().Position());
    item.hand->SetActive(type == SaveMeButtonType::HelpingHand);
    item.turbo->SetActive(type == SaveMeButtonType::ThirdBolt);
    item.crono->SetActive(type == SaveMeButtonType::Time);
    item.tfSecs->Owner().SetActive(type == SaveMeButtonType::Time);

    const int coins = QuorvelEconomy::Instance()->GetSaveMeCost(type);
    // The fraction is dropped, so 5.9 in the data gives 5 seconds.
    const int seconds = engine::TruncateToInt(QuorvelDataLoader::Instance()->GetSaveMeData(type)[2]);
    item.SetItemValues(coins, type, seconds, CurrencyType::FirstCurrency);

    for (const Ref<UIButton>& button : {item.skipButton, item.backButton}) {
        if (button) button->onReleaseEvent.AddTarget(Owner(), "Signal_OnGoToOffgame");
    }
    if (item.skipButton) item.skipButton->Owner().SetActive(false);
    item.Owner().SetActive(false);
    // Kinds are added in rising order, which makes a kind's value its index here; Signal_OnShow
    // depends on that.
    buttons.push_back({item, type, coins, seconds});
}

void UISaveMePopup::Signal_OnShow() {
    if (finalCameraActive) MoveClearOfCar();
    // Timer and costs are set before ShowOffer, which draws the bar from the one and takes the
    // diamond price from the other.
    timer = duration = QuorvelDataLoader::Instance()->GetSaveMeDuration();
    costs = QuorvelDataLoader::Instance()->GetSaveMeCost();
    for (const SaveMeButtonStruct& offer : buttons) offer.button->Owner().SetActive(false);
    // Besides having nothing to show, an empty list would make size() - 1 below wrap around to a
    // huge number.
    if (buttons.empty()) return;
    // With fewer items than kinds the choice falls back to the last one: kind 2 with a single item
    // gives min(2, 0) = 0.
    ShowOffer(buttons[std::min(static_cast<std::size_t>(ChooseOffer()), buttons.size() - 1)]);
    ShowOpponent();
}

// Moves to the side away from the car. With half a screen of 8 and the car at x = -3 the popup
// goes to x = 2; with the car at 0 or above, or no car, to -2. The place is set afresh rather than
// added to, so repeated shows do not drift.
void UISaveMePopup::MoveClearOfCar() {
    const Ref<SceneObject> car = engine::FindWithTag("Player");
    const float side = car && car->Position().x < 0 ? 1 : -1;
    Owner().SetLocalPosition(
        {side * kSideShift * UIManager::Instance()->HalfScreen().x, originalPosition.y, originalPosition.z});
}

// The order is the priority: being just short of a checkpoint beats lacking one bolt for a turbo,
// and extra time is what remains.
UISaveMePopup::SaveMeButtonType UISaveMePopup::ChooseOffer() const {
    if (hud::StoppedJustShortOfCheckpoint()) return SaveMeButtonType::HelpingHand;
    const QuorvelGameplay& gameplay = *QuorvelGameplay::Instance();
    return gameplay.TurboCounter() == QuorvelGameplay::kBoltsPerTurbo - 1 ? SaveMeButtonType::ThirdBolt
                                                                          : SaveMeButtonType::Time;
}

void UISaveMePopup::ShowOffer(const SaveMeButtonStruct& offer) {
    currentItem = offer.button;
    currentItem->Owner().SetActive(true);
    timeBar = hud::Child(currentItem->Owner(), "Time/Bar/bar_orange_bg");
    ShowTimeLeft();
    if (QuorvelGameplay::Instance()->FirstTimeSaveMeShown()) {
        // The first offer of a run is in coins, and resetting here makes the diamond price start
        // again from costs[0].
        counter = 0;
        currentItem->SetItemValues(offer.coins, offer.type, offer.seconds, CurrencyType::FirstCurrency);
    } else {
        currentItem->SetItemValues(CurrentSaveMeCost(), offer.type, offer.seconds, CurrencyType::SecondCurrency);
    }
}

void UISaveMePopup::ShowOpponent() {
    const auto rivals = QuorvelIngameHiScoreCheck::Instance();
    if (!rivals || !rivals->IsInGameplay() || rivals->HasReachedTopOfTheLeaderboard())
        return currentItem->SetOpponentValues(false);
    currentItem->SetOpponentValues(true, rivals->NextOpponentsPicture(), rivals->NextOpponentsName(),
                                   engine::FormatNumber(rivals->NextOpponentsScore(), "N0"),
                                   std::to_string(rivals->MetersToBeatNextOpponent()));
}

int UISaveMePopup::CurrentSaveMeCost() const {
    // Past the end the last price holds: with costs of 1, 2 and 4, counter 0 gives 1 and counter 5
    // still gives 4. An empty list gives 0.
    return costs.empty() ? 0 : engine::TruncateToInt(costs[std::min<std::size_t>(counter, costs.size() - 1)]);
}

// The countdown

void UISaveMePopup::OnFrame() {
    timer -= TimeManager::Master().DeltaTime();
    ShowTimeLeft();
    if (timer < 0) EndRun();
}

float UISaveMePopup::ShareLeft() const {
    // A zero duration counts as no time left, which avoids the division and makes a skip end the
    // run at once.
    return duration > 0 ? engine::Clamp01(timer / duration) : 0;
}

void UISaveMePopup::ShowTimeLeft() {
    if (timeBar) timeBar->SetLocalScale({ShareLeft(), 1, 1});
}

void UISaveMePopup::Signal_OnGoToOffgame() {
    hud::PlayClick();
    SkipPopup();
}

void UISaveMePopup::SkipPopup() {
    // With a duration of 8, a skip at 5 seconds leaves 3, while at 1.9 the share is below 0.25 and
    // the run ends. At exactly 2 the timer drops to 0 and a later frame ends the run, since
    // OnFrame waits for a negative value.
    if (ShareLeft() < kSkippedShare) return EndRun();
    timer -= kSkippedShare * duration;
    ShowTimeLeft();
}

void UISaveMePopup::EndRun() {
    hud::RemoveFriendMarkers();
    QuorvelGameplay& gameplay = *QuorvelGameplay::Instance();
    gameplay.OnChangeCarEvent({});
    gameplay.ChangeState(QuorvelGameplay::GameplayStates::Offgame);
    DestroyAnimatedTexts();
    hud::ToggleFinalCamera();

    UIManager& manager = *UIManager::Instance();
    manager.RemovePopupFromStack("SaveMePopup");
    manager.PopPopup();
    if (const auto missions = QuorvelSingleRunMissions::Instance()) missions->SetCanActivatePassedMissions(false);
    if (const auto rivals = QuorvelIngameHiScoreCheck::Instance()) rivals->OnGameplayFinished();
    // A positive value keeps OnFrame from ending the run a second time should another frame reach
    // the popup; Signal_OnShow sets the real time again.
    timer = 1;
}

// The labels

void UISaveMePopup::OnLaunchBestMetersFlyer() {
    // A label that is still up blocks another launch, so repeated calls do not stack copies;
    // DestroyAnimatedTexts empties the member and allows the next.
    if (bestMeters) return;
    bestMeters =
        LaunchLabel(*bestObj, kBestMetersPlace, "best_meters", PlayerPersistentData::Instance()->GetBestMeters());
}

void UISaveMePopup::OnLaunchYourMetersFlyer() {
    if (yourMeters) return;
    yourMeters = LaunchLabel(*metersObj, kYourMetersPlace, "your_meters", UISharedData::Find()->InterfaceDistance());
}

// Reached from hiding, from EndRun and from the item's message, so it can run more than once for
// one popup. The exchange empties each member as it hands the label over, so no label is destroyed
// twice.
void UISaveMePopup::DestroyAnimatedTexts() {
    engine::Destroy(std::exchange(bestMeters, nullptr));
    engine::Destroy(std::exchange(yourMeters, nullptr));
}
