#pragma once

namespace engine {

/// How a motion spends its time. `In` starts gently, `Out` arrives gently.
enum class Ease {
    Unset,  ///< `OutQuad` for a tween, `Linear` for a timeline.
    Linear,
    // clang-format off
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    // clang-format on
    Flash,  ///< The flashes go there, back, and there again.
    InFlash,
    OutFlash,
    InOutFlash,
};

/// The share of the way covered at `t` (0..1): exactly 0 and 1 at the ends. Elastic and back overshoot in between.
float Evaluate(Ease ease, float t);

}  // namespace engine
