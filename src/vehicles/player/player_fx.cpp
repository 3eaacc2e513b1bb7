/*
 * Puts the effects on the player's car and switches them as messages arrive. OnCreate finds or
 * clones each effect through Prepare, and one that cannot be had stays an empty reference that
 * Show and Play pass over. Some effects are shown and hidden as whole objects, while others stay
 * active and are played on demand. The switching methods keep what was last asked for in flags,
 * and ShowOnlyWhatIsOn applies those again on the first frame and when running starts. OnFrame
 * keeps the tunnel lights lit and starts or stops the dust by speed.
 */
#include "vehicles/player/player_fx.h"

#include "data/object_type.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/render/particle_system.h"
#include "run/control/quorvel_gameplay.h"
#include "run/spawning/quorvel_objects_pool.h"
#include "services/sound/quorvel_sounds_manager.h"
#include "vehicles/player/player_kinematics.h"

using engine::ParticleSystem;
using engine::Ref;
using engine::SceneObject;

namespace {

constexpr engine::Vec3 kMagnetPosition{0, 0.1f, 0};
constexpr float kCrackAhead = 2, kCrackHeight = 0.2f;
constexpr float kSlowestForDust = 1;  ///< Units a second.

/// Remembered across cars, as no search finds it once it is off.
struct CameraTurboFX {
    Ref<SceneObject> object;
};

// Takes an empty reference, so callers need not check whether Prepare found a template and a node.
void Show(Ref<SceneObject> effect, bool shown) {
    if (effect) effect->SetActive(shown);
}

Ref<ParticleSystem> ParticlesOf(Ref<SceneObject> effect) {
    // Inactive objects are searched too, since an effect may be hidden when its particles are
    // wanted.
    return effect ? effect->GetComponentInChildren<ParticleSystem>(engine::Inactive::Include) : nullptr;
}

void Play(Ref<SceneObject> effect) {
    if (const auto particles = ParticlesOf(effect)) particles->Play();
}

/// For an effect that stays active, and plays only when told to.
void HoldBack(Ref<SceneObject> effect) {
    if (!effect) return;
    for (const auto& particles : effect->GetComponentsInChildren<ParticleSystem>(engine::Inactive::Include)) {
        // Without this the effect would go off by itself as soon as its object is activated.
        particles->playOnEnable = false;
        particles->Stop();
        // Stopping ends the emission; clearing also removes the particles that are already out.
        particles->Clear();
    }
}

}  // namespace

ENGINE_TYPE(PlayerFx);

// "OnStartRunning" is tied to ShowOnlyWhatIsOn, so the start of running brings every effect it
// covers back in line with its flag.
void PlayerFx::Describe(engine::TypeBuilder<PlayerFx>& type) {
    type.Field("shadow", &PlayerFx::shadow)
        .Field("blinkingParts", &PlayerFx::blinkingParts)
        .Field("TurboExplosionRef", &PlayerFx::TurboExplosionRef)
        .Field("RearTurboBoostRef", &PlayerFx::RearTurboBoostRef)
        .Field("FrontTurboBoostRef", &PlayerFx::FrontTurboBoostRef)
        .Field("RearDraftRef", &PlayerFx::RearDraftRef)
        .Field("FrontDraftRef", &PlayerFx::FrontDraftRef)
        .Field("SlipStreamRef", &PlayerFx::SlipStreamRef)
        .Field("ShieldRef", &PlayerFx::ShieldRef)
        .Field("DirtDustRef", &PlayerFx::DirtDustRef)
        .Field("BrokenShieldRef", &PlayerFx::BrokenShieldRef)
        .Field("LandExplosionRef", &PlayerFx::LandExplosionRef)
        .Field("MagnetFxRef", &PlayerFx::MagnetFxRef)
        .Method("ActivateTurboFx", &PlayerFx::ActivateTurboFx)
        .Method("ActivateDraftFx", &PlayerFx::ActivateDraftFx)
        .Method("ActivateSlipstreamFx", &PlayerFx::ActivateSlipstreamFx)
        .Method("ActivateShieldFx", &PlayerFx::ActivateShieldFx)
        .Method("ActivateMagnetFx", &PlayerFx::ActivateMagnetFx)
        .Method("ActivateDirtDust", &PlayerFx::ActivateDirtDust)
        .Method("ActivateBlink", &PlayerFx::ActivateBlink)
        .Method("OnActivateLights", &PlayerFx::OnActivateLights)
        .Method("OnPlayerLand", &PlayerFx::OnPlayerLand)
        .Method("OnTurboActive", &PlayerFx::OnTurboActive)
        .Method("OnSlipstreamActive", &PlayerFx::OnSlipstreamActive)
        .Method("OnChangePlayerEffect", &PlayerFx::OnChangePlayerEffect)
        .Method("OnStartGame", &PlayerFx::OnStartGame)
        .Method("OnStartRunning", &PlayerFx::ShowOnlyWhatIsOn);
}

void PlayerFx::OnCreate() {
    kinematics = GetComponent<PlayerKinematics>();
    TurboExplosion = Prepare(TurboExplosionRef, "TurboExplosion_pos");
    RearTurboBoost = Prepare(RearTurboBoostRef, "RearTurbo_pos");
    FrontTurboBoost = Prepare(FrontTurboBoostRef, "FrontTurbo_pos");
    RearDraft = Prepare(RearDraftRef, "RearDraft_pos");
    FrontDraft = Prepare(FrontDraftRef, "FrontDraft_pos");
    SlipStream = Prepare(SlipStreamRef, "SlipStream_pos");
    Shield = Prepare(ShieldRef, "Shield_pos");
    BrokenShield = Prepare(BrokenShieldRef, "PlayerCar");
    LandExplosion = Prepare(LandExplosionRef, "PlayerCar");
    MagnetFx = Prepare(MagnetFxRef, "PlayerCar");
    dirtDust = Prepare(DirtDustRef, "DirtDust_pos");
    if (dirtDust) dirtLoopSound = GetComponent<engine::AudioSource>();
    // These three are fired by Play or ActivateDirtDust and are not hidden by ShowOnlyWhatIsOn, so
    // they must be silenced here.
    for (const Effect& effect : {TurboExplosion, LandExplosion, dirtDust}) HoldBack(effect);

    // Looks at direct children only; a tagged light deeper down is not collected.
    for (const Ref<SceneObject>& child : Owner().Children()) {
        if (child->Tag() == "TunnelLights") tunnelLights.push_back(child);
    }
}

PlayerFx::Effect PlayerFx::Prepare(Effect model, std::string_view nodeName) const {
    // A missing template is a normal choice and passes silently, while a missing node is logged.
    // Both give an empty effect.
    if (!model) return {};
    const Ref<SceneObject> node = Owner().FindDescendant(nodeName);
    if (!node) {
        engine::LogError("{}: no node \"{}\" for the effect {}", Path(), nodeName, model->Name());
        return {};
    }
    // An effect already on the node is used as it is, without moving it, which also avoids a
    // second copy.
    if (const Effect present = node->FindChild(model->Name())) return present;

    const Effect effect = engine::Clone(*model, node);
    // Drops whatever offset the template had, so that the copy sits exactly on its node.
    effect->SetLocalPosition(engine::Vec3());
    return effect;
}

void PlayerFx::OnFirstFrame() {
    ShowOnlyWhatIsOn();
    // The dust is not covered by ShowOnlyWhatIsOn. This stops its particles but leaves its object
    // active, as OnFrame updates the dust only while that is so.
    ActivateDirtDust(false);
}

void PlayerFx::ShowOnlyWhatIsOn() {
    ActivateTurboFx(turboShown);
    ActivateDraftFx(draftShown);
    ActivateSlipstreamFx(slipstreamShown);
    ActivateMagnetFx(magnetShown);
    // Goes round ActivateShieldFx, which would play the shield's particles again. The broken
    // shield marks a moment and not a state, so it is simply hidden.
    Show(Shield, shieldShown);
    Show(BrokenShield, false);
    OnActivateLights(lightsActive);
}

void PlayerFx::OnFrame() {
    // The first light speaks for all of them: if something else has switched it off while the
    // lights should be on, the whole set is lit again.
    if (lightsActive && !tunnelLights.empty() && !tunnelLights.front()->IsActive()) OnActivateLights(true);
    if (dirtDust && dirtDust->IsActive()) UpdateDust();
}

void PlayerFx::UpdateDust() {
    // Speed is signed, so rolling backwards counts as slow too. At 0.9 running dust stops; at
    // exactly 1 it may start, if the car is on dirt. Checking dustShown keeps the particles and
    // the sound from being restarted every frame.
    if (kinematics->Speed() < kSlowestForDust) {
        if (dustShown) ActivateDirtDust(false);
    } else if (!dustShown && kinematics->IsOnDirt()) {
        ActivateDirtDust(true);
    }
}

void PlayerFx::ActivateTurboFx(bool active) {
    turboShown = active;
    Show(RearTurboBoost, active);
    Show(FrontTurboBoost, active);

    Ref<SceneObject>& onCamera = engine::Shared<CameraTurboFX>().object;
    // Searched for only while the shared reference is empty. If nothing is found, Show does
    // nothing and the next call searches again.
    if (!onCamera) onCamera = engine::FindObject("CameraTurboFX");
    Show(onCamera, active);
}

void PlayerFx::ActivateDraftFx(bool active) {
    draftShown = active;
    Show(RearDraft, active);
    Show(FrontDraft, active);
}

void PlayerFx::ActivateSlipstreamFx(bool active) {
    slipstreamShown = active;
    Show(SlipStream, active);
}

void PlayerFx::ActivateShieldFx(bool active) {
    // True only when a shown shield goes off: the exchange returns the old flag, so on to off
    // gives a burst, while off to off or any switching on gives none and hides the broken shield.
    const bool bursts = std::exchange(shieldShown, active) && !active;
    Show(Shield, active);
    if (active) Play(Shield);
    Show(BrokenShield, bursts);

    // A special car's shield is scaled to nothing instead of being switched off, so the flag and
    // the objects follow the same course for every car.
    const bool hidden = kinematics && QuorvelGameplay::IsSpecialCar(kinematics->carId);
    for (const Effect& effect : {Shield, BrokenShield}) {
        if (effect) effect->SetLocalScale(engine::Vec3(hidden ? 0.0f : 1.0f));
    }
}

void PlayerFx::ActivateMagnetFx(bool active) {
    magnetShown = active;
    // Prepare leaves a clone at the node's origin, and this lifts it by 0.1.
    if (MagnetFx) MagnetFx->SetLocalPosition(kMagnetPosition);
    Show(MagnetFx, active);
}

void PlayerFx::ActivateDirtDust(bool active) {
    const Ref<ParticleSystem> dust = ParticlesOf(dirtDust);
    // Without particles dustShown stays false and no sound is started.
    if (!dust) return;
    dustShown = active;

    const auto sounds = dirtLoopSound ? QuorvelSoundsManager::Instance() : nullptr;
    if (active) {
        if (sounds) sounds->PlaySource(dirtLoopSound);
        // Removes what is left of an earlier cloud, so that the new one starts empty.
        dust->Clear();
        dust->Play();
    } else {
        if (sounds) sounds->StopSource(dirtLoopSound);
        dust->Stop();
    }
}

void PlayerFx::ActivateBlink(bool forceVisible) {
    // Each call with false flips the state, so repeated calls make the parts blink: hidden,
    // visible, hidden. A call with true always ends in visible.
    blinkingActive = !blinkingActive && !forceVisible;
    for (const Ref<SceneObject>& part : blinkingParts) {
        // Only the Visual is switched; the part's object stays active. Empty entries in the list
        // are passed over.
        if (const auto visual = part ? part->GetComponent<engine::Visual>() : nullptr)
            visual->SetEnabled(!blinkingActive);
    }
}

void PlayerFx::OnActivateLights(bool active) {
    lightsActive = active;
    for (const Ref<SceneObject>& light : tunnelLights) Show(light, active);
}

void PlayerFx::OnPlayerLand() {
    if (const auto pool = QuorvelObjectsPool::Instance()) {
        // The offset follows the car's own axes, 2 units ahead and 0.2 up, so it turns with the
        // car.
        pool->RequestEffect(Owner(), Owner().Forward() * kCrackAhead + Owner().Up() * kCrackHeight,
                            ObjectType::AsphaltCrack, false);
    }
    Play(LandExplosion);
}

void PlayerFx::OnTurboActive(bool active) {
    // Only the start has an explosion. The flames are switched separately, by ActivateTurboFx.
    if (active) Play(TurboExplosion);
}

void PlayerFx::OnSlipstreamActive(bool active) {
    if (active) Play(SlipStream);
}

void PlayerFx::OnChangePlayerEffect() {
    Play(TurboExplosion);
}

void PlayerFx::OnStartGame() {
    Show(shadow, true);
}
