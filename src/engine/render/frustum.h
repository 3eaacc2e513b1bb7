/*
 * Takes six inward planes from a matrix and tests boxes against them one by one. A box outside
 * near a corner may still pass, but one in view is never refused.
 */
#pragma once

#include "engine/base/math.h"

namespace engine {

/// The six planes around what a camera sees.
class Frustum {
public:
    /// `viewProjection` takes places relative to `eye`.
    Frustum(const Mat4& viewProjection, Vec3 eye) : eye(eye) {
        const Mat4 rows = glm::transpose(viewProjection);
        for (int axis = 0; axis < 3; ++axis) {
            // Clip space holds -w <= x <= w, so w + x and w - x are both at least 0 inside.
            planes[axis * 2] = rows[3] + rows[axis];
            planes[axis * 2 + 1] = rows[3] - rows[axis];
        }
    }

    bool Touches(const Bounds& box) const {
        const Vec3 c = box.center - eye, e = box.extents;
        for (const Vec4& p : planes) {
            const float reach = std::abs(p.x) * e.x + std::abs(p.y) * e.y + std::abs(p.z) * e.z;
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w + reach < 0) return false;
        }
        return true;
    }

private:
    Vec3 eye;
    Vec4 planes[6];
};

}  // namespace engine
