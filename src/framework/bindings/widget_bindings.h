#pragma once

#include "engine/scene/component.h"
#include "framework/bindings/tween_settings.h"
#include "framework/variables/variables.h"

namespace engine {
class Image;
class Slider;
}  // namespace engine

class SetImage : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SetImage>& type);

    /// Shows the other image's picture.
    void Set(const engine::Image& image);

    engine::Ref<engine::Image> ImageToSet;
};

/// Sets how much of an image shows. Without an image it does nothing.
class SetImageFill : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SetImageFill>& type);

    void SetFill(float fill);
    /// A full image is shown at once. An earlier tween is not stopped.
    void FillTween(float fill);

    engine::Ref<engine::Image> Image;
    engine::Event<> FillFrom0;  ///< A tween starts on an empty image.
    Brindlewick::Tween::Runtime::TweenSettings TweenSettings;

private:
    engine::Tween _tween;
};

class UpdateImageFill : public SetImageFill {
public:
    static void Describe(engine::TypeBuilder<UpdateImageFill>& type);

    void OnFrame() override { SetFill(FillValue.Value()); }

    FloatReference FillValue;
};

class BaseSliderData : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BaseSliderData>& type);

    void SetSliderMin(float value);
    void SetSliderMax(float value);
    void SetSliderValue(float value);

    engine::Ref<engine::Slider> Slider;
};

class SetSliderMaxFloatReference : public BaseSliderData {
public:
    static void Describe(engine::TypeBuilder<SetSliderMaxFloatReference>& type);

    void SetSliderMax() { BaseSliderData::SetSliderMax(FloatReference.Value()); }

    ::FloatReference FloatReference;
};

class SetSliderValueFloatReference : public BaseSliderData {
public:
    static void Describe(engine::TypeBuilder<SetSliderValueFloatReference>& type);

    void SetSliderValue() { BaseSliderData::SetSliderValue(FloatReference.Value()); }

    ::FloatReference FloatReference;
};

/// Shows the distance of the value from `-Offset`, so an offset of -1 turns a share that falls into one that rises.
class UpdateSliderValue : public BaseSliderData {
public:
    static void Describe(engine::TypeBuilder<UpdateSliderValue>& type);

    void OnFrame() override { SetSliderValue(std::abs(FloatReference.Value() + Offset)); }

    float Offset = 0;
    ::FloatReference FloatReference;
};
