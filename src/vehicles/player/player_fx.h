#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace engine {
class AudioSource;
}

/// The effects on the player's vehicle. At creation it copies each template to its node, unless the node has a child of
/// that name already; an effect that has no template is left out.
class PlayerFx : public engine::Component {
public:
    using Object = engine::Ref<engine::SceneObject>;

    static void Describe(engine::TypeBuilder<PlayerFx>& type);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    /// With the flames goes the camera's own effect, the object named "CameraTurboFX", which must start active.
    void ActivateTurboFx(bool active);
    void ActivateDraftFx(bool active);
    void ActivateSlipstreamFx(bool active);
    /// A special vehicle shows no bubble.
    void ActivateShieldFx(bool active);
    void ActivateMagnetFx(bool active);
    void ActivateDirtDust(bool active);
    /// Hides the `blinkingParts`, or shows them again.
    void ActivateBlink(bool forceVisible);
    /// Switches the children tagged "TunnelLights".
    void OnActivateLights(bool active);

    void OnPlayerLand();
    void OnTurboActive(bool active);
    void OnSlipstreamActive(bool active);
    void OnChangePlayerEffect();
    void OnStartGame();

    Object shadow;
    std::vector<Object> blinkingParts;
    Object TurboExplosionRef;                               ///< To "TurboExplosion_pos".
    Object RearTurboBoostRef, FrontTurboBoostRef;           ///< To "RearTurbo_pos" and "FrontTurbo_pos".
    Object RearDraftRef, FrontDraftRef;                     ///< To "RearDraft_pos" and "FrontDraft_pos".
    Object SlipStreamRef, ShieldRef, DirtDustRef;           ///< To "SlipStream_pos", "Shield_pos" and "DirtDust_pos".
    Object BrokenShieldRef, LandExplosionRef, MagnetFxRef;  ///< To "PlayerCar".

private:
    Object Prepare(Object model, std::string_view nodeName) const;
    void UpdateDust();

    Object TurboExplosion, RearTurboBoost, FrontTurboBoost, RearDraft, FrontDraft, SlipStream, LandExplosion, dirtDust;
    Object Shield, BrokenShield, MagnetFx;
    std::vector<Object> tunnelLights;
    engine::Ref<engine::AudioSource> dirtLoopSound;
    bool turboShown = false, draftShown = false, slipstreamShown = false, shieldShown = false, magnetShown = false;
    bool lightsActive = false, blinkingActive = false;
};
