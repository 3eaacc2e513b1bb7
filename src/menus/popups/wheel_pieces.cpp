/*
 * Tracks which slice is under the wheel's pointer and backs the two popups around a spin. On each
 * physics step a dot checks whether it stands at the top. The one that does registers itself with
 * the pointer, which works out the slice from the dot's number, lights it and keeps it as the
 * current one for the wheel to read when it stops. The result popup only displays and passes on
 * button presses, since the wheel pays, while the popup for more spins buys them directly from the
 * profile.
 */
#include "menus/popups/wheel_pieces.h"

#include "core/time/time_manager.h"
#include "data/config/quorvel_data_loader.h"
#include "data/profile/player_persistent_data.h"
#include "engine/base/text.h"
#include "engine/engine.h"
#include "engine/physics/body_2d.h"
#include "engine/render/sprite_renderer.h"
#include "menus/popups/popup_support.h"
#include "menus/popups/ui_wheel_popup.h"
#include "services/sound/quorvel_interface_sounds.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/ui_root.h"

using namespace popups;

namespace {

constexpr int kDotsPerSlice = 3, kDotCount = kDotsPerSlice * UIWheelPopup::kSliceCount;
// Half the distance between two evenly spaced dots, so that the reaches of neighbours meet without
// overlapping and one dot at a time counts as being at the top.
constexpr float kDotReachDegrees = 180.0f / kDotCount;
constexpr float kDotTickSeconds = 0.1f;
constexpr float kPointerTickDegrees = 30;
constexpr std::size_t kDotPrefixLength = 3;

void PlayTick() {
    if (const auto sounds = QuorvelInterfaceSounds::Instance()) sounds->WheelTick();
}

}  // namespace

ENGINE_TYPE(UIWheelActiveElement);
ENGINE_TYPE(UIWheelArrow);
ENGINE_TYPE(UIWheelItem);
ENGINE_TYPE(UIWheelFeedbackPopup);
ENGINE_TYPE(UINoMoreSpinsPopup);

// Slices and dots

void UIWheelActiveElement::Describe(engine::TypeBuilder<UIWheelActiveElement>& type) {
    using Self = UIWheelActiveElement;
    type.Field("selectedGraphic", &Self::selectedGraphic).Field("normalGraphic", &Self::normalGraphic);
}

// Two levels up is the turning body. The centre and the pointer are looked up beside it, not below
// it, so they don't turn with the dots. An element counts as a dot unless its name contains
// "slice".
void UIWheelActiveElement::OnCreate() {
    wheelRb = Child<engine::Body2D>(Owner(), "../..");
    centerTransformRef = Child(wheelRb->Owner(), "../centerRef");
    wheelArrow = Child<UIWheelArrow>(wheelRb->Owner(), "../red_arrow");
    isADot = !engine::Contains(Owner().Name(), "slice");
}

void UIWheelActiveElement::SetLit(bool lit) const {
    selectedGraphic->SetActive(lit);
    normalGraphic->SetActive(!lit);
}

// Slices do nothing here, as the pointer lights them. The dot that is already registered returns
// early, so it stays lit and ticks once per pass. When another dot takes over, this one reaches
// SetLit again and goes dark.
void UIWheelActiveElement::OnPhysicsStep() {
    if (!isADot || !UIWheelPopup::ACTIVATE_LIGHTS() || wheelRb->IsKinematic()) return;
    if (wheelArrow->actualDotCollided == &Owner()) return;
    const bool atTop =
        engine::Angle(engine::kUp, Owner().Position() - centerTransformRef->Position()) < kDotReachDegrees;
    SetLit(atTop);
    if (!atTop) return;
    // The time is kept per dot, so a wheel rocking back and forth over one spot can't make the
    // same dot tick again within 0.1 seconds.
    if (const float now = TimeManager::Master().TotalTime(); now - tickTimer > kDotTickSeconds) {
        tickTimer = now;
        PlayTick();
    }
    // Must come before the call below, which ignores the news while no dot is registered.
    wheelArrow->actualDotCollided = Owner();
    wheelArrow->OnActiveDotChanged(Owner().Name());
}

// The pointer

void UIWheelArrow::Describe(engine::TypeBuilder<UIWheelArrow>& type) {
    type.Method("OnActiveDotChanged", &UIWheelArrow::OnActiveDotChanged);
}

void UIWheelArrow::OnCreate() {
    wheelPopup = Owner().GetComponentInParent<UIWheelPopup>();
}

// Turns a dot's number into a slice. "dot5" gives 5, whose remainder by 3 is 2, so it opens slice
// 5 / 3 = 1, while "dot4" changes nothing. Dot 0 selects slice 0 as well.
void UIWheelArrow::OnActiveDotChanged(const std::string& dotName) {
    if (!actualDotCollided || dotName.size() <= kDotPrefixLength) return;
    // A name without a valid number becomes -1. Its remainder is -1 in C++, never 2, so the test
    // below drops it before it can index the slices.
    const int dot = engine::ParseInt(std::string_view(dotName).substr(kDotPrefixLength)).value_or(-1);
    // Turning clockwise, a slice's last dot is the first to reach the top.
    const bool opensSlice = dot == 0 || dot % kDotsPerSlice == kDotsPerSlice - 1;
    if (!opensSlice || dot >= kDotCount) return;
    const engine::Ref<UIWheelActiveElement> slice = wheelPopup->slices.at(dot / kDotsPerSlice);
    // When the slice is already current, its light is left alone. Otherwise the others are reset
    // first, since resetting afterwards would put out the new one.
    if (std::exchange(currSliceActive, slice) == slice) return;
    wheelPopup->ResetSlices();
    slice->SetLit(true);
}

// Used only with the lights off, when the dots don't tick. The sound comes as the pointer falls
// back: at 35 degrees it is armed, and at 28 it ticks once.
void UIWheelArrow::OnPhysicsStep() {
    if (UIWheelPopup::ACTIVATE_LIGHTS()) return;
    const bool pushedOut = Owner().Euler().z > kPointerTickDegrees;
    if (std::exchange(enableTickSound, pushedOut) && !pushedOut) PlayTick();
}

// Icons

void UIWheelItem::Describe(engine::TypeBuilder<UIWheelItem>& type) {
    type.Field("item", &UIWheelItem::item);
}

std::string UIWheelItem::GetWheelItemString(WheelItem item) {
    // The keys are picked by the enum's value, so their order must follow config::WheelPrize. A
    // value outside the list, including a negative one, which wraps to a huge index, gives an
    // empty string.
    constexpr std::array kKeys{"car", "coin", "diamond", "fuel", "extra_spin", "fuel_freeze"};
    const auto index = static_cast<std::size_t>(item);
    return index < kKeys.size() ? Translate(kKeys[index]) : "";
}

// The result

void UIWheelFeedbackPopup::Describe(engine::TypeBuilder<UIWheelFeedbackPopup>& type) {
    using Self = UIWheelFeedbackPopup;
    type.Field("icon", &Self::icon)
        .Field("numText", &Self::numText)
        .Field("youWinText", &Self::youWinText)
        .Field("greatText", &Self::greatText)
        .Field("collectButtonText", &Self::collectButtonText)
        .Field("shareButtonText", &Self::shareButtonText)
        .Field("FBIcon", &Self::FBIcon)
        .Field("FBIconGhost", &Self::FBIconGhost)
        .Method("Signal_OnOkRelease", &Self::Signal_OnOkRelease)
        .Method("Signal_OnShareRelease", &Self::Signal_OnShareRelease)
        .Method("OnBackButtonAction", &Self::OnBackButtonAction);
}

// Fills in the fixed texts each time the popup appears. The amount and the icon come from the
// wheel afterwards.
void UIWheelFeedbackPopup::OnEnable() {
    SetText(Translate("great_spin"), Translate("you_win"));
    collectButtonText->SetText(Translate("collect"));
    shareButtonText->SetText(Translate("share"));
    PrepareShareButton(Child<UIButton>(Owner(), "content/ShareButton"), FBIcon, FBIconGhost);
}

void UIWheelFeedbackPopup::SetText(std::string titleText, std::string descrText) const {
    greatText->SetText(std::move(titleText));
    youWinText->SetText(std::move(descrText));
}

// Pays nothing itself. The wheel listens to the Collect button's release event and pays from its
// own OnPopupClosed.
void UIWheelFeedbackPopup::Signal_OnOkRelease() const {
    ClickAndPop();
}

void UIWheelFeedbackPopup::Signal_OnShareRelease() const {
    PlayClick();
    UIRoot::Instance()->ShowFBLoginSequence(SuccessCallback);
}

// Hides the loading popup whether or not the login worked, so a failure doesn't leave it covering
// the screen.
void UIWheelFeedbackPopup::SuccessCallback(bool /*success*/) {
    UIRoot::Instance()->HideLoadingPopup();
}

// Goes through the Collect button instead of popping directly, because the wheel's payment hangs
// on that button's event.
void UIWheelFeedbackPopup::OnBackButtonAction() const {
    Release(Child<UIButton>(Owner(), "content/CollectButton"));
}

// More spins

void UINoMoreSpinsPopup::Describe(engine::TypeBuilder<UINoMoreSpinsPopup>& type) {
    using Self = UINoMoreSpinsPopup;
    type.Method("Signal_OnCancelRelease", &Self::Signal_OnCancelRelease)
        .Method("Signal_OnBuyExtraSpinRelease", &Self::Signal_OnBuyExtraSpinRelease)
        .Method("OnBackButtonAction", &Self::OnBackButtonAction);
}

void UINoMoreSpinsPopup::Signal_OnCancelRelease() const {
    PlayClick();
}

void UINoMoreSpinsPopup::Signal_OnBuyExtraSpinRelease() const {
    PlayClick();
    BuyExtraSpins();
}

// Back acts as the Skip button, so both ways of declining take the same path.
void UINoMoreSpinsPopup::OnBackButtonAction() const {
    Release(Child<UIButton>(Owner(), "content/SkipButton"));
}

// The balance is checked before anything changes, so a refusal leaves diamonds and spins as they
// were. The pack adds to the spins still held: 2 spins and a pack of 5 make 7.
bool BuyExtraSpins() {
    const auto [quantity, diamonds] = QuorvelDataLoader::Instance()->GetExtraSpinData();
    PlayerPersistentData& profile = *PlayerPersistentData::Instance();
    if (!profile.CanAfford(config::CurrencyType::SecondCurrency, static_cast<float>(diamonds))) return false;
    profile.BuyItem(config::CurrencyType::SecondCurrency, static_cast<float>(diamonds));
    profile.SetExtraSpin(profile.ExtraSpin() + quantity);
    return true;
}
