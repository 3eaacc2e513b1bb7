/*
 * Prepares the prize wheel, runs its idle lights and offers more spins when they run out.
 * `OnCreate` reads the tier chances and the price of extra spins once and looks up the physics
 * parts; each `Signal_OnEnter` then sets up the prizes and resets the input. A state machine calls
 * the `OnRotateDots` methods while the wheel rests, and leaving that state clears the lights and
 * hands them to the pointer through a shared flag.
 */
#include "menus/popups/ui_wheel_popup.h"

#include "core/objects/finite_state_machine.h"
#include "data/config/quorvel_data_loader.h"
#include "data/profile/player_persistent_data.h"
#include "engine/engine.h"
#include "engine/physics/body_2d.h"
#include "menus/popups/popup_support.h"
#include "menus/popups/wheel_pieces.h"
#include "services/sound/quorvel_sounds.h"
#include "services/sound/quorvel_sounds_manager.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_popup.h"
#include "ui/core/ui_text_field.h"

using namespace popups;

namespace {

constexpr float kDotStepSeconds = 0.1f, kSliceBlinkSeconds = 0.2f;
constexpr int kBlinksPerSweep = 25;  ///< On average.

struct WheelLights {
    bool workedByPointer = false;
};

}  // namespace

ENGINE_TYPE(UIWheelPopup);

void UIWheelPopup::Describe(engine::TypeBuilder<UIWheelPopup>& type) {
    using Self = UIWheelPopup;
    type.Field("slices", &Self::slices)
        .Field("dots", &Self::dots)
        .Field("carIcons", &Self::carIcons)
        .Field("spinArrow", &Self::spinArrow)
        .Field("spinButton", &Self::spinButton)
        .Field("extraSpinButtonTr", &Self::extraSpinButtonTr)
        .Field("spinRemainingText", &Self::spinRemainingText)
        .Field("physicsAnchorPoints", &Self::physicsAnchorPoints)
        .Field("wheelGO", &Self::wheelGO)
        .Field("resultPopup", &Self::resultPopup)
        .Field("noMoreSpinsPopup", &Self::noMoreSpinsPopup)
        .Field("minAngularVelocity", &Self::minAngularVelocity)
        .Method("Signal_OnEnter", &Self::Signal_OnEnter)
        .Method("Signal_OnExit", &Self::Signal_OnExit)
        .Method("OnExitWheelPopup", &Self::OnExitWheelPopup)
        .Method("UpdateInterface", &Self::UpdateInterface)
        .Method("Signal_OnSpinWheelRelease", &Self::Signal_OnSpinWheelRelease)
        .Method("Signal_OnExtraSpinRelease", &Self::Signal_OnExtraSpinRelease)
        .Method("ShowNoMoreSpinPopup", &Self::ShowNoMoreSpinPopup)
        .Method("SetBackCurrencyPopupFlag", &Self::SetBackCurrencyPopupFlag)
        .Method("OnPopupClosed", &Self::OnPopupClosed)
        .Method("OnRotateDotsEnter", &Self::OnRotateDotsEnter)
        .Method("OnRotateDotsExec", &Self::OnRotateDotsExec)
        .Method("OnRotateDotsExit", &Self::OnRotateDotsExit)
        .Method("OnSpinEnter", &Self::OnSpinEnter)
        .Method("OnSpinExec", &Self::OnSpinExec)
        .Method("OnEndSpinEnter", &Self::OnEndSpinEnter)
        .Method("OnEndSpinExec", &Self::OnEndSpinExec)
        .Method("OnCollectRewardEnter", &Self::OnCollectRewardEnter);
}

// Returns a reference to one shared flag, so callers both read and set it through this call, and
// it isn't tied to a single popup instance.
bool& UIWheelPopup::ACTIVATE_LIGHTS() {
    return engine::Shared<WheelLights>().workedByPointer;
}

// Any state but `RotateDots` counts as spinning, so this stays true through `EndSpin` and
// `CollectReward`. A machine that has no state yet counts as resting.
bool UIWheelPopup::IsSpinning() const {
    const auto machine = GetComponent<FiniteStateMachine>();
    return machine->HasState() && machine->State() != static_cast<int>(WheelStates::RotateDots);
}

void UIWheelPopup::SetState(WheelStates state) {
    GetComponent<FiniteStateMachine>()->SetState(static_cast<int>(state));
}

void UIWheelPopup::OnCreate() {
    const QuorvelDataLoader& data = *QuorvelDataLoader::Instance();
    for (int tier = 0; tier < kTierCount; ++tier) {
        // The tier number is cast straight to a `Level`, so `kTierCount` and the values of that
        // enum have to agree.
        tiers[tier].percentage = data.GetWheelDataPercentage(static_cast<WheelItem::Level>(tier));
    }
    // Entry 0 is the number of spins bought and entry 1 their price. Both are kept for the texts
    // here and in `ShowNoMoreSpinPopup`.
    extraSpinGained = data.GetExtraSpinData()[0];
    extraSpinCost = data.GetExtraSpinData()[1];
    dotsFrequencyTimer = kDotStepSeconds;

    wheelCentre = Child(Owner(), "content/wheel");
    wheelEdge = Child(*wheelCentre, "bg_label");
    wheelRb = Child<engine::Body2D>(*wheelCentre, "inner");
    wheelHinge = wheelRb->GetComponent<engine::Hinge2D>();
    redArrow = spinArrow->GetComponent<engine::Body2D>();
    arrowHinge = spinArrow->GetComponent<engine::Hinge2D>();
    SetBodiesKinematic(true);

    WriteAt(*extraSpinButtonTr, "tfTextfield", std::to_string(extraSpinCost));
    const engine::SceneObject& texts = Child(Owner(), "content/texts");
    WriteAt(texts, "tfTitle", Translate("spin_and_win"));
    WriteAt(texts, "tfStill", Translate("still"));
    WriteAt(texts, "tfExtraSpin", fmt::format("{} {}", extraSpinGained, Translate("extra_spins")));
    WriteAt(texts, "SpinButton", Translate("spin"));
}

void UIWheelPopup::Signal_OnEnter() {
    ClearFireworks();
    InitializeWheel();
    UpdateInterface();
    ResetSwipe();
    // Makes the drag area count as not yet set up for this showing, even if an earlier one had
    // initialised it.
    spinDragAreaInitialized = false;
}

void UIWheelPopup::Signal_OnExit() {
    ClearFireworks();
}

// Besides the spin count this resets the music volume and puts both buttons back to normal. It
// runs on entering, after a purchase and after winning spins, so callers get all of these effects.
void UIWheelPopup::UpdateInterface() {
    spinRemainingText->SetText(std::to_string(PlayerPersistentData::Instance()->ExtraSpin()));
    if (const auto sounds = QuorvelSounds::Instance()) {
        QuorvelSoundsManager::Instance()->SetMusicVolume(sounds->offgameMusicBaseVolume);
    }
    spinButton->SetState(UIButton::StateType::Normal);
    extraSpinButtonTr->GetComponent<UIButton>()->SetState(UIButton::StateType::Normal);
}

// Running out of spins

void UIWheelPopup::Signal_OnExtraSpinRelease() {
    // A purchase that doesn't go through leaves the interface as it is.
    if (BuyExtraSpins()) UpdateInterface();
}

engine::SceneObject& UIWheelPopup::BringUp(const std::string& popupName) const {
    UIManager& manager = *UIManager::Instance();
    const engine::Ref<UIPopup> popup = manager.FindPopup(popupName);
    // A wrong name set in the scene stops here with a message that names it, instead of failing on
    // an empty reference below.
    if (!popup) engine::Fail("there is no popup named '{}'", popupName);
    // Pushed only if it isn't in front already, so calling this repeatedly doesn't stack the same
    // popup.
    if (manager.FrontPopup() != popup) manager.PushPopup(*popup, false);
    return popup->Owner();
}

void UIWheelPopup::ShowNoMoreSpinPopup(bool forceShow) {
    // The exchange stands first so that the flag is used up even when `forceShow` is true. The
    // other way round, a forced call would leave it set and the popup would open once more on a
    // later unforced call.
    if (!std::exchange(backFromCurrencyPopup, false) && !forceShow) return;
    const engine::SceneObject& content = Child(BringUp(noMoreSpinsPopup), "content");
    WriteAt(content, "popupTitle", Translate("no_spin_popup_title"));
    WriteAt(content, "popupTextField", Translate("no_spin_popup_text"));
    WriteAt(content, "tfExtraSpin",
            fmt::format("{}\n{} {}", Translate("no_spin_popup_buy_text"), extraSpinGained, Translate("extra_spins")));
    WriteAt(content, "SkipButton/TextField", Translate("skip"));
    WriteAt(content, "ExtraSpinButton/tfTextfield", std::to_string(extraSpinCost));
}

// The idle lights

void UIWheelPopup::OnRotateDotsExec() {
    UpdateKinematic();
    const Qel::Core::TimeSource& clock = TimeManager::Master();
    dotsFrequencyTimer -= clock.DeltaTime();
    if (dotsFrequencyTimer <= 0) {
        // The timer is restarted rather than topped up, so the dots move at most one step a frame:
        // after a frame of 0.25 seconds they still move once, not twice.
        dotsFrequencyTimer = kDotStepSeconds;
        // All the lit dots advance together and so keep their spacing. They start four apart, so
        // switching one off can't darken a dot that another has just lit. With 24 dots, index 23
        // wraps round to 0.
        for (int& index : movingDotsIndexes) {
            dots.at(index)->SetLit(false);
            index = (index + 1) % static_cast<int>(dots.size());
            dots[index]->SetLit(true);
        }
    }
    if (clock.TotalTime() - lastSliceBlinkTime > kSliceBlinkSeconds) RandomSliceBlink();
}

// Each call does one step of one of two patterns. About one call in 25 starts a sweep, which
// lights slice 0 and then moves on by one slice a call; while `currBlinkSlice` is above 0 the
// random draw has no effect. Otherwise every second slice is lit, and the two halves swap on each
// call.
void UIWheelPopup::RandomSliceBlink() {
    const bool startsSweep = engine::Random().Int(0, kBlinksPerSweep) == 0;
    lastSliceBlinkTime = TimeManager::Master().TotalTime();
    // After the last slice the count equals the size, 8 for eight slices, and has to return to 0
    // before it is used as an index again.
    if (currBlinkSlice == std::ssize(slices)) currBlinkSlice = 0;
    if (currBlinkSlice > 0 || startsSweep) {
        if (currBlinkSlice > 0) slices[currBlinkSlice - 1]->SetLit(false);
        slices.at(currBlinkSlice++)->SetLit(true);
        return;
    }
    // With `alternate` false the even slices are lit (0, 2, 4, 6), with true the odd ones. Every
    // slice is written, so this also clears what a finished sweep left lit.
    for (std::size_t i = 0; i < slices.size(); ++i) slices[i]->SetLit((i % 2 == 1) == alternate);
    alternate = !alternate;
}

// Clears the dots and slices before it sets the flag, so the pointer takes over with the idle
// lights out. The dots' positions are kept, and the next idle phase goes on from there.
void UIWheelPopup::OnRotateDotsExit() {
    for (const int index : movingDotsIndexes) dots.at(index)->SetLit(false);
    ResetSlices();
    ACTIVATE_LIGHTS() = true;
}

void UIWheelPopup::ResetSlices() const {
    for (const auto& slice : slices) slice->SetLit(false);
}
