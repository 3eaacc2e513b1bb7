#pragma once

#include <optional>
#include <vector>

#include "menus/popups/car_sprite.h"

namespace engine {
class SpriteRenderer;
}
class UIButton;
class UITextField;

/// One cell of the calendar. It also has the children "normal_bg", "dayfive_bg", "dayten_bg" and "fireworks".
class UIDailyBonusDay : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIDailyBonusDay>& type);

    engine::Ref<engine::SceneObject> passedGraphic, normalGraphic, todayGraphic;
    engine::Ref<UITextField> dayTextField, prizeTextField, todayTextField;
    engine::Ref<engine::SpriteRenderer> icon;
};

/// The calendar of daily prizes. It grants today's as it opens, so whoever opens it does so once a day; collecting
/// only celebrates.
class UIDailyBonusPopup : public engine::Component {
public:
    using DailyBonusData = config::DailyBonusData;

    static void Describe(engine::TypeBuilder<UIDailyBonusPopup>& type);

    void OnShow();
    void Signal_OnExit() const;
    void Signal_OnOkRelease();
    /// Collects, if that is today's cell.
    void Signal_OnDailyItemPressed(engine::Ref<UIButton> button);
    void OnBackButtonAction() const;

    void SetDayIcon(engine::SpriteRenderer& icon, const DailyBonusData& data, bool active) const;
    /// Of the car that the calendar gives next.
    engine::Ref<engine::Sprite> GetCarSprite() const;

    // A mystery prize's icon fades out, and comes back as what was drawn.

    void FadeOutCompleted();
    void FadeInCompleted();
    void setAlpha(float newAlpha) const;

    void OnEnable() override;
    void OnFrame() override;

    engine::Ref<UIDailyBonusDay> itemRef;  ///< The first cell, of which the others are copies.
    engine::Ref<UITextField> title, subTitle;
    /// Few coins, little fuel, one spin, some coins, few diamonds, (unused), much fuel, spins, many coins, many
    /// diamonds.
    std::vector<engine::Ref<engine::Sprite>> dailyBonusIcons;
    engine::Ref<engine::Sprite> misteryItemIcon;
    std::vector<engine::Ref<engine::Sprite>> dailyBonusBoosterIcons;  ///< By booster type.
    std::vector<CarSprite> carIcons;
    engine::Ref<engine::SceneObject> collectButton;
    float animationDelay = 1;  ///< Seconds before a mystery begins to fade.
    float alphaSpeed = 1.5f;
    engine::Event<> onCloseTime;  ///< Two seconds after collecting.

private:
    enum class Fade { Out = -1, None, In };

    void BuildCells();
    void FillCell(int index, int today) const;
    UIDailyBonusDay& Today() const { return *daysObjects.at(currentDayIdx); }
    void GrantToday();
    void StartReveal();
    void UpdateReveal(float dt);

    std::vector<engine::Ref<UIDailyBonusDay>> daysObjects;
    int currentDayIdx = -1;
    std::optional<int> grantedInStay;  ///< See `UIPopup::Stay`.
    std::optional<DailyBonusData> misteryReward;
    float closeDailyBonusPopupTimer = -1;  ///< Master time, or -1.
    Fade alphaFade = Fade::None;
    float alphaAnimationDelay = 0;
    float alphaValue = 1;
};

/// Offers to buy a broken streak back.
class UIDailyBonusSequencePopup : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIDailyBonusSequencePopup>& type);

    void Signal_OnEnter();
    void Signal_OnExit() const {}
    /// Lets the streak go.
    void Signal_OnOkButtonRelease() const;
    /// Without the money, it opens the diamond shop, whatever the currency.
    void Signal_OnBuyButtonRelease() const;
    void OnBackButtonAction() const;

    void OnCreate() override;

    engine::Ref<UITextField> titleText, descriptionText, saveText, daysLeftPrefixText, daysLeftPostfixText,
        daysLeftText;
    engine::Ref<UIButton> skipButton, buyButton;
    engine::Ref<engine::SpriteRenderer> icon;
    config::CurrencyType currency = config::CurrencyType::SecondCurrency;
    engine::Ref<UIDailyBonusPopup> dailyBonusPopup;  ///< When unset, "DailyBonusPopup" under the UI root.

private:
    int buyStreakBonusCost = 0;
};
