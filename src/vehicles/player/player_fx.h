#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace engine {
class AudioSource;
}

class PlayerKinematics;

/// The effects on the player's vehicle. At creation it copies each template to its node, unless the node has a child of
/// that name already; an effect that has no template is left out.
class PlayerFx : public engine::Component {
public:
    using Effect = engine::Ref<engine::SceneObject>;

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

    engine::Ref<engine::SceneObject> shadow;
    std::vector<engine::Ref<engine::SceneObject>> blinkingParts;
    Effect TurboExplosionRef;                               ///< To "TurboExplosion_pos".
    Effect RearTurboBoostRef, FrontTurboBoostRef;           ///< To "RearTurbo_pos" and "FrontTurbo_pos".
    Effect RearDraftRef, FrontDraftRef;                     ///< To "RearDraft_pos" and "FrontDraft_pos".
    Effect SlipStreamRef, ShieldRef, DirtDustRef;           ///< To "SlipStream_pos", "Shield_pos" and "DirtDust_pos".
    Effect BrokenShieldRef, LandExplosionRef, MagnetFxRef;  ///< To "PlayerCar".

private:
    Effect Prepare(Effect model, std::string_view nodeName) const;
    /// The track activates all of a car that it starts, and a swap may have switched effects on before that.
    void ShowOnlyWhatIsOn();
    void UpdateDust();

    Effect TurboExplosion, RearTurboBoost, FrontTurboBoost, RearDraft, FrontDraft, SlipStream, LandExplosion, dirtDust;
    Effect Shield, BrokenShield, MagnetFx;
    std::vector<engine::Ref<engine::SceneObject>> tunnelLights;
    engine::Ref<PlayerKinematics> kinematics;
    engine::Ref<engine::AudioSource> dirtLoopSound;  ///< The first source on the car.
    bool turboShown = false, draftShown = false, slipstreamShown = false, shieldShown = false, magnetShown = false;
    bool dustShown = false, lightsActive = false, blinkingActive = false;
};
