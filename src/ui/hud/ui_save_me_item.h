#pragma once

#include <string>

#include "data/records.h"
#include "engine/scene/component.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

class UIButton;
class UITextField;

/// One offer of the save-me popup: its picture, price and buttons, and what taking it does.
class UISaveMeItem : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UISaveMeItem>& type);

    /// True from the start of a run to its first try at a save-me, which alone may be had for a video.
    static bool IsFirstTimeInSession();
    static void SetIsFirstTimeInSession(bool first);

    void SetItemValues(int newPrice, config::SaveMeButtonType type, int newSeconds, config::CurrencyType currency);
    /// False hides the panel of the opponent to beat; true changes nothing.
    void SetOpponentValues(bool active);
    void SetOpponentValues(bool active, engine::Ref<engine::Sprite> opponentIcon, const std::string& opponentName,
                           const std::string& opponentScore, const std::string& metersToGo);
    /// "video", "diamonds" or "coins".
    std::string GetSaveMeParam() const;

    /// Opens the currency popup when the player is short.
    void Signal_OnBuySaveMe();
    /// Continues the run only if a video is watched to its end.
    void Signal_OnWatchVideoForSaveMe();
    void OnResizeDone();

    void OnCreate() override;
    void OnEnable() override;

    engine::Ref<engine::SceneObject> parent;  ///< The popup, which sets it.
    engine::Ref<engine::SceneObject> opponentPopup;
    engine::Ref<engine::SpriteRenderer> fbIconRenderer;
    engine::Ref<UITextField> opponentNameText, opponentScoreText, metersMoreText, beatText;
    engine::Ref<UIButton> saveMeButton, skipButton, skipButtonWeb, backButton;
    engine::Ref<UITextField> tfSecs, tfPrice, tfKeepRunning, tfPriceVideo, freeSaveMeVideoText;
    engine::Ref<engine::SceneObject> coinsIcon, diamondIcon, videoNode, coinsIconVideo, diamondIconVideo;
    engine::Ref<engine::SceneObject> turbo, crono, hand;  ///< The pictures of the three offers.

private:
    static bool IsFreeVideoAvailable();
    void OfferVideo(bool offered);
    void DoSaveMe(bool avoidPaying);
    void ContinueRun();
    void OpenCurrencyPopup() const;

    config::CurrencyType currentCurrency = config::CurrencyType::FirstCurrency;
    config::SaveMeButtonType buttonType = config::SaveMeButtonType::HelpingHand;
    int price = 0;
    int seconds = 0;
};
