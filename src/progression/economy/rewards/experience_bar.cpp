/*
 * Draws level and experience as a bar, a count such as "1,200/5,000" and a level number. The
 * setters copy the manager's present values, while an animation works from the payload it is given
 * and the state on screen. A gain is split at level boundaries: each part fills the bar, and its
 * completion shows the next level and starts the rest.
 */
#include "progression/economy/rewards/experience_bar.h"

#include <cmath>

#include "engine/base/text.h"
#include "engine/canvas/ui_rect.h"
#include "engine/engine.h"
#include "gui/tweens/tween_components.h"
#include "progression/economy/player_level_manager.h"

using engine::Tween;
using engine::UiRect;

ENGINE_TYPE(ExperienceBar);

namespace {

// Groups thousands with commas, which `CountUp` strips again before parsing.
std::string Grouped(int number) {
    return engine::FormatNumber(number, "N0");
}

float Share(int experience, int threshold) {
    return threshold > 0 ? static_cast<float>(experience) / threshold : 0;
}

}  // namespace

void ExperienceBar::Describe(engine::TypeBuilder<ExperienceBar>& type) {
    type.Field("FillRectTransform", &ExperienceBar::FillRectTransform)
        .Field("CurrentExperienceText", &ExperienceBar::CurrentExperienceText)
        .Field("LevelText", &ExperienceBar::LevelText)
        .Field("StarPunchTween", &ExperienceBar::StarPunchTween)
        .Field("Ease", &ExperienceBar::Ease)
        .Field("Speed", &ExperienceBar::Speed)
        .Field("PlayerLevelManager", &ExperienceBar::PlayerLevelManager)
        .Method("SetExperience", &ExperienceBar::SetExperience)
        .Method("SetLevel", &ExperienceBar::SetLevel)
        .Method("AnimateExperience", &ExperienceBar::AnimateExperience);
}

void ExperienceBar::SetExperience() {
    ShowExperience(PlayerLevelManager->CurrentXP.Value(), PlayerLevelManager->XPThreshold.Value());
}

void ExperienceBar::SetLevel() {
    LevelText.SetText(std::to_string(PlayerLevelManager->Level.Value()));
}

// At 80 of 100 with 50 to add, the room is 20: the bar moves by 0.2, then `RollOver` goes on to
// the next level with the remaining 30.
void ExperienceBar::AnimateExperience(XpInfo xpInfo) {
    if (xpInfo.CurrentXpThreshold <= 0) return engine::LogError("{}: a level's threshold must be above 0", Path());

    // Experience already above the threshold leaves no room rather than a negative one, so the bar
    // never runs backwards.
    const int room = std::max(0, xpInfo.CurrentXpThreshold - xpInfo.CurrentXp);
    const int gain = engine::Clamp(xpInfo.ExperienceToAdd, 0, room);
    const float share = Share(gain, xpInfo.CurrentXpThreshold);

    const engine::Timeline timeline(*this);
    // The two tweens run side by side and bring their own easing; the linear timeline adds no
    // second curve.
    timeline.Append(Fill(share)).Join(CountUp(gain, SecondsToFill(share))).SetEase(engine::Ease::Linear);
    // A gain that exactly fills the bar also rolls over, with 0 left. At the highest level the bar
    // stays full and the rest of the gain is not shown.
    if (gain == room && xpInfo.CurrentLevel < PlayerLevelManager->MaxLevel.Value()) {
        timeline.OnComplete([this, xpInfo, gain] { RollOver(xpInfo.CurrentLevel + 1, xpInfo.ExperienceToAdd - gain); });
    }
}

Tween ExperienceBar::Fill(float fillAmount) {
    // The change is relative, so the 0 leaves the anchor's height as it is.
    const Tween tween = engine::TweenProperty(*FillRectTransform, &UiRect::AnchorMax, &UiRect::SetAnchorMax,
                                              engine::Vec2(fillAmount, 0), SecondsToFill(fillAmount));
    return tween.SetRelative().SetEase(Ease);
}

Tween ExperienceBar::CountUp(int experience, float duration) {
    if (!CurrentExperienceText) return {};
    // The text itself is the starting point: "1,200/5,000" gives 1200 to count from and keeps
    // "5,000" as it stands. A text without a slash or a leading number is refused.
    const std::string text = CurrentExperienceText.Text();
    const std::vector<std::string> parts = engine::Split(text, '/');
    const std::optional<int> start = engine::ParseInt(engine::ReplaceAll(parts.front(), ",", ""));
    if (!start || parts.size() < 2) {
        engine::LogError("{}: can't count on from \"{}\"; call SetExperience first", Path(), text);
        return {};
    }
    const auto show = [this, threshold = parts[1]](int value) {
        CurrentExperienceText.SetText(Grouped(value) + "/" + threshold);
    };
    const auto startValue = [start] { return *start; };
    return engine::TweenValue<int>(*this, startValue, show, *start + experience, duration).SetEase(Ease);
}

void ExperienceBar::ShowExperience(int experience, int threshold) {
    CurrentExperienceText.SetText(Grouped(experience) + "/" + Grouped(threshold));
    FillRectTransform->SetAnchorMax({Share(experience, threshold), FillRectTransform->AnchorMax().y});
}

// Takes the level from its argument, since the animation steps through levels one at a time. The
// bar must be reset before the next animation, because both tweens add to what is shown.
void ExperienceBar::RollOver(int level, int gainLeft) {
    LevelText.SetText(std::to_string(level));
    if (StarPunchTween) StarPunchTween->PlayTweenForwardForced();
    const int threshold = PlayerLevelManager->GetExperienceThreshold(level);
    ShowExperience(0, threshold);
    AnimateExperience({level, 0, threshold, gainLeft});
}

float ExperienceBar::SecondsToFill(float fillAmount) const {
    // A speed of 0 or less jumps at once. At speed 0.5, a share of 0.2 takes 0.4 seconds.
    return Speed > 0 ? std::abs(fillAmount) / Speed : 0;
}
