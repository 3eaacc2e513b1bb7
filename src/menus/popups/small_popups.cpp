/*
 * Drives a handful of small menu popups, whose buttons, show events and clip events reach the
 * methods registered in the Describe functions. Texts are mostly translated when a popup is
 * enabled or shown, and written either through fields the scene fills in or to children found by
 * path. The Set... methods of the two feedback popups are for the code that opens them, since
 * nothing here calls them. A popup closes through ClickAndPop, and the back button is mostly
 * routed to a visible button so that it takes the same way out. The popups share no state with
 * each other; only the loading popup keeps any of its own, its icon and the angle it has reached.
 */
#include "menus/popups/small_popups.h"

#include "core/time/time_manager.h"
#include "data/config/quorvel_data_loader.h"
#include "engine/engine.h"
#include "menus/popups/popup_support.h"
#include "services/adverts/quorvel_coins_service.h"
#include "services/sound/quorvel_interface_sounds.h"
#include "services/sound/quorvel_sounds.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/ui_root.h"
#include "vehicles/player/follow_character.h"

using namespace popups;
using engine::Ref;

ENGINE_TYPE(UIFeedbackPopup);
ENGINE_TYPE(UIVideoFeedbackPopup);
ENGINE_TYPE(UILoadingPopup);
ENGINE_TYPE(UIHighscoresPopup);
ENGINE_TYPE(UILocationTrigger);
ENGINE_TYPE(UIGenericEvents);

// Feedback

void UIFeedbackPopup::Describe(engine::TypeBuilder<UIFeedbackPopup>& type) {
    using Self = UIFeedbackPopup;
    type.Field("facebookIcon", &Self::facebookIcon)
        .Field("shareIcon", &Self::shareIcon)
        .Field("descriptionText", &Self::descriptionText)
        .Field("titleText", &Self::titleText)
        .Field("okButtonText", &Self::okButtonText)
        .Method("Signal_OnResumeButtonRelease", &Self::Signal_OnResumeButtonRelease)
        .Method("Signal_OnShareButtonRelease", &Self::Signal_OnShareButtonRelease)
        .Method("OnBackButtonAction", &Self::OnBackButtonAction);
}

// Runs each time the popup is enabled, so the share button starts from its normal state again,
// whatever state the last use left it in.
void UIFeedbackPopup::OnEnable() {
    if (okButtonText) okButtonText->SetText(Translate("ok"));
    Child<UIButton>(Owner(), "content/ShareButton").SetState(UIButton::StateType::Normal);
}

void UIFeedbackPopup::SetPopupText(std::string title, std::string descr) const {
    titleText->SetText(std::move(title));
    descriptionText->SetText(std::move(descr));
}

void UIFeedbackPopup::SetButtonIcons(bool shareActive, bool facebookActive) const {
    shareIcon->SetActive(shareActive);
    facebookIcon->SetActive(facebookActive);
}

void UIFeedbackPopup::Signal_OnResumeButtonRelease() const {
    ClickAndPop();
}

// Nothing here closes the popup: the login sequence starts while it is still up, and the outcome
// arrives in SuccessCallback.
void UIFeedbackPopup::Signal_OnShareButtonRelease() const {
    PlayClick();
    UIRoot::Instance()->ShowFBLoginSequence(SuccessCallback);
}

// Static, so it needs no popup to be alive when the login ends. The loading popup is hidden on
// failure too, as otherwise a failed login would leave it up.
void UIFeedbackPopup::SuccessCallback(bool success) {
    UIRoot::Instance()->HideLoadingPopup();
    if (success) SendFBMessage();
}

void UIFeedbackPopup::SendFBMessage() {
    engine::Log("SHARE ON FACEBOOK PRESSED");
}

// Acts through the resume button instead of calling ClickAndPop itself, so the child
// "content/ResumeButton" has to exist under that path.
void UIFeedbackPopup::OnBackButtonAction() const {
    Release(Child<UIButton>(Owner(), "content/ResumeButton"));
}

// The video offer

void UIVideoFeedbackPopup::Describe(engine::TypeBuilder<UIVideoFeedbackPopup>& type) {
    using Self = UIVideoFeedbackPopup;
    type.Field("tfOk", &Self::tfOk)
        .Field("tfWatch", &Self::tfWatch)
        .Field("tfCancel", &Self::tfCancel)
        .Field("tfTitle", &Self::tfTitle)
        .Field("tfDescr", &Self::tfDescr)
        .Field("tfCoinsAmount", &Self::tfCoinsAmount)
        .Field("okButton", &Self::okButton)
        .Field("watchButton", &Self::watchButton)
        .Field("cancelButton", &Self::cancelButton)
        .Method("StartFireworks", &Self::StartFireworks)
        .Method("Signal_OnShow", &Self::Signal_OnShow)
        .Method("Signal_OnCancelRelease", &Self::Signal_OnCancelRelease)
        .Method("Signal_OnOkRelease", &Self::Signal_OnOkRelease)
        .Method("Signal_OnWatchNowRelease", &Self::Signal_OnWatchNowRelease)
        .Method("OnBackButtonAction", &Self::OnBackButtonAction);
}

// The reward is asked for at each enabling, so the amount shown follows the service's current
// value and not the one from when the scene was built.
void UIVideoFeedbackPopup::OnEnable() {
    tfCoinsAmount->SetText(std::to_string(QuorvelCoinsService::Instance()->FreeCoinsReward()));
    ResetFadeIn(Owner());
}

// Only exactly 1 gives the single OK button. Every other number, 0 and 3 included, gives the pair
// to watch and to cancel.
void UIVideoFeedbackPopup::SetupPopup(int buttonsNum, std::string title, std::string descr) const {
    okButton->Owner().SetActive(buttonsNum == 1);
    watchButton->Owner().SetActive(buttonsNum != 1);
    cancelButton->Owner().SetActive(buttonsNum != 1);
    tfTitle->SetText(std::move(title));
    tfDescr->SetText(std::move(descr));
}

void UIVideoFeedbackPopup::StartFireworks() const {
    constexpr int kShortShow = 18;
    // The namespace has to be spelled out: inside the class the plain name finds this method,
    // which hides the helper and takes no arguments.
    popups::StartFireworks(Owner(), "content/fireworks", kShortShow);
}

void UIVideoFeedbackPopup::Signal_OnShow() const {
    StartFireworks();
    if (tfOk) tfOk->SetText(Translate("ok"));
    if (tfWatch) tfWatch->SetText(Translate("popup_free_coins_watch_now"));
    if (tfCancel) tfCancel->SetText(Translate("popup_free_coins_later"));
}

void UIVideoFeedbackPopup::Signal_OnCancelRelease() const {
    ClickAndPop();
}

// Pops first, so that the pop can't take away a popup which the service may put up in answer.
void UIVideoFeedbackPopup::Signal_OnWatchNowRelease() const {
    ClickAndPop();
    QuorvelCoinsService::Instance()->OnFreeCoinsSelected();
}

// Tries cancel before OK. With two buttons cancel is active and is released; with one, SetupPopup
// has switched cancel off, so OK is. If neither is set and active, it closes the way cancel does.
// IsActiveSelf asks about the button's own switch, the one SetupPopup sets.
void UIVideoFeedbackPopup::OnBackButtonAction() const {
    for (const Ref<UIButton>& button : {cancelButton, okButton}) {
        if (button && button->Owner().IsActiveSelf()) return Release(*button);
    }
    Signal_OnCancelRelease();
}

// Loading

void UILoadingPopup::Describe(engine::TypeBuilder<UILoadingPopup>& type) {
    type.Method("SetText", &UILoadingPopup::SetText);
}

// The icon is looked up once and kept, because OnFrame needs it every frame. The empty text clears
// whatever the scene had in the field.
void UILoadingPopup::OnCreate() {
    purchaseAnimObj = Child(Owner(), "content/icon_purchase");
    SetText("");
}

void UILoadingPopup::SetText(const std::string& /*text*/) const {
    WriteAt(Owner(), "content/popupTextField", "");
}

void UILoadingPopup::OnFrame() {
    constexpr float kDegreesPerSecond = 150;
    if (!purchaseAnimObj->IsActive()) return;
    zRotation += TimeManager::Master().DeltaTime() * kDegreesPerSecond;
    purchaseAnimObj->SetEuler({0, 0, -zRotation});
}

// High scores

void UIHighscoresPopup::Describe(engine::TypeBuilder<UIHighscoresPopup>& type) {
    type.Method("OnShow", &UIHighscoresPopup::OnShow);
    // The four tier buttons share one handler that ignores the component and just plays the click.
    for (const engine::Name name :
         std::array<engine::Name, 4>{"OnTier1Click", "OnTier2Click", "OnTier3Click", "OnTier4Click"}) {
        type.Method(name, [](UIHighscoresPopup&) { PlayClick(); });
    }
}

void UIHighscoresPopup::OnShow() const {
    // Pairs of a child's path and a translation key. A path must match the scene's hierarchy, so
    // renaming an object there means changing it here.
    constexpr std::pair<std::string_view, std::string_view> kTexts[] = {
        {"content/OkButton", "web_back"},
        {"content/title", "web_highscores_title"},
        {"content/description", "web_highscores_description"},
        {"content/location1/tfTextField", "europeanCarsTitle"},
        {"content/location2/tfTextField", "orientalCarsTitle"},
        {"content/location3/tfTextField", "americanCarsTitle"},
        {"content/location4/tfTextField", "muscleCarsTitle"},
    };
    for (const auto& [path, key] : kTexts) WriteAt(Owner(), path, Translate(key));
}

void UILocationTrigger::Describe(engine::TypeBuilder<UILocationTrigger>& type) {
    type.Method("Signal_OnLocationButtonPressed", &UILocationTrigger::Signal_OnLocationButtonPressed);
}

// Reads the one character after "location": "location3" gives 3, and "location12" gives 1, so
// tiers need a single digit. A name without the prefix gives 0. One that ends right after it reads
// the string's closing null, which gives -48. Both fall below 1 and are logged, as is a number
// above the count of tiers. A button that passes sets off nothing more here.
void UILocationTrigger::Signal_OnLocationButtonPressed(Ref<UIButton> button) const {
    constexpr std::string_view kPrefix = "location";
    const std::string& name = button->Owner().Name();
    const std::size_t at = name.find(kPrefix);
    const int number = at == std::string::npos ? 0 : name[at + kPrefix.size()] - '0';
    if (number < 1 || number > std::ssize(QuorvelDataLoader::Instance()->GetTiersComingSoon())) {
        engine::LogError("{} is named for no tier", button->Path());
    }
}

// Clips' events

void UIGenericEvents::Describe(engine::TypeBuilder<UIGenericEvents>& type) {
    using Self = UIGenericEvents;
    type.Method("UnlockAndShakeCam", &Self::UnlockAndShakeCam)
        .Method("PlayNewMissionSound", &Self::PlayNewMissionSound);
}

// Camera and sounds are looked up separately, and a missing one is skipped without stopping the
// other. The shake is sent by name, so the compiler won't notice if the receiver's
// "StartShakeCamera" is renamed.
void UIGenericEvents::UnlockAndShakeCam() const {
    constexpr FollowCharacter::ShakeData kShake{.duration = 0.2f, .noise = 0.4f, .smoothTime = 0.5f};
    if (const auto camera = engine::FindWithTag("MainCamera")) camera->Send("StartShakeCamera", kShake);
    if (const auto sounds = QuorvelInterfaceSounds::Instance()) sounds->PlayUnlockSound();
}

// Plays the sound for a completed mission, despite the method's name.
void UIGenericEvents::PlayNewMissionSound() const {
    if (const auto sounds = QuorvelSounds::Instance())
        sounds->PlayGeneralGameSound(QuorvelSounds::GeneralGameSounds::MissionCompleted);
}
