/*
 * Parses, measures and turns vectors. Whatever needs a direction goes through `Normalize`, which
 * leaves a near-zero vector alone instead of dividing by its length. `Rotate` and
 * `RandomDirection` both build an axis with a cross product and hand the turning to
 * `QelQuaternion::AngleAxis`, which accepts an axis of any length.
 */
#include "core/math/qel_vector3.h"

#include <array>

#include "core/math/qel_quaternion.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/platform/random.h"
#include "engine/reflection/codec.h"

namespace Qel::Math {

std::string QelVector3::ToString() const {
    return fmt::format("({}, {}, {})", engine::FormatNumber(x), engine::FormatNumber(y), engine::FormatNumber(z));
}

QelVector3 QelVector3::Parse(std::string_view text) {
    std::array<float, 3> components{};
    std::size_t count = 0;
    for (const std::string& piece : engine::Split(text, ',')) {
        // Dropped pieces hold no place, so "1,,2" gives (1, 2, 0). Once three numbers are in, the
        // rest is skipped before parsing, and even a word there does not throw.
        if (piece.empty() || count == components.size()) continue;
        const std::optional<float> number = engine::ParseFloat(piece);
        if (!number) engine::Fail("\"{}\" is not a vector: \"{}\" is not a number", text, piece);
        components[count++] = *number;
    }
    return {components[0], components[1], components[2]};
}

float QelVector3::Normalize() {
    if (sqrMagnitude() < QelMath::SqrEpsilon) return 0;
    const float length = magnitude();
    ScaleBy(1 / length);
    return length;
}

QelVector3 QelVector3::normalized() const {
    QelVector3 copy = *this;
    copy.Normalize();
    return copy;
}

float QelVector3::Angle(QelVector3 a, QelVector3 b) {
    // Rounding can carry the cosine of parallel vectors just past 1.
    const float cosine = engine::Clamp(Dot(a.normalized(), b.normalized()), -1.0f, 1.0f);
    return QelMath::Acos(cosine) * QelMath::ToDegrees;
}

QelVector3 QelVector3::Lerp(QelVector3 from, QelVector3 to, float t) {
    t = engine::Clamp01(t);
    return from * (1 - t) + to * t;
}

QelVector3 QelVector3::Rotate(QelVector3 from, QelVector3 to, float t) {
    constexpr float kLeastSqrAxis = 0.001f;
    const QelVector3 axis = Cross(from, to);
    // The squared cross product is the squared sine times both squared lengths. For unit vectors
    // the limit is reached about 1.8 degrees from parallel or opposite, where the axis becomes
    // unreliable.
    if (axis.sqrMagnitude() <= kLeastSqrAxis) return to;
    return QelQuaternion::AngleAxis(Angle(from, to) * t, axis) * from;
}

QelVector3 QelVector3::RandomDirection(QelVector3 direction, float angle) {
    direction.Normalize();
    // A vector crossed with itself is zero, so only the random part shapes this axis. It is
    // perpendicular to `direction`, which makes the angle turned equal the angle off `direction`.
    const QelVector3 axis = Cross(direction + engine::Random().OnUnitSphere(), direction);
    return QelQuaternion::AngleAxis(engine::Random().Float() * angle, axis) * direction;
}

void ReadContent(const engine::Node& node, engine::Loader& loader, QelVector3& out) {
    engine::Vec3 vector;
    engine::ReadContent(node, loader, vector);
    out = vector;
}

}  // namespace Qel::Math
