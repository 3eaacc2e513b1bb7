/*
 * Grows an axis-aligned box by keeping the smaller minima and the larger maxima, and rebuilds it
 * around its eight corners when a matrix moves it.
 */
#include "core/math/qel_bounds.h"

#include <limits>

#include "core/math/qel_matrix4x4.h"

namespace Qel::Math {

QelBounds QelBounds::FromMinMax(QelVector3 min, QelVector3 max) {
    QelBounds bounds;
    bounds.min = min;
    bounds.max = max;
    return bounds;
}

std::string QelBounds::ToString() const {
    return "min: " + min.ToString() + ", max: " + max.ToString();
}

std::array<QelVector3, 8> QelBounds::GetVertices() const {
    return {{{min.x, min.y, min.z},
             {max.x, min.y, min.z},
             {max.x, max.y, min.z},
             {min.x, max.y, min.z},
             {min.x, min.y, max.z},
             {max.x, min.y, max.z},
             {max.x, max.y, max.z},
             {min.x, max.y, max.z}}};
}

void QelBounds::Reset() {
    // Turned inside out, so that the first box encapsulated replaces both corners.
    min = QelVector3::one * std::numeric_limits<float>::max();
    max = -min;
}

void QelBounds::Encapsulate(const QelBounds& other) {
    using QelMath::Max, QelMath::Min;
    min.Set(Min(min.x, other.min.x), Min(min.y, other.min.y), Min(min.z, other.min.z));
    max.Set(Max(max.x, other.max.x), Max(max.y, other.max.y), Max(max.z, other.max.z));
}

void QelBounds::Transform(const QelMatrix4x4& matrix) {
    // Copied out first, since Reset overwrites the min and max that the corners come from. Turning
    // a unit cube by 45 degrees about z widens it to about 1.41 in x and y.
    const std::array corners = GetVertices();
    Reset();
    for (const QelVector3& corner : corners) Encapsulate(matrix.MultiplyPoint3x4(corner));
}

}  // namespace Qel::Math
