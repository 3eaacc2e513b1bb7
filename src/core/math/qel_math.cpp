/*
 * Limits how far a value may move, and sorts rectangles and boxes into inside, overlapping or
 * outside by testing containment before intersection.
 */
#include "core/math/qel_math.h"

#include "core/math/qel_bounds.h"

namespace Qel::Math::QelMath {

float RateLimit(float prevValue, float value, float posRateLimit, float negRateLimit) {
    const float change = value - prevValue;
    if (change > posRateLimit) return prevValue + posRateLimit;
    // The limit is a magnitude, hence the minus signs: from 10 towards 2 with a limit of 3 gives
    // 7.
    if (change < -negRateLimit) return prevValue - negRateLimit;
    return value;
}

bool RectContains(const engine::Rect& r1, const engine::Rect& r2) {
    return r1.x <= r2.x && r1.y <= r2.y && r1.Max().x >= r2.Max().x && r1.Max().y >= r2.Max().y;
}

bool RectIntersect(const engine::Rect& r1, const engine::Rect& r2) {
    return r1.Max().x >= r2.x && r1.Max().y >= r2.y && r1.x <= r2.Max().x && r1.y <= r2.Max().y;
}

ClipStatus GetClipStatus(const engine::Rect& a, const engine::Rect& b) {
    if (RectContains(a, b)) return ClipStatus::Inside;
    return RectIntersect(a, b) ? ClipStatus::Overlapping : ClipStatus::Outside;
}

ClipStatus GetClipStatus(const QelBounds& a, const QelBounds& b) {
    // Contains is strict on the low side, so a box that shares a low face with `a` is Overlapping.
    if (a.Contains(b)) return ClipStatus::Inside;
    return a.Intersect(b) ? ClipStatus::Overlapping : ClipStatus::Outside;
}

}  // namespace Qel::Math::QelMath
