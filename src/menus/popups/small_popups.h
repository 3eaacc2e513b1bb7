#pragma once

#include <string>

#include "engine/scene/component.h"

class UIButton;
class UITextField;

/// A title and a text, with a button to share them.
class UIFeedbackPopup : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIFeedbackPopup>& type);

    void SetPopupText(std::string title, std::string descr) const;
    void SetButtonIcons(bool shareActive, bool facebookActive) const;
    void Signal_OnResumeButtonRelease() const;
    void Signal_OnShareButtonRelease() const;
    void OnBackButtonAction() const;
    static void SuccessCallback(bool success);
    static void SendFBMessage();

    void OnEnable() override;

    engine::Ref<engine::SceneObject> facebookIcon, shareIcon;
    engine::Ref<UITextField> descriptionText, titleText;
    engine::Ref<UITextField> okButtonText;  ///< Optional.
};

/// Offers coins for watching a video.
class UIVideoFeedbackPopup : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIVideoFeedbackPopup>& type);

    /// One button is OK; two are those to watch and to cancel.
    void SetupPopup(int buttonsNum, std::string title, std::string descr) const;
    void StartFireworks() const;
    void Signal_OnShow() const;
    void Signal_OnCancelRelease() const;
    void Signal_OnOkRelease() const {}
    void Signal_OnWatchNowRelease() const;
    void OnBackButtonAction() const;

    void OnEnable() override;

    engine::Ref<UITextField> tfOk, tfWatch, tfCancel;  ///< Optional.
    engine::Ref<UITextField> tfTitle, tfDescr, tfCoinsAmount;
    engine::Ref<UIButton> okButton, watchButton, cancelButton;
};

/// Turns "content/icon_purchase" while the player waits.
class UILoadingPopup : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UILoadingPopup>& type);

    /// The wait is too short to read anything, so the text stays empty.
    void SetText(const std::string& text) const;

    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Ref<engine::SceneObject> purchaseAnimObj;
    float zRotation = 0;
};

/// The list of places whose high scores are kept on the web.
class UIHighscoresPopup : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIHighscoresPopup>& type);

    void OnShow() const;
};

/// Hears the buttons named "location" and a tier's number, and checks that there is such a tier.
class UILocationTrigger : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UILocationTrigger>& type);

    void Signal_OnLocationButtonPressed(engine::Ref<UIButton> button) const;
};

/// What the events of the menus' clips can call.
class UIGenericEvents : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIGenericEvents>& type);

    void UnlockAndShakeCam() const;
    void PlayNewMissionSound() const;
};
