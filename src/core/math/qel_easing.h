#pragma once

/// Easing curves. Each takes the elapsed time `t`, the start value `b`, the change `c` and the duration `d`, and goes
/// from `b` to `b + c` as `t` goes from 0 to `d`. `t` is not clamped.
///
/// `In` starts gently, `Out` ends gently, `InOut` does both and `OutIn` is gentle in the middle.
namespace Qel::Math::QelEasing {

using EaseFunction = float (*)(float t, float b, float c, float d);

float EaseNone(float t, float b, float c, float d);

float EaseInQuad(float t, float b, float c, float d);
float EaseOutQuad(float t, float b, float c, float d);
float EaseInOutQuad(float t, float b, float c, float d);
float EaseOutInQuad(float t, float b, float c, float d);

float EaseInCubic(float t, float b, float c, float d);
float EaseOutCubic(float t, float b, float c, float d);
float EaseInOutCubic(float t, float b, float c, float d);
float EaseOutInCubic(float t, float b, float c, float d);

float EaseInQuart(float t, float b, float c, float d);
float EaseOutQuart(float t, float b, float c, float d);
float EaseInOutQuart(float t, float b, float c, float d);
float EaseOutInQuart(float t, float b, float c, float d);

float EaseInQuint(float t, float b, float c, float d);
float EaseOutQuint(float t, float b, float c, float d);
float EaseInOutQuint(float t, float b, float c, float d);
float EaseOutInQuint(float t, float b, float c, float d);

float EaseInSine(float t, float b, float c, float d);
float EaseOutSine(float t, float b, float c, float d);
float EaseInOutSine(float t, float b, float c, float d);
float EaseOutInSine(float t, float b, float c, float d);

/// These are offset by a thousandth of `c` to meet their gentle end, so `In` and `OutIn` stop that much short.
float EaseInExpo(float t, float b, float c, float d);
float EaseOutExpo(float t, float b, float c, float d);
float EaseInOutExpo(float t, float b, float c, float d);
float EaseOutInExpo(float t, float b, float c, float d);

float EaseInCirc(float t, float b, float c, float d);
float EaseOutCirc(float t, float b, float c, float d);
float EaseInOutCirc(float t, float b, float c, float d);
float EaseOutInCirc(float t, float b, float c, float d);

float EaseInElastic(float t, float b, float c, float d);
float EaseOutElastic(float t, float b, float c, float d);
float EaseInOutElastic(float t, float b, float c, float d);
float EaseOutInElastic(float t, float b, float c, float d);

/// These overshoot by about a tenth of `c`.
float EaseInBack(float t, float b, float c, float d);
float EaseOutBack(float t, float b, float c, float d);
float EaseInOutBack(float t, float b, float c, float d);
float EaseOutInBack(float t, float b, float c, float d);

float EaseInBounce(float t, float b, float c, float d);
float EaseOutBounce(float t, float b, float c, float d);
float EaseInOutBounce(float t, float b, float c, float d);
float EaseOutInBounce(float t, float b, float c, float d);

}  // namespace Qel::Math::QelEasing
