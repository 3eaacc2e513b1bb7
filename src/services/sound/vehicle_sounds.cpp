/*
 * Turns the state of a `VehiclePhysics` into sound. `Init` builds the sources and starts the tyre
 * and engine loops at zero volume; after that `OnFrame` steers those loops by volume and pitch,
 * while the off-track and nitro loops are started and stopped as needed. `UpdateWheels` runs
 * before `UpdateLoops` because it finds out whether a wheel is off the track. Collisions and
 * ricochets are single shots from sources of their own. All starts and stops go through the
 * `SoundsManager`, which applies the sounds switch and the pause.
 */
#include "services/sound/vehicle_sounds.h"

#include "core/time/time_manager.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "services/sound/sounds_manager.h"
#include "vehicles/racing/vehicle/vehicle_physics.h"

using SurfaceType = Qel::Racing::ContactData::SurfaceType;

ENGINE_TYPE(VehicleSounds);

namespace {

constexpr int kWheelCount = 4;
constexpr float kEngineClipRpm = 6400;
constexpr float kRpmOverLimit = 1000;
constexpr float kEngineVolume = 0.6f;
constexpr float kEnginePitchAtRest = 0.25f;
constexpr float kSlideVolume = 0.7f;
constexpr float kSlowestHeardSpeed = 1;
constexpr float kQuietSecondsBetweenHits = 1;
constexpr float kLandingSpeed = 0.6f;  ///< A contact with this much vertical speed is a landing, and no crash.
constexpr float kVolumePerImpactSpeed = 5;

sound::Source Ranged(sound::Source source, float minDistance, float maxDistance) {
    source->SetRange(engine::Rolloff::Linear, minDistance, maxDistance);
    return source;
}

void Play(sound::Source source) {
    SoundsManager::Instance()->PlaySource(source);
}

void Stop(sound::Source source) {
    SoundsManager::Instance()->StopSource(source);
}

// The volume is zeroed before the start, so the loop is not heard until a frame update sets its
// level.
sound::Source StartSilently(sound::Source source) {
    source->SetVolume(0);
    Play(source);
    return source;
}

/// A slow wheel squeals a little higher.
float SlidePitch(float wheelSpeed) {
    // At speed 5 the pitch is 0.72, at 10 it is 0.7075 and at 15 it is 0.695.
    return 0.695f + 0.025f * (1 - engine::InverseLerp(5, 15, wheelSpeed));
}

}  // namespace

float VehicleSounds::EngineSoundData::RawVolume(float rpm, float throttle, float nitroPower) const {
    if (rpm < minRPM || rpm > maxRPM) return 0;
    // The strict comparisons here and below also cover layers without a fade. When `minRPM` equals
    // `fullGainMinRPM`, as in the layer from `Init`, no engine speed that passed the range check
    // is below it, so `InverseLerp` never gets a range of zero width; the same holds at the upper
    // end.
    float gain = rpm < fullGainMinRPM ? engine::InverseLerp(minRPM, fullGainMinRPM, rpm) : 1;
    if (rpm > fullGainMaxRPM) gain *= 1 - engine::InverseLerp(fullGainMaxRPM, maxRPM, rpm);
    // Without nitro this runs from 0.36 off the throttle to 0.91 at full throttle. A nitro power
    // of 1 raises the latter to 2.5 * 0.55 + 0.36 = 1.735.
    if (power == PowerType::BOTH) return gain * (throttle * (1 + 1.5f * nitroPower) * 0.55f + 0.36f);
    // At equal gain an ON and an OFF layer add up to that gain: throttle 0.7 gives 0.7 and 0.3.
    // Nitro has no part in it.
    return gain * (power == PowerType::ON ? throttle : 1 - throttle);
}

void VehicleSounds::Describe(engine::TypeBuilder<VehicleSounds>& type) {
    type.Field("engineClip", &VehicleSounds::engineClip)
        .Field("outOfTrackClip", &VehicleSounds::outOfTrackClip)
        .Field("nitroStartClip", &VehicleSounds::nitroStartClip)
        .Field("nitroLoopClip", &VehicleSounds::nitroLoopClip)
        .Field("slideClips", &VehicleSounds::slideClips)
        .Field("impactClips", &VehicleSounds::impactClips)
        .Field("ricochetClips", &VehicleSounds::ricochetClips)
        .Method("Shooted", &VehicleSounds::Shooted)
        .Method("ResetSounds", &VehicleSounds::ResetSounds);
}

// Meant to run once, since the tyre sources and engine layers are appended. Setting
// `vehiclePhysics` is also what lets `OnFrame` past its first check.
void VehicleSounds::Init() {
    vehiclePhysics = GetComponent<VehiclePhysics>();
    for (int wheel = 0; wheel < kWheelCount; ++wheel) {
        const engine::Ref<engine::SceneObject> graphics = vehiclePhysics->GetWheelGraphics(wheel);
        // A wheel without graphics sounds from the vehicle itself, so `sources` still gets one
        // entry per wheel and can be indexed by wheel number.
        engine::SceneObject& holder = graphics ? *graphics : Owner();
        sources.push_back(
            StartSilently(Ranged(sound::AddLoopingSource(holder, sound::ClampedClip(slideClips, 0)), 10, 30)));
    }
    const float highestRpm = vehiclePhysics->parts.engine.rpmLimit + kRpmOverLimit;
    engineSoundDatas.push_back(
        {.minRPM = 1,
         .maxRPM = highestRpm,
         .sampleRPM = kEngineClipRpm,
         .fullGainMinRPM = 1,
         .fullGainMaxRPM = highestRpm,
         .audioSource = StartSilently(Ranged(sound::AddLoopingSource(Owner(), engineClip), 0, 60))});
    outOfTrackSource = Ranged(sound::AddLoopingSource(Owner(), outOfTrackClip), 6, 30);
    collisionSource = Ranged(sound::AddSource(Owner(), sound::ClampedClip(impactClips, 0)), 5, 25);
    nitroStartSource = Ranged(sound::AddSource(Owner(), nitroStartClip), 5, 25);
    nitroLoopSource = Ranged(sound::AddLoopingSource(Owner(), nitroLoopClip), 5, 25);
    ricochetSource = Ranged(sound::AddSource(Owner(), sound::ClampedClip(ricochetClips, 0)), 5, 25);
}

void VehicleSounds::OnFrame() {
    if (!vehiclePhysics || !vehiclePhysics->Initialized()) return;
    UpdateEngine();
    UpdateLoops(UpdateWheels());
}

void VehicleSounds::UpdateEngine() {
    const float rpm = vehiclePhysics->parts.engine.RPM();
    float total = 0;
    for (EngineSoundData& layer : engineSoundDatas) {
        layer.tmpVolume =
            layer.RawVolume(rpm, vehiclePhysics->parts.engine.throttlePos, vehiclePhysics->engineNitroPower);
        // An engine speed of 3200 against a clip speed of 6400 gives 0.5 + 0.25 = 0.75.
        layer.audioSource->SetPitch(rpm / layer.sampleRPM + kEnginePitchAtRest);
        total += layer.tmpVolume;
    }
    // A single BOTH layer keeps its raw volume. Divided by the total, which is its own volume, it
    // would be equally loud at any throttle.
    const bool alone = engineSoundDatas.size() == 1 && engineSoundDatas[0].power == PowerType::BOTH;
    for (const EngineSoundData& layer : engineSoundDatas) {
        // Several layers share `kEngineVolume` by weight, which is why the total needs a pass of
        // its own: raw volumes of 0.3 and 0.1 become 0.45 and 0.15. The test for zero avoids
        // dividing by it when no layer is heard.
        layer.audioSource->SetVolume(total == 0 ? 0 : layer.tmpVolume / (alone ? 1 : total) * kEngineVolume);
    }
}

bool VehicleSounds::UpdateWheels() {
    const bool onGround = vehiclePhysics->IsOnGround();
    bool offTrack = false;
    for (int wheel = 0; wheel < kWheelCount; ++wheel) {
        const auto& contact = vehiclePhysics->GetWheelContactProperties(wheel);
        const SurfaceType surface = contact ? contact->surfaceType : SurfaceType::None;
        const sound::Source source = sources[wheel];
        // The loop is started only when the surface calls for another clip. Doing so each frame
        // would start it over each time, as `PlaySource` restarts a playing source.
        if (const sound::Clip clip = sound::ClampedClip(slideClips, static_cast<int>(surface));
            clip != source->Clip()) {
            source->SetClip(clip);
            Play(source);
        }
        source->SetVolume(onGround ? vehiclePhysics->GetTyreSlide(wheel) * kSlideVolume : 0);
        source->SetPitch(SlidePitch(glm::length(vehiclePhysics->GetWheelVelocity(wheel))));
        // One wheel on grass is enough.
        offTrack = offTrack || surface == SurfaceType::Grass;
    }
    return offTrack;
}

void VehicleSounds::UpdateLoops(bool offTrack) {
    const bool moving = vehiclePhysics->Speed() >= kSlowestHeardSpeed;
    // Acting only when the wanted state differs from the actual one keeps a running loop from
    // starting over every frame.
    if (const bool wanted = moving && offTrack; wanted != outOfTrackSource->IsPlaying()) {
        (wanted ? Play : Stop)(outOfTrackSource);
    }
    if (const bool wanted = moving && vehiclePhysics->engineNitroPower > 0; wanted != nitroLoopSource->IsPlaying()) {
        // Plays once as the loop sets in, not for as long as the nitro lasts.
        if (wanted) Play(nitroStartSource);
        (wanted ? Play : Stop)(nitroLoopSource);
    }
}

void VehicleSounds::OnCollision(const engine::Contact& collision) {
    const float now = TimeManager::Master().TotalTime();
    const float speed = glm::length(collision.relativeVelocity);
    if (speed > kSlowestHeardSpeed && now - lastCollisionTime > kQuietSecondsBetweenHits) {
        // Ramps return before the time is noted, so touching one does not delay the sound of the
        // next crash.
        if (collision.object->Name().starts_with("ramp")) return;
        if (std::abs(collision.relativeVelocity.y) < kLandingSpeed) {
            PlayCollisionSound(speed, sound::Random().Int(0, static_cast<int>(impactClips.size())));
        }
    }
    // Noted for silent contacts too, so a sound needs more than a second without contact, not just
    // a second since the last sound. Of hits at 10, 10.8 and 11.6 seconds the last stays silent,
    // coming 0.8 after the one before.
    lastCollisionTime = now;
}

void VehicleSounds::PlayCollisionSound(float relVelocity, int clipIndex) {
    collisionSource->SetClip(sound::ClampedClip(impactClips, clipIndex));
    // A speed of 0.1 gives half volume, and from 0.2 on it is full. `OnCollision` only passes
    // speeds above 1.
    collisionSource->SetVolume(kVolumePerImpactSpeed * relVelocity);
    Play(collisionSource);
}

void VehicleSounds::Shooted() {
    ricochetSource->SetClip(sound::RandomClip(ricochetClips));
    Play(ricochetSource);
}

// Needs `Init` to have run, because `StopSource` uses the source it gets without a check.
void VehicleSounds::ResetSounds() {
    Stop(outOfTrackSource);
    Stop(nitroLoopSource);
    for (const sound::Source& source : sources) Stop(source);
    // The engine loops are silenced but not stopped: `UpdateEngine` only sets volume and pitch,
    // and could not start them again.
    for (const EngineSoundData& layer : engineSoundDatas) layer.audioSource->SetVolume(0);
}
