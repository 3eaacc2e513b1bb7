/*
 * Plays the vehicle's sounds through one looping source for the engine and a small pool for the
 * short ones. Each frame the engine's pitch follows the speed in `PlayerKinematics`, and the same
 * step starts the loop when the car moves. Pausing the engine only mutes it, while a new game or a
 * new car stops the loop. The engine is created mute and is first heard after a game start or a
 * restart has raised its volume.
 */
#include "services/sound/player_sounds.h"

#include "core/time/time_manager.h"
#include "engine/engine.h"
#include "vehicles/player/player_kinematics.h"

ENGINE_TYPE(PlayerSounds);
ENGINE_ENUM(PlayerSounds::PlayerSoundsType, Hit, TurboStart, Scrape);

namespace {

constexpr int kPlayerSourceCount = 3;
constexpr float kPitchPerSpeed = 0.015f;
constexpr float kHighestEnginePitch = 2.4f;
constexpr float kEngineRestartSeconds = 1;
constexpr float kVariedHitPitch = 0.05f;  ///< So that crashes in a row never sound twice the same.

}  // namespace

void PlayerSounds::Describe(engine::TypeBuilder<PlayerSounds>& type) {
    using Self = PlayerSounds;
    type.Field("hits", &Self::hits)
        .Field("engineClip", &Self::engineClip)
        .Field("turboStartClip", &Self::turboStartClip)
        .Field("scrapeClip", &Self::scrapeClip)
        .Field("minEnginePitch", &Self::minEnginePitch)
        .Method("PlayPlayerSound", &Self::PlayPlayerSound)
        .Method("OnTurboActive", &Self::OnTurboActive)
        .Method("OnSlipstreamActive", &Self::OnSlipstreamActive)
        .Method("OnStartGame", &Self::OnStartGame)
        .Method("OnChangePlayerCar", &Self::OnChangePlayerCar)
        .Method("OnPausePlayerEngine", &Self::OnPausePlayerEngine)
        .Method("OnRestartPlayerEngine", &Self::OnRestartPlayerEngine);
}

void PlayerSounds::OnCreate() {
    playerSources = sound::AddSources(Owner(), kPlayerSourceCount);
    for (const sound::Source& source : playerSources) source->SetRange(engine::Rolloff::Linear, 10, 150);
    engineSource = sound::AddLoopingSource(Owner(), engineClip);
    engineSource->SetVolume(0);
    engineSource->SetPitch(minEnginePitch);
    engineSource->SetRange(engine::Rolloff::Linear, 1, 60);
}

void PlayerSounds::OnFirstFrame() {
    // `FollowSpeed` uses this untested on each frame, so the component has to be on the same
    // object by now.
    playerKinematics = GetComponent<PlayerKinematics>();
}

void PlayerSounds::OnFrame() {
    FollowSpeed();
    // A negative timer means that no countdown is running. A paused game holds the countdown where
    // it is.
    if (engineSourceDelayTimer < 0 || sound::IsGamePaused()) return;
    engineSourceDelayTimer -= TimeManager::Master().DeltaTime();
    if (engineSourceDelayTimer < 0) {
        // Back to idle, so that the restart happens once for each countdown.
        engineSourceDelayTimer = kIdleTimer;
        OnRestartPlayerEngine();
    }
}

void PlayerSounds::FollowSpeed() {
    // A dead player's engine drops to its lowest pitch and is not started from here, but a loop
    // that is already playing goes on.
    if (playerKinematics->PlayerIsDead()) {
        engineSource->SetPitch(minEnginePitch);
        return;
    }
    const float speed = playerKinematics->Speed();
    // At a standstill a stopped engine stays stopped, while a running one idles at the lowest
    // pitch.
    if (speed > 0 && !engineSource->IsPlaying() && !sound::IsGamePaused()) sound::Play(engineSource, engineClip);
    if (engineSource->IsPlaying()) {
        // With a lowest pitch of 0.5, a speed of 60 gives 0.5 + 0.9 = 1.4. The upper limit is
        // reached at a speed of about 127.
        engineSource->SetPitch(
            engine::Clamp(minEnginePitch + speed * kPitchPerSpeed, minEnginePitch, kHighestEnginePitch));
    }
}

void PlayerSounds::PlayPlayerSound(PlayerSoundsType type) {
    const sound::Source source = sound::FirstIdle(playerSources);
    // Set before every sound, because the same source may have played a hit before. It is empty
    // when the whole pool is busy.
    if (source) source->pitchVariation = type == PlayerSoundsType::Hit ? kVariedHitPitch : 0;
    switch (type) {
        case PlayerSoundsType::Hit: sound::Play(source, sound::RandomClip(hits)); break;
        case PlayerSoundsType::TurboStart: sound::Play(source, turboStartClip); break;
        case PlayerSoundsType::Scrape: sound::Play(source, scrapeClip); break;
    }
}

void PlayerSounds::OnTurboActive(bool active) {
    if (active) PlayPlayerSound(PlayerSoundsType::TurboStart);
}

void PlayerSounds::OnStartGame() {
    sound::Stop(engineSource);
    engineSource->SetVolume(1);
    engineSource->SetPitch(minEnginePitch);
}

void PlayerSounds::OnChangePlayerCar() {
    OnStartGame();
    // Runs down in `OnFrame`, which then sets the volume to 1.
    engineSourceDelayTimer = kEngineRestartSeconds;
}

void PlayerSounds::UpdatePlayerEngineVolume(float volume) {
    engineSource->SetVolume(volume);
}
