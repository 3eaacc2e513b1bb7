/*
 * Runs the daily reward calendar and the popup that sells back a broken streak. The calendar
 * builds its cells once; each showing refills them from the configuration and finds today's cell
 * from the streak. The prize is granted on showing, once per stay, not on collecting: the collect
 * button only starts fireworks and a timer, after which OnFrame invokes onCloseTime. A mystery
 * prize is drawn with the grant, then revealed by a fade that OnFrame drives while the collect
 * button is hidden. The streak popup takes the payment, has the streak restored and borrows the
 * calendar's car picture.
 */
#include "menus/popups/daily_bonus_popups.h"

#include "core/time/time_manager.h"
#include "data/config/quorvel_data_loader.h"
#include "data/profile/player_persistent_data.h"
#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "menus/popups/popup_support.h"
#include "progression/missions/quorvel_achievements.h"
#include "progression/missions/quorvel_daily_bonus_manager.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_popup.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/ui_root.h"

using namespace popups;
using config::DailyBonus;
using engine::Ref;
using engine::Vec3;

namespace {

constexpr int kDayCount = QuorvelDailyBonusManager::MaxDailyBonusDays;
constexpr int kDaysPerRow = 5;
constexpr float kCellPitch = 1.75f;
// A calendar of a single row sits at height 0; the first row moves up only when a second one is
// needed.
constexpr float kFirstRowY = kDayCount > kDaysPerRow ? 0.815f : 0, kSecondRowY = -1.3f;
constexpr float kPulseScale = 1.1f, kPulseSeconds = 0.3f;
constexpr float kCloseSeconds = 2;
constexpr engine::Color kYellow{1, 0.92f, 0.016f, 1};

/// Places in `dailyBonusIcons`.
enum Icon {
    kFewCoins,
    kLittleFuel,
    kOneSpin,
    kSomeCoins,
    kFewDiamonds,
    // Place 5 is skipped, so the names from here on run from 6 to 9. The order must match the
    // icons set in `dailyBonusIcons`.
    kMuchFuel = 6,
    kSpins,
    kManyCoins,
    kManyDiamonds
};
constexpr float kPileScale = 0.7f, kGemScale = 0.9f;

// Columns run from -2 to 2 around the centre: index 0 lies at x = -3.5, and index 7 in the third
// column of the second row, at x = 0. There are only two heights, so index 10 would land on top of
// index 5.
Vec3 CellPosition(int index) {
    const float x = static_cast<float>(index % kDaysPerRow - kDaysPerRow / 2) * kCellPitch;
    return {x, index < kDaysPerRow ? kFirstRowY : kSecondRowY, 0};
}

/// Null for a day that the configuration lacks.
const config::DailyBonusData* PrizeOf(int index) {
    // Only the upper end is checked here, so the index must not be negative. OnShow tests today
    // for that before it asks.
    const QuorvelDataLoader& data = *QuorvelDataLoader::Instance();
    return index < data.GetActiveDailyBonusesNumber() ? &data.GetBonusDataById(index) : nullptr;
}

// Only streaks of exactly 5 and 10 days count, so the days between and after them report nothing.
// Without an achievements instance the call does nothing.
void ReportStreak(int days) {
    using enum QuorvelAchievements::AchievementType;
    constexpr int kMediumStreak = 5, kHardStreak = 10;
    const auto achievements = QuorvelAchievements::Instance();
    if (!achievements || (days != kMediumStreak && days != kHardStreak)) return;
    achievements->AchievementEvent(days == kMediumStreak ? COME_BACK_MEDIUM : COME_BACK_HARD, 1);
}

}  // namespace

ENGINE_TYPE(UIDailyBonusDay);
ENGINE_TYPE(UIDailyBonusPopup);
ENGINE_TYPE(UIDailyBonusSequencePopup);

void UIDailyBonusDay::Describe(engine::TypeBuilder<UIDailyBonusDay>& type) {
    using Self = UIDailyBonusDay;
    type.Field("passedGraphic", &Self::passedGraphic)
        .Field("normalGraphic", &Self::normalGraphic)
        .Field("todayGraphic", &Self::todayGraphic)
        .Field("dayTextField", &Self::dayTextField)
        .Field("prizeTextField", &Self::prizeTextField)
        .Field("todayTextField", &Self::todayTextField)
        .Field("icon", &Self::icon);
}

// The calendar

void UIDailyBonusPopup::Describe(engine::TypeBuilder<UIDailyBonusPopup>& type) {
    using Self = UIDailyBonusPopup;
    type.Field("itemRef", &Self::itemRef)
        .Field("title", &Self::title)
        .Field("subTitle", &Self::subTitle)
        .Field("dailyBonusIcons", &Self::dailyBonusIcons)
        .Field("misteryItemIcon", &Self::misteryItemIcon)
        .Field("dailyBonusBoosterIcons", &Self::dailyBonusBoosterIcons)
        .Field("carIcons", &Self::carIcons)
        .Field("collectButton", &Self::collectButton)
        .Field("animationDelay", &Self::animationDelay)
        .Field("alphaSpeed", &Self::alphaSpeed)
        .Field("onCloseTime", &Self::onCloseTime)
        .Method("OnShow", &Self::OnShow)
        .Method("Signal_OnExit", &Self::Signal_OnExit)
        .Method("Signal_OnOkRelease", &Self::Signal_OnOkRelease)
        .Method("Signal_OnDailyItemPressed", &Self::Signal_OnDailyItemPressed)
        .Method("OnBackButtonAction", &Self::OnBackButtonAction);
}

void UIDailyBonusPopup::OnEnable() {
    // A negative time means that no closing is pending; this drops one left from an earlier
    // showing.
    closeDailyBonusPopupTimer = -1;
    if (daysObjects.empty()) BuildCells();
}

// The template itself becomes the first day and the others are clones of it, so it must still be
// unfilled here. OnEnable calls this only while the list is empty, or the clones would pile up.
void UIDailyBonusPopup::BuildCells() {
    itemRef->Owner().SetLocalPosition(CellPosition(0));
    daysObjects = {itemRef};
    for (int index = 1; index < kDayCount; ++index) {
        daysObjects.push_back(engine::Clone(*itemRef, Child(Owner(), "content/Items")));
        engine::SceneObject& cell = daysObjects.back()->Owner();
        cell.SetName(fmt::format("Day{}", index + 1));
        cell.SetLocalPosition(CellPosition(index));
        // The last day is tested before the fifth, so in a calendar of just five days the last
        // day's background would win.
        if (index == kDayCount - 1) {
            ShowChild(cell, "dayten_bg", true);
            ShowChild(cell, "fireworks", true);
        } else if (index == kDaysPerRow - 1) {
            ShowChild(cell, "dayfive_bg", true);
            ShowChild(cell, "normal_bg", false);
        }
    }
}

void UIDailyBonusPopup::OnShow() {
    closeDailyBonusPopupTimer = -1;
    alphaFade = Fade::None;
    ClearFireworks();
    collectButton->SetActive(false);  // Starts its animation again.
    collectButton->SetActive(true);
    WriteAt(*collectButton, "tfTextfield", Translate("collect"));
    title->SetText(Translate("daily_bonus_title"));
    subTitle->SetText(Translate("daily_bonus_descr"));

    // A streak of 1 day means index 0. A streak of 0 gives -1, so no cell counts as passed or as
    // today's.
    const int today = QuorvelDailyBonusManager::Instance()->DaysInARow() - 1;
    for (int index = 0; index < kDayCount; ++index) FillCell(index, today);
    // -1 stands for no day to grant: no streak, a streak longer than the calendar, or a day
    // without a prize. Everything that uses Today() depends on this check.
    currentDayIdx = today >= 0 && today < kDayCount && PrizeOf(today) ? today : -1;
    if (currentDayIdx < 0) return;

    // Must come after FillCell, which kills the cell's tweens and sets its scale back to 1.
    engine::TweenScale(Today().Owner(), Vec3(kPulseScale), kPulseSeconds)
        .SetLoops(engine::kLoopForever, engine::LoopType::Yoyo)
        .SetGroup(engine::TweenGroup::Sprites);
    // It is shown again whenever a popup that covered it goes.
    const int stay = GetComponent<UIPopup>()->Stay();
    // The exchange records this stay and compares it with the last one granted, so returning from
    // a covering popup does not grant twice. The drawn mystery prize is kept, though, and its
    // reveal plays again, since FillCell has put the mystery icon back.
    if (std::exchange(grantedInStay, stay) != stay) GrantToday();
    if (misteryReward) StartReveal();
}

void UIDailyBonusPopup::FillCell(int index, int today) const {
    const UIDailyBonusDay& cell = *daysObjects[index];
    const DailyBonusData* prize = PrizeOf(index);
    cell.Owner().SetActive(prize != nullptr);
    if (!prize) return engine::LogWarning("the daily calendar has no prize for day {}", index + 1);
    const bool passed = index < today, isToday = index == today;

    // An endless pulse from an earlier showing would otherwise go on changing the scale that is
    // reset next.
    engine::KillTweens(cell.Owner());
    cell.Owner().SetLocalScale(Vec3(1));
    cell.passedGraphic->SetActive(passed);
    cell.todayGraphic->SetActive(isToday);
    cell.normalGraphic->SetActive(!isToday);
    cell.icon->color.a = 1;
    SetDayIcon(*cell.icon, *prize, !passed);

    cell.dayTextField->color = passed ? kYellow : engine::kWhite;
    cell.prizeTextField->color = isToday ? engine::kBlack : kYellow;
    cell.dayTextField->SetText(isToday ? "" : fmt::format("{} {}", Translate("day"), index + 1));
    // A mystery day shows no amount yet; FadeOutCompleted writes it once the prize is revealed.
    const bool untold = passed || prize->bonusType == DailyBonus::Mistery;
    cell.prizeTextField->SetText(untold ? "" : UIRoot::FormatTextNumber(prize->quantity));
    cell.todayTextField->SetText(Translate("today"));
}

void UIDailyBonusPopup::GrantToday() {
    ReportStreak(currentDayIdx + 1);
    const DailyBonusData& day = *PrizeOf(currentDayIdx);
    // Drops the prize of an earlier stay, or an ordinary day would play a reveal.
    misteryReward.reset();
    if (day.bonusType == DailyBonus::Mistery) {
        // Without prizes to draw from, nothing is assigned and misteryReward stays empty. OnShow
        // then starts no reveal, and the collect button remains usable.
        if (!day.misteryRewards || day.misteryRewards->empty()) {
            return engine::LogError("the daily calendar's mystery day {} has no prizes", currentDayIdx + 1);
        }
        // Kept in the member so that the reveal shows the very prize that was assigned.
        misteryReward = (*day.misteryRewards)[engine::Random().Int(0, static_cast<int>(day.misteryRewards->size()))];
    }
    QuorvelDailyBonusManager::Instance()->AssignDailyBonusReward(currentDayIdx,
                                                                 misteryReward ? &*misteryReward : nullptr);
}

// Picks the picture by kind and amount and always sets the scale with it, because a cell's icon
// may have held another prize before. 100 coins give kFewCoins, 101 to 500 kSomeCoins and 501 to
// 5000 kManyCoins; above that the sprite already there stays. Boosters and cars are looked up from
// the manager's current reward, not from `data`. The alpha is left alone, which the reveal relies
// on.
void UIDailyBonusPopup::SetDayIcon(engine::SpriteRenderer& icon, const DailyBonusData& data, bool active) const {
    icon.Owner().SetActive(active);
    if (!active) return;
    const auto show = [&icon](Ref<engine::Sprite> sprite, float scale = 1) {
        icon.sprite = sprite;
        icon.Owner().SetLocalScale(Vec3(scale));
    };
    const auto& icons = dailyBonusIcons;
    const QuorvelDailyBonusManager& manager = *QuorvelDailyBonusManager::Instance();
    const int quantity = data.quantity;
    switch (data.bonusType) {
        case DailyBonus::Coin:
            if (quantity > 5000) return show(icon.sprite, kPileScale);
            return show(icons.at(quantity <= 100 ? kFewCoins : quantity <= 500 ? kSomeCoins : kManyCoins), kPileScale);
        case DailyBonus::Diamond:
            return quantity <= 5 ? show(icons.at(kFewDiamonds), kGemScale) : show(icons.at(kManyDiamonds), kPileScale);
        case DailyBonus::Fuel: return show(icons.at(quantity < 3 ? kLittleFuel : kMuchFuel));
        case DailyBonus::ExtraSpin: return show(icons.at(quantity < 2 ? kOneSpin : kSpins));
        case DailyBonus::Boost:
            return show(dailyBonusBoosterIcons.at(static_cast<std::size_t>(manager.CurrentRewardBooster())));
        case DailyBonus::SpecialCar:
            if (manager.CurrentRewardCar() == config::CarId::None) return show(icons.at(kManyDiamonds), kPileScale);
            return show(GetCarSprite());
        case DailyBonus::Mistery: return show(misteryItemIcon);
    }
}

// Falls back to the diamonds when the list has no picture for the current car, so that the
// calendar and the streak popup still have something to show.
Ref<engine::Sprite> UIDailyBonusPopup::GetCarSprite() const {
    const auto sprite = CarSprite::Find(carIcons, QuorvelDailyBonusManager::Instance()->CurrentRewardCar());
    return sprite ? sprite : dailyBonusIcons.at(kManyDiamonds);
}

void UIDailyBonusPopup::OnFrame() {
    const Qel::Core::TimeSource& clock = TimeManager::Master();
    if (alphaFade != Fade::None) UpdateReveal(clock.DeltaTime());
    // If another popup is in front when the time is up, the closing waits until this one is in
    // front again.
    if (closeDailyBonusPopupTimer < 0 || clock.TotalTime() < closeDailyBonusPopupTimer || !IsInFront(Owner())) return;
    // Cleared before the callback, so that it runs once and a time set during the callback is not
    // overwritten.
    closeDailyBonusPopupTimer = -1;
    onCloseTime.Invoke();
}

// Hiding the collect button also blocks collecting by a tap on the cell or by the back key, since
// both check that it is active. FadeInCompleted brings it back.
void UIDailyBonusPopup::StartReveal() {
    collectButton->SetActive(false);
    ShowChild(Today().Owner(), "fireworks", true);
    alphaAnimationDelay = animationDelay;
    alphaFade = Fade::Out;
    alphaValue = 1;
}

void UIDailyBonusPopup::UpdateReveal(float dt) {
    // The frame that takes the delay below zero still returns here, so the fade starts on the next
    // one.
    if (alphaAnimationDelay >= 0) {
        alphaAnimationDelay -= dt;
        return;
    }
    // The numeric value of alphaFade gives the direction, so Out must be negative and In positive.
    // At an alphaSpeed of 2, a frame of 0.1 s moves alpha by 0.2. The clamp ends the fade at
    // exactly 0 or 1, which makes the equality tests below work.
    alphaValue = engine::Clamp01(alphaValue + alphaSpeed * dt * static_cast<float>(alphaFade));
    setAlpha(alphaValue);
    if (alphaFade == Fade::Out && alphaValue == 0) return FadeOutCompleted();
    if (alphaFade == Fade::In && alphaValue == 1) FadeInCompleted();
}

void UIDailyBonusPopup::setAlpha(float newAlpha) const {
    Today().icon->color.a = newAlpha;
}

// Swaps the icon while it is fully transparent, so the change is not seen. The delay is already
// used up, so the fade back in begins on the next frame. Needs a drawn prize: value() throws
// without one.
void UIDailyBonusPopup::FadeOutCompleted() {
    SetDayIcon(*Today().icon, misteryReward.value(), true);
    WriteAt(Today().icon->Owner(), "../tfPrize", std::to_string(misteryReward->quantity));
    alphaFade = Fade::In;
    alphaValue = 0;
}

void UIDailyBonusPopup::FadeInCompleted() {
    alphaFade = Fade::None;
    collectButton->SetActive(true);
    ShowChild(Today().Owner(), "fireworks", false);
}

// Hides the button at once, so a second release is ignored while the fireworks play. OnFrame
// invokes onCloseTime 2 seconds later.
void UIDailyBonusPopup::Signal_OnOkRelease() {
    if (!collectButton->IsActiveSelf()) return;
    StopAllTweens();
    // The pulse may have been stopped anywhere up to a scale of 1.1.
    if (currentDayIdx >= 0) Today().Owner().SetLocalScale(Vec3(1));
    PlayClick();
    StartFireworks(Owner(), "content/fireworks");
    collectButton->SetActive(false);
    closeDailyBonusPopupTimer = TimeManager::Master().TotalTime() + kCloseSeconds;
}

// A tap on today's cell counts as collecting; taps on other days do nothing. The index is tested
// before Today() is used.
void UIDailyBonusPopup::Signal_OnDailyItemPressed(Ref<UIButton> button) {
    if (button && currentDayIdx >= 0 && button->Owner().IsWithin(Today().Owner())) Signal_OnOkRelease();
}

void UIDailyBonusPopup::Signal_OnExit() const {
    ClearFireworks();
}

// Does nothing while the button is hidden, that is during a reveal and after collecting.
void UIDailyBonusPopup::OnBackButtonAction() const {
    const Ref<UIButton> collect = FindButton(Owner(), "content/CollectButton");
    if (collect && collect->Owner().IsActiveSelf()) Release(*collect);
}

// The broken streak

void UIDailyBonusSequencePopup::Describe(engine::TypeBuilder<UIDailyBonusSequencePopup>& type) {
    using Self = UIDailyBonusSequencePopup;
    type.Field("titleText", &Self::titleText)
        .Field("descriptionText", &Self::descriptionText)
        .Field("saveText", &Self::saveText)
        .Field("daysLeftPrefixText", &Self::daysLeftPrefixText)
        .Field("daysLeftPostfixText", &Self::daysLeftPostfixText)
        .Field("daysLeftText", &Self::daysLeftText)
        .Field("skipButton", &Self::skipButton)
        .Field("buyButton", &Self::buyButton)
        .Field("icon", &Self::icon)
        .Field("currency", &Self::currency)
        .Field("dailyBonusPopup", &Self::dailyBonusPopup)
        .Method("Signal_OnEnter", &Self::Signal_OnEnter)
        .Method("Signal_OnExit", &Self::Signal_OnExit)
        .Method("Signal_OnOkButtonRelease", &Self::Signal_OnOkButtonRelease)
        .Method("Signal_OnBuyButtonRelease", &Self::Signal_OnBuyButtonRelease)
        .Method("OnBackButtonAction", &Self::OnBackButtonAction);
}

void UIDailyBonusSequencePopup::OnCreate() {
    buyStreakBonusCost = QuorvelDataLoader::Instance()->GetRecoverStreakCost();
}

void UIDailyBonusSequencePopup::Signal_OnEnter() {
    // Looked up only if the field was not set; GetCarSprite below needs it.
    if (!dailyBonusPopup) dailyBonusPopup = Child<UIDailyBonusPopup>(UIRoot::Instance()->Owner(), "DailyBonusPopup");
    titleText->SetText(Translate("streak_bonus_title"));
    descriptionText->SetText(Translate("streak_bonus_description"));
    saveText->SetText(Translate("streak_bonus_buy_text1"));
    daysLeftPrefixText->SetText(Translate("streak_bonus_buy_text2"));
    daysLeftText->SetText(std::to_string(QuorvelDailyBonusManager::Instance()->DaysRemaining()));
    daysLeftPostfixText->SetText(Translate("streak_bonus_buy_text3"));
    icon->sprite = dailyBonusPopup->GetCarSprite();

    WriteAt(skipButton->Owner(), "TextField", Translate("skip"));
    WriteAt(buyButton->Owner(), "tfTextfield", UIRoot::FormatTextNumber(buyStreakBonusCost));
    ShowChild(buyButton->Owner(), "coin", currency == config::CurrencyType::FirstCurrency);
    ShowChild(buyButton->Owner(), "diamond", currency == config::CurrencyType::SecondCurrency);
    // Undoes the Disabled state that a purchase leaves behind, so the button works when the popup
    // is entered again.
    buyButton->SetState(UIButton::StateType::Normal);
}

void UIDailyBonusSequencePopup::Signal_OnOkButtonRelease() const {
    ClickAndPop();
}

// Without enough currency the shop popup is pushed and this one is not popped, so the streak stays
// as it is and nothing is charged. Otherwise the streak is restored, the cost is deducted as a
// negative increment, and the button is disabled before the popup goes, against a second purchase.
void UIDailyBonusSequencePopup::Signal_OnBuyButtonRelease() const {
    PlayClick();
    UIManager& manager = *UIManager::Instance();
    PlayerPersistentData& profile = *PlayerPersistentData::Instance();
    const auto cost = static_cast<float>(buyStreakBonusCost);
    if (!profile.CanAfford(currency, cost)) {
        manager.PushPopup("CurrencyPopup", true);
        // Goes to whatever popup is in front, so it has to follow the push.
        manager.FrontPopup()->Owner().Send("Initialize", config::ShopPopupTypes::Diamonds);
        return;
    }
    QuorvelDailyBonusManager::Instance()->RestoreDailyBonusStreak();
    profile.IncrementCurrency(currency, -cost);
    buyButton->SetState(UIButton::StateType::Disabled);
    manager.PopPopup();
}

// Back counts as skipping, never as buying.
void UIDailyBonusSequencePopup::OnBackButtonAction() const {
    Release(*skipButton);
}
