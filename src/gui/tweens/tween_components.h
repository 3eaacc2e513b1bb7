#pragma once

#include "gui/tweens/base_tween.h"

namespace engine {
class Graphic;
class Image;
class RawImage;
class UiRect;
}  // namespace engine

namespace Brindlewick::Tween::Runtime {

/// A tween of one target, to which all of the settings apply.
template <class Target>
class TargetTween : public BaseTween {
public:
    engine::Ref<Target> _target;

protected:
    /// Only called with a target.
    virtual engine::Tween Animate() = 0;

private:
    engine::Tween CreateSpecificTween() final {
        return _target ? Animate().SetOptions(_tweenSettings) : engine::Tween();
    }
};

class AnchorMaxTween : public TargetTween<engine::UiRect> {
public:
    static void Describe(engine::TypeBuilder<AnchorMaxTween>& type);

    engine::Vec2 _translation;

private:
    engine::Tween Animate() override;
};

class AnchorMinTween : public TargetTween<engine::UiRect> {
public:
    static void Describe(engine::TypeBuilder<AnchorMinTween>& type);

    engine::Vec2 _translation;

private:
    engine::Tween Animate() override;
};

/// Moves both anchors. The ease applies twice: to each anchor, and to the whole.
class AnchorTranslateTween : public TargetTween<engine::UiRect> {
public:
    static void Describe(engine::TypeBuilder<AnchorTranslateTween>& type);

    engine::Vec2 _minAnchorTranslation;
    engine::Vec2 _maxAnchorTranslation;

private:
    engine::Tween Animate() override;
};

class ColourTween : public TargetTween<engine::Graphic> {
public:
    static void Describe(engine::TypeBuilder<ColourTween>& type);

    engine::Color _colour;

private:
    engine::Tween Animate() override;
};

class FillTween : public TargetTween<engine::Image> {
public:
    static void Describe(engine::TypeBuilder<FillTween>& type);

    float _fill = 0;

private:
    engine::Tween Animate() override;
};

class LocalTranslateTween : public TargetTween<engine::SceneObject> {
public:
    static void Describe(engine::TypeBuilder<LocalTranslateTween>& type);

    engine::Vec3 _translation;

private:
    engine::Tween Animate() override;
};

/// Pushes the scale out by `_scale` and lets it swing back.
class PunchScaleTween : public TargetTween<engine::SceneObject> {
public:
    static void Describe(engine::TypeBuilder<PunchScaleTween>& type);

    int _vibrato = 0;
    float _elasticity = 0;
    engine::Vec3 _scale;

private:
    engine::Tween Animate() override;
};

/// Turns to a rotation in the world.
class RotationTween : public TargetTween<engine::SceneObject> {
public:
    static void Describe(engine::TypeBuilder<RotationTween>& type);

    engine::RotateMode _rotateMode = engine::RotateMode::Shortest;
    engine::Vec3 _rotation;

private:
    engine::Tween Animate() override;
};

class ScaleTween : public TargetTween<engine::SceneObject> {
public:
    static void Describe(engine::TypeBuilder<ScaleTween>& type);

    engine::Vec3 _scale;

private:
    engine::Tween Animate() override;
};

/// A ring that fills one way and empties on in the same sense, with a pause of `_pause` seconds after each.
class SpinnerTween : public TargetTween<engine::Image> {
public:
    static void Describe(engine::TypeBuilder<SpinnerTween>& type);

    bool _clockwise = false;
    float _pause = 0;

private:
    engine::Tween Animate() override;
};

/// Slides a texture under its rectangle.
class TextureOffsetTween : public TargetTween<engine::RawImage> {
public:
    static void Describe(engine::TypeBuilder<TextureOffsetTween>& type);

    engine::Vec2 _textureOffset;

private:
    engine::Tween Animate() override;
};

/// Turns its own object by `_eulerAngles` twice, pauses, and turns it back. Of the settings it takes only the duration.
class FlipTween : public BaseTween {
public:
    static void Describe(engine::TypeBuilder<FlipTween>& type);

    engine::Ref<engine::UiRect> _target;  ///< Not read.
    float _pauseDuration = 0;
    engine::RotateMode _rotateMode = engine::RotateMode::Shortest;
    engine::Vec3 _eulerAngles;
    /// In the order in which they are raised.
    engine::Event<> FrontFaceHiding, FrontFaceHidden, BackFaceShown, BackFaceHiding, BackFaceHidden, FrontFaceShown;

private:
    engine::Tween CreateSpecificTween() override;
};

}  // namespace Brindlewick::Tween::Runtime
