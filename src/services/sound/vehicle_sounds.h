#pragma once

#include "services/sound/sound_tools.h"

class VehiclePhysics;

/// The engine, tyres, collisions and nitro of a `VehiclePhysics`, which calls `Init`. The scene needs a
/// `SoundsManager`.
class VehicleSounds : public engine::Component {
public:
    enum class Sounds { FR_LEFT, FR_RIGHT, RR_LEFT, RR_RIGHT, ENGINE_1, ENGINE_2, NUM_SOUNDS };
    /// Whether a layer is heard under throttle, off it, or always.
    enum class PowerType { ON, OFF, BOTH };

    /// One layer of the engine's sound.
    struct EngineSoundData {
        /// Before the layers are balanced against each other.
        float RawVolume(float rpm, float throttle, float nitroPower) const;

        float minRPM = 0;  ///< It is heard from here to `maxRPM`, and in full between the two full-gain speeds.
        float maxRPM = 0;
        float sampleRPM = 1;  ///< The engine speed of the clip.
        float fullGainMinRPM = 0;
        float fullGainMaxRPM = 0;
        PowerType power = PowerType::BOTH;
        sound::Source audioSource;
        float tmpVolume = 0;  ///< This frame's raw volume.
    };

    static void Describe(engine::TypeBuilder<VehicleSounds>& type);

    void Init();
    void OnFrame() override;

    void OnCollision(const engine::Contact& collision);
    void PlayCollisionSound(float relVelocity, int clipIndex);
    void OnExplosiveObjectCollision(engine::Vec3 /*velocity*/) {}
    void Shooted();
    void ResetSounds();

    sound::Clip engineClip, outOfTrackClip, nitroStartClip, nitroLoopClip;
    sound::Clips slideClips;  ///< By surface type.
    sound::Clips impactClips, ricochetClips;

private:
    void UpdateEngine();
    /// True when a wheel is off the track.
    bool UpdateWheels();
    void UpdateLoops(bool offTrack);

    sound::Sources sources;  ///< One for each wheel.
    std::vector<EngineSoundData> engineSoundDatas;
    sound::Source outOfTrackSource, collisionSource, ricochetSource, nitroStartSource, nitroLoopSource;
    engine::Ref<VehiclePhysics> vehiclePhysics;
    float lastCollisionTime = 0;  ///< Master time.
};
