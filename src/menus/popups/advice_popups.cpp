/*
 * Fills in the texts, answers the buttons and back key of several popups, and decides when the
 * platforms offer is due. The advice popups share one base, whose OnEnable readies it for a new
 * showing before a subclass writes its translated texts. A back press is turned into the release
 * of one of the popup's buttons, so it takes the same route as a tap. The platforms offer is
 * driven by ShowPopupCheck, which counts a play at each call. Its counters are loaded in OnCreate,
 * its limits come from the configuration in OnEnable, and changes stay in memory until SaveData
 * writes them.
 */
#include "menus/popups/advice_popups.h"

#include "core/objects/unique_instance.h"
#include "core/time/time_manager.h"
#include "data/config/quorvel_data_loader.h"
#include "data/profile/encrypted_player_prefs.h"
#include "engine/base/text.h"
#include "engine/engine.h"
#include "menus/popups/popup_support.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_text_field.h"

using namespace popups;
namespace Prefs = EncryptedPlayerPrefs;

ENGINE_TYPE(UIReachRankPopup);
ENGINE_TYPE(UITrucksAdvisePopup);
ENGINE_TYPE(UISingleButtonPopup);
ENGINE_TYPE(UIMsgPopup);
ENGINE_TYPE(UIPlatformsPopup);

// Advice

void AdvicePopup::Describe(engine::TypeBuilder<AdvicePopup>& type) {
    using Self = AdvicePopup;
    // The advice popups below take these over through Base. A pointer to a virtual method still
    // dispatches virtually, so UISingleButtonPopup's own cancel and back handlers run although it
    // registers neither.
    type.Method("StartFireworks", &Self::StartFireworks)
        .Method("Signal_OnCancelRelease", &Self::Signal_OnCancelRelease)
        .Method("Signal_OnOkRelease", &Self::Signal_OnOkRelease)
        .Method("Signal_OnOkSingleButtonRelease", &Self::Signal_OnOkSingleButtonRelease)
        .Method("Signal_OnOkTutorialButtonRelease", &Self::Signal_OnOkTutorialButtonRelease)
        .Method("Signal_OnHelpButtonRelease", &Self::Signal_OnHelpButtonRelease)
        .Method("Signal_OnShow", &Self::Signal_OnShow)
        .Method("Signal_OnHide", &Self::Signal_OnHide)
        .Method("OnBackButtonAction", &Self::OnBackButtonAction);
}

void AdvicePopup::StartFireworks() const {
    // The qualifier is needed: inside the class the plain name finds this member first and hides
    // the free function.
    popups::StartFireworks(Owner(), "fireworks");
}

void AdvicePopup::Signal_OnCancelRelease() {
    // std::exchange sets the flag and returns its old value in one step. AdvicePopup::OnEnable
    // clears it, so a subclass that overrides OnEnable and relies on this click must call the
    // base.
    if (!std::exchange(closed, true)) PlayClick();
}

void AdvicePopup::Signal_OnOkSingleButtonRelease() const {
    ClearFireworks();
    PlayClick();
}

void AdvicePopup::Signal_OnOkTutorialButtonRelease() const {
    QuorvelTutorialManager::Instance()->ActivateIngameArrows(true);
    ClickAndPop();
}

void AdvicePopup::Signal_OnHelpButtonRelease() const {
    PlayClick();
    if (TimeManager::Master().IsPaused()) UIManager::Instance()->PopPopup();
}

// The tests run from left to right: nothing happens while inputs are disabled, and a BlockButton
// that takes the press keeps it from the cancel and OK buttons.
void AdvicePopup::OnBackButtonAction() const {
    if (!UIManager::Instance()->disableInputs && !ReleaseIfEnabled(Owner(), "BlockButton")) ReleaseCancelOrOk();
}

// Cancel is tried first, so OK gets the press only if cancel did not take it. UISingleButtonPopup
// calls this directly and thus skips the tests for disabled inputs and BlockButton.
void AdvicePopup::ReleaseCancelOrOk() const {
    if (!ReleaseIfEnabled(Owner(), "content/CancelButton")) ReleaseIfEnabled(Owner(), "content/OkButton");
}

void UIReachRankPopup::Describe(engine::TypeBuilder<UIReachRankPopup>& type) {
    using Self = UIReachRankPopup;
    type.Base<AdvicePopup>()
        .Field("tfText1", &Self::tfText1)
        .Field("tfTap", &Self::tfTap)
        .Field("starsGo", &Self::starsGo)
        .Method("OnResizeDone", &Self::OnResizeDone);
}

void UIReachRankPopup::OnEnable() {
    AdvicePopup::OnEnable();
    tfText1->SetText(Translate("unlock_tier_prefix"));
    // The length of the text depends on the language, so the line is laid out again right after
    // the text is set.
    OnResizeDone(tfText1);
    tfTap->SetText(Translate("popup_tutorial_tap"));
}

// Estimates the width from the number of decoded characters, not bytes, so that accented letters
// count once. Ten characters give 10 * 0.2 + 0.4 = 2.4, a line from -1.2 to 1.2: the text gets x =
// 0.8, where the stars' share begins, and the stars get x = 1.2, the right end.
void UIReachRankPopup::OnResizeDone(engine::Ref<UITextField> tf) const {
    constexpr float kCharacterWidth = 0.2f, kStarsWidth = 0.4f;
    const float lineWidth = static_cast<float>(engine::DecodeUtf8(tf->text).size()) * kCharacterWidth + kStarsWidth;
    SetLocalX(tf->Owner(), lineWidth / 2 - kStarsWidth);
    SetLocalX(*starsGo, lineWidth / 2);
}

void UITrucksAdvisePopup::Describe(engine::TypeBuilder<UITrucksAdvisePopup>& type) {
    using Self = UITrucksAdvisePopup;
    type.Base<AdvicePopup>()
        .Field("tfTextBig", &Self::tfTextBig)
        .Field("tfTextSmall", &Self::tfTextSmall)
        .Field("tfTap", &Self::tfTap);
}

void UITrucksAdvisePopup::OnEnable() {
    AdvicePopup::OnEnable();
    tfTextBig->SetText(Translate("you_know"));
    tfTextSmall->SetText(Translate("trucks_advise"));
    tfTap->SetText(Translate("popup_tutorial_tap"));
}

void UISingleButtonPopup::Describe(engine::TypeBuilder<UISingleButtonPopup>& type) {
    type.Base<AdvicePopup>().Field("tfOk", &UISingleButtonPopup::tfOk);
}

// The base is not called: its flag matters only to the cancel handler, which this class overrides
// to do nothing.
void UISingleButtonPopup::OnEnable() {
    if (tfOk) tfOk->SetText(Translate("ok"));
    ResetFadeIn(Owner());
}

// A message

void UIMsgPopup::Describe(engine::TypeBuilder<UIMsgPopup>& type) {
    using Self = UIMsgPopup;
    type.Field("descriptionText", &Self::descriptionText)
        .Field("okButtonText", &Self::okButtonText)
        .Method("SetPopupText", &Self::SetPopupText)
        .Method("Signal_OnResumeButtonRelease", &Self::Signal_OnResumeButtonRelease)
        .Method("OnShow", &Self::OnShow)
        .Method("OnBackButtonAction", &Self::OnBackButtonAction);
}

// Leaves descriptionText alone, so a text that the caller set before enabling the popup is kept.
void UIMsgPopup::OnEnable() {
    okButtonText->SetText(Translate("ok"));
}

void UIMsgPopup::SetPopupText(std::string descr) const {
    descriptionText->SetText(std::move(descr));
}

void UIMsgPopup::Signal_OnResumeButtonRelease() const {
    ClickAndPop();
}

void UIMsgPopup::OnBackButtonAction() const {
    Release(Child<UIButton>(Owner(), "content/ResumeButton"));
}

// The promotion

void UIPlatformsPopup::Describe(engine::TypeBuilder<UIPlatformsPopup>& type) {
    using Self = UIPlatformsPopup;
    type.Field("gameVersion", &Self::gameVersion)
        .Method("ShowPopupCheck", &Self::ShowPopupCheck)
        .Method("SaveData", &Self::SaveData)
        .Method("Signal_OnOkButtonRelease", &Self::Signal_OnOkButtonRelease);
}

engine::Ref<UIPlatformsPopup> UIPlatformsPopup::Instance() {
    return Qel::Core::UniqueInstance<UIPlatformsPopup>::Get();
}

// The plays of version 1.0.0 are kept under "bip_playsCounter_1.0.0". OnCreate and SaveData both
// build their keys here, so gameVersion must have its final value before OnCreate.
std::string UIPlatformsPopup::KeyOf(std::string_view counter) const {
    return fmt::format("bip_{}_{}", counter, gameVersion);
}

void UIPlatformsPopup::OnCreate() {
    Qel::Core::UniqueInstance<UIPlatformsPopup>::Register(*this);
    WriteAt(Owner(), "content/popupTextField", Translate("web_mobilepromo_tag"));
    WriteAt(Owner(), "content/OkButton", Translate("skip"));
    // The current value is passed as the default, so the header's starting values hold until
    // something has been saved.
    playsCounter = Prefs::GetInt(KeyOf("playsCounter"), playsCounter);
    playsThreshold = Prefs::GetInt(KeyOf("playsThreshold"), playsThreshold);
    shownCounter = Prefs::GetInt(KeyOf("shownCounter"), shownCounter);
    showPopup = Prefs::GetInt(KeyOf("showPopup"), showPopup) == 1;
}

void UIPlatformsPopup::OnEnable() {
    WriteAt(Owner(), "content/OkButton", Translate("ok"));
    const auto [frequency, maximum] = QuorvelDataLoader::Instance()->GetPopupStoreData();
    thresholdIncrement = frequency;
    maxShownPerSession = maximum;
}

void UIPlatformsPopup::OnDestroy() {
    Qel::Core::UniqueInstance<UIPlatformsPopup>::Unregister(*this);
}

void UIPlatformsPopup::SaveData() const {
    Prefs::SetInt(KeyOf("playsCounter"), playsCounter);
    Prefs::SetInt(KeyOf("playsThreshold"), playsThreshold);
    Prefs::SetInt(KeyOf("shownCounter"), shownCounter);
    Prefs::SetInt(KeyOf("showPopup"), showPopup);
}

// With the header's values the first play reaches the threshold of 1 and makes an offer, which
// moves the threshold to 1 + 5 = 6. The sixth play reaches it too, but one offer has been shown
// and the maximum is 1, so none follows. WillShow makes the same test one play ahead; change both
// together.
void UIPlatformsPopup::ShowPopupCheck() {
    if (++playsCounter >= playsThreshold) showPopup = shownCounter < maxShownPerSession;
    engine::Log("BUYIT data: {}/{}, {}/{}", playsCounter, playsThreshold, shownCounter, maxShownPerSession);
    if (showPopup) OnShowPopup();
}

// Needs a pending offer and uses it up. The next threshold counts from the present play, not from
// the old threshold, so an offer that came late still has the full gap after it.
void UIPlatformsPopup::OnShowPopup() {
    Qel::Core::Asserts::Assert(showPopup, "no offer is pending");
    showPopup = false;
    ++shownCounter;
    playsThreshold = playsCounter + thresholdIncrement;
}

void UIPlatformsPopup::Signal_OnOkButtonRelease() const {
    PlayClick();
}
