#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "framework/variables/variables.h"
#include "vehicles/player/slipstream_trail.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class PlayerKinematics;
class QuorvelGameplay;
class UISharedData;

/// The slipstream. Coming up close behind a car makes the player faster for a while and raises the score multiplier;
/// each further car before that time is out raises it again. Staying behind the same one gains nothing.
class PlayerDraft : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PlayerDraft>& type);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

    bool IsInDraft() const { return isInDraft; }
    bool DraftUSAActive() const { return isInUSADraft; }
    /// Seconds left, or -1.
    float DraftTimer() const { return endDraftTimer; }
    /// A draft has begun that the HUD may announce.
    bool SlipstreamFlyierCanBeShown() const { return readyForPlayerFlyier; }
    void SetSlipstreamFlyierCanBeShown(bool ready) { readyForPlayerFlyier = ready; }
    /// The values for the present multiplier, where the configuration lists them.
    float currentDeltaSpeedAdvanced() const;
    float currentAccelerationAdvanced() const;
    int TrailLevel() const { return trail.Level(); }

    void PalyerHasCollided();
    /// The draft that the middle lane of the USA gives, with no car ahead and no multiplier.
    void StartUSADraftAction();
    void StopUSADraftAction();
    /// Flying vehicles have none.
    void ActivateDraftParticles(bool active);
    /// An index beyond the twelve colours takes the nearest.
    void ChangeColorBySlipstreamLevel(int colorIndex);

    void OnTurboActive(bool active);
    void OnSlipstreamActive(bool active);
    void OnStartRunning();
    void OnStartGame() { ActivateDraftParticles(false); }
    void OnTimeEnded() { ActivateDraftParticles(false); }

    engine::Ref<engine::AudioClip> draftStartSound;
    FloatReference draftRemainingTimePercentage;  ///< Its variable falls from 1 to 0 with the countdown.

    // The configuration sets these at the first frame.
    float draftDuration = 1.2f;  ///< Seconds.
    float draftDeltaSpeed = 0;   ///< km/h on top of the car's maximum.
    float draftAcceleration = 0;

private:
    static constexpr float kOff = -1;

    void ReadConfiguration();
    engine::Ref<QuorvelGameplay> Gameplay() const;
    engine::Ref<UISharedData> Scores() const;
    float ForMultiplier(const std::vector<float>& values, float otherwise) const;
    bool MayDraft() const;
    bool IsInterrupted() const;
    engine::Ref<engine::Collider> LookAhead() const;
    void FollowTraffic(float dt);
    void DraftBehind(engine::Ref<engine::Collider> car);
    void StepUpTrail();
    void CountDown(float dt);
    void ShowRemaining(float fraction) const;
    void SetInDraft(bool value);
    /// The first lets the countdown run on; the second ends it, and remembers the last car.
    void Drop();
    void CutShort();

    engine::Ref<PlayerKinematics> kinematics;
    mutable engine::Ref<UISharedData> uiSharedData;
    engine::Ref<engine::AudioSource> draftStartSource;
    engine::Ref<engine::Collider> lastHitCollider;
    engine::LayerMask seenLayers;
    SlipstreamTrail trail;

    float forwardDistance = 15;
    float waitForDraftDuration = 0;  ///< Seconds for which a new car must stay ahead.
    std::vector<float> draftDeltaSpeedList, draftAccelerationList;

    bool isInDraft = false, isInUSADraft = false, readyForPlayerFlyier = false;
    float endDraftTimer = kOff, waitForDraftTimer = kOff;
};
