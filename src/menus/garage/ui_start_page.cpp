/*
 * Fills the tier cards of the start page, opens the tier that is picked and sells the locked ones.
 * `Initialize` draws a card from the config tables and shows either its lock or its play button. A
 * press on an open card sets the gameplay's environment and goes on to `Signal_OnPlayRelease`,
 * which loads a level for a first-time player; `LevelLoaded` then starts that run. A purchase is a
 * task: the padlock opens, the money is taken, and the card is initialized again to show the
 * result.
 */
#include "menus/garage/ui_start_page.h"

#include "core/objects/manager.h"
#include "data/config/quorvel_data_loader.h"
#include "data/profile/encrypted_player_prefs.h"
#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "menus/garage/garage_support.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/ui_root.h"

using engine::Ref;
using namespace garage;

ENGINE_TYPE(UITierItem);
ENGINE_TYPE(UIStartPage);

namespace {

// A missing value counts as 1, meaning that the first missions are still to be set up.
// `Signal_OnPlayRelease` writes 0 once that is done.
constexpr std::string_view firstTimeGameStartID = "ftgs_id_sp";

// Waits for the screens to settle before it touches the car, then readies the run before starting
// the race. The first European car serves for both arguments, so that list must not be empty.
engine::Task StartFirstRun() {
    co_await ScreensAtRest();
    const ObjectRef car = QuorvelGameplay::Instance()->Cars_EU.at(0);
    ReadyRun(car, car);
    StartRace();
    PlayRunMusic();
}

// Switches the button's parent too, so whatever else hangs under that parent appears and
// disappears with the button.
void ShowBuyButton(const UIButton& button, bool shown) {
    button.Owner().SetActive(shown);
    button.Owner().Parent()->SetActive(shown);
}

}  // namespace

// A card

void UITierItem::Describe(engine::TypeBuilder<UITierItem>& type) {
    using Self = UITierItem;
    type.Field("tfTitle", &Self::tfTitle)
        .Field("tfDescription", &Self::tfDescription)
        .Field("tfButtonLabel", &Self::tfButtonLabel)
        .Field("tfLockedTitle", &Self::tfLockedTitle)
        .Field("tfLockedDescription", &Self::tfLockedDescription)
        .Field("tfLockedBuyFor", &Self::tfLockedBuyFor)
        .Field("tfLockedLevel", &Self::tfLockedLevel)
        .Field("tfTierPrice", &Self::tfTierPrice)
        .Field("BuyButton", &Self::BuyButton)
        .Field("btPlay", &Self::btPlay)
        .Field("btClickArea", &Self::btClickArea)
        .Field("tierIcon", &Self::tierIcon)
        .Field("tierSnapshot", &Self::tierSnapshot)
        .Field("tiersIcons", &Self::tiersIcons)
        .Field("tiersSnap", &Self::tiersSnap)
        .Field("LockedArea", &Self::LockedArea)
        .Field("LockAnimationBump", &Self::LockAnimationBump)
        .Field("LockAnimationUnlock", &Self::LockAnimationUnlock)
        .Method("Initialize", &Self::Initialize);
}

// `tier` counts from 0 and needs an entry in both sprite lists and in the config tables, or `at`
// throws. The text keys count from 1, so tier 0 reads "description_tier_1". May be called again at
// any time to redraw the card.
void UITierItem::Initialize(int tier) {
    tierIcon->sprite = tiersIcons.at(tier);
    tierSnapshot->sprite = tiersSnap.at(tier);
    // Has to be set before `FillLock`, which looks up the price and level by it.
    tierId = tier;
    Write(tfTitle, TierTitle(tier));
    Write(tfDescription, Translate(fmt::format("description_tier_{}", tier + 1)));
    Write(tfButtonLabel, Translate("btPlay"));
    FillLock();

    const bool locked = Profile().IsParkingLotLocked(tier);
    LockedArea->SetActive(locked);
    LockAnimationBump->SetActive(locked);
    btPlay->Owner().SetActive(!locked);
    btClickArea->Owner().SetActive(!locked);
}

void UITierItem::FillLock() const {
    const QuorvelDataLoader& data = *QuorvelDataLoader::Instance();
    const float price = data.GetTiersBuyFor().at(tierId), level = data.GetTiersPlayerLevelThreshold().at(tierId);
    Write(tfLockedTitle, Translate("unlock_tier_prefix"));
    Write(tfLockedDescription, Translate("unlock_tier_postfix"));
    Write(tfLockedBuyFor, EarlyUnlockHint(price, level, "unlock_tier_postfix"));
    Write(tfLockedLevel, engine::FormatNumber(level));
    // The price is cut to a whole number just as `BuyTierReleased` cuts it, so the card shows what
    // will be charged: 1499.5 gives 1499 in both.
    Write(tfTierPrice, UIRoot::FormatTextNumber(engine::TruncateToInt(price)));
    Show(BuyButton->Owner(), "coin", false);
    if (data.GetTiersCurrencies().at(tierId) == CurrencyType::FirstCurrency)
        Show(*LockedArea, "btBuyTier/btBuyTierbtn/diamond", false);
    PlacePrizeIcons();
}

void UITierItem::PlacePrizeIcons() const {
    constexpr float kGap = 0.4f;
    const UITextField& price = Child<UITextField>(BuyButton->Owner(), "tfTextfield");
    // The icons stand to the right of the price: a label at x 1 that is 2 wide puts them at 1 + 1
    // + 0.4 = 2.4. Both get the same place.
    const float x = price.Owner().LocalPosition().x + NominalWidth(price) / 2 + kGap;
    for (const char* icon : {"coin", "diamond"}) SetLocalX(Child(BuyButton->Owner(), icon), x);
}

// The page

void UIStartPage::Describe(engine::TypeBuilder<UIStartPage>& type) {
    using Self = UIStartPage;
    type.Method("ClickAreaReleased", &Self::ClickAreaReleased)
        .Method("Signal_OnPlayRelease", &Self::Signal_OnPlayRelease)
        .Method("BuyTierReleased", &Self::BuyTierReleased)
        .Method("LevelLoaded", &Self::LevelLoaded);
}

void UIStartPage::ClickAreaReleased(Ref<UIButton> button) {
    using Environments = QuorvelEnvironment::Environments;
    const UITierItem& card = *button->Owner().GetComponentInParent<UITierItem>();
    // Hands over the card's own buy button, because `BuyTierReleased` finds the card through the
    // button's parents.
    if (Profile().IsParkingLotLocked(card.tierId)) return BuyTierReleased(card.BuyButton);

    // A reference, so the assignments below change the gameplay's own environment.
    Environments& place = QuorvelGameplay::Instance()->GetComponent<QuorvelEnvironment>()->currentEnvironment;
    place = QuorvelGameplay::EnvironmentFromIdx(card.tierId);
    // A first-time player's run is in Europe whatever card was pressed; the tutorial is told that
    // the choice was overruled.
    if (Profile().FirstTimePlaying() && place != Environments::Europe) {
        QuorvelTutorialManager::Instance()->SetLocationAndCarChanged(true);
        place = Environments::Europe;
    }
    Signal_OnPlayRelease();
}

void UIStartPage::Signal_OnPlayRelease() {
    EncryptedPlayerPrefs::SetInt("firstTimePlayAlphaVer", 0);
    // Others stop here, with the place already set by `ClickAreaReleased`.
    if (!Profile().FirstTimePlaying()) return;
    QuorvelGameplay& gameplay = *QuorvelGameplay::Instance();
    gameplay.ReactivatePlayer();
    gameplay.LoadNewLevel(false);
    if (EncryptedPlayerPrefs::GetInt(firstTimeGameStartID, 1) != 1) return;
    QuorvelSingleRunMissions::Instance()->UpdateActiveMissions(true);
    // Keeps the missions from being set up again if the player comes back here before the first
    // run has been recorded.
    EncryptedPlayerPrefs::SetInt(firstTimeGameStartID, 0);
}

void UIStartPage::LevelLoaded() {
    Profile().SaveFirstTimePlayed();
    StartLasting(StartFirstRun());
}

void UIStartPage::BuyTierReleased(Ref<UIButton> button) {
    const Ref<UITierItem> card = button->Owner().GetComponentInParent<UITierItem>();
    const QuorvelDataLoader& data = *QuorvelDataLoader::Instance();
    const int cost = engine::TruncateToInt(data.GetTiersBuyFor().at(card->tierId));
    const CurrencyType currency = data.GetTiersCurrencies().at(card->tierId);
    if (!Profile().IsParkingLotLocked(card->tierId) || !CanPay(currency, cost)) return;
    // Hidden before the padlock starts to open, so that a second press can't begin another
    // purchase meanwhile.
    ShowBuyButton(*card->BuyButton, false);
    StartLasting(UnlockTierTask(card, currency, cost));
}

engine::Task UIStartPage::UnlockTierTask(Ref<UITierItem> card, CurrencyType currency, int cost) {
    co_await OpenPadlock(card->LockAnimationUnlock, card->LockAnimationBump);
    // The card may be destroyed during the wait. In that case nothing is bought and no money is
    // taken.
    if (card) UnlockTierInternal(*card, currency, cost);
}

void UIStartPage::UnlockTierInternal(UITierItem& card, CurrencyType currency, int cost) {
    // The money may have gone on something else while the padlock opened.
    if (!BuyTier(card.tierId, currency, cost)) ShowBuyButton(*card.BuyButton, true);
    card.LockAnimationUnlock->SetActive(false);
    // Reads the lock state afresh, so a paid tier turns to its play side and a failed purchase
    // returns to the locked look.
    card.Initialize(card.tierId);
}
