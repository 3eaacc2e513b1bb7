/*
 * Supplies the concrete tweens that BaseTween plays: each component turns its fields and the
 * shared settings into a tween when one is built. The simple ones animate a single property of
 * their target, while the anchor pair, the spinner and the flip assemble a timeline from several
 * parts. Values passed in are fixed at that moment, so a later change to a field takes effect only
 * once the tween is recreated; what a timeline callback reads is looked up when it runs.
 */
#include "gui/tweens/tween_components.h"

#include "engine/canvas/graphic.h"
#include "engine/engine.h"
#include "gui/tweens/ui_motions.h"

using namespace engine;

namespace Brindlewick::Tween::Runtime {
namespace {

// Shared by FillTween and SpinnerTween. The getter supplies the current fill, so the motion sets
// out from wherever the image stands.
engine::Tween TweenFill(Image& image, float to, float seconds) {
    return TweenProperty(image, &Image::FillAmount, &Image::SetFillAmount, to, seconds);
}

Vec2 TextureOffset(const RawImage& image) {
    return image.UvRect().Min();
}

// Width and height are carried over, so the texture slides without being rescaled: a rect of (0,
// 0, 2, 2) with offset (0.5, 0) becomes (0.5, 0, 2, 2).
void SetTextureOffset(RawImage& image, Vec2 offset) {
    image.SetUvRect({offset.x, offset.y, image.UvRect().width, image.UvRect().height});
}

}  // namespace

ENGINE_TYPE(AnchorMaxTween);
ENGINE_TYPE(AnchorMinTween);
ENGINE_TYPE(AnchorTranslateTween);
ENGINE_TYPE(ColourTween);
ENGINE_TYPE(FillTween);
ENGINE_TYPE(LocalTranslateTween);
ENGINE_TYPE(PunchScaleTween);
ENGINE_TYPE(RotationTween);
ENGINE_TYPE(ScaleTween);
ENGINE_TYPE(SpinnerTween);
ENGINE_TYPE(TextureOffsetTween);
ENGINE_TYPE(FlipTween);

void AnchorMaxTween::Describe(TypeBuilder<AnchorMaxTween>& type) {
    type.Base<BaseTween>()
        .Field("_target", &AnchorMaxTween::_target)
        .Field("_translation", &AnchorMaxTween::_translation);
}

// Dereferences _target unchecked, as the other Animate methods here do, so the target has to be
// set before this is called.
engine::Tween AnchorMaxTween::Animate() {
    return TweenAnchorMax(*_target, _translation, _tweenSettings.Duration());
}

void AnchorMinTween::Describe(TypeBuilder<AnchorMinTween>& type) {
    type.Base<BaseTween>()
        .Field("_target", &AnchorMinTween::_target)
        .Field("_translation", &AnchorMinTween::_translation);
}

engine::Tween AnchorMinTween::Animate() {
    return TweenAnchorMin(*_target, _translation, _tweenSettings.Duration());
}

void AnchorTranslateTween::Describe(TypeBuilder<AnchorTranslateTween>& type) {
    type.Base<BaseTween>()
        .Field("_target", &AnchorTranslateTween::_target)
        .Field("_minAnchorTranslation", &AnchorTranslateTween::_minAnchorTranslation)
        .Field("_maxAnchorTranslation", &AnchorTranslateTween::_maxAnchorTranslation);
}

engine::Tween AnchorTranslateTween::Animate() {
    return Timeline(*this)
        .Append(
            TweenAnchorMax(*_target, _maxAnchorTranslation, _tweenSettings.Duration()).SetEase(_tweenSettings.Ease()))
        .Join(
            TweenAnchorMin(*_target, _minAnchorTranslation, _tweenSettings.Duration()).SetEase(_tweenSettings.Ease()));
}

void ColourTween::Describe(TypeBuilder<ColourTween>& type) {
    type.Base<BaseTween>().Field("_target", &ColourTween::_target).Field("_colour", &ColourTween::_colour);
}

engine::Tween ColourTween::Animate() {
    return TweenColor(*_target, _colour, _tweenSettings.Duration());
}

void FillTween::Describe(TypeBuilder<FillTween>& type) {
    type.Base<BaseTween>().Field("_target", &FillTween::_target).Field("_fill", &FillTween::_fill);
}

engine::Tween FillTween::Animate() {
    return TweenFill(*_target, _fill, _tweenSettings.Duration());
}

void LocalTranslateTween::Describe(TypeBuilder<LocalTranslateTween>& type) {
    type.Base<BaseTween>()
        .Field("_target", &LocalTranslateTween::_target)
        .Field("_translation", &LocalTranslateTween::_translation);
}

// Works in the parent's space, so a parent that moves meanwhile carries the target along.
engine::Tween LocalTranslateTween::Animate() {
    return TweenLocalPosition(*_target, _translation, _tweenSettings.Duration());
}

void PunchScaleTween::Describe(TypeBuilder<PunchScaleTween>& type) {
    type.Base<BaseTween>()
        .Field("_target", &PunchScaleTween::_target)
        .Field("_vibrato", &PunchScaleTween::_vibrato)
        .Field("_elasticity", &PunchScaleTween::_elasticity)
        .Field("_scale", &PunchScaleTween::_scale);
}

engine::Tween PunchScaleTween::Animate() {
    return PunchScale(*_target, _scale, _tweenSettings.Duration(), _vibrato, _elasticity);
}

void RotationTween::Describe(TypeBuilder<RotationTween>& type) {
    type.Base<BaseTween>()
        .Field("_target", &RotationTween::_target)
        .Field("_rotateMode", &RotationTween::_rotateMode)
        .Field("_rotation", &RotationTween::_rotation);
}

engine::Tween RotationTween::Animate() {
    return TweenRotation(*_target, _rotation, _tweenSettings.Duration(), _rotateMode);
}

void ScaleTween::Describe(TypeBuilder<ScaleTween>& type) {
    type.Base<BaseTween>().Field("_target", &ScaleTween::_target).Field("_scale", &ScaleTween::_scale);
}

engine::Tween ScaleTween::Animate() {
    return TweenScale(*_target, _scale, _tweenSettings.Duration());
}

void SpinnerTween::Describe(TypeBuilder<SpinnerTween>& type) {
    type.Base<BaseTween>()
        .Field("_target", &SpinnerTween::_target)
        .Field("_clockwise", &SpinnerTween::_clockwise)
        .Field("_pause", &SpinnerTween::_pause);
}

// One cycle fills the image, waits, empties it and waits again: with a Duration of 1 and a _pause
// of 0.25 it lasts 2.5 seconds. The fill direction is swapped while the image is full, where the
// swap does not show. Emptying then opens the gap at the point where filling began, so the motion
// seems to go on the same way round. The first callback sets the direction back for each repeat.
engine::Tween SpinnerTween::Animate() {
    return Timeline(*this)
        .AppendCallback([this] { _target->SetFillClockwise(_clockwise); })
        .Append(TweenFill(*_target, 1, _tweenSettings.Duration()).SetEase(_tweenSettings.Ease()))
        .AppendInterval(_pause)
        .AppendCallback([this] { _target->SetFillClockwise(!_clockwise); })
        .Append(TweenFill(*_target, 0, _tweenSettings.Duration()).SetEase(_tweenSettings.Ease()))
        .AppendInterval(_pause);
}

void TextureOffsetTween::Describe(TypeBuilder<TextureOffsetTween>& type) {
    type.Base<BaseTween>()
        .Field("_target", &TextureOffsetTween::_target)
        .Field("_textureOffset", &TextureOffsetTween::_textureOffset);
}

engine::Tween TextureOffsetTween::Animate() {
    // TextureOffset and SetTextureOffset act as getter and setter, so the offset runs from its
    // current value to _textureOffset.
    return TweenProperty(*_target, TextureOffset, SetTextureOffset, _textureOffset, _tweenSettings.Duration());
}

void FlipTween::Describe(TypeBuilder<FlipTween>& type) {
    type.Base<BaseTween>()
        .Field("_target", &FlipTween::_target)
        .Field("_pauseDuration", &FlipTween::_pauseDuration)
        .Field("_rotateMode", &FlipTween::_rotateMode)
        .Field("_eulerAngles", &FlipTween::_eulerAngles)
        .Field("FrontFaceHiding", &FlipTween::FrontFaceHiding)
        .Field("FrontFaceHidden", &FlipTween::FrontFaceHidden)
        .Field("BackFaceShown", &FlipTween::BackFaceShown)
        .Field("BackFaceHiding", &FlipTween::BackFaceHiding)
        .Field("BackFaceHidden", &FlipTween::BackFaceHidden)
        .Field("FrontFaceShown", &FlipTween::FrontFaceShown);
}

// Turns its own object over and back, raising an event at each stage. Duration covers one way, so
// a Duration of 0.6 and a _pauseDuration of 1 take 2.2 seconds in all. The settings supply only
// the duration here; the eases are fixed.
engine::Tween FlipTween::CreateSpecificTween() {
    // Makes a quarter of the motion, half of one way. _eulerAngles is therefore half of the flip:
    // (0, 90, 0) goes through 90 to 180, and the negated turns lead back through 90 to 0.
    const auto turn = [this](Vec3 degrees, Ease ease) {
        return TurnBy(Owner(), degrees, _tweenSettings.Duration() / 2, ease, _rotateMode);
    };
    // InQuad ends at the speed at which OutQuad begins, so each way runs through its middle
    // without a halt. FrontFaceHidden and BackFaceHidden fire at that middle, the moment to swap
    // what is seen. Auto-kill is off so that the finished timeline stays alive and BaseTween can
    // restart it or play it backwards.
    return Timeline(*this)
        .AppendCallback([this] { FrontFaceHiding.Invoke(); })
        .Append(turn(_eulerAngles, Ease::InQuad))
        .AppendCallback([this] { FrontFaceHidden.Invoke(); })
        .Append(turn(_eulerAngles, Ease::OutQuad))
        .AppendCallback([this] { BackFaceShown.Invoke(); })
        .AppendInterval(_pauseDuration)
        .AppendCallback([this] { BackFaceHiding.Invoke(); })
        .Append(turn(-_eulerAngles, Ease::InQuad))
        .AppendCallback([this] { BackFaceHidden.Invoke(); })
        .Append(turn(-_eulerAngles, Ease::OutQuad))
        .AppendCallback([this] { FrontFaceShown.Invoke(); })
        .SetAutoKill(false);
}

}  // namespace Brindlewick::Tween::Runtime
