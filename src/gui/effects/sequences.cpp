/*
 * Builds the timelines for a random purchase and for a race countdown. The purchase draws a tile
 * whose face can be pressed, buys it at once and then sends a pulse along the row to it, so the
 * animation only reveals a choice already made. The countdown blinks a label, slides numbers
 * through it, fades out a last word and then raises its event. Both lay out their steps up front,
 * and what must happen at a certain moment runs as a callback inside the timeline.
 */
#include "gui/effects/sequences.h"

#include "engine/canvas/controls.h"
#include "engine/canvas/label.h"
#include "engine/engine.h"
#include "gui/tweens/ui_motions.h"
#include "progression/economy/shop_button.h"

using namespace engine;

namespace {

// Counted from 0 among the children of a front face, so the face needs at least three.
constexpr int kStatusLabelChild = 2;
constexpr float kNumberStaysSeconds = 0.6f;

// The growth is added to the scale, so a second call with the negated growth undoes the first: 1
// grows by 0.2 to 1.2, then shrinks by 0.2 to 1.
Tween GrowBy(SceneObject& object, Vec3 growth, float seconds) {
    return TweenScale(object, growth, seconds).SetEase(Ease::Linear).SetRelative();
}

}  // namespace

ENGINE_TYPE(RandomSelectionTween);
ENGINE_TYPE(StartRaceSequence);

void RandomSelectionTween::Describe(TypeBuilder<RandomSelectionTween>& type) {
    type.Field("Button", &RandomSelectionTween::Button)
        .Field("Children", &RandomSelectionTween::Children)
        .Field("ShopButtons", &RandomSelectionTween::ShopButtons)
        .Field("FrontFaces", &RandomSelectionTween::FrontFaces)
        .Field("SequenceEase", &RandomSelectionTween::SequenceEase)
        .Field("UseAnimationCurve", &RandomSelectionTween::UseAnimationCurve)
        .Field("EaseCurve", &RandomSelectionTween::EaseCurve)
        .Field("Loop", &RandomSelectionTween::Loop)
        .Field("Interval", &RandomSelectionTween::Interval)
        .Field("Ease", &RandomSelectionTween::Ease)
        .Field("Duration", &RandomSelectionTween::Duration)
        .Field("Scale", &RandomSelectionTween::Scale)
        .Field("PauseDuration", &RandomSelectionTween::PauseDuration)
        .Method("PlayForward", &RandomSelectionTween::PlayForward);
}

void RandomSelectionTween::PlayForward() {
    FindTileParts();
    Button->SetInteractable(false);
    // This must be read before the faces are switched off below, because being interactable is
    // what makes a tile a candidate. The faces then stay off until MarkEquipped runs at the end of
    // the roulette.
    const std::vector<int> candidates = AvailableTiles();
    if (candidates.empty()) return;

    const int chosen = candidates[Random().Int(0, static_cast<int>(candidates.size()))];
    for (const auto& face : FrontFaces) face->SetInteractable(false);
    // The purchase does not wait for the animation. PlayRoulette gets the same index, so the pulse
    // ends on the tile that was bought.
    ShopButtons.at(chosen)->PurchaseDirectlyAdvert();
    PlayRoulette(chosen);
}

// One index must mean the same tile in Children, ShopButtons and FrontFaces. A list that already
// has entries is kept as it is.
void RandomSelectionTween::FindTileParts() {
    if (ShopButtons.empty()) {
        for (const auto& tile : Children) ShopButtons.push_back(tile->GetComponent<ShopButton>());
    }
    if (FrontFaces.empty()) {
        // The qualifier is needed, since plain `Button` names the field inside this class.
        for (const auto& tile : Children) FrontFaces.push_back(tile->Child(0).GetComponent<engine::Button>());
    }
}

std::vector<int> RandomSelectionTween::AvailableTiles() const {
    std::vector<int> tiles;
    for (const auto& face : FrontFaces) {
        // The face's parent is the tile, and its sibling index is later used as an index into all
        // three lists.
        if (face->IsInteractable()) tiles.push_back(face->Owner().Parent()->SiblingIndex());
    }
    return tiles;
}

void RandomSelectionTween::PlayRoulette(int chosen) {
    SceneObject& winner = *Children.at(chosen);
    const int count = static_cast<int>(Children.size());
    const Timeline roulette(*this);
    UseAnimationCurve ? roulette.SetEase(EaseCurve) : roulette.SetEase(SequenceEase);
    // The pulses stop one tile short of the chosen one, which then swells instead. With 6 tiles,
    // Loop 2 and tile 4 chosen, i ends at 15, which is tile 3. The random start varies how many
    // pulses there are.
    for (int i = Random().Int(0, chosen); i < chosen + count * Loop; ++i) {
        roulette.Append(PunchScale(*Children[i % count], Scale, Duration, 1, 0).SetEase(Ease)).AppendInterval(Interval);
    }
    roulette.Append(GrowBy(winner, Scale, Duration / 2))
        .AppendInterval(PauseDuration)
        .Append(GrowBy(winner, -Scale, Duration / 2))
        .OnComplete([this, chosen] { MarkEquipped(chosen); });
}

void RandomSelectionTween::MarkEquipped(int chosen) {
    // Every face but the chosen one becomes pressable, including those that were not before the
    // draw.
    for (int i = 0; i < std::ssize(FrontFaces); ++i) FrontFaces[i]->SetInteractable(i != chosen);
    FrontFaces.at(chosen)->Owner().Child(kStatusLabelChild).GetComponent<TextGraphic>()->SetText("Equipped");
}

void StartRaceSequence::Describe(TypeBuilder<StartRaceSequence>& type) {
    type.Field("Text", &StartRaceSequence::Text)
        .Field("Delay", &StartRaceSequence::Delay)
        .Field("BlinkCount", &StartRaceSequence::BlinkCount)
        .Field("BlinkInterval", &StartRaceSequence::BlinkInterval)
        .Field("CountdownStart", &StartRaceSequence::CountdownStart)
        .Field("SlideInEase", &StartRaceSequence::SlideInEase)
        .Field("SlideInDuration", &StartRaceSequence::SlideInDuration)
        .Field("SlideOutEase", &StartRaceSequence::SlideOutEase)
        .Field("SlideOutDuration", &StartRaceSequence::SlideOutDuration)
        .Field("FadeOutDuration", &StartRaceSequence::FadeOutDuration)
        .Field("Scale", &StartRaceSequence::Scale)
        .Field("OnComplete", &StartRaceSequence::OnComplete)
        .Method("PlayForward", &StartRaceSequence::PlayForward);
}

// With the default settings this takes 7 seconds: 1 of delay, 2 of blinking, 3 of numbers and 1 of
// fading. A pass of CountDown leaves the label one slide beyond its place, so an instant slide
// back comes before the last word.
void StartRaceSequence::PlayForward() {
    RestoreFirstLook();
    const Vec2 slide(Text->OwnRect().AnchorMax().x, 0);
    Timeline(*this)
        .AppendInterval(Delay)
        .Append(Blink())
        .Append(CountDown(slide))
        .Append(SlideAnchors(Text->OwnRect(), -slide, 0))
        .AppendCallback([this] { Text->SetText("<color=#FFB91FFF>Go!</color>"); })
        .Append(TweenAlpha(*Text, 0, FadeOutDuration))
        .Join(GrowBy(Text->Owner(), {Scale, 0}, FadeOutDuration))
        .OnComplete([this] { OnComplete.Invoke(); });
}

void StartRaceSequence::RestoreFirstLook() {
    // Saved on the first run only, because each run overwrites the text, scale and alpha. Later
    // runs start from this copy.
    if (!firstLook) firstLook = {Text->Text(), Text->Owner().LocalScale(), Text->GetColor().a};
    Text->SetText(firstLook->text);
    Text->Owner().SetLocalScale(firstLook->scale);
    Text->SetAlpha(firstLook->alpha);
}

// The alpha tweens take no time, so they act as switches, and each pass lasts one BlinkInterval.
Tween StartRaceSequence::Blink() {
    return Timeline(*this)
        .Append(TweenAlpha(*Text, 1, 0))
        .AppendInterval(BlinkInterval)
        .Append(TweenAlpha(*Text, 0, 0))
        .SetLoops(BlinkCount, LoopType::Yoyo);
}

// Each pass jumps one slide left, turns the label visible only there, then slides it in and out.
// With anchors from 0 to 1 it goes from -1..0 to 0..1 and on to 1..2. The completed loops give the
// number: from 3 they show 3, 2, 1.
Tween StartRaceSequence::CountDown(Vec2 slide) {
    UiRect& rect = Text->OwnRect();
    const Timeline numbers(*this);
    return numbers
        .AppendCallback([this, numbers] { Text->SetText(std::to_string(CountdownStart - numbers.CompletedLoops())); })
        .Append(SlideAnchors(rect, -slide, 0))
        .Append(TweenAlpha(*Text, 1, 0))
        .Append(SlideAnchors(rect, slide, SlideInDuration, SlideInEase))
        .AppendInterval(kNumberStaysSeconds)
        .Append(SlideAnchors(rect, slide, SlideOutDuration, SlideOutEase))
        .SetLoops(CountdownStart);
}
