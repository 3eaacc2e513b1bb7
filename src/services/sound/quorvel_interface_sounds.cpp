/*
 * Plays the sounds of menus and of the race's interface. Short sounds share a pool through `Play`,
 * which returns the source it used so that a caller can stop that sound later. The jingle and the
 * ending-time sound have sources of their own, so they can be stopped without touching the pool.
 * Off-game music is handed to `QuorvelSoundsManager`, at a volume taken from `QuorvelSounds`.
 */
#include "services/sound/quorvel_interface_sounds.h"

#include "core/objects/unique_instance.h"
#include "core/time/time_manager.h"
#include "engine/engine.h"
#include "services/sound/quorvel_sounds.h"
#include "services/sound/quorvel_sounds_manager.h"

ENGINE_TYPE(QuorvelInterfaceSounds);
ENGINE_ENUM(QuorvelInterfaceSounds::InterfaceSoundsType, Click, HurryUp, Ready, Go, SwishButton, Turbo);

namespace {

constexpr int kInterfaceSourceCount = 20;

}  // namespace

void QuorvelInterfaceSounds::Describe(engine::TypeBuilder<QuorvelInterfaceSounds>& type) {
    using Self = QuorvelInterfaceSounds;
    type.Field("scroll_car", &Self::scroll_car)
        .Field("popup", &Self::popup)
        .Field("buy", &Self::buy)
        .Field("change_location", &Self::change_location)
        .Field("counter_star", &Self::counter_star)
        .Field("counter_coin", &Self::counter_coin)
        .Field("panel_exit", &Self::panel_exit)
        .Field("panel_enter", &Self::panel_enter)
        .Field("padlock_open", &Self::padlock_open)
        .Field("spin_peg", &Self::spin_peg)
        .Field("spin_coin", &Self::spin_coin)
        .Field("spin_powerup", &Self::spin_powerup)
        .Field("spin_main", &Self::spin_main)
        .Field("fireworks", &Self::fireworks)
        .Field("click", &Self::click)
        .Field("offgameMusic", &Self::offgameMusic)
        .Field("jinglePos", &Self::jinglePos)
        .Field("jingleNeg", &Self::jingleNeg)
        .Field("hurryUp", &Self::hurryUp)
        .Field("ready", &Self::ready)
        .Field("go", &Self::go)
        .Field("swish", &Self::swish)
        .Field("endingTime", &Self::endingTime)
        .Field("turboExplosion", &Self::turboExplosion)
        .Field("checkPointClips", &Self::checkPointClips)
        .Field("minTickInterval", &Self::minTickInterval)
        .Method("PlayGeneralInterfaceSound", &Self::PlayGeneralInterfaceSound)
        .Method("PlayCheckpointSound", &Self::PlayCheckpointSound)
        .Method("PlayEndingTimeSound", &Self::PlayEndingTimeSound)
        .Method("StopEndingTimeSound", &Self::StopEndingTimeSound)
        .Method("PauseEndingTimeSound", &Self::PauseEndingTimeSound)
        .Method("PlayOffGameMusic", &Self::PlayOffGameMusic)
        .Method("StopOffGameMusic", &Self::StopOffGameMusic)
        .Method("PlayJingle", &Self::PlayJingle)
        .Method("StopAllSources", &Self::StopAllSources)
        .Method("Buy", &Self::Buy)
        .Method("ChangeLocation", &Self::ChangeLocation)
        .Method("PlayUnlockSound", &Self::PlayUnlockSound)
        .Method("PlayFireworkSound", &Self::PlayFireworkSound)
        .Method("ScrollCar", &Self::ScrollCar)
        .Method("Popup", &Self::Popup)
        .Method("CounterStar", &Self::CounterStar)
        .Method("CounterCoin", &Self::CounterCoin)
        .Method("PanelExit", &Self::PanelExit)
        .Method("PanelEnter", &Self::PanelEnter)
        .Method("WheelTick", &Self::WheelTick)
        .Method("WheelCarOrFuel", &Self::WheelCarOrFuel)
        .Method("WheelCoinOrDiamonds", &Self::WheelCoinOrDiamonds)
        .Method("WheelExtraSpin", &Self::WheelExtraSpin)
        .Method("StopWheelExtraSpinSound", &Self::StopWheelExtraSpinSound);
}

engine::Ref<QuorvelInterfaceSounds> QuorvelInterfaceSounds::Instance() {
    return Qel::Core::UniqueInstance<QuorvelInterfaceSounds>::Get();
}

void QuorvelInterfaceSounds::OnCreate() {
    Qel::Core::UniqueInstance<QuorvelInterfaceSounds>::Register(*this);
    // This many short sounds can overlap; one more finds no idle source.
    interfaceSources = sound::AddSources(Owner(), kInterfaceSourceCount);
    jingleSource = sound::AddSource(Owner());
    endingTimeSource = sound::AddSource(Owner(), endingTime);
}

void QuorvelInterfaceSounds::PlayGeneralInterfaceSound(InterfaceSoundsType type) {
    switch (type) {
        // The only sound of this switch that asks to be heard while the game is paused, when
        // buttons can still be clicked.
        case InterfaceSoundsType::Click: Play(click, /*playInPause=*/true); break;
        case InterfaceSoundsType::HurryUp: Play(hurryUp); break;
        case InterfaceSoundsType::Ready: Play(ready); break;
        case InterfaceSoundsType::Go: Play(go); break;
        case InterfaceSoundsType::SwishButton: Play(swish); break;
        case InterfaceSoundsType::Turbo: Play(turboExplosion); break;
    }
}

void QuorvelInterfaceSounds::PlayCheckpointSound() {
    Play(sound::RandomClip(checkPointClips));
}

void QuorvelInterfaceSounds::PlayEndingTimeSound() {
    sound::Play(endingTimeSource, endingTime);
}

void QuorvelInterfaceSounds::StopEndingTimeSound() {
    sound::Stop(endingTimeSource);
}

void QuorvelInterfaceSounds::PauseEndingTimeSound(bool inPause) {
    if (inPause) {
        // The position is read before the stop, which may lose it.
        endingTimeTime = endingTimeSource->Position();
        StopEndingTimeSound();
    } else if (endingTimeTime != 0) {
        // This starts the clip from its beginning, so the saved position can only be set
        // afterwards.
        PlayEndingTimeSound();
        // Pausing at 3.2 seconds and resuming goes on from 3.2 and leaves 0 behind. As 0 means
        // that there is nothing to resume, a second resume without a pause does nothing.
        endingTimeSource->SetPosition(std::exchange(endingTimeTime, 0));
    }
}

void QuorvelInterfaceSounds::PlayOffGameMusic() {
    // The manager is used untested, so one has to exist before this is called.
    QuorvelSoundsManager& manager = *QuorvelSoundsManager::Instance();
    // The music source is shared with whatever was playing before, so that is stopped first.
    manager.StopMusicSource();
    manager.PlayMusicSource(offgameMusic);
    manager.SetMusicVolume(QuorvelSounds::Instance()->offgameMusicBaseVolume);
}

void QuorvelInterfaceSounds::StopOffGameMusic() {
    QuorvelSoundsManager::Instance()->StopMusicSource();
}

void QuorvelInterfaceSounds::PlayJingle() {
    // Ends the music of the run, so that the jingle is not played over it.
    QuorvelSounds::Instance()->StopIngameMusic();
    sound::Play(jingleSource, jinglePos);
}

void QuorvelInterfaceSounds::StopAllSources() {
    jingleSource->Stop();
}

void QuorvelInterfaceSounds::WheelTick() {
    const float now = TimeManager::Master().TotalTime();
    // Keeps a fast wheel from piling up ticks and using up the pool. With an interval of 0.05
    // seconds, ticks at 1.00, 1.03 and 1.06 sound at the first and the third.
    if (now - lastTickSoundTime < minTickInterval) return;
    Play(spin_peg);
    // A skipped tick does not come this far. If it moved the time too, a wheel ticking faster than
    // the interval would fall silent after its first tick.
    lastTickSoundTime = now;
}

void QuorvelInterfaceSounds::StopWheelExtraSpinSound() {
    sound::Stop(spinwheelSource);
}

sound::Source QuorvelInterfaceSounds::Play(sound::Clip clip, bool playInPause) {
    const sound::Source source = sound::FirstIdle(interfaceSources);
    // The source is passed on untested, so `sound::Play` has to accept an empty one.
    sound::Play(source, clip, playInPause);
    // Empty when the whole pool was busy, so a caller that keeps it has to allow for that.
    return source;
}
