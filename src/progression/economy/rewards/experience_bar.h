#pragma once

#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "framework/bindings/text_field.h"
#include "framework/events/payloads.h"

namespace engine {
class UiRect;
}
namespace Brindlewick::Tween::Runtime {
class PunchScaleTween;
}
class PlayerLevelManager;

/// Shows the player's level and experience, and plays a gain.
class ExperienceBar : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ExperienceBar>& type);

    /// These two show what the manager holds now.
    void SetExperience();
    void SetLevel();
    /// Goes on from what is shown, through every level that the gain covers, up to a full bar at the highest level.
    void AnimateExperience(XpInfo xpInfo);
    /// Both add to what is shown. `fillAmount` is a share of the bar.
    engine::Tween Fill(float fillAmount);
    engine::Tween CountUp(int experience, float duration);

    engine::Ref<engine::UiRect> FillRectTransform;  ///< Its right anchor is moved.
    TextField CurrentExperienceText, LevelText;
    engine::Ref<Brindlewick::Tween::Runtime::PunchScaleTween> StarPunchTween;  ///< Optional.
    engine::Ease Ease = engine::Ease::OutSine;
    float Speed = 1;  ///< Whole bars a second.
    engine::Ref<::PlayerLevelManager> PlayerLevelManager;

private:
    void ShowExperience(int experience, int threshold);
    void RollOver(int level, int gainLeft);
    float SecondsToFill(float fillAmount) const;
};
