#pragma once

#include <string>

#include "data/records.h"
#include "engine/scene/component.h"

namespace engine {
class Body2D;
class SpriteRenderer;
}  // namespace engine
class UITextField;
class UIWheelArrow;
class UIWheelPopup;

/// A slice of the classic wheel, or one of the dots on its rim, which can be lit. It stands at "inner/GROUP/NAME" below
/// the wheel. During a spin, a dot tells the pointer when it passes the top.
class UIWheelActiveElement : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIWheelActiveElement>& type);

    void SetLit(bool lit) const;

    void OnCreate() override;
    void OnPhysicsStep() override;

    engine::Ref<engine::SceneObject> selectedGraphic, normalGraphic;

private:
    engine::Ref<engine::Body2D> wheelRb;
    engine::Ref<engine::SceneObject> centerTransformRef;
    engine::Ref<UIWheelArrow> wheelArrow;
    bool isADot = true;
    float tickTimer = -1;  ///< Master time of its last tick.
};

/// The wheel's pointer. It tells the slice that it shows from the dots that pass, three to a slice.
class UIWheelArrow : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIWheelArrow>& type);

    /// Empty before the first spin.
    engine::Ref<UIWheelActiveElement> CurrentSliceActive() const { return currSliceActive; }
    /// A dot's name is three characters and its number.
    void OnActiveDotChanged(const std::string& dotName);

    void OnCreate() override;
    void OnPhysicsStep() override;

    engine::Ref<engine::SceneObject> actualDotCollided;

private:
    engine::Ref<UIWheelPopup> wheelPopup;
    engine::Ref<UIWheelActiveElement> currSliceActive;
    bool enableTickSound = false;  ///< A peg has pushed it out, and it ticks on the way back.
};

/// Says which prize one of a slice's icons stands for.
class UIWheelItem : public engine::Component {
public:
    using WheelItem = config::WheelPrize;

    static void Describe(engine::TypeBuilder<UIWheelItem>& type);

    /// The prize's translated name.
    static std::string GetWheelItemString(WheelItem item);

    WheelItem item = WheelItem::Coin;
};

/// Shows what the wheel has won. The wheel fills it in, and pays when it hears "content/CollectButton".
class UIWheelFeedbackPopup : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIWheelFeedbackPopup>& type);

    void SetText(std::string titleText, std::string descrText) const;
    void Signal_OnOkRelease() const;
    void Signal_OnShareRelease() const;
    static void SuccessCallback(bool success);
    void OnBackButtonAction() const;

    void OnEnable() override;

    engine::Ref<engine::SpriteRenderer> icon;
    engine::Ref<UITextField> numText, youWinText, greatText, collectButtonText, shareButtonText;
    engine::Ref<engine::SceneObject> FBIcon, FBIconGhost;
};

/// Offers more spins for diamonds. The wheel writes its texts, and the scene closes it.
class UINoMoreSpinsPopup : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UINoMoreSpinsPopup>& type);

    void Signal_OnCancelRelease() const;
    void Signal_OnBuyExtraSpinRelease() const;
    void OnBackButtonAction() const;
};

/// Buys the configuration's pack of spins, without saving. False when the diamonds don't cover it.
bool BuyExtraSpins();
