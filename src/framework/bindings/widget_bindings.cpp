/*
 * Lets scenes drive images and sliders, either by calling the registered methods or through the
 * components that copy a referenced value to the widget in every frame. The fill components
 * tolerate a missing image; the others need their widget assigned. It also registers the tween
 * settings that the animated fill uses.
 */
#include "framework/bindings/widget_bindings.h"

#include "engine/canvas/controls.h"
#include "engine/canvas/graphic.h"
#include "engine/reflection/describe.h"

ENGINE_TYPE(SetImage);
ENGINE_TYPE(SetImageFill);
ENGINE_TYPE(UpdateImageFill);
ENGINE_TYPE(BaseSliderData);
ENGINE_TYPE(SetSliderMaxFloatReference);
ENGINE_TYPE(SetSliderValueFloatReference);
ENGINE_TYPE(UpdateSliderValue);

void Brindlewick::Tween::Runtime::TweenSettings::Describe(engine::TypeBuilder<TweenSettings>& type) {
    type.Field("_loops", &TweenSettings::_loops)
        .Field("_loopType", &TweenSettings::_loopType)
        .Field("_playOnEnable", &TweenSettings::_playOnEnable)
        .Field("_autoRestart", &TweenSettings::_autoRestart)
        .Field("_ignoreTimescale", &TweenSettings::_ignoreTimescale)
        .Field("_autoKill", &TweenSettings::_autoKill)
        .Field("_relative", &TweenSettings::_relative)
        .Field("_duration", &TweenSettings::_duration)
        .Field("_ease", &TweenSettings::_ease);
}

void SetImage::Describe(engine::TypeBuilder<SetImage>& type) {
    type.Field("ImageToSet", &SetImage::ImageToSet).Method("Set", &SetImage::Set);
}

void SetImage::Set(const engine::Image& image) {
    // Copies the sprite once; a later change to the other image does not carry over.
    ImageToSet->SetSprite(image.GetSprite());
}

void SetImageFill::Describe(engine::TypeBuilder<SetImageFill>& type) {
    type.Field("Image", &SetImageFill::Image)
        .Field("FillFrom0", &SetImageFill::FillFrom0)
        .Field("TweenSettings", &SetImageFill::TweenSettings)
        .Method("SetFill", &SetImageFill::SetFill)
        .Method("FillTween", &SetImageFill::FillTween);
}

void SetImageFill::SetFill(float fill) {
    if (Image) Image->SetFillAmount(fill);
}

// A fill of 1 or more skips the tween and FillFrom0 as well. Otherwise the order is: work out the
// target, raise the event, start the tween.
void SetImageFill::FillTween(float fill) {
    constexpr float kEmptyBelow = 0.01f;
    if (!Image) return;
    if (fill >= 1) return SetFill(fill);

    // A relative tween takes a distance, not an end point: from 0.2 to a fill of 0.5 the target is
    // 0.3.
    const float target = TweenSettings.Relative() ? fill - Image->FillAmount() : fill;
    // Tests the amount shown now, not the one asked for, so a remainder such as 0.005 still counts
    // as empty.
    if (Image->FillAmount() < kEmptyBelow) FillFrom0.Invoke();
    // `_tween` keeps just the latest handle. SetOptions brings in the auto-kill choice of the
    // settings, so the forced one has to come after it.
    _tween = engine::TweenProperty(*Image, &engine::Image::FillAmount, &engine::Image::SetFillAmount, target,
                                   TweenSettings.Duration());
    // Nothing ever replays it, so keeping it would only pile up one for each call.
    _tween.SetOptions(TweenSettings).SetAutoKill(true);
}

void UpdateImageFill::Describe(engine::TypeBuilder<UpdateImageFill>& type) {
    type.Base<SetImageFill>().Field("FillValue", &UpdateImageFill::FillValue);
}

void BaseSliderData::Describe(engine::TypeBuilder<BaseSliderData>& type) {
    type.Field("Slider", &BaseSliderData::Slider)
        .Method("SetSliderMin", &BaseSliderData::SetSliderMin)
        .Method("SetSliderMax", &BaseSliderData::SetSliderMax)
        .Method("SetSliderValue", &BaseSliderData::SetSliderValue);
}

void BaseSliderData::SetSliderMin(float value) {
    Slider->SetMinValue(value);
}

void BaseSliderData::SetSliderMax(float value) {
    Slider->SetMaxValue(value);
}

void BaseSliderData::SetSliderValue(float value) {
    Slider->SetValue(value);
}

void SetSliderMaxFloatReference::Describe(engine::TypeBuilder<SetSliderMaxFloatReference>& type) {
    // The method without arguments hides the base's SetSliderMax(float), so its address is
    // unambiguous here without Overload.
    type.Base<BaseSliderData>()
        .Field("FloatReference", &SetSliderMaxFloatReference::FloatReference)
        .Method("SetSliderMax", &SetSliderMaxFloatReference::SetSliderMax);
}

void SetSliderValueFloatReference::Describe(engine::TypeBuilder<SetSliderValueFloatReference>& type) {
    type.Base<BaseSliderData>()
        .Field("FloatReference", &SetSliderValueFloatReference::FloatReference)
        .Method("SetSliderValue", &SetSliderValueFloatReference::SetSliderValue);
}

// The value is applied in OnFrame as |value + Offset|: with an offset of -1, a value of 0.25 puts
// the slider at 0.75.
void UpdateSliderValue::Describe(engine::TypeBuilder<UpdateSliderValue>& type) {
    type.Base<BaseSliderData>()
        .Field("Offset", &UpdateSliderValue::Offset)
        .Field("FloatReference", &UpdateSliderValue::FloatReference);
}
