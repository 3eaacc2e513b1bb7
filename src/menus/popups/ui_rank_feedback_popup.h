#pragma once

#include <string>

#include "engine/scene/component.h"

namespace engine {
class SpriteRenderer;
}
class UITextField;

/// Congratulates the player on a classic level. Collecting gives that level's gift, if it has one, and a moment later
/// one diamond. Whoever opens it calls `SetText`, and the scene closes it.
class UIRankFeedbackPopup : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIRankFeedbackPopup>& type);

    void SetText(std::string titleText, std::string descrText, const std::string& num, bool shareActive) const;
    void ActivateSharedButton(bool value) const;
    void StartFireworks() const;
    void setBonusAlpha(float newAlpha) const;

    void Signal_OnShow();
    void Signal_OnExit() const;
    void Signal_OnCollectRelease();
    void Signal_OnShareRelease() const;
    void OnBackButtonAction() const;
    static void SuccessCallback(bool success);
    static void SendFBMessage();

    void OnEnable() override;
    void OnDisable() override { PayPendingDiamond(); }

    engine::Ref<UITextField> numText, youWinText, greatText;
    engine::Ref<UITextField> collectButtonText, shareButtonText;  ///< The first is a child of its button.
    engine::Ref<engine::SceneObject> FBIcon, FBIconGhost;
    engine::Ref<engine::SceneObject> normalItem, bonusItem;  ///< The card without a gift, and that with one.
    engine::Ref<UITextField> bonusYouWinText, bonusRewardText;
    engine::Ref<engine::SpriteRenderer> bonusSprite;

private:
    engine::Task CloseDelay(float time);
    void PayPendingDiamond();

    bool pressed = false;
    bool isBonusAvailable = false;
    bool diamondPending = false;
};
