#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/tween/ease.h"

/// Slides or fades the parts of a screen in and out, by a table with a row for each kind of transition. It runs in
/// real time, so that popups move while they pause the game.
///
/// A faded object needs one of these itself. A moved one needs one on itself or on its parent, which is told when the
/// exit has ended.
class UIEnterExitAnimations : public engine::Component {
public:
    enum class AnimationType {
        EnterNavBar,
        ExitNavBar,
        FadeIn,
        FadeOut,
        EnterPage,
        ExitPage,
        EnterPopup,
        ExitPopup,
        FadeInPopup,
        FadeOutPopup,
        EnterRewardNavBar,
        ExitRewardNavBar,
        NextPageStepEnter,
        NextPageStepExit,
    };

    struct AnimationData {
        static void Describe(engine::TypeBuilder<AnimationData>& type);

        AnimationType type = AnimationType::EnterNavBar;
        float endPoint = 0;  ///< A local coordinate.
        float duration = 0;
        /// "x" or "y". A fade that has any goes between 0 and `endPoint`, and otherwise between 0 and 1.
        std::string coordinateToMove;
        float delay = 0;
        engine::Ease easingType = engine::Ease::Linear;
    };

    static void Describe(engine::TypeBuilder<UIEnterExitAnimations>& type);

    /// The exits under way on all screens, for page changes to wait on. An exit of a hidden object is only counted
    /// down, so anything up to 0 means none.
    static int& activeAnimationsCounter();

    /// An entrance starts from where its exit ends. Nothing happens for a kind without a row.
    void StartEnterExitAnimation(AnimationType animType);
    void StartEnterExitAnimationWithParameters(AnimationType animType, float _additionalDelay);
    /// Puts the objects where the transition ends.
    void ResetEnterExitAnimation(AnimationType animType);
    void StopRunningAnimations();
    void ResetAnimationsCounter() { activeAnimationsCounter() = 0; }
    void OnTweenEnd() { --activeAnimationsCounter(); }
    /// Of this object's renderer, or else of its nine-slice.
    void setAlpha(float newAlpha);
    engine::Task EnablePlayerInput(float duration);

    std::vector<engine::Ref<engine::SceneObject>> objectsToMove;
    std::vector<AnimationData> animations;  ///< Of two rows of one kind, the first counts.

private:
    const AnimationData* FindRow(AnimationType animType) const;

    float additionalDelay = 0;
};

/// Holds what content wires to the moments of a tween.
class TweenAnimator : public engine::Component {
public:
    using Argument = engine::Ref<engine::Object>;

    static void Describe(engine::TypeBuilder<TweenAnimator>& type);

    engine::Event<Argument> onStart, onUpdate, onComplete;
    engine::Event<Argument, Argument> onStart2, onUpdate2, onComplete2;
};
