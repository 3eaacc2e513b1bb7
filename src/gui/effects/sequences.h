#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/tween/tween.h"

class ShopButton;
namespace engine {
class Button;
class TextGraphic;
}  // namespace engine

/// Buys one of a row of tiles at random, and then runs a pulse along the row that stops on it. It does not ask whether
/// the price can be paid.
class RandomSelectionTween : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RandomSelectionTween>& type);

    void PlayForward();

    engine::Ref<engine::Button> Button;
    std::vector<engine::Ref<engine::SceneObject>> Children;  ///< The tiles: all children of their parent, in order.
    std::vector<engine::Ref<ShopButton>> ShopButtons;        ///< By default, each tile's own.
    /// By default, each tile's first child. Only a tile whose face is interactable can be picked.
    std::vector<engine::Ref<engine::Button>> FrontFaces;
    engine::Ease SequenceEase = engine::Ease::Unset;
    bool UseAnimationCurve = false;
    engine::KeyCurve EaseCurve;
    int Loop = 0;        ///< Full passes along the row.
    float Interval = 0;  ///< Seconds between pulses.
    engine::Ease Ease = engine::Ease::Unset;
    float Duration = 0;  ///< Seconds of one pulse.
    engine::Vec3 Scale;
    float PauseDuration = 0;  ///< Seconds that the chosen tile stays swollen.

private:
    void FindTileParts();
    std::vector<int> AvailableTiles() const;
    void PlayRoulette(int chosen);
    void MarkEquipped(int chosen);
};

/// The countdown before a race: the label blinks, the numbers slide through, and the last word grows and fades.
class StartRaceSequence : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<StartRaceSequence>& type);

    void PlayForward();

    /// One that obeys markup. A number slides by the x of its upper anchor, in widths of the parent.
    engine::Ref<engine::TextGraphic> Text;
    float Delay = 1;
    int BlinkCount = 10;
    float BlinkInterval = 0.2f;
    int CountdownStart = 3;
    engine::Ease SlideInEase = engine::Ease::Linear;
    float SlideInDuration = 0.2f;
    engine::Ease SlideOutEase = engine::Ease::Linear;
    float SlideOutDuration = 0.2f;
    float FadeOutDuration = 1;
    engine::Vec2 Scale{3, 3};  ///< Added to the label's during the fade.
    engine::Event<> OnComplete;

private:
    struct Look {
        std::string text;
        engine::Vec3 scale;
        float alpha = 1;
    };

    void RestoreFirstLook();
    engine::Tween Blink();
    engine::Tween CountDown(engine::Vec2 slide);

    std::optional<Look> firstLook;
};
