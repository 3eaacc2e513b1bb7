#pragma once

#include "services/sound/sound_tools.h"

/// The sounds of the menus and the HUD, and the menu music. Callers use `Instance`, or send messages to the object
/// tagged "Sounds". A sound is dropped when all twenty sources are busy.
class QuorvelInterfaceSounds : public engine::Component {
public:
    enum class InterfaceSoundsType { Click, HurryUp, Ready, Go, SwishButton, Turbo };

    static void Describe(engine::TypeBuilder<QuorvelInterfaceSounds>& type);
    /// Empty while no scene holds one.
    static engine::Ref<QuorvelInterfaceSounds> Instance();

    void OnCreate() override;
    void OnFirstFrame() override { PlayOffGameMusic(); }

    /// Only the click is heard while the game is paused.
    void PlayGeneralInterfaceSound(InterfaceSoundsType type);
    void PlayCheckpointSound();

    void PlayEndingTimeSound();
    void StopEndingTimeSound();
    /// True stops the warning and keeps its place; false goes on from a place that was kept.
    void PauseEndingTimeSound(bool inPause);

    void PlayOffGameMusic();
    void StopOffGameMusic();
    /// In place of the music.
    void PlayJingle();
    /// Stops the jingle.
    void StopAllSources();
    void PlayerIsDead() {}

    void Buy() { Play(buy); }
    void ChangeLocation() { Play(change_location); }
    void PlayUnlockSound() { Play(padlock_open); }
    void PlayFireworkSound() { Play(fireworks); }
    void ScrollCar() { Play(scroll_car); }
    void Popup() { Play(popup); }
    void CounterStar() { Play(counter_star); }
    void CounterCoin() { Play(counter_coin); }
    void PanelExit() { Play(panel_exit); }
    void PanelEnter() { Play(panel_enter); }

    /// At most once in `minTickInterval`.
    void WheelTick();
    void WheelCarOrFuel() { Play(spin_powerup); }
    void WheelCoinOrDiamonds() { Play(spin_coin); }
    void WheelExtraSpin() { spinwheelSource = Play(spin_main); }
    void StopWheelExtraSpinSound();

    sound::Clip scroll_car, popup, buy, change_location, counter_star, counter_coin, panel_exit, panel_enter,
        padlock_open, spin_peg, spin_coin, spin_powerup, spin_main, fireworks, click, offgameMusic, jinglePos,
        jingleNeg, hurryUp, ready, go, swish, endingTime, turboExplosion;
    sound::Clips checkPointClips;
    float minTickInterval = 0.035f;  ///< Seconds of master time.

private:
    /// Gives the source that it took, if any.
    sound::Source Play(sound::Clip clip, bool playInPause = false);

    sound::Sources interfaceSources;
    sound::Source jingleSource, endingTimeSource, spinwheelSource;
    float endingTimeTime = 0;
    float lastTickSoundTime = -1;
};
