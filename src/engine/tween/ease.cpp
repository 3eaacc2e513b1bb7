/*
 * Maps the elapsed share of a motion to the share of the way covered. `Evaluate` settles the ends
 * first, then the flashes, which fold the time there and back before easing it, and finds the
 * other curves by arithmetic on the enum's value. That ties the order of `Ease` to the order of
 * the family table.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>

#include "engine/base/math.h"

namespace engine {
namespace {

// A family is given by its "in" shape; the other two are that shape mirrored, and both halves joined.
using Shape = float (*)(float);

float Sine(float t) {
    return 1 - std::cos(t * kPi / 2);
}

template <int Exponent>
float Power(float t) {
    return std::pow(t, static_cast<float>(Exponent));
}

float Expo(float t) {
    // Gives 2^-10, about 0.001, at 0; `Evaluate` returns the exact ends before it gets here.
    return std::exp2(10 * (t - 1));
}

float Circ(float t) {
    return 1 - std::sqrt(1 - t * t);
}

float Elastic(float t) {
    constexpr float kPeriod = 0.3f;
    return Expo(t) * std::cos((t - 1) * 2 * kPi / kPeriod);
}

float Back(float t) {
    constexpr float kPull = 1.70158f;  // Overshoots by a tenth.
    return t * t * ((kPull + 1) * t - kPull);
}

/// Parabolic hops, each half as long as the next; the last is cut at its top.
float Bounce(float t) {
    struct Hop {
        float middle, halfWidth;
    };
    constexpr std::array<Hop, 4> kHops{{{0.125f, 0.125f}, {0.5f, 0.25f}, {1.25f, 0.5f}, {2.75f, 1}}};
    // Stretches 0..1 so that 1 falls on the last hop's top: 0.2 becomes 0.55, in the second hop,
    // at height 0.0625 - 0.0025 = 0.06.
    const float x = t * kHops.back().middle;
    for (const auto [middle, halfWidth] : kHops) {
        if (x <= middle + halfWidth) return halfWidth * halfWidth - (x - middle) * (x - middle);
    }
    return 1;
}

constexpr std::array<Shape, 10> kFamilies{Sine, Power<2>, Power<3>, Power<4>, Power<5>,
                                          Expo, Circ,     Elastic,  Back,     Bounce};
constexpr int kFormsPerFamily = 3;

float ThereBackAndThere(float t) {
    return PingPong(t * 3, 1);
}

}  // namespace

float Evaluate(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Flash: return ThereBackAndThere(t);
        case Ease::InFlash: return Evaluate(Ease::InQuad, ThereBackAndThere(t));
        case Ease::OutFlash: return Evaluate(Ease::OutQuad, ThereBackAndThere(t));
        case Ease::InOutFlash: return Evaluate(Ease::InOutQuad, ThereBackAndThere(t));
        default: break;
    }
    if (ease < Ease::InSine || ease > Ease::InOutBounce) return t;

    // `InOutCubic` is 8 places after `InSine`: family 8 / 3 = 2, the cube, and form 8 % 3 = 2,
    // both halves.
    const int index = static_cast<int>(ease) - static_cast<int>(Ease::InSine);
    const Shape in = kFamilies[index / kFormsPerFamily];
    switch (index % kFormsPerFamily) {
        case 0: return in(t);
        case 1: return 1 - in(1 - t);
        // `InOutQuad` at 0.75 gives 1 - 0.5 * 0.5 / 2 = 0.875.
        default: return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
    }
}

}  // namespace engine
