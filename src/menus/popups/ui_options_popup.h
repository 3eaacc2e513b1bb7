#pragma once

#include "engine/scene/component.h"

class UIButton;
class UIScroller;
class UITextField;

/// The classic switches for the sound, the music and the tutorial, beside the credits. The scene closes it.
class UIOptionsPopup : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIOptionsPopup>& type);

    void Signal_OnPageEnter() const;
    void Signal_OnPageExit() const { RewindCredits(); }
    void FillCreditsScroller() const;

    void Signal_OnTutorialRelease() const;
    void Signal_OnSoundsRelease() const;
    void Signal_OnMusicsRelease() const;
    void Signal_OnCloseRelease() const;
    void Signal_OnGameCenterRelease() const;
    /// Shows the page of the setting `web.informationPage`.
    void Signal_OnInfoRelease() const;

    void OnFirstFrame() override { SetUp(); }

    /// Each has an icon for on and one for off: "icon_sound_on", "icon_music_off", "icon_check_yes" and so on.
    engine::Ref<UIButton> btSounds, btMusics, btTutorial;
    engine::Ref<UIScroller> creditsScroller;
    engine::Ref<UITextField> tfDevelopedBy;
    engine::Ref<UITextField> tfProduction, tfDesign, tfProgramming, tf3DArt, tf2DArt, tfSound, tfQa, tfSpecial, tfLast;

private:
    void SetUp() const;
    void ShowSwitches() const;
    void RewindCredits() const;
};
