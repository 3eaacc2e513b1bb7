/*
 * Drives the options popup: three on/off switches, the credits text and a few plain buttons. No
 * switch state is kept here. Each toggle handler changes the setting where it lives, in the
 * tutorial manager or the sounds manager, and then calls `ShowSwitches`, which reads it back and
 * picks the icons. Entering the page refreshes the labels and switches and fills the credits, and
 * both entering and leaving put the credits back to their start.
 */
#include "menus/popups/ui_options_popup.h"

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/platform/device.h"
#include "engine/platform/settings.h"
#include "menus/popups/popup_support.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "services/social/quorvel_social.h"
#include "services/sound/quorvel_sounds_manager.h"
#include "services/sound/sound_tools.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_scroller.h"
#include "ui/core/ui_text_field.h"

using namespace popups;

namespace {

// The credits' resting offset, which `RewindCredits` restores on entering and on leaving the page.
constexpr engine::Vec2 kCreditsStart{0, -19};

// Both icons are children of the button's own object. They get opposite values, so one of the two
// is shown whatever was shown before.
void ShowSwitch(const UIButton& button, std::string_view onIcon, std::string_view offIcon, bool on) {
    ShowChild(button.Owner(), onIcon, on);
    ShowChild(button.Owner(), offIcon, !on);
}

}  // namespace

ENGINE_TYPE(UIOptionsPopup);

void UIOptionsPopup::Describe(engine::TypeBuilder<UIOptionsPopup>& type) {
    using Self = UIOptionsPopup;
    type.Field("btSounds", &Self::btSounds)
        .Field("btMusics", &Self::btMusics)
        .Field("btTutorial", &Self::btTutorial)
        .Field("creditsScroller", &Self::creditsScroller)
        .Field("tfDevelopedBy", &Self::tfDevelopedBy)
        .Field("tfProduction", &Self::tfProduction)
        .Field("tfDesign", &Self::tfDesign)
        .Field("tfProgramming", &Self::tfProgramming)
        .Field("tf3DArt", &Self::tf3DArt)
        .Field("tf2DArt", &Self::tf2DArt)
        .Field("tfSound", &Self::tfSound)
        .Field("tfQa", &Self::tfQa)
        .Field("tfSpecial", &Self::tfSpecial)
        .Field("tfLast", &Self::tfLast)
        .Method("Signal_OnPageEnter", &Self::Signal_OnPageEnter)
        .Method("Signal_OnPageExit", &Self::Signal_OnPageExit)
        .Method("Signal_OnTutorialRelease", &Self::Signal_OnTutorialRelease)
        .Method("Signal_OnSoundsRelease", &Self::Signal_OnSoundsRelease)
        .Method("Signal_OnMusicsRelease", &Self::Signal_OnMusicsRelease)
        .Method("Signal_OnCloseRelease", &Self::Signal_OnCloseRelease)
        .Method("Signal_OnGameCenterRelease", &Self::Signal_OnGameCenterRelease)
        .Method("Signal_OnInfoRelease", &Self::Signal_OnInfoRelease);
}

// Runs on the first frame and again on each page enter, so it must stay repeatable. The second run
// picks up switches that were changed elsewhere in the meantime.
void UIOptionsPopup::SetUp() const {
    ShowSwitches();
    tfDevelopedBy->SetText(Translate("developed_by"));
    WriteAt(Owner(), "content/OptionsObjects/TutorialObjects/tfTutorialLabel", Translate("tutorial"));
}

// Redraws all three switches from the stored settings, whichever one was pressed. A handler must
// therefore change its setting before it calls this, or the old icon stays.
void UIOptionsPopup::ShowSwitches() const {
    ShowSwitch(*btTutorial, "icon_check_yes", "icon_check_no", QuorvelTutorialManager::Instance()->TutorialActive());
    ShowSwitch(*btSounds, "icon_sound_on", "icon_sound_off", sound::IsStoredOn(sound::Switch::Sounds));
    ShowSwitch(*btMusics, "icon_music_on", "icon_music_off", sound::IsStoredOn(sound::Switch::Music));
}

void UIOptionsPopup::Signal_OnPageEnter() const {
    SetUp();
    FillCreditsScroller();
}

void UIOptionsPopup::FillCreditsScroller() const {
    tfProduction->SetText(Translate("credits_production"));
    tfDesign->SetText(Translate("credits_design"));
    tfProgramming->SetText(Translate("credits_programming"));
    tf3DArt->SetText(Translate("credits_3dart"));
    tf2DArt->SetText(Translate("credits_2dart"));
    tfSound->SetText(Translate("credits_sound"));
    tfQa->SetText(Translate("credits_qa"));
    tfSpecial->SetText(Translate("credits_specialthanks"));
    // The lookup key here is a whole phrase, unlike the short keys above. Rewording it changes
    // which translation is looked up, not just the text.
    tfLast->SetText(Translate("The rest of Tessaline staff"));
    RewindCredits();
}

// Clears the velocity as well as the offset, because speed left over from a drag could otherwise
// carry the text away from its start again.
void UIOptionsPopup::RewindCredits() const {
    creditsScroller->SetOffsetVelocity({});
    creditsScroller->SetOffset(kCreditsStart);
    creditsScroller->UpdateScroller(0, false);
}

void UIOptionsPopup::Signal_OnTutorialRelease() const {
    PlayClick();
    QuorvelTutorialManager& tutorial = *QuorvelTutorialManager::Instance();
    // Writes the opposite of the value just read, so the switch needs no state of its own.
    tutorial.SetTutorialActive(!tutorial.TutorialActive());
    ShowSwitches();
}

void UIOptionsPopup::Signal_OnSoundsRelease() const {
    // Toggled before the click, unlike in the other two switches, so that the click is played
    // under the new sound setting.
    QuorvelSoundsManager::Instance()->ToggleSoundsOnOff();
    PlayClick();
    ShowSwitches();
}

void UIOptionsPopup::Signal_OnMusicsRelease() const {
    PlayClick();
    QuorvelSoundsManager& sounds = *QuorvelSoundsManager::Instance();
    // Has to come before the mute line below, which takes the new value from the stored switch.
    sounds.ToggleMusicOnOff();
    // The switch alone would wait for the next tune.
    sounds.BackgroundMusicSource->mute = !sound::IsStoredOn(sound::Switch::Music);
    ShowSwitches();
}

void UIOptionsPopup::Signal_OnCloseRelease() const {
    PlayClick();
}

void UIOptionsPopup::Signal_OnGameCenterRelease() const {
    QuorvelSocial::Instance()->ShowAchievements();
}

void UIOptionsPopup::Signal_OnInfoRelease() const {
    PlayClick();
    engine::Log("INFO: Signal_OnInfoRelease");
    engine::Shared<engine::Device>().ShowWebPage(engine::Setting("web.informationPage"));
}
