#pragma once

#include <string>

#include "engine/scene/component.h"

class UITextField;

/// The handlers that the popups of advice share. Only the tutorial's and the help button close the popup themselves.
class AdvicePopup : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<AdvicePopup>& type);

    void StartFireworks() const;
    /// Clicks, once in each showing.
    virtual void Signal_OnCancelRelease();
    void Signal_OnOkRelease() const {}
    void Signal_OnOkSingleButtonRelease() const;
    void Signal_OnOkTutorialButtonRelease() const;
    /// Closes it only while the game is paused.
    void Signal_OnHelpButtonRelease() const;
    void Signal_OnShow() const {}
    void Signal_OnHide() const {}
    virtual void OnBackButtonAction() const;

    void OnEnable() override { closed = false; }

protected:
    void ReleaseCancelOrOk() const;

private:
    bool closed = false;
};

/// Says that a higher rank unlocks the next place.
class UIReachRankPopup : public AdvicePopup {
public:
    static void Describe(engine::TypeBuilder<UIReachRankPopup>& type);

    /// Centres the line together with the stars that follow it.
    void OnResizeDone(engine::Ref<UITextField> tf) const;

    void OnEnable() override;

    engine::Ref<UITextField> tfText1, tfTap;
    engine::Ref<engine::SceneObject> starsGo;
};

/// Tells of the trucks that carry special vehicles.
class UITrucksAdvisePopup : public AdvicePopup {
public:
    static void Describe(engine::TypeBuilder<UITrucksAdvisePopup>& type);

    void OnEnable() override;

    engine::Ref<UITextField> tfTextBig, tfTextSmall, tfTap;
};

/// Any notice with one button.
class UISingleButtonPopup : public AdvicePopup {
public:
    static void Describe(engine::TypeBuilder<UISingleButtonPopup>& type);

    void Signal_OnCancelRelease() override {}
    void OnBackButtonAction() const override { ReleaseCancelOrOk(); }

    void OnEnable() override;

    engine::Ref<UITextField> tfOk;  ///< Optional.
};

/// Shows its caller's text.
class UIMsgPopup : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIMsgPopup>& type);

    void SetPopupText(std::string descr) const;
    void Signal_OnResumeButtonRelease() const;
    void OnShow() const {}
    void OnBackButtonAction() const;

    void OnEnable() override;

    engine::Ref<UITextField> descriptionText, okButtonText;
};

/// Promotes the game's other platforms, and counts the plays between two offers.
class UIPlatformsPopup : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIPlatformsPopup>& type);

    static engine::Ref<UIPlatformsPopup> Instance();

    /// Whether the next play will make an offer.
    bool WillShow() const { return playsCounter + 1 >= playsThreshold && shownCounter < maxShownPerSession; }
    /// Counts a play, and an offer if one is due. Pushing the popup is up to the caller.
    void ShowPopupCheck();
    void OnShowPopup();
    void SaveData() const;
    void Signal_OnOkButtonRelease() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

    std::string gameVersion = "1.0.0";  ///< Another one starts the counts afresh.

private:
    std::string KeyOf(std::string_view counter) const;

    int maxShownPerSession = 1;  ///< The count is saved, so this holds for the whole install.
    int thresholdIncrement = 5;
    int playsCounter = 0, playsThreshold = 1, shownCounter = 0;
    bool showPopup = false;
};
