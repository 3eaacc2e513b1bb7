#pragma once

#include "services/sound/sound_tools.h"

class PlayerKinematics;

/// The engine, hits, rail scrapes and turbo of the player's vehicle. It stands beside the vehicle's `PlayerKinematics`.
class PlayerSounds : public engine::Component {
public:
    enum class PlayerSoundsType { Hit, TurboStart, Scrape };

    static void Describe(engine::TypeBuilder<PlayerSounds>& type);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    /// Dropped when all three sources are busy.
    void PlayPlayerSound(PlayerSoundsType type);
    void OnTurboActive(bool active);
    void OnSlipstreamActive(bool active) { OnTurboActive(active); }

    /// Both stop the engine, which starts again once the car moves.
    void OnStartGame();
    void OnChangePlayerCar();
    void OnPausePlayerEngine() { UpdatePlayerEngineVolume(0); }
    void OnRestartPlayerEngine() { UpdatePlayerEngineVolume(1); }
    void UpdatePlayerEngineVolume(float volume);

    sound::Clips hits;
    sound::Clip engineClip, turboStartClip, scrapeClip;
    float minEnginePitch = 0.5f;

private:
    static constexpr float kIdleTimer = -1;

    void FollowSpeed();

    sound::Sources playerSources;
    sound::Source engineSource;
    engine::Ref<PlayerKinematics> playerKinematics;
    float engineSourceDelayTimer = kIdleTimer;  ///< Seconds until the engine gets its full volume back.
};
