/*
 * Builds the easing curves from one starting shape per family, a function of the progress u from 0
 * to 1. In plays the shape as it is, Out plays it turned by half a turn, and InOut and OutIn join
 * the two at half time, each covering half the change. Most public functions only pair a shape
 * with one of these four; some of the exponential ones spell out their formula to deal with an
 * offset.
 */
#include "core/math/qel_easing.h"

#include "core/math/qel_math.h"

namespace Qel::Math::QelEasing {
namespace {

using QelMath::Cos, QelMath::PI, QelMath::Pow, QelMath::Sin, QelMath::Sqrt;

/// How a curve starts, from (0, 0) to (1, 1). Its other forms are mirrors and halves of this.
using Shape = float (*)(float u);

constexpr float kBackOvershoot = 1.70158f;
// Close to 2^-10, about 0.000977, which is what the power in Expo gives at u = 0.
constexpr float kExpoOffset = 0.001f;
constexpr float kElasticPeriod = 0.3f;  ///< As a fraction of the duration.

float Quad(float u) {
    return u * u;
}
float Cubic(float u) {
    return u * u * u;
}
float Quart(float u) {
    return u * u * u * u;
}
float Quint(float u) {
    return u * u * u * u * u;
}
float Sine(float u) {
    return 1 - Cos(u * PI / 2);
}
float Circ(float u) {
    return 1 - Sqrt(1 - u * u);
}
float Expo(float u) {
    // Zero is a case of its own because the offset is a little larger than 2^-10 and would leave
    // about -0.00002. At u = 1 the result is 0.999.
    return u == 0 ? 0 : Pow(2, 10 * (u - 1)) - kExpoOffset;
}

float Spring(float u, float period) {
    // The formula leaves a small remainder at u = 0, about -0.0005 for a period of 0.3, so the
    // ends are returned exactly.
    if (u == 0 || u == 1) return u;
    // The quarter period puts the sine at -1 when u is 1, and the leading minus turns that into 1.
    // Going back from there, the swing halves with every tenth of u.
    return -Pow(2, 10 * (u - 1)) * Sin((u - 1 - period / 4) * 2 * PI / period);
}
float Elastic(float u) {
    return Spring(u, kElasticPeriod);
}

float WindUp(float u, float overshoot) {
    // Negative until u reaches overshoot / (overshoot + 1), then climbs to exactly 1. For 1.70158
    // that is about 0.63, with the lowest point near -0.1.
    return u * u * ((overshoot + 1) * u - overshoot);
}
float Back(float u) {
    return WindUp(u, kBackOvershoot);
}

// Squeezed into half the time and half the change, these two need more to look the same.
float HalfElastic(float u) {
    // A period of 0.45 lasts 0.225 of the whole duration once InOut has doubled the speed.
    return Spring(u, kElasticPeriod * 1.5f);
}
float HalfBack(float u) {
    // This dips to about -0.2, which half the change brings back to the -0.1 of Back.
    return WindUp(u, kBackOvershoot * 1.525f);
}

/// A drop and three rebounds, each a quarter as high as the last.
float Rebounds(float u) {
    // The widths added up: 1 for the drop, then 1, 0.5 and 0.25 for the rebounds.
    constexpr float kSpan = 2.75f;
    // A parabola whose turning point is at apex / kSpan. Neighbouring arcs meet at 1: at u = 2 /
    // 2.75 the second gives 0.25 + 0.75 and the third 0.0625 + 0.9375.
    const auto arc = [u](float apex, float height) { return kSpan * kSpan * Quad(u - apex / kSpan) + height; };
    if (u < 1 / kSpan) return arc(0, 0);
    if (u < 2 / kSpan) return arc(1.5f, 0.75f);
    if (u < 2.5f / kSpan) return arc(2.25f, 0.9375f);
    return arc(2.625f, 0.984375f);
}
float Bounce(float u) {
    // Rebounds describes an ending, while a Shape has to be a start. Out reverses it again and so
    // gets Rebounds(t / d) back.
    return 1 - Rebounds(1 - u);
}

float In(Shape shape, float t, float b, float c, float d) {
    return c * shape(t / d) + b;
}
float Out(Shape shape, float t, float b, float c, float d) {
    // Time and value are both mirrored, so the shape's start at 0 becomes the arrival at b + c
    // when t is d.
    return c * (1 - shape(1 - t / d)) + b;
}

float InOut(Shape shape, float t, float b, float c, float d) {
    // Each half runs at double speed. With d = 10, a t of 7 becomes 4 in an Out that begins at b +
    // c / 2.
    return t < d / 2 ? In(shape, 2 * t, b, c / 2, d) : Out(shape, 2 * t - d, b + c / 2, c / 2, d);
}

float OutIn(Shape shape, float t, float b, float c, float d) {
    return t < d / 2 ? Out(shape, 2 * t, b, c / 2, d) : In(shape, 2 * t - d, b + c / 2, c / 2, d);
}

}  // namespace

float EaseNone(float t, float b, float c, float d) {
    // A d of 0 has no meaning here: at t = 0 it gives 0 / 0, which is NaN.
    return c * t / d + b;
}

// clang-format off
float EaseInQuad(float t, float b, float c, float d) { return In(Quad, t, b, c, d); }
float EaseOutQuad(float t, float b, float c, float d) { return Out(Quad, t, b, c, d); }
float EaseInOutQuad(float t, float b, float c, float d) { return InOut(Quad, t, b, c, d); }
float EaseOutInQuad(float t, float b, float c, float d) { return OutIn(Quad, t, b, c, d); }

float EaseInCubic(float t, float b, float c, float d) { return In(Cubic, t, b, c, d); }
float EaseOutCubic(float t, float b, float c, float d) { return Out(Cubic, t, b, c, d); }
float EaseInOutCubic(float t, float b, float c, float d) { return InOut(Cubic, t, b, c, d); }
float EaseOutInCubic(float t, float b, float c, float d) { return OutIn(Cubic, t, b, c, d); }

float EaseInQuart(float t, float b, float c, float d) { return In(Quart, t, b, c, d); }
float EaseOutQuart(float t, float b, float c, float d) { return Out(Quart, t, b, c, d); }
float EaseInOutQuart(float t, float b, float c, float d) { return InOut(Quart, t, b, c, d); }
float EaseOutInQuart(float t, float b, float c, float d) { return OutIn(Quart, t, b, c, d); }

float EaseInQuint(float t, float b, float c, float d) { return In(Quint, t, b, c, d); }
float EaseOutQuint(float t, float b, float c, float d) { return Out(Quint, t, b, c, d); }
float EaseInOutQuint(float t, float b, float c, float d) { return InOut(Quint, t, b, c, d); }
float EaseOutInQuint(float t, float b, float c, float d) { return OutIn(Quint, t, b, c, d); }

float EaseInSine(float t, float b, float c, float d) { return In(Sine, t, b, c, d); }
float EaseOutSine(float t, float b, float c, float d) { return Out(Sine, t, b, c, d); }
float EaseInOutSine(float t, float b, float c, float d) { return InOut(Sine, t, b, c, d); }
float EaseOutInSine(float t, float b, float c, float d) { return OutIn(Sine, t, b, c, d); }

float EaseInCirc(float t, float b, float c, float d) { return In(Circ, t, b, c, d); }
float EaseOutCirc(float t, float b, float c, float d) { return Out(Circ, t, b, c, d); }
float EaseInOutCirc(float t, float b, float c, float d) { return InOut(Circ, t, b, c, d); }
float EaseOutInCirc(float t, float b, float c, float d) { return OutIn(Circ, t, b, c, d); }

float EaseInElastic(float t, float b, float c, float d) { return In(Elastic, t, b, c, d); }
float EaseOutElastic(float t, float b, float c, float d) { return Out(Elastic, t, b, c, d); }
// Only InOut takes the adjusted shape; OutIn keeps the plain one. The same holds for Back.
float EaseInOutElastic(float t, float b, float c, float d) { return InOut(HalfElastic, t, b, c, d); }
float EaseOutInElastic(float t, float b, float c, float d) { return OutIn(Elastic, t, b, c, d); }

float EaseInBack(float t, float b, float c, float d) { return In(Back, t, b, c, d); }
float EaseOutBack(float t, float b, float c, float d) { return Out(Back, t, b, c, d); }
float EaseInOutBack(float t, float b, float c, float d) { return InOut(HalfBack, t, b, c, d); }
float EaseOutInBack(float t, float b, float c, float d) { return OutIn(Back, t, b, c, d); }

float EaseInBounce(float t, float b, float c, float d) { return In(Bounce, t, b, c, d); }
float EaseOutBounce(float t, float b, float c, float d) { return Out(Bounce, t, b, c, d); }
float EaseInOutBounce(float t, float b, float c, float d) { return InOut(Bounce, t, b, c, d); }
float EaseOutInBounce(float t, float b, float c, float d) { return OutIn(Bounce, t, b, c, d); }
// clang-format on

float EaseInExpo(float t, float b, float c, float d) {
    return In(Expo, t, b, c, d);
}

float EaseOutExpo(float t, float b, float c, float d) {
    // Not passed through Out, which would start a thousandth of c away from b because Expo(1) is
    // 0.999. The formula would end at about 1.00002 times c, so the last moment is handled
    // separately.
    return t == d ? b + c : c * (1 + kExpoOffset) * (1 - Pow(2, -10 * t / d)) + b;
}

float EaseInOutExpo(float t, float b, float c, float d) {
    if (t == d) return b + c;
    if (t < d / 2) return EaseInExpo(2 * t, b, c / 2, d);
    // The last bracket runs from 1 at half time to almost 2 at the end, so it counts the first
    // half of c as well.
    return c / 2 * (1 + kExpoOffset / 2) * (2 - Pow(2, -10 * (2 * t / d - 1))) + b;
}

float EaseOutInExpo(float t, float b, float c, float d) {
    return t < d / 2 ? EaseOutExpo(2 * t, b, c / 2, d) : EaseInExpo(2 * t - d, b + c / 2, c / 2, d);
}

}  // namespace Qel::Math::QelEasing
